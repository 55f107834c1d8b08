/*
 * Lays out the list of companies with a mandate on one print job. Stampa defines the columns,
 * records header and footer, starts the job, then writes two rows per company, the data and a
 * small blank one, while its own millimetre counter decides the page breaks. The closing text
 * follows the last company and quotes the number of companies printed. The print engine's font is
 * shared state, so the helpers set the size they need and later steps set it again.
 */
#include "sdi/StampaAziendeDelega.h"

#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "platform/cMotoreStampa.h"
#include "shell/Edizione.h"

namespace StampaAziendeDelega {

namespace {

// Below this line (mm) the next company starts a new page; after a break
// the body starts again here.
constexpr double UltimaRiga = 265;
constexpr double PrimaRigaPagina = 35;
// Millimetres counted per company, data row and blank row together. The counter is not read back
// from the engine, so a change of font sizes in the row loop calls for a new value here.
constexpr double PassoRiga = 10;

const struct
{
    // Column 6 runs from 75 to 230 and overlaps columns 2 to 5. It carries the full-width
    // sentences of the closing, while company rows leave it blank.
    int n;
    double x, larghezza;
    int allineamento;
} Colonne[] = {{1, 10, 15, 1}, {2, 23, 110, 1}, {3, 134, 36, 1}, {4, 180, 25, 1}, {5, 212, 30, 3}, {6, 75, 155, 1}};

void Carattere(cMotoreStampa &s, double dimensione, bool grassetto)
{
    s.Carattere().Name = QStringLiteral("Arial");
    s.Carattere().Size = dimensione;
    s.Carattere().Bold = grassetto;
}

void CelleVuote(cMotoreStampa &s, int fino)
{
    for (int c = 1; c <= fino; ++c)
        s.ScriviCella(c, QString());
}

void ScriviIntestazione(cMotoreStampa &s, const StampaAziendeDelega::Intestazione &i)
{
    // Header and footer are recorded before IniziaStampa. The rule drawn at 39 mm below the titles
    // is the height at which Stampa starts its count on the first page.
    s.IniziaIntestazione();
    Carattere(s, 12, true);
    s.ScriviTesto(QStringLiteral("ELENCO AZIENDE CON DELEGA MANDATO"), 6, 0, 0, true);
    Carattere(s, 9, false);
    s.ScriviTesto(QStringLiteral("(Archivi in: ") + i.cartellaArchivi + QStringLiteral(")"), 6, 0, 0, true);
    Carattere(s, 10, true);
    s.ScriviTesto(RigaProgramma(i.versione), 1, 20, 10, true);
    s.ScriviTesto(RigaRegistrazione(i), 1, 0, 10, false);
    s.Carattere().Bold = false;
    s.ScriviTesto(DateItaliane::FormatoData(Orologio::Oggi()), 2, 0, 285, true);
    Carattere(s, 9, false);
    s.ScriviTesto(QString(), 1, 32, 10, true);
    const char *const titoli[] = {"Progr.", "Descrizione", "Codice Fiscale", "Partita Iva", "Codice"};
    for (int c = 0; c < 5; ++c)
        s.ScriviCella(c + 1, QString::fromUtf8(titoli[c]));
    s.RigaSuccessiva();
    CelleVuote(s, 6);
    s.Riquadro(10, 39, 285, 39, 0, 0, 1, 0, 1, 0);
    s.RigaSuccessiva();
    s.ScriviTesto(QStringLiteral(" "), 0, 0, 0, false);
    s.FineIntestazione();
}

void Piede(cMotoreStampa &s)
{
    s.IniziaPiede();
    Carattere(s, 9.5, false);
    s.ScriviTesto(QStringLiteral(" "), 0, 0, 0, true);
    s.FinePiede();
    // Leaves the font at the row size, since 9.5 was meant for the footer alone.
    s.Carattere().Size = 9;
}

// Writes the notes, when there are any, and then one of two closings. The intermediary's
// declaration states stampate as the number of mandates, so it has to equal the last progressive
// number in the list.
void Chiusura(cMotoreStampa &s, const Dichiarazione &d, const StampaAziendeDelega::Intestazione &i, int stampate)
{
    s.ScriviCella(6, QString(), true);
    if (!d.comunicazioni.isEmpty()) {
        Carattere(s, 8, false);
        s.ScriviCella(1, QStringLiteral("Note:"));
        s.ScriviCella(2, d.comunicazioni, true);
        s.ScriviCella(1, QString());
        s.ScriviCella(2, QString(), true);
    }
    Carattere(s, 11, true);
    s.ScriviCella(6, QString(), true);
    if (d.intermediario) {
        const QString righe[] = {
            QStringLiteral("Il sottoscritto ") + d.nominativo + QStringLiteral(", C.F. ") + d.codiceFiscale,
            QStringLiteral("dichiara sotto la sua responsabilità, di essere stato delegato dai ") +
                QString::number(stampate) + QStringLiteral(" soggetti"),
            QStringLiteral("di cui al presente elenco, alla trasmissione e/o ricezione delle fatture elettroniche."),
            QString(),
            QStringLiteral("Autorizzo l'uso di dette informazioni ai soli fini per cui l'elenco risulta"),
            QStringLiteral("necessario per l'espletamento del servizio di TX/RC delle fatture elettroniche."),
            QStringLiteral("Titolare del trattamento dei dati è ") + i.titolare + QStringLiteral("."),
            QString()};
        for (const QString &r : righe)
            s.ScriviCella(6, r, true);
        Carattere(s, 10, false);
        s.ScriviCella(3, QStringLiteral("Timbro e Firma"), true);
        s.ScriviCella(3, QStringLiteral("(") + d.nominativo + QStringLiteral(")"), true);
        s.ScriviCella(3, QString(), true);
    } else {
        s.ScriviCella(6, QStringLiteral("Elenco di servizio, non valido per conferire deleghe."), true);
        s.ScriviCella(6, QStringLiteral("L'elenco deve essere integrato dalle singole deleghe,"), true);
        s.ScriviCella(6, QStringLiteral("una per ogni soggetto presente nella lista."), true);
    }
}

} // namespace

QString RigaProgramma(const QString &versione)
{
    const QStringList parti = versione.split(QLatin1Char('.'));
    const QString maggiore = parti.value(0, QStringLiteral("0"));
    const QString minore = parti.value(1, QStringLiteral("0"));
    // Padding makes "1.2.34" print as 1.2.0034. A missing part counts as 0, so "3" prints as
    // 3.0.0000; a revision of more than four digits stays whole and parts after the third are
    // ignored.
    const QString revisione = parti.value(2, QStringLiteral("0")).rightJustified(4, QLatin1Char('0'));
    return Edizione::NomeProgramma + QStringLiteral(" - ") + Edizione::NomeEdizione + QStringLiteral(" (Versione ") +
           maggiore + QLatin1Char('.') + minore + QLatin1Char('.') + revisione + QLatin1Char(')');
}

QString RigaRegistrazione(const StampaAziendeDelega::Intestazione &i)
{
    // Trimming first makes a number of blanks count as not assigned; the holder's name is then
    // left out as well.
    const QString casella = i.casella.trimmed();
    return QStringLiteral("Nr. Registrazione: ") + (casella.isEmpty()
                                                        ? QStringLiteral("Non Assegnato")
                                                        : casella + QStringLiteral(" intestato a ") + i.intestatario);
}

bool Stampa(QWidget *proprietario, const QList<AziendeDelega::Azienda> &aziende, const Dichiarazione &d,
            const StampaAziendeDelega::Intestazione &i, const LetturaDatiFiscali &leggi)
{
    cMotoreStampa s;
    s.FormProprietario(proprietario);
    s.TipoStampa(2);
    for (const auto &c : Colonne)
        s.DefinisciColonna(c.n, c.x, c.larghezza, c.allineamento);
    s.IniziaDocumento();
    ScriviIntestazione(s, i);
    Piede(s);
    // False is kept for a job that did not start. Once rows are being written the result is true,
    // even after a cancellation.
    if (!s.IniziaStampa(QStringLiteral("Elenco aziende con Delega Mandato"), 10, 15, 5, 5, int(aziende.size())))
        return false;

    s.ScriviTesto(QString(), 1, 39, 10, true);
    double riga = 39;
    int progressivo = 0;
    for (const AziendeDelega::Azienda &a : aziende) {
        // The blank row of the previous company left the size at 6.
        s.Carattere().Size = 9;
        s.ImpostaAvanzamento(++progressivo);
        // The first page counts from 39: after 23 companies riga is 39 + 230 = 269 and the break
        // comes. Later pages count from 35 and reach exactly 265 after 23, so the test must
        // include equality or they would take a 24th.
        if (riga >= UltimaRiga) {
            riga = PrimaRigaPagina;
            s.FineDocumento();
        }
        s.ScriviCella(1, QStringLiteral(" ") + QString::number(progressivo) + QLatin1Char(')'));
        // Description and code come from the list entry; only the tax code and VAT number come
        // from the reader. Without a reader the entry supplies those too.
        s.ScriviCella(2, a.descrizione);
        s.ScriviCella(5, a.codice);
        // Each row reads its own company: a company that cannot be read
        // prints blank, never the previous one's values.
        const AziendeDelega::Azienda fiscali = leggi ? leggi(a) : a;
        s.ScriviCella(3, fiscali.codiceFiscale);
        s.ScriviCella(4, fiscali.partitaIva);
        s.RigaSuccessiva();
        // The blank line between two companies, in the smallest size, so
        // that 23 companies fill a landscape page.
        s.Carattere().Size = 6;
        CelleVuote(s, 6);
        s.RigaSuccessiva();
        // Tested after both rows are complete, so a cancelled list ends on a whole company.
        if (s.Interrotta()) {
            s.ChiudiStampa();
            return true;
        }
        riga += PassoRiga;
    }
    Chiusura(s, d, i, progressivo);
    s.ChiudiStampa();
    return true;
}

} // namespace StampaAziendeDelega
