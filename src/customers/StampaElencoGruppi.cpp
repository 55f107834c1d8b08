/*
 * Prints customer groups through one cMotoreStampa job, filling the page and an export table in
 * the same pass. The job is set up in a fixed order: settings, page heading, columns, footer,
 * IniziaStampa, then the rows and ChiudiStampa. Group and customer changes are found only by
 * comparing a row with the one before it, so the caller must pass the rows already grouped, with a
 * customer's branches next to each other.
 */
#include "customers/StampaElencoGruppi.h"

#include "common/Orologio.h"
#include "common/tqGestioneStringhe.h"
#include "database/mDittaInLinea.h"
#include "platform/cMotoreStampa.h"

namespace {

const QString AcapoStampa = QStringLiteral("\r\n");

// Two texts on two lines of a cell, or the second alone when the first is empty.
QString DueRighe(const QString &prima, const QString &seconda)
{
    // An empty second text still leaves the line break after the first, so the cell keeps two
    // lines.
    return prima.isEmpty() ? seconda : prima + AcapoStampa + seconda;
}

void Intestazione(cMotoreStampa &stampa)
{
    stampa.IniziaIntestazione();
    stampa.Carattere().Name = QStringLiteral("Arial");
    stampa.Carattere().Size = 8;
    stampa.ScriviTesto(Orologio::Oggi().toString(QStringLiteral("dd/MM/yyyy")), 1, 0, 5, false);
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), 2, 0, 190, true);
    stampa.Riquadro(0, 25, 195, 25, 0, 0, 1, 0, 1, 0);
    stampa.Carattere().Size = 10;
    stampa.Carattere().Bold = true;
    stampa.ScriviTesto(mDittaInLinea::CodiceAziendaInLinea() + QStringLiteral(" - ") +
                           mDittaInLinea::NomeAziendaInLinea(),
                       6, 0, 0, false);
    stampa.Carattere().Bold = false;
    stampa.ScriviTesto(QStringLiteral(" "), 0, 0, 0, true);
    stampa.Carattere().Size = 12;
    stampa.Carattere().Bold = true;
    stampa.ScriviTesto(QStringLiteral("Elenco Gruppi clienti"), 6, 0, 0, true);
    stampa.Carattere().Size = 8;
    stampa.Carattere().Bold = false;
    // From "Ragione Sociale" on, each x repeats the x of a column in StampaElencoGruppi. Move both
    // together, or the titles no longer stand over their cells.
    const struct
    {
        const char *testo;
        double x;
    } titoli[] = {{"Codice", 1},        {"Ragione Sociale", 16}, {"Cod. Fiscale", 77},
                  {"Partita Iva", 115}, {"Sedi", 139},           {"Tel./Fax", 179}};
    for (const auto &t : titoli)
        stampa.ScriviTesto(QString::fromUtf8(t.testo), 1, 20, t.x, false);
    stampa.RigaSuccessiva();
    stampa.FineIntestazione();
}

} // namespace

