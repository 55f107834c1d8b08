/*
 * Prints a list of documents as a ten-column table and fills a parallel export along the way.
 * StampaElencoDocumenti defines the columns, lays out the page header and footer, and only then
 * starts the job and runs the body. The footer is laid out before the amounts are added up, so it
 * holds placeholders, which Corpo replaces after each row. The helpers share one print engine
 * object that carries the font and the current line between them, so the order of the calls
 * matters.
 */
#include "invoicing/StampaElencoFatture.h"

#include "common/tqGestioneStringhe.h"
#include "platform/cMotoreStampa.h"

#include <algorithm>
#include <array>

namespace StampaElencoFatture {

namespace {

const QString FormatoImporto = QStringLiteral("#,##0.00");
// The number of amount columns, 4 to 10. Importi, XTotali and the footer's placeholders follow the
// same order.
constexpr int Totali = 7;
// Where the column headings stand and the rule under them, in mm.
constexpr double YIntestazioni = 23;
// Only the distance from YIntestazioni counts: the rule is drawn 26 - 23 = 3 mm under wherever the
// headings end up.
constexpr double YRiga = 26;

// Alignment codes of the print job.
enum : int { Spazi = 0, Sinistra = 1, Destra = 2, Centrata = 3, CentroPagina = 6 };

// Export kinds of the job: a number, a date, a text kept as written.
enum : int { EsportaTesto = 0, EsportaNumero = 3, EsportaData = 4, EsportaCodice = 5 };

// Feeds both the printed columns and the export columns. The right edge of an amount column is x +
// larghezza and must agree with XTotali: column 4 ends at 117 + 23 = 140, column 10 at 261 + 23 =
// 284.
const struct
{
    int colonna;
    double x, larghezza;
    int allineamento;
    int esportazione;
} Colonne[] = {
    {1, 15, 15, Sinistra, EsportaCodice}, {2, 32, 19, Centrata, EsportaData},  {3, 53, 63, Sinistra, EsportaTesto},
    {4, 117, 23, Destra, EsportaNumero},  {5, 141, 23, Destra, EsportaNumero}, {6, 165, 23, Destra, EsportaNumero},
    {7, 189, 23, Destra, EsportaNumero},  {8, 213, 23, Destra, EsportaNumero}, {9, 237, 23, Destra, EsportaNumero},
    {10, 261, 23, Destra, EsportaNumero},
};

// The right edges of columns 4 to 10, where the footer's totals end.
const double XTotali[Totali] = {140, 164, 188, 212, 236, 260, 284};

// n runs from 1 to Totali. Piede writes this text and Corpo searches for it, so both must build it
// here.
QString Segnaposto(int n)
{
    return QStringLiteral("(.TOTALE%1.)").arg(n);
}

void Carattere(cMotoreStampa &stampa, double dimensione, bool grassetto)
{
    stampa.Carattere().Size = dimensione;
    stampa.Carattere().Bold = grassetto;
}

// The page header. The option's and the group's lines follow the title line
// by line; the headings stand at 23 mm, or under those lines when they reach
// further, with the rule under the headings, so that nothing overlaps.
void Intestazione(cMotoreStampa &stampa, const IntestazioneElenco &i)
{
    stampa.IniziaIntestazione();
    Carattere(stampa, 7, false);
    stampa.ScriviTesto(i.oggi.toString(QStringLiteral("dd/MM/yyyy")), Sinistra, 5, 15);
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), Destra, 5, 285, true);
    stampa.RigaSuccessiva();
    Carattere(stampa, 15, true);
    stampa.ScriviTesto(Titolo(i), CentroPagina, 10, 0);
    stampa.RigaSuccessiva();
    if (i.opzione != ElencoFatture::Opzione::Tutti) {
        // Only the size changes; the bold chosen for the title is not switched off.
        stampa.Carattere().Size = 10;
        // The option's numeric value is the index into the list of option texts, so the enum and
        // that list must keep the same order.
        stampa.ScriviTesto(QStringLiteral(" - ") + ElencoFatture::Opzioni(i.lEmessa).at(int(i.opzione)) +
                               QStringLiteral(" - "),
                           CentroPagina, 0, 0);
        stampa.RigaSuccessiva();
    }
    if (!i.gruppo.isEmpty()) {
        stampa.Carattere().Size = 10;
        stampa.ScriviTesto(QStringLiteral("Gruppo: ") + i.gruppo + QStringLiteral(" - ") + i.descrizioneGruppo,
                           CentroPagina, 0, 0);
        stampa.RigaSuccessiva();
    }
    // Without option and group lines the headings normally stand at 23. If those lines reach 27,
    // the headings go to 27 and the rule to 27 + 26 - 23 = 30.
    const double y = std::max(YIntestazioni, stampa.RigaCorrente());
    stampa.Carattere().Size = 8;
    const QStringList intestazioni = ElencoFatture::IntestazioniStampa(i.lEmessa);
    // The first heading is placed at the explicit height y; the other nine are written through
    // their column cells, which take no height.
    stampa.ScriviTesto(intestazioni.at(0), Sinistra, y, 15);
    for (int c = 2; c <= 10; ++c)
        stampa.ScriviCella(c, intestazioni.at(c - 1));
    stampa.ScriviTesto(QStringLiteral(" "), Spazi, 0, 0);
    stampa.RigaSuccessiva();
    stampa.Riquadro(15, y + YRiga - YIntestazioni, 290, y + YRiga - YIntestazioni, 0, 0, 1, 0, 1, 0);
    stampa.FineIntestazione();
}

