/*
 * Composes the Italian texts of the invoice e-mail run from the values it is given, without
 * reading data or keeping state. The pieces are meant to be chained: DescrizioneDocumento supplies
 * a title for Intestazione, whose heading can then open the subject, the body and the log lines.
 * Estratto and Firma return blocks that carry their own line breaks, and Corpo joins them as they
 * are.
 */
#include "mail/TestiInvioFatture.h"

namespace TestiInvioFatture {

namespace {

const QString A_Capo = QStringLiteral("\r\n");

} // namespace

QString NessunaFatturaAnno(int nAnno)
{
    return QStringLiteral("Non esistono fatture per l'anno ") + QString::number(nAnno);
}

// Only 6 and 1 are special; 0, 2 or any other number takes the first numbering's title.
QString DescrizioneDocumento(int nSezionale, const Titoli &titoli)
{
    if (nSezionale == 6)
        return titoli.cIntegrazione;
    return nSezionale == 1 ? titoli.cSecondaNumerazione : titoli.cPrimaNumerazione;
}

QString Intestazione(const QString &cDescrizione, const QString &cDitta, qint64 nNumero, const QDate &dData)
{
    return cDescrizione + QLatin1Char(' ') + cDitta + QStringLiteral(" n. ") + QString::number(nNumero) +
           QStringLiteral(" del ") + dData.toString(u"dd-MM-yyyy");
}

// Only 1 takes the singular; 0 would read "Saranno inviate 0 fatture per e-mail.".
QString DomandaAvvio(int n)
{
    const QString quante =
        n == 1 ? QStringLiteral("Sarà inviata 1 fattura per e-mail.")
               : QStringLiteral("Saranno inviate ") + QString::number(n) + QStringLiteral(" fatture per e-mail.");
    return quante + A_Capo + QStringLiteral("Vuoi continuare?");
}

// The text must come right after the at sign: "@Pec." matches, while "@posta.pec." does not.
bool PostaCertificata(const QString &cIndirizzo)
{
    return cIndirizzo.toUpper().contains(QLatin1String("@PEC."));
}

// The numbers are filled in before the name and address are appended, so a "%1" inside those is
// left alone. The warning goes inside the brackets, so the closing one follows its last line.
QString DomandaInvio(int i, int n, const QString &cRagioneSociale, const QString &cIndirizzo)
{
    QString avviso;
    if (PostaCertificata(cIndirizzo))
        avviso = A_Capo + QStringLiteral("ATTENZIONE!") + A_Capo +
                 QStringLiteral("Si sta inviando ad un indirizzo di Posta Certificata.") + A_Capo +
                 QStringLiteral("Verificare se il destinatario consente la ricezione.");
    return QStringLiteral("Invio E-Mail %1 di %2").arg(i).arg(n) + A_Capo + cRagioneSociale + A_Capo +
           QLatin1Char('(') + cIndirizzo + avviso + QLatin1Char(')') + A_Capo + QStringLiteral("Confermi l'invio?");
}

QString IndirizzoMancante(const QString &cRagioneSociale)
{
    return QStringLiteral("Indirizzo E-Mail ") + cRagioneSociale + QStringLiteral(" non disponibile in Rubrica!");
}

// A zero balance gives the thanks only when nSegnoMovimento is 1, otherwise an empty text, and the
// open documents are not listed. Any other balance gives an opening sentence and one line per open
// document.
QString Estratto(const LetturaInvioFatture::EstrattoConto &e, qint16 nSegnoMovimento)
{
    if (e.saldo.isZero())
        return nSegnoMovimento == 1 ? QStringLiteral("La fattura risulta pagata. Grazie.") + A_Capo : QString();
    QString righe;
    for (const LetturaInvioFatture::DocumentoAperto &d : e.aperti) {
        righe += (d.nSegno == -1 ? QStringLiteral("Nota Cred. ") : QStringLiteral("Fatt. ")) + QStringLiteral("n. ") +
                 QString::number(d.nNumero) + QStringLiteral(" del ") + d.dData.toString(u"dd/MM/yyyy") +
                 QStringLiteral(" di Euro ") + d.importo.formatta();
        // The collected part appears only when there is one: a document of 100 with 40 collected
        // shows both amounts, an untouched one just its total.
        if (!d.incassato.isZero())
            righe += QStringLiteral(" (Incassato Euro ") + d.incassato.formatta() + QLatin1Char(')');
        righe += A_Capo;
    }
    // Zero has already returned above, so a balance that is not positive is a credit. An empty
    // list takes the singular wording too.
    return QStringLiteral("Le comunichiamo che, alla data odierna, ci risulta un importo a Suo ") +
           (e.saldo > Currency() ? QStringLiteral("debito") : QStringLiteral("credito")) + QStringLiteral(" di Euro ") +
           e.saldo.formatta() + A_Capo +
           (e.aperti.size() <= 1 ? QStringLiteral("a fronte del seguente documento:")
                                 : QStringLiteral("a fronte dei seguenti documenti:")) +
           A_Capo + righe;
}

// A signature that is present but empty still yields the line break; only a missing one yields
// nothing.
QString Firma(const std::optional<QString> &firma)
{
    return firma ? A_Capo + *firma : QString();
}

QString Oggetto(const QString &cIntestazione)
{
    return QStringLiteral("Invio ") + cIntestazione;
}

// A statement ends with a line break and the signature begins with one, which leaves a blank line
// between them. cEstratto and cFirma may both be empty.
QString Corpo(const QString &cIntestazione, const QString &cRagioneSociale, const QString &cEstratto,
              const QString &cFirma)
{
    return QStringLiteral("In allegato ") + cIntestazione + QStringLiteral(" intestata a ") + cRagioneSociale + A_Capo +
           A_Capo + cEstratto + cFirma;
}

QString RigaInviata(const QString &cIntestazione, const QString &cRagioneSociale)
{
    return cIntestazione + QStringLiteral(" - ") + cRagioneSociale;
}

// left cuts and leftJustified fills, since the latter does not shorten by default: a name of 45
// characters loses 15, one of 12 gains 18 spaces, and what follows starts at the same distance
// from the name's beginning.
QString RigaAnnullata(const QString &cIntestazione, const QString &cRagioneSociale, bool lPec)
{
    return cIntestazione + QStringLiteral(" - ") + cRagioneSociale.left(30).leftJustified(30, QLatin1Char(' ')) +
           QStringLiteral(" - ANNULLATA") + (lPec ? QStringLiteral("-Posta Certificata") : QString());
}

QString RigaSenzaIndirizzo(const QString &cIntestazione, const QString &cRagioneSociale)
{
    return cIntestazione + QStringLiteral(" - ") + cRagioneSociale + QStringLiteral(" - ") + SenzaIndirizzoLog;
}

QString RigaNonInviata(const QString &cIntestazione, const QString &cRagioneSociale, const QString &cMotivo)
{
    QString motivo = cMotivo;
    // One line of the log per invoice.
    motivo.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // Single characters come after the pair; in the opposite order a CR LF would become two spaces
    // instead of one.
    motivo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    motivo.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return RigaInviata(cIntestazione, cRagioneSociale) + QStringLiteral(" - NON INVIATA: ") + motivo;
}

// The name holds the day alone, so two runs on one day get the same name. Dashes are used because
// a slash cannot be part of a file name.
QString NomeFileLog(const QDate &oggi)
{
    return QStringLiteral("Invio Email del ") + oggi.toString(u"dd-MM-yyyy") + QStringLiteral(".txt");
}

} // namespace TestiInvioFatture
