#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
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
//
// Nothing here shows a window: the question of each customer and what the
// run tells on its way (a customer without an address, a send that failed)
// go to the window through the callbacks of Interlocutore, before the
// customer's mail is handed over; what stops the run (the copy's markers
// missing, its file not written) is left in ContestoEMail::fermata for the
// window to tell once the run has returned.
namespace mMacro {

// A message for the window to show: its text, style (tqSistema's buttons and
// icon) and title.
struct Avviso
{
    QString testo;
    int stile = 0;
    QString titolo;
};

// The window's side of a run. Without a callback a question counts as
// Annulla and the rest does nothing.
struct Interlocutore
{
    // Shows the message and returns the answer (tqSistema's vbYes, vbNo,
    // vbCancel ...): the question of each customer (DomandaInvio, Yes / No /
    // Cancel, titled with the window's caption) and the messages told on the
    // way, after which the run goes on.
    std::function<quint8(const Avviso &)> messaggio;
    // The wait while a copy is written and its mail made: true shows the
    // text TestoAttesa, false takes it away. Never on while a message shows.
    std::function<void(bool)> attesa;
};

// What a step needs of the window that runs the merge, and what the run did.
struct ContestoEMail
{
    QPointer<QWidget> finestra;                                       // owner of the mail window
    QString cDidascalia;                                              // the window's caption: the question's title
    QString cTitolo;                                                  // the document's title (its etcLabel(0))
    int nTotale = 0;                                                  // the ticked customers of the run
    std::shared_ptr<tqGestioneTabelle::Connessione> connessione = {}; // the company database
    Interlocutore interlocutore = {};

    // InviaEmailInterno only: the subject typed ("" takes the title), the
    // signature asked for, the file attached to every message ("" none).
    QString cOggetto = {};
    bool lFirma = false;
    QString cAllegato = {};

    // The customers whose message was sent or handed to the mail client.
    QList<qint32> inviati = {};
    // Why the copy stopped the run (empty text: it did not).
    Avviso fermata = {};
};

inline const QString TestoAllegato = QStringLiteral("In allegato quanto in oggetto.");
inline const QString TestoAttesa = QStringLiteral("Attendere prego, Creazione E-Mail in corso...");

// The path of the copy's file for a document's title.
QString FileCopia(const QString &cTitolo);

// The confirmation of one e-mail: "Invio E-Mail 2 di 3", the name, the
// address in brackets (with the certified-mail warning before the closing
// one when the address holds "@PEC." in any case), "Confermi l'invio?".
QString DomandaInvio(int nPosizione, int nTotale, const QString &cNome, const QString &cIndirizzo);

// "Indirizzo E-Mail <name> non disponibile in Rubrica!" (exclamation, titled "Avvertimento").
Avviso AvvisoIndirizzoMancante(const QString &cNome);

// The steps, for the customer nIDRubrica at position nClientiElaborati():
// true goes on with the next customer (handed over, sent, skipped with No,
// failed and told, no address), false stops the run (Annulla, or the copy's
// file could not be made: its message in c.fermata).
bool InviaEmailDocumento(ContestoEMail &c, const QString &cCopia, qint32 nIDRubrica);
bool InviaEmailInterno(ContestoEMail &c, const QString &cCopia, qint32 nIDRubrica);

} // namespace mMacro
