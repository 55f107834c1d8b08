/*
 * Assembles an HTML fragment about the current document and keeps it in a session value.
 * HtmlPannello appends separate tables in a fixed order: lock warning, amount of the selected
 * line, customer notices, then the e-mail and electronic invoice links, each under its own
 * condition. The first three need the card, while the links need only a record id.
 * AggiornaPannelloDocumento stores the result, or leaves the old text in place when there is none.
 * An Errore raised by either database lookup is absorbed here, so the rest of the panel is still
 * built.
 */
#include "invoicing/PannelloDocumento.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"

#include <QLocale>

namespace tg = tqGestioneTabelle;

namespace PannelloDocumento {

namespace {

// Updating and emptying both write under this key, so they have to keep sharing it.
const QString ChiaveHtmlNote = QStringLiteral("HtmlNote");

// One row of a block: three cells of 5%, 90% and 5%, the text in a paragraph
// of the middle one.
QString Riga(const QString &classeEsterna, const QString &classeCentrale, const QString &allineamento,
             const QString &testo)
{
    // All four values go through one arg call, which substitutes in a single pass: a "%1"
    // occurring inside testo stays as text, where chained calls would replace it. testo is
    // inserted as markup, so callers escape data beforehand.
    return QStringLiteral("<tr><td width=\"5%\" class=\"%1\"></td>"
                          "<td width=\"90%\" class=\"%2\"><p align=\"%3\">%4</p></td>"
                          "<td width=\"5%\" class=\"%1\"></td></tr>")
        .arg(classeEsterna, classeCentrale, allineamento, testo);
}

// A block: a centred, borderless table without spacing.
QString Blocco(const QString &righe)
{
    return QStringLiteral("<div align=\"center\"><table align=\"center\" border=\"0\" cellspacing=\"0\" "
                          "cellpadding=\"0\">") +
           righe + QStringLiteral("</table></div>");
}

// comando ends up both in a double-quoted attribute and in a single-quoted script argument, so it
// must contain neither kind of quote. testo is inserted as markup.
QString Collegamento(const QString &comando, const QString &testo)
{
    return QStringLiteral("<a class=\"HelpComando\" style=\"text-decoration: none\" href=\"%1\" "
                          "onmouseover=\"this.style.textDecoration='underline'\" "
                          "onmouseout=\"this.style.textDecoration='none'\" "
                          "onclick=\"EventoVB('%1','')\">%2</a>")
        .arg(comando, testo);
}

// A number as the system writes it without a format: Italian decimal comma,
// no thousands separator, no trailing zeros.
QString NumeroSemplice(double valore)
{
    QLocale it(QLocale::Italian);
    it.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written "0,3". The 'g'
    // form changes to exponent notation below 0.0001 and from 1e15 upwards.
    return it.toString(valore, 'g', 15);
}

// Gathers at most two rows, a withholding notice and an exemption notice, and wraps them in a
// table only if there is at least one.
QString BloccoCliente(const StatoFattura &stato, const DatiPannello &dati)
{
    QString righe;
    const QString cCliente = dati.cCliente.trimmed();
    if (!cCliente.isEmpty()) {
        try {
            tg::Recordset rs(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                             QStringLiteral("SELECT ID, ClientePrivato, AlqRitAcconto FROM Rubrica WHERE Codice = ?"),
                             {cCliente}, tg::adOpenStatic, tg::adLockReadOnly);
            if (!rs.Eof()) {
                const bool lPrivato = rs[QStringLiteral("ClientePrivato")].Booleano();
                const Currency nAlqCliente = rs[QStringLiteral("AlqRitAcconto")].Importo();
                // With a company rate of 20, a private customer gets the first notice. With a
                // company rate of 0 and a customer rate of 20, the second one appears, also for a
                // private customer, because the first test then fails. Rates that are both set or
                // both zero give a non-private customer no notice.
                if (lPrivato && !dati.nAlqRA.isZero())
                    righe +=
                        Riga(QStringLiteral("TestoTitolo"), QStringLiteral("TestoNormale"), QStringLiteral("center"),
                             QStringLiteral("Cliente privato:<BR>Rit. d'acconto non applicata"));
                else if (!nAlqCliente.isZero() && dati.nAlqRA.isZero())
                    righe +=
                        Riga(QStringLiteral("TestoTitolo"), QStringLiteral("TestoNormale"), QStringLiteral("center"),
                             QStringLiteral("Cliente soggetto a Ritenuta d'acconto del ") +
                                 nAlqCliente.formatta(QStringLiteral("0.####")) + QLatin1Char('%'));
            }
        } catch (const Errore &) {
            // A customer that cannot be read adds nothing.
        }
    }
    // This stands outside the try block, so the exemption is shown even without a customer code or
    // after a failed lookup. The code decides whether the row appears; the description is what
    // gets printed.
    if (!stato.cSiglaIvaEsenzione.isEmpty())
        righe += Riga(QStringLiteral("TestoTitolo"), QStringLiteral("TestoNormale"), QStringLiteral("center"),
                      QStringLiteral("Lettera intento:<BR>") + stato.cDescrizioneEsenzione.toHtmlEscaped());
    return righe.isEmpty() ? QString() : Blocco(righe);
}

// Finds the address through the customer code saved with the document, not through the customer
// field on the card. A missing row and a failed query both end as an empty string, which the
// caller reports as an address not available.
QString EMailDocumento(qint32 nIDRecord)
{
    try {
        tg::Recordset rs(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                         QStringLiteral("SELECT Rubrica.Email FROM Rubrica JOIN FattureEmesse "
                                        "ON Rubrica.Codice = FattureEmesse.codRubrica WHERE FattureEmesse.ID = ?"),
                         {nIDRecord}, tg::adOpenStatic, tg::adLockReadOnly);
        if (!rs.Eof())
            return rs[QStringLiteral("Email")].Testo();
    } catch (const Errore &) {
    }
    return QString();
}

} // namespace

// The two kinds of "nothing" differ: nullopt tells the caller to keep the stored panel, while an
// empty string is a valid panel with no blocks.
std::optional<QString> HtmlPannello(const StatoFattura &stato, const DatiPannello &dati)
{
    if (stato.lRicercaAttiva)
        return std::nullopt;
    const bool lScheda = !stato.lFuoriScheda;
    QString html;

    // A locked grid alone gives no warning; collections or an electronic invoice must also be
    // present, so the list of reasons is never empty.
    if (lScheda && dati.lDisabilitaInserimento && (stato.lPresenzaIncassi || stato.lPresenzaFE)) {
        QString testo = QStringLiteral("Documento non modificabile!<BR>Presenza di: <BR>");
        if (stato.lPresenzaIncassi)
            testo += QStringLiteral("Incassi<BR>");
        if (stato.lPresenzaFE)
            testo += QStringLiteral("Fattura Elettronica");
        html += Blocco(Riga(QStringLiteral("TestoTitolo"), QStringLiteral("TestoTitolo"), QStringLiteral("center"),
                            QStringLiteral("<font color=\"#FF0000\">") + testo + QStringLiteral("</font>")));
    }

    if (lScheda && dati.riga && dati.riga->lRichiestaQuantita) {
        const RigaSelezionata &r = *dati.riga;
        // The three figures are printed as received and nothing is recalculated: amount 25,
        // quantity 2.5 and unit amount 10 read as 25 = 2.5 * 10.
        html += Blocco(Riga(QStringLiteral("TestoTitolo"), QStringLiteral("TestoTitolo"), QStringLiteral("left"),
                            QStringLiteral("Importo")) +
                       Riga(QStringLiteral("TestoTitolo"), QStringLiteral("TestoNormale"), QStringLiteral("center"),
                            r.nImporto.formatta(QStringLiteral("#,##0.00")) + QStringLiteral(" = ") +
                                NumeroSemplice(r.nQuantita) + QStringLiteral(" * ") +
                                r.nImportoUnitario.formatta(QStringLiteral("#,##0.00##"))));
    }

    if (lScheda)
        html += BloccoCliente(stato, dati);

    // An id of 0 means no stored document, so neither link is offered.
    if (dati.nIDRecord != 0) {
        const QString cEMail = EMailDocumento(dati.nIDRecord);
        QString cIndirizzo;
        if (cEMail.isEmpty()) {
            cIndirizzo = QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica");
        } else {
            // Escaping has to come before the break is inserted, or the tag itself would be
            // escaped. The length is measured on the raw address, so an "&" counts as one
            // character: 34 characters stay on one line, 35 are split.
            cIndirizzo = cEMail.toHtmlEscaped();
            // A long address is broken before its "@" to fit the pane.
            if (cEMail.size() > 34 && cIndirizzo.contains(QLatin1Char('@')))
                cIndirizzo.insert(cIndirizzo.indexOf(QLatin1Char('@')), QStringLiteral("<BR>"));
        }
        html += Blocco(Riga(
            QStringLiteral("TestoNormale"), QStringLiteral("HelpNormale"), QStringLiteral("center"),
            Collegamento(QStringLiteral("#Cmd:InviaEMail"), QStringLiteral("<B>Invia E-MAIL</B> a<BR>") + cIndirizzo)));
        html += Blocco(
            Riga(QStringLiteral("TestoNormale"), QStringLiteral("HelpNormale"), QStringLiteral("center"),
                 Collegamento(QStringLiteral("#Cmd:CreaFE"), QStringLiteral("<BR><H4>Fattura Elettronica</H4>"))));
    }
    return html;
}

bool AggiornaPannelloDocumento(const StatoFattura &stato, const DatiPannello &dati)
{
    const std::optional<QString> html = HtmlPannello(stato, dati);
    // Tests for a missing value, not for empty text: an empty panel is stored and replaces the
    // previous one.
    if (!html)
        return false;
    mDittaInLinea::ValoreSessione(ChiaveHtmlNote, *html);
    return true;
}

// Takes no state, so it empties the panel even while the search box has the focus.
void SvuotaPannelloDocumento()
{
    mDittaInLinea::ValoreSessione(ChiaveHtmlNote, QString());
}

} // namespace PannelloDocumento
