/*
 * Turns a choice of order and range into one query, and its rows into a printed list with an
 * export table. StampaElencoNominativi ties the two halves together: RigheElencoNominativi reads,
 * StampaRigheElencoNominativi lays out, and the list of rows is all that passes between them. The
 * layout recognises a further branch by its code being equal to that of the row before, so it
 * depends on the ORDER BY built with the query. Exceptions from either half end up in the message
 * shown by the outer function.
 */
#include "customers/StampaElencoNominativi.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "platform/cMotoreStampa.h"

#include <QRegularExpression>
#include <QWidget>

#include <optional>

namespace tg = tqGestioneTabelle;

namespace {

const QString AcapoStampa = QStringLiteral("\r\n");

// Two texts on two lines of a cell, or the second alone when the first is empty.
QString DueRighe(const QString &prima, const QString &seconda)
{
    // With an empty second text the line break after the first stays in the cell.
    return prima.isEmpty() ? seconda : prima + AcapoStampa + seconda;
}

// At least one digit and nothing else: an empty text, a sign or an inner blank makes it false.
bool SoloCifre(const QString &testo)
{
    static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
    return cifre.match(testo).hasMatch();
}

// A code bound as the number it is (a text that is not one stays a text).
QVariant ValoreCodice(const QString &limite)
{
    // Both tests are needed. "-5" converts but is not all digits, and a run of digits too long for
    // 64 bits fails the conversion; each stays a text. "007" becomes the number 7.
    bool ok = false;
    const qint64 codice = limite.toLongLong(&ok);
    return ok && SoloCifre(limite) ? QVariant(codice) : QVariant(limite);
}

// A bound of the name order: the search key and code of the customer whose
// code it is, or, for any other text, its normalised form as the beginning of
// a search key.
struct LimiteNome
{
    QString chiave;
    // Set only when the bound was found as a customer. RigheElencoNominativi chooses by it between
    // comparing key with code and comparing the key alone.
    std::optional<qint64> codice;
};

// Digits are tried as a customer code first. When no customer has that code, they fall through to
// the last return, so "2000" can still serve as the beginning of a name.
LimiteNome LeggiLimiteNome(const std::shared_ptr<tg::Connessione> &connessione, const QString &limite)
{
    if (SoloCifre(limite)) {
        // Should several records share the code, the one with the lowest ID gives the key, so the
        // same bound gives the same range each time.
        tg::Recordset rs(connessione,
                         QStringLiteral("SELECT ifnull(ChiaveRicerca, '') AS Chiave, Codice FROM Rubrica "
                                        "WHERE Codice = ? ORDER BY ID LIMIT 1"),
                         {ValoreCodice(limite)}, tg::adOpenStatic, tg::adLockReadOnly);
        if (!rs.Eof())
            return {rs[QStringLiteral("Chiave")].Testo(), rs[QStringLiteral("Codice")].Intero()};
    }
    return {tqGestioneStringhe::NormalizzaTesto(limite, true), std::nullopt};
}

// A null key counts as an empty text. Left null, it would make every comparison null and drop the
// customer from any list with a name bound. Bounds and ordering share this one expression.
const QString ChiaveRubrica = QStringLiteral("ifnull(Rubrica.ChiaveRicerca, '')");

void Intestazione(cMotoreStampa &stampa)
{
    stampa.IniziaIntestazione();
    stampa.Carattere().Size = 12;
    stampa.Carattere().Bold = true;
    stampa.Riquadro(0, 15, 195, 15, 0, 0, 1, 0, 1, 0);
    stampa.ScriviTesto(QStringLiteral("Elenco Nominativi"), 6, 0, 0, false, 1);
    stampa.Carattere().Size = 8;
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), 2, 0, 195, true, 1);
    stampa.Carattere().Size = 10;
    const struct
    {
        const char *testo;
        double x;
    } titoli[] = {{"Codice", 1},        {"Ragione Sociale", 16}, {"Cod. Fiscale", 77},
                  {"Partita Iva", 115}, {"Sedi", 139},           {"Tel./Fax", 179}};
    for (const auto &t : titoli)
        stampa.ScriviTesto(QString::fromUtf8(t.testo), 1, 10, t.x, false, 1);
    stampa.RigaSuccessiva();
    stampa.Carattere().Size = 8;
    stampa.ScriviTesto(QStringLiteral(" "), 0, 0, 0, false, 1);
    stampa.FineIntestazione();
}

} // namespace

