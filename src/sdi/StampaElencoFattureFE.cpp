/*
 * Prints the invoices of a period and fills an export table in the same pass. For each row the
 * file is looked up in the folder, its amounts are read, printed, exported and added to the
 * totals. The footer is recorded with placeholder texts, which are replaced after every row read
 * so that a page closes with the totals reached so far. Columns, header, footer and export columns
 * are all defined before the job starts.
 */
#include "sdi/StampaElencoFattureFE.h"

#include "common/Orologio.h"
#include "common/tqGestioneStringhe.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "platform/cMotoreStampa.h"
#include "sdi/TestiRegistroFE.h"

#include <QFileInfo>

#include <exception>

namespace StampaElencoFattureFE {

namespace {

using PagineElencoFattureFE::Importi;
using PagineElencoFattureFE::RigaDiario;

// ScriviTesto and DefinisciColonna alignments.
enum : int { Spaziatore = 0, Sinistra = 1, Destra = 2, MargineDestro = 5, CentroPagina = 6 };

const QString FormatoImporto = QStringLiteral("#,##0.00");

// The print columns: number, x, width, alignment (there is no column 10).
struct Colonna
{
    int n;
    double x;
    double larghezza;
    int allineamento;
};
// Column 11 lies over the amount columns 6 to 9: a row fills either those or, when its file is
// missing, the message in 11.
constexpr Colonna Colonne[] = {
    {.n = 1, .x = 7, .larghezza = 12, .allineamento = Destra},
    {.n = 2, .x = 21, .larghezza = 20, .allineamento = Sinistra},
    {.n = 3, .x = 41, .larghezza = 20, .allineamento = Sinistra},
    {.n = 4, .x = 61, .larghezza = 110, .allineamento = Sinistra},
    {.n = 5, .x = 171, .larghezza = 47, .allineamento = Sinistra},
    {.n = 6, .x = 204, .larghezza = 24, .allineamento = Destra},
    {.n = 7, .x = 227, .larghezza = 20, .allineamento = Destra},
    {.n = 8, .x = 245, .larghezza = 24, .allineamento = Destra},
    {.n = 9, .x = 270, .larghezza = 15, .allineamento = Destra},
    {.n = 11, .x = 208, .larghezza = 70, .allineamento = Destra},
};

// The footer's placeholders and the right edges of columns 6 to 9.
const char *const Segnaposti[] = {"(.TOTALE1.)", "(.TOTALE2.)", "(.TOTALE3.)", "(.TOTALE4.)"};
// Each value is x plus width from the table above: 204 + 24 = 228, 227 + 20 = 247, 245 + 24 = 269,
// 270 + 15 = 285. Moving an amount column means changing its total here too.
constexpr double XTotali[] = {228, 247, 269, 285};

// The export: 1 text, 2 date, 3 to 5 text, 6 to 9 amounts, 10 text.
enum : int { EsportaTesto = 5, EsportaData = 4, EsportaImporto = 3 };

// Blanks both the amount cells and the message cell, so whichever group the row does not fill
// stays empty.
void SvuotaCelle(cMotoreStampa &s)
{
    for (int c = 1; c <= 11; ++c)
        s.ScriviCella(c, QString());
}

QString Data(const QDate &d)
{
    // An invalid date gives an empty text, both in the rows and in the period line of the header.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The amount as plain decimal text without grouping ("1234.5", "0").
QString ImportoEsportato(Currency c)
{
    QString t = c.testoXml(0);
    // Zeros are cut only after a decimal point: "1234.50" becomes "1234.5" and "0.00" becomes "0",
    // while "100" without a point must not shrink to "1".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

void Intestazione(cMotoreStampa &s, const Elenco &e, const QString &cParolaTitolo)
{
    s.IniziaIntestazione();
    // The font name is set only here; footer and rows change just size and weight and rely on it.
    s.Carattere().Name = QStringLiteral("Arial");
    s.Carattere().Size = 6;
    s.Carattere().Bold = false;
    s.ScriviTesto(QStringLiteral("Data di stampa: ") + Orologio::Oggi().toString(QStringLiteral("dd/MM/yyyy")) +
                      QStringLiteral(" - Pag. [.PAGINA.]"),
                  MargineDestro, 0, 0, true);
    s.Carattere().Size = 10;
    s.Carattere().Bold = true;
    s.ScriviTesto(mDittaInLinea::NomeAziendaInLinea(), CentroPagina, 0, 0, true);
    s.ScriviTesto(QStringLiteral("Elenco Fatture Elettroniche") + cParolaTitolo, CentroPagina, 0, 0, true);
    s.Carattere().Bold = false;
    s.ScriviTesto(QStringLiteral("Fatture con data documento dal ") + Data(e.dal) + QStringLiteral(" al ") + Data(e.al),
                  CentroPagina, 0, 0, true);
    s.Carattere().Size = 9;
    s.ScriviTesto(QString(), Sinistra, 15, 10, false);
    const char *const titoli[] = {"Progr.",     "Data Fattura", "Nr.Fattura", "Nominativo", "Cod.Fisc/P.Iva",
                                  "Imponibile", "Iva",          "Totale",     "Bollo"};
    for (int c = 0; c < 9; ++c)
        s.ScriviCella(c + 1, QString::fromUtf8(titoli[c]));
    s.RigaSuccessiva();
    SvuotaCelle(s);
    s.Riquadro(5, 23, 285, 23, 0, 0, 1, 0, 1, 0);
    s.RigaSuccessiva();
    s.ScriviTesto(QStringLiteral(" "), Spaziatore, 0, 0, false);
    s.FineIntestazione();
}

void Piede(cMotoreStampa &s)
{
    s.IniziaPiede();
    s.Carattere().Size = 9;
    s.Carattere().Bold = true;
    s.ScriviTesto(QStringLiteral(" "), Sinistra, 0, 0, true);
    s.ScriviTesto(QStringLiteral("Totale Importi"), Sinistra, 0, 171, false);
    // The placeholders are plain text at this point; the row loop finds them by the same strings
    // and puts the amounts in.
    for (int n = 0; n < 4; ++n)
        s.ScriviTesto(QString::fromLatin1(Segnaposti[n]), Destra, 0, XTotali[n], n == 3);
    s.Carattere().Bold = false;
    s.FinePiede();
    s.Carattere().Size = 9;
}

void RigaEsportazione(cMotoreStampa &s, const QStringList &celle)
{
    // The position in the list decides the export column, the first text going to column 1, so
    // titles and data must keep the same order.
    for (int c = 0; c < celle.size(); ++c)
        s.ScriviCellaEsportazione(c + 1, celle.at(c));
    s.FineRigaEsportazione();
}

} // namespace

Importi LeggiImportiFatturaXml(const QString &cPercorso)
{
    try {
        // Only exceptions derived from std::exception are turned into zeros. Such a row prints
        // zero amounts and leaves the totals unchanged, without the message given for a missing
        // file.
        return PagineElencoFattureFE::ImportiFatturaXml(LetturaDocumento::LeggiDocumentoXml(cPercorso, true));
    } catch (const std::exception &) {
        // An unreadable file counts as one without amounts.
        return {};
    }
}

bool EsisteFileElenco(const QString &cCartella, const QString &cNomeFile)
{
    // The name is checked before it is joined to the folder, so a name refused there is never
    // looked up on disk. An empty name would leave the folder itself, which is not a regular file.
    return RegistroFE::NomeNellaCartella(cNomeFile) && QFileInfo(cCartella + cNomeFile).isFile();
}

bool StampaElencoFattureElettroniche(QWidget *proprietario, const QString &cDidascalia, const Elenco &e,
                                     const std::vector<RigaDiario> &righe)
{
    const QString cParolaTitolo = e.emesse ? QStringLiteral(" Emesse") : QStringLiteral(" Ricevute");
    // A reader given by the caller replaces only the reading: it is still called just for files
    // that exist in the folder.
    const auto importiFile = e.importi ? e.importi : LeggiImportiFatturaXml;

    cMotoreStampa s;
    s.FormProprietario(proprietario);
    s.TipoStampa(2);
    s.AbilitaEsportazione(true);
    // The company code stands at the end, so a long caption loses it first when the title is cut
    // to 52 characters.
    s.TitoloDocumento(
        tqGestioneStringhe::NormalizzaTesto(cDidascalia + mDittaInLinea::CodiceAziendaInLinea(), true).left(52));
    for (const Colonna &c : Colonne)
        s.DefinisciColonna(c.n, c.x, c.larghezza, c.allineamento);

    s.IniziaDocumento();
    Intestazione(s, e, cParolaTitolo);
    Piede(s);
    // Ten columns are exported against nine printed ones; the tenth holds the file name. The "non
    // trovato" message is not exported.
    for (int c = 1; c <= 10; ++c) {
        const bool importo = c >= 6 && c <= 9;
        s.DefinisciColonnaEsportazione(c, importo ? 1 : 0, 0,
                                       importo ? EsportaImporto : (c == 2 ? EsportaData : EsportaTesto));
    }
    if (!s.IniziaStampa(QStringLiteral("Elenco Fatture Elettroniche"), 10, 15, 5, 5, int(righe.size())))
        return false;

    Currency totaleImponibile, totaleIva, totaleBollo;
    // nStampate numbers the printed lines without gaps. nLette also counts the rows left out, so
    // the progress still reaches the row count given to IniziaStampa.
    int nStampate = 0;
    int nLette = 0;
    bool intestazioneEsportata = false;
    s.ScriviTesto(QString(), Sinistra, 23, 10, false);

    for (const RigaDiario &r : righe) {
        // The filter applies to issued invoices only, and an unset filter lets every row through;
        // testing it first avoids calling an empty function.
        const bool stampabile = !e.emesse || !e.nonScartata || e.nonScartata(r.nomeFileXml);
        if (stampabile) {
            s.Carattere().Size = 9;
            ++nStampate;
            SvuotaCelle(s);
            const QString controparte = r.codiceFiscale.isEmpty() ? r.partitaIva : r.codiceFiscale;
            s.ScriviCella(1, QString::number(nStampate));
            s.ScriviCella(2, Data(r.dataFattura));
            s.ScriviCella(3, r.numeroFattura);
            s.ScriviCella(4, r.nominativo);
            s.ScriviCella(5, controparte);
            // Stays at zero when the file is missing: the row still takes a number and is exported
            // with zero amounts, and the totals do not move.
            Importi importi;
            if (EsisteFileElenco(e.cartella, r.nomeFileXml)) {
                importi = importiFile(e.cartella + r.nomeFileXml);
                s.ScriviCella(6, importi.imponibile.formatta(FormatoImporto));
                s.ScriviCella(7, importi.iva.formatta(FormatoImporto));
                s.ScriviCella(8, (importi.imponibile + importi.iva).formatta(FormatoImporto));
                // Zero stamp duty is left blank on paper but exported as "0".
                s.ScriviCella(9, importi.bollo.isZero() ? QString() : importi.bollo.formatta(FormatoImporto));
                totaleImponibile += importi.imponibile;
                totaleIva += importi.iva;
                totaleBollo += importi.bollo;
            } else {
                s.ScriviCella(11, r.nomeFileXml + QStringLiteral(" - non trovato"));
            }
            s.RigaSuccessiva();

            // The titles go out with the first printable row, so a list whose rows are all left
            // out exports no title line.
            if (!intestazioneEsportata) {
                RigaEsportazione(s, {QStringLiteral("Progress."), QStringLiteral("Data Fattura"),
                                     QStringLiteral("Nr.Fattura"), QStringLiteral("Nominativo"),
                                     QStringLiteral("Cod.Fisc/Part.Iva"), QStringLiteral("Imponibile"),
                                     QStringLiteral("Iva"), QStringLiteral("Totale"), QStringLiteral("Bollo virtuale"),
                                     QStringLiteral("Nome File XML")});
                intestazioneEsportata = true;
            }
            RigaEsportazione(s, {QString::number(nLette), Data(r.dataFattura), r.numeroFattura, r.nominativo,
                                 controparte, ImportoEsportato(importi.imponibile), ImportoEsportato(importi.iva),
                                 ImportoEsportato(importi.imponibile + importi.iva), ImportoEsportato(importi.bollo),
                                 r.nomeFileXml});
        }

        s.ImpostaAvanzamento(++nLette);
        // The footer of the page in hand shows the totals through its last line.
        s.SostituisciSegnaposto(QString::fromLatin1(Segnaposti[0]), totaleImponibile.formatta(FormatoImporto));
        s.SostituisciSegnaposto(QString::fromLatin1(Segnaposti[1]), totaleIva.formatta(FormatoImporto));
        s.SostituisciSegnaposto(QString::fromLatin1(Segnaposti[2]),
                                (totaleImponibile + totaleIva).formatta(FormatoImporto));
        s.SostituisciSegnaposto(QString::fromLatin1(Segnaposti[3]), totaleBollo.formatta(FormatoImporto));
        // Tested after the placeholders are replaced, so the footer of an interrupted list agrees
        // with its rows. The job is then closed as usual and the result is true.
        if (s.Interrotta())
            break;
    }
    s.ChiudiStampa();
    return true;
}

} // namespace StampaElencoFattureFE
