#pragma once

#include "framework/FinestraRecord.h"
#include "postel/FileIncassoPostel.h"

#include <QList>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;

// "Incasso Automatico": the collection of the invoices paid with their postal
// slips, from the BancoPosta return file (a text file, or a zip archive whose
// last entry is read). No list; one input card. "Sfoglia" chooses the file,
// checks that its first line carries the company's postal account and
// previews what the run collects (ArchivioIncassoPostel), in three boxes:
// the invoices to collect, those collected before, and those the run leaves
// open because their payment date cannot be read. OK collects them in one
// transaction. The form command "LinkPoste" opens the postal bank's
// online service through the shell.
class frmIncassoAutomaticoPostel : public FinestraRecord
{
    Q_OBJECT

public:
    // The file dialog's filter.
    static const QString FiltroFile;
    // The setting (section "Postel") with the address that "LinkPoste" opens.
    static const QString NomeIndirizzoBancoPosta;

    // The open-file dialog: the owner and the folder to start from; the
    // chosen path, "" when cancelled. Tests replace it; an empty function
    // restores the real one. Returns the previous dialog.
    using DialogoFile = std::function<QString(QWidget *proprietario, const QString &cartella)>;
    static DialogoFile ImpostaDialogoFile(DialogoFile dialogo);

    explicit frmIncassoAutomaticoPostel(QWidget *parent = nullptr);
    ~frmIncassoAutomaticoPostel() override;

    // The file read (the unpacked entry for an archive); "" = none chosen.
    QString FileIncasso() const { return cFileIncasso; }
    // The folder proposed to the dialog, ending in "/"; "" = none.
    QString CartellaIncasso() const { return cCartellaIncasso; }

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;

private:
    void cmdSfoglia_Click();
    // One choice from the dialog: true when the file was accepted (or the
    // choice ended), false when the dialog must open again.
    [[nodiscard]] bool Scegli(const QString &nome);
    // Unpacks the archive into the private temporary folder: the path of its
    // last entry; "" (the user told why) when it cannot.
    QString EstraiFilePostel(const QString &archivio);
    // The lines of the file; false (the user told why) when it cannot be read or is empty.
    [[nodiscard]] bool LeggiFile(const QString &percorso, QStringList &righe);
    void AnteprimaIncassi();
    void TerminaScelta();
    void NascondiElenchi();
    void MostraAttesa(bool visibile);
    void LinkPoste();

    QPushButton *cmdSfoglia = nullptr;
    QPlainTextEdit *txtIncassi = nullptr;
    QPlainTextEdit *txtIncassato = nullptr;
    QPlainTextEdit *txtIlleggibili = nullptr; // payments whose date cannot be read: not collected

    QString cContoCorrente;
    QString cCartellaIncasso;
    QString cFileIncasso;
    bool lNessunaFattura = false;
    QList<FileIncassoPostel::RigaIncasso> m_righe; // the payment lines of the chosen file
};