QList<RigaElencoNominativi> RigheElencoNominativi(const std::shared_ptr<tg::Connessione> &connessione,
                                                  const SceltaElencoNominativi &scelta)
{
    // The LEFT JOIN keeps customers without a branch. In SQLite a null operand makes the whole ||
    // null, hence the ifnull around the parts of Citta. The dash appears only when something
    // follows the CAP: "00100" alone stays "00100", and a town alone stands without dash or
    // brackets.
    QString sql = QStringLiteral(
        "SELECT Rubrica.Codice AS Codice, Rubrica.RagioneSociale AS RagioneSociale, "
        "Rubrica.CodiceFiscale AS CodiceFiscale, Rubrica.PartitaIva AS PartitaIva, "
        "RubricaSedi.Telefono AS Telefono, RubricaSedi.Indirizzo AS Indirizzo, RubricaSedi.CAP AS Cap, "
        "RubricaSedi.Comune AS Comune, RubricaSedi.Provincia AS Provincia, "
        "CASE WHEN ifnull(RubricaSedi.CAP, '') <> '' "
        "AND ifnull(RubricaSedi.Comune, '') || ifnull(RubricaSedi.Provincia, '') <> '' "
        "THEN RubricaSedi.CAP || ' - ' ELSE ifnull(RubricaSedi.CAP, '') END "
        "|| ifnull(RubricaSedi.Comune, '') "
        "|| CASE WHEN ifnull(RubricaSedi.Provincia, '') <> '' THEN ' (' || RubricaSedi.Provincia || ')' ELSE '' END "
        "AS Citta, RubricaSedi.Fax AS Fax, RubricaSedi.Nazione AS Nazione "
        "FROM Rubrica LEFT JOIN RubricaSedi ON RubricaSedi.IDRubrica = Rubrica.ID");
    // Without an order there is nothing for a range to run along, so the bounds are ignored even
    // when the choice has them ticked.
    const bool intervallo = scelta.intervallo && scelta.ordine != SceltaElencoNominativi::Ordine::Nessuno;
    // A bound made only of blanks becomes empty here and so sets no condition.
    const QString dal = intervallo ? scelta.dal.trimmed() : QString();
    const QString al = intervallo ? scelta.al.trimmed() : QString();
    // The placeholders are positional: each condition must add its values to parametri in the same
    // step and in the order of its question marks.
    QStringList condizioni;
    QVariantList parametri;
    QString ordine;
    switch (scelta.ordine) {
    case SceltaElencoNominativi::Ordine::Codice:
        if (!dal.isEmpty()) {
            condizioni << QStringLiteral("Rubrica.Codice >= ?");
            parametri << ValoreCodice(dal);
        }
        if (!al.isEmpty()) {
            condizioni << QStringLiteral("Rubrica.Codice <= ?");
            parametri << ValoreCodice(al);
        }
        ordine = QStringLiteral("Rubrica.Codice, Rubrica.ID");
        break;
    case SceltaElencoNominativi::Ordine::RagioneSociale:
        if (!dal.isEmpty()) {
            const LimiteNome limite = LeggiLimiteNome(connessione, dal);
            if (limite.codice) {
                // A row value compares the key first and the code only between equal keys. If
                // customers 5 and 9 both have the key "ALFA" and the bound is customer 9, then 5
                // stays out while every later key comes in.
                condizioni << QStringLiteral("(%1, Rubrica.Codice) >= (?, ?)").arg(ChiaveRubrica);
                parametri << limite.chiave << *limite.codice;
            } else {
                // The whole key can be compared here: a key that begins with the bound is never
                // smaller than it, so none of those names is lost.
                condizioni << QStringLiteral("%1 >= ?").arg(ChiaveRubrica);
                parametri << limite.chiave;
            }
        }
        if (!al.isEmpty()) {
            const LimiteNome limite = LeggiLimiteNome(connessione, al);
            if (limite.codice) {
                condizioni << QStringLiteral("(%1, Rubrica.Codice) <= (?, ?)").arg(ChiaveRubrica);
                parametri << limite.chiave << *limite.codice;
            } else {
                // Every name that begins so is in the range.
                condizioni << QStringLiteral("substr(%1, 1, ?) <= ?").arg(ChiaveRubrica);
                // The length comes first because its question mark is inside substr. With "AL" the
                // key "ALFA" is cut to "AL" and passes, while "AMBRA" gives "AM" and does not;
                // comparing the whole key would have left "ALFA" out.
                parametri << limite.chiave.size() << limite.chiave;
            }
        }
        // Code and ID after the key keep customers of the same name apart. Without them their
        // branches could mix, and the print would repeat code and names at each change.
        ordine = ChiaveRubrica + QStringLiteral(" COLLATE ALFABETICO, Rubrica.Codice, Rubrica.ID");
        break;
    case SceltaElencoNominativi::Ordine::Nessuno:
        ordine = QStringLiteral("Rubrica.ID");
        break;
    }
    if (!condizioni.isEmpty())
        sql += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    // A customer's branches keep together, in the order they were written.
    sql += QStringLiteral(" ORDER BY ") + ordine + QStringLiteral(", RubricaSedi.rowid");

    tg::Recordset rs(connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    QList<RigaElencoNominativi> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Reads from whichever row rs stands on, so it holds good only until the MoveNext of this
        // turn.
        const auto testo = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Testo(); };
        RigaElencoNominativi r;
        r.codice = rs[QStringLiteral("Codice")].Intero();
        r.ragioneSociale = testo("RagioneSociale");
        r.codiceFiscale = testo("CodiceFiscale");
        r.partitaIva = testo("PartitaIva");
        r.indirizzo = testo("Indirizzo");
        r.cap = testo("Cap");
        r.comune = testo("Comune");
        r.provincia = testo("Provincia");
        r.citta = testo("Citta");
        r.nazione = testo("Nazione");
        r.telefono = testo("Telefono");
        r.fax = testo("Fax");
        righe.append(r);
    }
    return righe;
}

