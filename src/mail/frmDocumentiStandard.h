#pragma once

#include "framework/FinestraRecord.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Gestione Documenti Standard": the catalogue of the standard documents
// (list and card: number, title, notes). A new document gets its RTF file
// from the skeleton, a new title renames the file, a delete removes row and
// file (ArchivioDocumentiStandard). "Apri documento" saves the card and opens
// the document's file.
class frmDocumentiStandard : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmDocumentiStandard(QWidget *parent = nullptr);
    ~frmDocumentiStandard() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void ApriDocumento();
    void ApriFile(const QString &cFile);

    bool m_catalogoAperto = false;
    bool m_nuovo = true;
    int m_numeroMemorizzato = 0;
    QString m_nomeMemorizzato;

    QLineEdit *txtNumero = nullptr;
    QPlainTextEdit *txtTitolo = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QCheckBox *chkApri = nullptr;
    QLabel *lblApri = nullptr;
    QLabel *lblAttesa = nullptr;
};