bool StampaElencoGruppi(QWidget *proprietario, const QString &titoloFinestra, const QList<RigaElencoGruppi> &righe)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(1);
    stampa.AbilitaEsportazione(true);
    // The cut comes after the normalisation, so the 52 characters are counted on the final text.
    stampa.TitoloDocumento(
        tqGestioneStringhe::NormalizzaTesto(titoloFinestra + mDittaInLinea::CodiceAziendaInLinea(), true).left(52));
    stampa.IniziaDocumento();
    Intestazione(stampa);

    stampa.Carattere().Size = 8;
    // Five columns for six titles: the customer code has no column and is written as free text at
    // x 1. The widths leave a gap before the next column, as 16 + 54 = 70 against 77.
    const struct
    {
        double x, larghezza;
    } colonne[] = {{16, 54}, {77, 36}, {115, 22}, {139, 37}, {179, 25}};
    for (int c = 0; c < 5; ++c)
        stampa.DefinisciColonna(c + 1, colonne[c].x, colonne[c].larghezza, 1);
    stampa.IniziaPiede();
    stampa.FinePiede();
    // Export: texts, except the code, the address and the phones.
    for (int c = 1; c <= 11; ++c)
        stampa.DefinisciColonnaEsportazione(c, 0, 0, (c == 3 || c == 6 || c == 8 || c == 9) ? 0 : 5);

    // The row count given here is the total that ImpostaAvanzamento counts up to in the loop.
    if (!stampa.IniziaStampa(QStringLiteral("Elenco Gruppi Clienti"), 10, 15, 5, 5, int(righe.size())))
        return false;
    stampa.OpzioneAvvio(true);
    stampa.Carattere().Size = 9;
    stampa.Carattere().Bold = false;

    QString gruppoPrecedente;
    // Zero stands for "no customer yet", and again after a row without a code.
    qint64 codicePrecedente = 0;
    bool intestazioneEsportata = false;
    int numero = 0;
    for (const RigaElencoGruppi &r : righe) {
        stampa.ImpostaAvanzamento(++numero);
        if (r.sigla != gruppoPrecedente) {
            stampa.Carattere().Bold = true;
            stampa.ScriviTesto(QString(), 1, 0, 0, true);
            stampa.ScriviTesto(QStringLiteral("Gruppo: ") + r.sigla + QStringLiteral(" - ") + r.descrizione, 1, 0, 6,
                               false);
            for (int c = 1; c <= 5; ++c)
                stampa.ScriviCella(c, QString());
            stampa.RigaSuccessiva();
            gruppoPrecedente = r.sigla;
            // Written with the first group, ahead of that group's own export row, so an empty list
            // exports no titles.
            if (!intestazioneEsportata) {
                const char *const titoli[] = {"Gruppo",    "Codice", "Ragione Sociale", "Codice Fiscale", "Partita IVA",
                                              "Indirizzo", "Cap",    "Comune",          "Provincia",      "Telefono",
                                              "Fax"};
                for (int c = 0; c < 11; ++c)
                    stampa.ScriviCellaEsportazione(c + 1, QString::fromUtf8(titoli[c]));
                stampa.FineRigaEsportazione();
                intestazioneEsportata = true;
            }
            // The group takes a whole export row, its text in column 1 and the other ten cells
            // written empty.
            stampa.ScriviCellaEsportazione(1, r.sigla + QStringLiteral(" - ") + r.descrizione);
            for (int c = 2; c <= 11; ++c)
                stampa.ScriviCellaEsportazione(c, QString());
            stampa.FineRigaEsportazione();
        }
        // The group heading above turns bold on, so it is turned off again before the customer's
        // line.
        stampa.Carattere().Bold = false;

        // A customer's first branch carries its code and names; its further
        // branches, and a group without members, leave them empty.
        const bool nuovoNominativo = !r.codice.isNull() && r.codice.toLongLong() != codicePrecedente;
        if (nuovoNominativo) {
            stampa.ScriviTesto(r.codice.toString(), 1, 0, 1, false);
            stampa.ScriviCella(1, r.ragioneSociale);
            stampa.ScriviCella(2, r.codiceFiscale);
            stampa.ScriviCella(3, r.partitaIva);
        } else {
            for (int c = 1; c <= 3; ++c)
                stampa.ScriviCella(c, QString());
        }
        stampa.ScriviCella(4, DueRighe(r.indirizzo, r.citta));
        stampa.ScriviCella(5, DueRighe(r.telefono, r.fax));
        // Taken from every row. Codes 12, 12, null, 12 print 12, blank, blank, 12, because the
        // null puts the comparison back to 0.
        codicePrecedente = r.codice.isNull() ? 0 : r.codice.toLongLong();
        stampa.RigaSuccessiva();

        // Unlike the page, the export repeats code and names on each branch, so a row can be
        // sorted or filtered alone. The first cell stays empty because the group has its own row.
        const QString esportati[] = {QString(),
                                     r.codice.isNull() ? QString() : r.codice.toString(),
                                     r.ragioneSociale,
                                     r.codiceFiscale,
                                     r.partitaIva,
                                     r.indirizzo,
                                     r.cap,
                                     r.comune,
                                     r.provincia,
                                     r.telefono,
                                     r.fax};
        for (int c = 0; c < 11; ++c)
            stampa.ScriviCellaEsportazione(c + 1, esportati[c]);
        stampa.FineRigaEsportazione();
        // Tested after the row is complete in both outputs. An interrupted job is still closed
        // below and still returns true.
        if (stampa.Interrotta())
            break;
    }
    stampa.ChiudiStampa();
    return true;
}
