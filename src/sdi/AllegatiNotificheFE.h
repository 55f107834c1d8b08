#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// What the register's inner cards write once an e-invoice is stored: its
// attachments (CatalogoAllegati, their files in the customer's attachments
// folder) and the SdI notifications taken in by hand (Notifiche, their files
// in the e-invoices folder), and the mark of a rejected send on the register
// row (the sign of FattureElettroniche.IDFatturaEmessa). Each change runs in
// one transaction on the company connection; the files follow the rows so
// that nothing of a failed change stays behind. Nothing here shows a message
// or waits for the user: the window asks its questions before or after a
// call, never during one. Errors throw Errore. The rules of the attachment
// files themselves (names, copies, the dialog) are FileAllegati's.
class AllegatiNotificheFE
{
public:
    // An attachment as the inner card holds it.
    struct Allegato
    {
        qint32 nID = 0; // CatalogoAllegati.ID; 0 for a new one
        qint32 nIDFatturaElettronica = 0;
        qint64 nCodRubrica = 0;
        QString cNomeFile;   // without extension
        QString cEstensione; // from the last "." on, the dot included
        QString cDescrizione;
        QString cNote;
        QString cOrigine; // the chosen file (new attachments only)
    };

    // What taking in a notification did.
    struct EsitoNotifica
    {
        qint32 nID = 0;       // the new Notifiche.ID
        bool lScarto = false; // a rejection (NS): the send is marked rejected
    };

    explicit AllegatiNotificheFE(std::shared_ptr<tqGestioneTabelle::Connessione> azienda);

    // ---- Attachments -----------------------------------------------------------------
    // Stores an attachment of a stored e-invoice in one transaction. A new one
    // (nID 0) gets its row (DataSistema = adesso) and its source file copied
    // into cCartella (the customer's folder, created when missing) as
    // cNomeFile + cEstensione; a file of that name in any letter case is never
    // replaced (Errore 58). An existing one has its description, notes and
    // kind rewritten; its file keeps its name. On failure the row is rolled
    // back and the copy removed. Returns the row's ID.
    qint32 SalvaAllegato(const Allegato &a, const QString &cCartella, const QDateTime &adesso);
    // Deletes row nID in one transaction, then (failures ignored) the file the
    // row names in cCartella and the folder when it is then empty.
    void EliminaAllegato(qint32 nID, const QString &cCartella);

    // ---- Notifications ---------------------------------------------------------------
    // Takes in the notification file cOrigine for the e-invoice nIDFatturaElettronica
    // in one transaction: its Notifiche row (type and progressive from its
    // name), the file copied into cCartellaFE under its own name (replacing a
    // file of that name), and the mark of the send by the type of the name: NS
    // marks it rejected, RC and MC restore it, the others leave it.
    EsitoNotifica SalvaNotifica(qint32 nIDFatturaElettronica, const QString &cOrigine, const QString &cCartellaFE);
    // Deletes row nID (0: none) and, in the same transaction, restores the
    // send when the e-invoice keeps a delivery (RC) or failed-delivery (MC)
    // notice; then deletes the file the row named in cCartellaFE (a failure ignored).
    void EliminaNotifica(qint32 nID, qint32 nIDFatturaElettronica, const QString &cCartellaFE);

    // ---- The mark of a rejected send ---------------------------------------------------
    // IDFatturaEmessa made negative (SegnaInvioScartato) or positive again
    // (RipristinaInvio); each acts only in its own direction, so a second call
    // changes nothing. An Id of 0 or below: nothing. Runs inside the caller's
    // transaction when one is open on the connection. True when the row changed.
    bool SegnaInvioScartato(qint32 nIDFatturaElettronica);
    bool RipristinaInvio(qint32 nIDFatturaElettronica);

private:
    bool cambiaSegno(qint32 nIDFatturaElettronica, bool lScarto);

    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
};
