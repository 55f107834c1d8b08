#pragma once

#include "cases/ArchivioCatalogoAllegati.h"
#include "framework/FinestraRecord.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Documentazione Digitale": the catalogue of the documents attached to the
// customers (and to their cases) of the company in line. The list of
// documents not bound to an e-invoice; input card 0 one document: customer,
// case, file name, note. A new document copies the chosen file into the
// customer's attachments folder; a loaded one keeps its customer and its
// name, only its case and note change. "Stampa" opens the stored file.
class frmGestioneAllegati : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGestioneAllegati(QWidget *parent = nullptr);
    ~frmGestioneAllegati() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void Stampa(quint8 nScheda) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ArchivioCatalogoAllegati Archivio() const;
    // The customer's attachments folder (slot 10 set to it).
    QString CartellaCliente(qint64 codice) const;
    void cmdSfoglia_Click();
    void ApriFile(const QString &percorso);

    QLineEdit *txtCliente = nullptr;
    QLineEdit *txtPratica = nullptr;
    QLineEdit *txtNomeFile = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QCheckBox *chkApri = nullptr;
    QPushButton *cmdSfoglia = nullptr;

    bool lNuovoAllegato = false;
    // A new document: the chosen file; a loaded one: its name.
    QString cFileAllegato;
    QString cEstensioneAllegato;
    DocumentoCatalogo m_letto;
};
