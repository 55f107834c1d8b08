/*
 * Prints one sheet per document with the recipient's name and address in a box and, for issued
 * invoices, a message about the customer's uncollected ones. Stampa opens the job and, for each
 * sheet, draws the box, chooses between Elenco and Ringraziamento by the number of open invoices,
 * and calls Destinatario. The fixed positions are a base plus the vertical and horizontal offsets
 * of the settings, so the whole layout moves together. A stop is checked before and after each
 * sheet.
 */
#include "collections/StampaIndirizziPostali.h"

#include "platform/cMotoreStampa.h"

namespace StampaIndirizziPostali {

namespace {

const QString FormatoImporto = QStringLiteral("#,##0.00");

// Alignment codes of the print job.
enum : int { Sinistra = 1, Destra = 2 };

// The longest name the box holds.
constexpr int LunghezzaNome = 98;

QString Data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

void Carattere(cMotoreStampa &job, double dimensione, bool grassetto)
{
    job.Carattere().Size = dimensione;
    job.Carattere().Bold = grassetto;
}

// Two or more documents not yet collected: each with what is still due, and their total.
void Elenco(cMotoreStampa &job, const QList<FatturaNonIncassata> &fatture, const QDate &oggi, double v, double h)
{
    Carattere(job, 11, true);
    job.ScriviTesto(QStringLiteral("Comunicazioni:"), Sinistra, v + 35, h + 90, false);
    job.RigaSuccessiva();
    Carattere(job, 11, false);
    job.ScriviTesto(QStringLiteral("Alla data odierna, non risultano incassate "), Sinistra, v + 40, h + 90, true);
    job.ScriviTesto(QStringLiteral("le seguenti fatture"), Sinistra, 0, h + 90, true);
    Carattere(job, 11, true);
    job.ScriviTesto(QStringLiteral("Situazione al: ") + Data(oggi), Sinistra, v + 55, h + 90, false);
    job.ScriviTesto(QStringLiteral(" "), Sinistra, v + 58, h + 90, true);
    // Adds up what is still due, not the invoice amounts, so the total matches the figures listed
    // above it.
    Currency totale;
    for (const FatturaNonIncassata &f : fatture) {
        Carattere(job, 11, false);
        job.ScriviTesto(QStringLiteral("Ft. n. ") + QString::number(f.numero) + QStringLiteral(" del ") + Data(f.data),
                        Sinistra, 0, h + 90, false);
        job.ScriviTesto(QStringLiteral("Euro "), Sinistra, 0, h + 145, false);
        job.ScriviTesto(f.Dovuto().formatta(FormatoImporto), Destra, 0, h + 167, true);
        totale += f.Dovuto();
        // A part payment gets a second, smaller line that explains the amount due: for an invoice
        // of 100 with 40 collected it names the full 100 and the 40 on account. Without a
        // collection the line is left out.
        if (!f.incassato.isZero()) {
            job.Carattere().Size = 8;
            job.RigaSuccessiva();
            job.ScriviTesto(QStringLiteral(" (Totale Ft. ") + f.importo.formatta(FormatoImporto) +
                                QStringLiteral(" - Acconto ") + f.incassato.formatta(FormatoImporto) + QLatin1Char(')'),
                            Sinistra, 0, h + 90, true);
            job.Carattere().Size = 11;
        }
    }
    job.RigaSuccessiva();
    Carattere(job, 11, true);
    job.ScriviTesto(QStringLiteral("Totale Euro "), Destra, 0, h + 148, false);
    job.ScriviTesto(totale.formatta(FormatoImporto), Destra, 0, h + 167, true);
}

// One document or none not yet collected: thanks.
void Ringraziamento(cMotoreStampa &job, double v, double h)
{
    // The heading takes the same place as in Elenco, so the message starts alike on both kinds of
    // sheet.
    Carattere(job, 11, true);
    job.ScriviTesto(QStringLiteral("Comunicazioni:"), Sinistra, v + 35, h + 90, false);
    Carattere(job, 11, false);
    job.ScriviTesto(QStringLiteral("Le fatture precedenti risultano regolarmente incassate."), Sinistra, v + 40, h + 90,
                    true);
    job.ScriviTesto(QStringLiteral("Grazie"), Sinistra, 0, h + 90, true);
    job.RigaSuccessiva();
}

// The small words around the number and the date are at size 7 and the values at 11, so the size
// is set again at each change; bold is set once at the top and holds down to the last address
// line.
void Destinatario(cMotoreStampa &job, const FoglioIndirizzo &f, bool lEmessa, double v, double h)
{
    Carattere(job, 11, true);
    job.ScriviTesto(Allegato(lEmessa), Sinistra, v + 35, h + 200, false);
    job.Carattere().Size = 7;
    job.ScriviTesto(QStringLiteral("n° "), Sinistra, 0, 0, false);
    job.Carattere().Size = 11;
    job.ScriviTesto(QString::number(f.numero), Sinistra, 0, 0, false);
    job.Carattere().Size = 7;
    job.ScriviTesto(QStringLiteral(" "), Sinistra, 0, 0, false);
    job.ScriviTesto(QStringLiteral("del "), Sinistra, 0, 0, false);
    job.Carattere().Size = 11;
    job.ScriviTesto(Data(f.data), Sinistra, 0, 0, false);
    job.Carattere().Size = 7;
    job.ScriviTesto(QStringLiteral("Destinatario/Intestazione"), Sinistra, v + 51, h + 203, false);
    job.RigaSuccessiva();
    job.Carattere().Size = 11;
    // A name of 120 characters is cut to its first 98; a shorter one is unchanged.
    job.ScriviTesto(f.ragioneSociale.left(LunghezzaNome), Sinistra, v + 57, h + 205, false);
    job.RigaSuccessiva();
    job.ScriviTesto(f.indirizzo, Sinistra, v + 62, h + 205, false);
    job.RigaSuccessiva();
    job.ScriviTesto(f.Localita(), Sinistra, v + 67, h + 205, false);
}

} // namespace

// The closing blank separates the text from what Destinatario writes next.
QString Allegato(bool lEmessa)
{
    return QStringLiteral("Allegato alla Fattura") + (lEmessa ? QString() : QStringLiteral(" pro-forma")) +
           QLatin1Char(' ');
}

Esito Stampa(QWidget *proprietario, const Impostazioni &impostazioni, const QList<FoglioIndirizzo> &fogli,
             const QHash<qint64, QList<FatturaNonIncassata>> &nonIncassate)
{
    // A vertical offset of 3 moves the box from 48-78 to 51-81, and the address inside it by the
    // same 3.
    const double v = impostazioni.verticale;
    const double h = impostazioni.orizzontale;
    cMotoreStampa job;
    job.FormProprietario(proprietario);
    job.TipoStampa(2);
    job.IniziaDocumento();
    job.Carattere().Name = QStringLiteral("Arial");

    // Header and footer hold no text; only their font is set.
    job.IniziaIntestazione();
    Carattere(job, 10, false);
    job.FineIntestazione();
    job.IniziaPiede();
    Carattere(job, 10, false);
    job.FinePiede();

    if (!job.IniziaStampa(QStringLiteral("Recapito Postale"), 9, 5, 0, 0, int(fogli.size())))
        return Esito::NonAvviata;

    int fatti = 0;
    job.Carattere().Size = 9;
    job.RigaSuccessiva();
    for (const FoglioIndirizzo &f : fogli) {
        if (job.Interrotta())
            break;
        job.Carattere().Size = 11;
        job.Riquadro(h + 200, v + 48, h + 290, v + 78, -1, 0, 1, 0, 1, 0);
        job.Carattere().Bold = true;
        if (impostazioni.lEmessa) {
            // value() gives an empty list for a customer without an entry, who then gets the
            // thanks, as does one with a single open invoice; two or more get the list.
            const QList<FatturaNonIncassata> fatture = nonIncassate.value(f.codRubrica);
            if (fatture.size() > 1)
                Elenco(job, fatture, impostazioni.oggi, v, h);
            else
                Ringraziamento(job, v, h);
        }
        Destinatario(job, f, impostazioni.lEmessa, v, h);
        job.ImpostaAvanzamento(++fatti);
        // A cancel finishes the sheet in hand.
        if (job.Interrotta())
            break;
        job.FineDocumento();
    }
    // A job cancelled between sheets is closed here as well and also returns Stampata; NonAvviata
    // is only for a job that did not start.
    job.ChiudiStampa();
    return Esito::Stampata;
}

} // namespace StampaIndirizziPostali