bool StampaRigheElencoNominativi(QWidget *finestra, const QString &titoloFinestra,
                                 const QList<RigaElencoNominativi> &righe)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(finestra);
    stampa.TipoStampa(1);
    stampa.AbilitaEsportazione(true);
    stampa.TitoloDocumento(
        tqGestioneStringhe::NormalizzaTesto(titoloFinestra + mDittaInLinea::CodiceAziendaInLinea(), true).left(52));
    stampa.IniziaDocumento();
    Intestazione(stampa);
    stampa.IniziaPiede();
    // Intestazione ends with bold still on, so the footer has to turn it off itself.
    stampa.Carattere().Bold = false;
    stampa.Carattere().Size = 9.5;
    stampa.ScriviTesto(QStringLiteral(" "), 0, 0, 0, true, 1);
    stampa.FinePiede();
    stampa.Carattere().Size = 9;
    stampa.Carattere().Bold = false;

    // These x values are those of the titles in Intestazione, from "Ragione Sociale" on, and must
    // change with them. The code is written at x 1, outside the columns.
    const struct
    {
        double x, larghezza;
    } colonne[] = {{16, 54}, {77, 36}, {115, 22}, {139, 37}, {179, 25}};
    for (int c = 0; c < 5; ++c)
        stampa.DefinisciColonna(c + 1, colonne[c].x, colonne[c].larghezza, 1);
    // Codes and digit strings stay texts in the export ("00100").
    const struct
    {
        const char *titolo;
        int tipo;
    } esportazione[] = {
        {"CODICE", 5}, {"Ragione Sociale", 0}, {"Cod. Fiscale", 5}, {"Partita IVA", 5}, {"Indirizzo", 0}, {"Cap", 5},
        {"Comune", 0}, {"Provincia", 0},       {"Nazione", 0},      {"Telefono", 5},    {"Fax", 5}};
    // The entries of esportazione and valori correspond by position. A new export column goes into
    // both at the same place, and the three loops that stop at 11 must grow with it.
    for (int c = 0; c < 11; ++c)
        stampa.DefinisciColonnaEsportazione(c + 1, 0, 0, esportazione[c].tipo);

    if (!stampa.IniziaStampa(QStringLiteral("Elenco nominativi"), 10, 10, 7, 6, int(righe.size())))
        return false;
    stampa.OpzioneAvvio(true);

    // Zero stands for "no customer yet"; the first row prints its code and names because its own
    // code differs from it.
    qint64 codicePrecedente = 0;
    int numero = 0;
    for (const RigaElencoNominativi &r : righe) {
        stampa.ImpostaAvanzamento(++numero);
        // A customer's first branch carries its code and names, the further ones only their address and phones.
        if (r.codice != codicePrecedente) {
            stampa.ScriviTesto(QString::number(r.codice), 1, 0, 1, false, 0);
            stampa.ScriviCella(1, r.ragioneSociale, false, 0);
            stampa.ScriviCella(2, r.codiceFiscale, false, 0);
            stampa.ScriviCella(3, r.partitaIva, false, 0);
        } else {
            for (int c = 1; c <= 3; ++c)
                stampa.ScriviCella(c, QString(), false, 0);
        }
        codicePrecedente = r.codice;
        stampa.ScriviCella(4, DueRighe(r.indirizzo, r.citta), false, 0);
        stampa.ScriviCella(5, DueRighe(r.telefono, r.fax), false, 0);
        stampa.RigaSuccessiva();

        // The export titles wait for the first row, so an empty list exports none.
        if (numero == 1) {
            for (int c = 0; c < 11; ++c)
                stampa.ScriviCellaEsportazione(c + 1, QString::fromUtf8(esportazione[c].titolo));
            stampa.FineRigaEsportazione();
        }
        // Here code and names are repeated for every branch, while the page shows them once.
        const QString valori[] = {QString::number(r.codice),
                                  r.ragioneSociale,
                                  r.codiceFiscale,
                                  r.partitaIva,
                                  r.indirizzo,
                                  r.cap,
                                  r.comune,
                                  r.provincia,
                                  r.nazione,
                                  r.telefono,
                                  r.fax};
        for (int c = 0; c < 11; ++c)
            stampa.ScriviCellaEsportazione(c + 1, valori[c]);
        stampa.FineRigaEsportazione();
        // The current row is already complete on the page and in the export when this is asked;
        // the job is then closed as usual and the result is true.
        if (stampa.Interrotta())
            break;
    }
    stampa.ChiudiStampa();
    return true;
}

void StampaElencoNominativi(QWidget *finestra, const SceltaElencoNominativi &scelta)
{
    const QString titolo = finestra ? finestra->windowTitle() : QString();
    // The block covers the opening of the connection, the query and the layout, so a failure in
    // any of them becomes a message. A print that did not start is no error: its false is dropped
    // without one.
    try {
        const QList<RigaElencoNominativi> righe =
            RigheElencoNominativi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), scelta);
        (void)StampaRigheElencoNominativi(finestra, titolo, righe);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbExclamation, titolo);
    }
}
