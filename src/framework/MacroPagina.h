#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

// What the frame tells its side-menu page about itself and the session
// values, and how session values enter the frame's SQL texts. Pure: the
// session values come through a reader (by default the session store).
namespace MacroPagina {

// Reads a session value; raises Errore when the key is not in the store.
using LettoreSessione = std::function<QVariant(const QString &chiave)>;
// The session store (mDittaInLinea), with the page's own message for a missing key.
LettoreSessione LettoreValoriSessione();

// What the frame shows, for the view macros.
struct StatoVista
{
    qint32 Visualizza = 0;    // 2 input card, 3 list, 4 print card
    quint8 SchedaInput = 255; // 0-based, 255 none
    quint8 SchedaStampa = 255;
};

// A value as the page and the SQL texts write it: Booleans "True"/"False",
// numbers with the decimal comma, dates "dd/mm/yyyy", Null "".
QString TestoValore(const QVariant &valore);

// The message of a macro: "macro", the name, ":" and its truth or value.
// "tqInput" n / "tqStampa" n: that card (from 1) is shown; "tqElenco": the
// list is shown; any other "tq..." false; a name holding "_": the session
// value of the text before the first "_" equals the text after it; any other
// name: the session value of that key.
QString MessaggioMacro(const QString &nome, const StatoVista &stato, const LettoreSessione &sessione);
// The message of a variable: "var", the name, ":" and the session value.
QString MessaggioVariabile(const QString &nome, const LettoreSessione &sessione);
// Every macro message, then every variable message, in page order.
QStringList Messaggi(const QStringList &macro, const QStringList &variabili, const StatoVista &stato,
                     const LettoreSessione &sessione);

// Session-value placeholders of a SQL text become bound parameters: every
// mark pair (apertura, key, chiusura) is replaced by "?n", the same n for
// the same key (without regard to case) anywhere in the texts given to one
// object, and the value keeps its type (a Boolean binds as 1/0, the True and
// False of SQLite). A missing closing mark or a key missing from the session
// store raises Errore; nothing of the value ever enters the text.
class Segnaposti
{
public:
    explicit Segnaposti(LettoreSessione sessione, int primoNumero = 1);
    QString Sostituisci(const QString &testo, QChar apertura, QChar chiusura);
    // The values in parameter order (index 0 is "?<primoNumero>").
    const QVariantList &Parametri() const { return m_parametri; }

private:
    LettoreSessione m_sessione;
    int m_primo;
    QStringList m_chiavi; // lower case, in parameter order
    QVariantList m_parametri;
};

// SostituisciValoriSessione: every name between square brackets replaced by
// the session value as text (for texts that are not SQL).
QString SostituisciValoriSessione(const QString &testo, const LettoreSessione &sessione);

// InserimentoContinuo: after a successful OK on a new record, another new
// record follows when the record was started as new outside a lookup and
// the host did not set DisabilitaAutoIns.
bool InserimentoContinuo(bool lNuovoInserimento, bool lDisabilitaAutoIns);

} // namespace MacroPagina
