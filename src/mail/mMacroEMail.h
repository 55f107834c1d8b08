#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The two e-mail steps of a merge: each customer's copy of a standard
// document becomes one e-mail for that customer, asked for one at a time.
// The copy, without its markers, is written to "<title>.rtf" in the user's
// own temporary folder (the title made a safe file name);
// InviaEmailDocumento attaches it under a fixed short text,
// InviaEmailInterno sends its plain text under the subject of the e-mail
// window of standard documents, with that window's attachment.
namespace mMacro {

// What a step needs of the window that runs the merge, and what the run did.
struct ContestoEMail
{
    QPointer<QWidget> finestra;                                       // owner of the question and the mail
    QString cDidascalia;                                              // the window's caption: the question's title
    QString cTitolo;                                                  // the document's title (its etcLabel(0))
    int nTotale = 0;                                                  // the ticked customers of the run
    std::shared_ptr<tqGestioneTabelle::Connessione> connessione = {}; // the company database

    // InviaEmailInterno only: the subject typed ("" takes the title), the
    // signature asked for, the file attached to every message ("" none).
    QString cOggetto = {};
    bool lFirma = false;
    QString cAllegato = {};

    // The customers whose message was sent or handed to the mail client.
    QList<qint32> inviati = {};
};

inline const QString TestoAllegato = QStringLiteral("In allegato quanto in oggetto.");

// The path of the copy's file for a document's title.
QString FileCopia(const QString &cTitolo);

// The confirmation of one e-mail: "Invio E-Mail 2 di 3", the name, the
// address in brackets (with the certified-mail warning before the closing
// one when the address holds "@PEC." in any case), "Confermi l'invio?".
QString DomandaInvio(int nPosizione, int nTotale, const QString &cNome, const QString &cIndirizzo);

// The steps, for the customer nIDRubrica at position nClientiElaborati():
// true goes on with the next customer (handed over, sent, skipped with No,
// failed and told, no address), false stops the run (Annulla, or the copy's
// file could not be made: told).
bool InviaEmailDocumento(ContestoEMail &c, const QString &cCopia, qint32 nIDRubrica);
bool InviaEmailInterno(ContestoEMail &c, const QString &cCopia, qint32 nIDRubrica);

} // namespace mMacro