void Piede(cMotoreStampa &stampa)
{
    stampa.IniziaPiede();
    Carattere(stampa, 9, true);
    stampa.ScriviTesto(QStringLiteral("Totali"), Sinistra, 0, 100);
    for (int n = 1; n <= Totali; ++n)
        stampa.ScriviTesto(Segnaposto(n), Destra, 0, XTotali[n - 1]);
    stampa.FinePiede();
    stampa.Carattere().Size = 9;
}

// The list counts from 0 and the export columns from 1, hence c + 1.
void RigaEsportazione(cMotoreStampa &stampa, const QStringList &celle)
{
    for (int c = 0; c < celle.size(); ++c)
        stampa.ScriviCellaEsportazione(c + 1, celle.at(c));
    stampa.FineRigaEsportazione();
}

// The five amounts of the document and its two columns of what was
// collected or invoiced, as printed and totalled.
std::array<Currency, Totali> Importi(const DocumentoElenco &d)
{
    // Index n is printed in column 4 + n and totalled under placeholder n + 1, so a change of
    // order here must be matched in the column table and in the headings.
    return {d.imponibile, d.iva, d.altriAddebiti, d.ritenuta, d.importo, d.colonna9, d.colonna10};
}

// Writes each document twice, as printed cells and as an export row, while adding up the totals.
// An interruption is noticed between documents, so a row once begun is completed and counted.
void Corpo(cMotoreStampa &stampa, const IntestazioneElenco &i, const QList<DocumentoElenco> &documenti)
{
    std::array<Currency, Totali> totali{};
    int righe = 0;
    bool intestazioneEsportata = false;
    Carattere(stampa, 9, false);
    for (const DocumentoElenco &d : documenti) {
        if (stampa.Interrotta())
            break;
        const auto importi = Importi(d);
        const QString data = d.data.toString(QStringLiteral("dd/MM/yyyy"));
        stampa.ScriviCella(1, d.numero);
        stampa.ScriviCella(2, data);
        stampa.ScriviCella(3, d.ragioneSociale);
        for (int n = 0; n < Totali; ++n) {
            stampa.ScriviCella(4 + n, importi[size_t(n)].formatta(FormatoImporto));
            totali[size_t(n)] += importi[size_t(n)];
        }
        // The export headings go out once, just before the first document's row.
        if (!intestazioneEsportata) {
            RigaEsportazione(stampa, ElencoFatture::IntestazioniEsportazione(i.lEmessa));
            intestazioneEsportata = true;
        }
        QStringList celle{d.numero, data, d.ragioneSociale};
        // The first five amounts are exported as they are; only the last two, at indexes 5 and 6,
        // are rounded to two decimals first.
        for (int n = 0; n < Totali; ++n)
            celle << ElencoFatture::NumeroSemplice(n < 5 ? importi[size_t(n)] : importi[size_t(n)].arrotondato(2));
        RigaEsportazione(stampa, celle);
        stampa.RigaSuccessiva();
        stampa.ImpostaAvanzamento(++righe);
        // Repeated after every row to keep the footer at the running total: taxable amounts of 100
        // and then 50 give the first placeholder 100, then 150.
        for (int n = 1; n <= Totali; ++n)
            stampa.SostituisciSegnaposto(Segnaposto(n), totali[size_t(n - 1)].formatta(FormatoImporto));
    }
}

} // namespace

QString TitoloDocumento(const QString &didascalia, const QString &codiceAzienda)
{
    // The cut comes after the normalisation, so the 52 characters count only what was kept.
    return tqGestioneStringhe::NormalizzaTesto(didascalia + codiceAzienda, true).left(52);
}

QString Titolo(const IntestazioneElenco &i)
{
    return ElencoFatture::Didascalia(i.lEmessa) + QStringLiteral(" dal ") + i.dal + QStringLiteral(" al ") + i.al;
}

Esito StampaElencoDocumenti(QWidget *proprietario, const IntestazioneElenco &intestazione,
                            const QList<DocumentoElenco> &documenti)
{
    const QString didascalia = ElencoFatture::Didascalia(intestazione.lEmessa);
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(2);
    stampa.AbilitaEsportazione(true);
    stampa.TitoloDocumento(TitoloDocumento(didascalia, intestazione.codiceAzienda));
    for (const auto &c : Colonne)
        stampa.DefinisciColonna(c.colonna, c.x, c.larghezza, c.allineamento);
    stampa.IniziaDocumento();
    Intestazione(stampa, intestazione);
    Piede(stampa);
    for (const auto &c : Colonne)
        stampa.DefinisciColonnaEsportazione(c.colonna, 0, 0, c.esportazione);
    // The last argument is the number of documents, the figure that Corpo's progress count climbs
    // to.
    if (!stampa.IniziaStampa(didascalia, -999, 15, 0, 0, int(documenti.size())))
        return Esito::NonAvviata;
    Corpo(stampa, intestazione, documenti);
    stampa.ChiudiStampa();
    return Esito::Stampata;
}

} // namespace StampaElencoFatture
