#pragma once

#include "framework/FinestraRecord.h"
#include "mail/OspiteSelezionati.h"

#include <QList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

// "Elabora Documento": merges a standard document of the catalogue with the
// customers ticked in ClientiSelezionati. Opening a document of the list
// makes a fresh working copy (Temporaneo.rtf, in the user's own temporary
// folder), which "ModificaDocumento" opens in the editor. The run prints
// (Elaborato.rtf: head, one copy of the body per customer, tail, opened with
// the desktop's program) or, with the session value ModalitaInvio 1, sends
// each customer its copy by e-mail. With "Registra il messaggio nelle note
// del cliente" the message goes once per loaded document to the notes of the
// customers printed for or whose e-mail left.
class frmElaboraDocumento : public FinestraRecord, public OspiteSelezionati
{
    Q_OBJECT

public:
    explicit frmElaboraDocumento(QWidget *parent = nullptr);
    ~frmElaboraDocumento() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

    // The recipient line: "Numero Clienti attualmemte selezionati: n".
    void VisualizzaSelezionati(qint32 nClienti) override;

    // The working copy and the merged output of print mode.
    static QString FileTemporaneo();
    static QString FileElaborato();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool ModalitaEmail() const;
    void ModificaDocumento();
    void Elabora();
    // Runs the merge; the customers whose notes take the message.
    QList<qint32> EseguiElaborazione(bool &lInterrotta);
    // The notes step for those customers (once per loaded document).
    void RegistraNote(const QList<qint32> &clienti);

    bool m_catalogoAperto = false;
    bool m_copiaPronta = false;

    QPlainTextEdit *txtMessaggio = nullptr;
    QCheckBox *chkRegistra = nullptr;
    QCheckBox *chkPagina = nullptr;
};
