/*
 * Composes the texts and HTML fragments of the collection windows from values already read. The
 * public functions build on a few private helpers: one lays out the balance block, others open a
 * table and write its cells, and another wraps the register's blocks. Fragments are plain strings
 * joined in display order, and nothing is kept between calls. The cell and block helpers insert
 * their content as it comes, so escaping is up to whoever calls them.
 */
#include "collections/PresentazioneIncassi.h"

#include "common/DateItaliane.h"

namespace PresentazioneIncassi {

namespace {

const QString FormatoImporto = QStringLiteral("#,##0.00");
const QString ACapo = QStringLiteral("\r\n");
const QString AvvisoBlocco =
    QStringLiteral("<font color=\"#FF0000\"><B>ATTENZIONE!!!<BR>Fatturazione sospesa</B></font>");

// The formatted amount needs no escaping. Whether a balance is worth showing is decided by the
// callers, which pass an empty string to bloccoSaldo when it is not.
QString rigaSaldo(Currency saldo)
{
    return QStringLiteral("<font color=\"#FF0000\"><B>Saldo Euro ") + saldo.formatta(FormatoImporto) +
           QStringLiteral("</B></font>");
}

// The block of a pane: the warning, the note and the balance, each in its paragraph.
QString bloccoSaldo(const std::optional<BloccoCliente> &blocco, const QString &saldo)
{
    // Without a block the warning and the note are empty, but their paragraphs are still written,
    // so the layout is the same in both cases.
    const QString avviso = blocco ? AvvisoBlocco : QString();
    // The note is free text from the data, so it is escaped here, before it joins the markup.
    const QString nota = blocco ? blocco->note.toHtmlEscaped() : QString();
    const QString paragrafo = QStringLiteral("        <p align=\"%1\" style=\"margin-top: 0; margin-bottom: 0\">");
    return QStringLiteral("<div align=\"center\">"
                          "  <center>"
                          "  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
                          "    <tr>"
                          "      <td width=\"5%\" class=\"TestoTitolo\">"
                          "      </td>"
                          "      <td width=\"90%\" class=\"TestoNormale\">") +
           paragrafo.arg(QStringLiteral("center")) + avviso + QStringLiteral("</p>") +
           paragrafo.arg(QStringLiteral("left")) + nota + QStringLiteral("</p>") +
           paragrafo.arg(QStringLiteral("center")) + saldo +
           QStringLiteral("</p>"
                          "      </td>"
                          "      <td width=\"5%\" class=\"TestoTitolo\">"
                          "      </td>"
                          "    </tr>"
                          "  </table>"
                          "</div>");
}

QString cellaVuota(const char *larghezza)
{
    return QStringLiteral("  <td width=\"%1\" class=\"TestoTitolo\">").arg(QLatin1String(larghezza)) +
           QStringLiteral("  </td>");
}

// testo goes into the cell as it is: pass it escaped, or as text that cannot contain markup, such
// as a formatted number. It is appended after arg has run, so a percent sign in it is not taken
// for a placeholder.
QString cella(const char *larghezza, const char *classe, bool destra, const QString &testo)
{
    return QStringLiteral("  <td width=\"%1\" class=\"%2\"%3>")
               .arg(QLatin1String(larghezza), QLatin1String(classe),
                    destra ? QStringLiteral(" align=\"right\"") : QString()) +
           testo + QStringLiteral("  </td>");
}

// Opens a titled table and leaves it open: the caller adds the rows and then FineTabella. titolo
// is read as Latin-1 and not escaped, so it should be a plain literal.
QString inizioTabella(const char *titolo)
{
    return QStringLiteral("<div align=\"center\">"
                          "  <center>"
                          "  <p class=\"TestoTitolo\">"
                          "  ") +
           QLatin1String(titolo) +
           QStringLiteral("  </p>"
                          "  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
}

const QString FineTabella = QStringLiteral("  </table></div>");

// A centred borderless table of one row: an empty cell 5% wide each side of
// the 90% cell holding contenuto.
QString bloccoRegistro(const QString &classeLati, const QString &classe, const QString &contenuto)
{
    // contenuto is joined outside the arg calls, so a note or address holding "%1" comes through
    // unchanged.
    const QString lato = QStringLiteral("<td width=\"5%\" class=\"%1\"></td>").arg(classeLati);
    return QStringLiteral(
               "<div align=\"center\"><center><table border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr>") +
           lato + QStringLiteral("<td width=\"90%\" class=\"%1\">").arg(classe) + contenuto + QStringLiteral("</td>") +
           lato + QStringLiteral("</tr></table></center></div>");
}

// Heading and data rows repeat the same widths, 2 + 40 + 26 + 30 + 2 = 100%, so a change to one
// row has to be made in the other.
QString tabellaProForma(const std::vector<ProFormaAperta> &proForma)
{
    QString html = inizioTabella("Fatture ProForma") + QStringLiteral("<tr>") + cellaVuota("2%") +
                   cella("40%", "TestoTitolo", false, QStringLiteral("  Data")) +
                   cella("26%", "TestoTitolo", true, QStringLiteral("  Numero")) +
                   cella("30%", "TestoTitolo", true, QStringLiteral("  Importo")) + cellaVuota("2%") +
                   QStringLiteral("</tr>");
    // A pro-forma without a valid date keeps its row, with the date cell empty.
    for (const ProFormaAperta &p : proForma)
        html += QStringLiteral("<tr>") + cellaVuota("2%") +
                cella("40%", "TestoNormale", false,
                      p.dataDocumento.isValid() ? DateItaliane::FormatoData(p.dataDocumento) : QString()) +
                cella("26%", "TestoNormale", true, QString::number(p.numeroDocumento)) +
                cella("30%", "TestoImporto", true, p.importo.formatta(FormatoImporto)) + cellaVuota("2%") +
                QStringLiteral("</tr>");
    return html + FineTabella;
}

QString tabellaAddebiti(const std::vector<AddebitoDaFatturare> &addebiti)
{
    // This table has no heading row, only its title; the widths 2 + 71 + 25 + 2 again make 100%.
    QString html = inizioTabella("Importi da fatturare");
    for (const AddebitoDaFatturare &a : addebiti)
        html += QStringLiteral("<tr>") + cellaVuota("2%") +
                cella("71%", "TestoNormale", false, a.rigaInFattura.toHtmlEscaped()) +
                cella("25%", "TestoImporto", true, a.importo.formatta(FormatoImporto)) + cellaVuota("2%") +
                QStringLiteral("</tr>");
    return html + FineTabella;
}

} // namespace

// The result is plain text: ragioneSociale is not escaped, so it must not be put into a pane as it
// stands.
QString MessaggioAddebiti(const AddebitiInSospeso &a)
{
    return QStringLiteral("Per il cliente ") + QString::number(a.codRubrica) + QStringLiteral(" - ") +
           a.ragioneSociale + QStringLiteral(" ci sono n. ") + QString::number(a.conteggio) +
           QStringLiteral(" importi da fatturare!");
}

QString DomandaImportoEccedente(Currency importo)
{
    // Only the sign of importo picks the word, with no comparison against the document here: 50
    // and 0 both give "superiore", -10 gives "inferiore".
    const QString parola = importo >= Currency() ? QStringLiteral("superiore") : QStringLiteral("inferiore");
    return QStringLiteral("L'importo inserito è ") + parola + QStringLiteral(" all'importo del documento!") + ACapo +
           QStringLiteral("Vuoi continuare?");
}

QString DomandaEliminazione(const QString &data, Currency importo)
{
    // Trimming matters when data is empty: the second line then starts at "di Euro" instead of
    // with a space.
    const QString t = (data + QStringLiteral(" di Euro ") + importo.formatta(FormatoImporto)).trimmed();
    return QStringLiteral("Confermi l'eliminazione dell'incasso del ") + ACapo + t + QLatin1Char('?');
}

QString DomandaEliminazioneRegistro(const QString &note, Currency importo)
{
    return QStringLiteral("Confermi l'eliminazione di ") +
           (note + QStringLiteral(" di Euro ") + importo.formatta(FormatoImporto)).trimmed() + QLatin1Char('?');
}

QString HtmlSaldo(const std::optional<BloccoCliente> &blocco, Currency saldo)
{
    // The block is returned even when there is neither a warning nor a balance, so the result is
    // never an empty string.
    return bloccoSaldo(blocco, saldo != Currency() ? rigaSaldo(saldo) : QString());
}

QString HtmlSaldoCliente(const SaldoCliente &s, bool conRiga)
{
    QString html;
    if (conRiga) {
        // A customer without documents has no sum at all, and no balance line.
        const bool conSaldo = s.saldo && (s.documentiAperti || *s.saldo != Currency());
        html = bloccoSaldo(s.blocco, conSaldo ? rigaSaldo(*s.saldo) : QString());
    }
    // The two tables do not depend on conRiga, so they can appear without the block above them.
    if (!s.proForma.empty())
        html += tabellaProForma(s.proForma);
    if (!s.addebiti.empty())
        html += tabellaAddebiti(s.addebiti);
    return html;
}

QString IndirizzoAcapo(const QString &indirizzo)
{
    const qsizetype chiocciola = indirizzo.indexOf(QLatin1Char('@'));
    // An address of 20 characters, the "@" and a domain of 14 makes 35 and is split, with the "@"
    // opening the second line; one character less stays whole. Length and position are taken
    // before escaping, since entities would lengthen the text, and the halves are escaped
    // separately so that the <BR> remains markup.
    if (indirizzo.size() > 34 && chiocciola >= 0)
        return indirizzo.left(chiocciola).toHtmlEscaped() + QStringLiteral("<BR>") +
               indirizzo.mid(chiocciola).toHtmlEscaped();
    return indirizzo.toHtmlEscaped();
}

QString HtmlRiepilogo(const QString &primo, const QString &secondo)
{
    return bloccoRegistro(QStringLiteral("TestoTitolo"), QStringLiteral("TestoNormale"),
                          QStringLiteral("<p align=\"left\"><b>") + primo.toHtmlEscaped() + QStringLiteral("</b><br>") +
                              secondo.toHtmlEscaped() + QStringLiteral("</p>"));
}

QString HtmlCollegamento(const QString &indirizzo)
{
    // IndirizzoAcapo returns escaped text with its own <BR>, so testo must not be escaped again.
    const QString testo =
        indirizzo.isEmpty() ? TestoSenzaIndirizzo : QStringLiteral("Invia E-MAIL a<BR>") + IndirizzoAcapo(indirizzo);
    // The link also surrounds the text shown when there is no address, so the command can arrive
    // with nothing to send to. Its name stands in both href and onclick and has to match in the
    // two.
    return bloccoRegistro(
        QStringLiteral("TestoNormale"), QStringLiteral("HelpNormale"),
        QStringLiteral("<p align=\"center\"><a class=\"HelpComando\" style=\"text-decoration: none\" "
                       "href=\"#Cmd:InviaEMail\" onmouseover=\"this.style.textDecoration='underline'\" "
                       "onmouseout=\"this.style.textDecoration='none'\" "
                       "onclick=\"EventoVB('#Cmd:InviaEMail','')\">") +
            testo + QStringLiteral("</a></p>"));
}

} // namespace PresentazioneIncassi
