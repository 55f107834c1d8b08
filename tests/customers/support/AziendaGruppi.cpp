/*
 * Adds customers, branches and groups to the test company and reads groups back, so that a test
 * can set up data and check the result. Writing goes through InserisciRiga with pairs of column
 * and value; reading uses the same company's connection. A branch is tied to its customer by the
 * row ID that cliente returns, while codGruppo looks the customer up by code.
 */
#include "AziendaGruppi.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"

namespace tg = tqGestioneTabelle;

// The base class must be named: this method hides the one it calls, which takes the list of pages.
void AziendaGruppi::copiaPagine() const
{
    Azienda::copiaPagine({QStringLiteral("mnuGruppi.HTM"), QStringLiteral("mnuGruppiF4.HTM")});
}

qint32 AziendaGruppi::gruppo(const QString &sigla, const QString &descrizione, const QString &note) const
{
    return InserisciRiga(QStringLiteral("Gruppi"), {{"Sigla", sigla}, {"Descrizione", descrizione}, {"Note", note}});
}

// The search key is derived from the name with NormalizzaTesto, so callers cannot give a key that
// disagrees with the name.
qint32 AziendaGruppi::cliente(qint64 codice, const QString &ragioneSociale, const QVariant &codGruppo,
                              const QString &partitaIva, const QString &codiceFiscale) const
{
    return InserisciRiga(QStringLiteral("Rubrica"),
                         {{"Codice", codice},
                          {"RagioneSociale", ragioneSociale},
                          {"ChiaveRicerca", tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true)},
                          {"CodGruppo", codGruppo},
                          {"PartitaIva", partitaIva},
                          {"CodiceFiscale", codiceFiscale}});
}

// Returns nothing, unlike gruppo and cliente. idRubrica is the ID given by cliente, not the
// customer's code.
void AziendaGruppi::sede(qint32 idRubrica, int tipo, const QString &indirizzo, const QString &cap,
                         const QString &comune, const QString &provincia, const QString &telefono,
                         const QString &fax) const
{
    InserisciRiga(QStringLiteral("RubricaSedi"), {{"IDRubrica", idRubrica},
                                                  {"TipoSede", tipo},
                                                  {"Indirizzo", indirizzo},
                                                  {"CAP", cap},
                                                  {"Comune", comune},
                                                  {"Provincia", provincia},
                                                  {"Telefono", telefono},
                                                  {"Fax", fax}});
}

// Returned as a QVariant so that a customer without a group can be told from one whose group is 0.
QVariant AziendaGruppi::codGruppo(qint64 codice) const
{
    return valore(QStringLiteral("SELECT CodGruppo FROM Rubrica WHERE Codice = ?"), {codice});
}

// The three texts go into one arg call, which replaces them together, so a "%1" inside a
// description is left as it is.
QStringList AziendaGruppi::gruppi() const
{
    tg::Recordset rs(connessione(), QStringLiteral("SELECT Sigla, Descrizione, Note FROM Gruppi ORDER BY ID"));
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringLiteral("%1|%2|%3")
                     .arg(rs[QStringLiteral("Sigla")].Testo(), rs[QStringLiteral("Descrizione")].Testo(),
                          rs[QStringLiteral("Note")].Testo());
    return righe;
}
