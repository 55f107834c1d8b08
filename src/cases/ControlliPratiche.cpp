/*
 * Checks and completes the times typed for a case's activities, sorts activity amounts into states
 * and totals, and builds the texts and questions of the case card. A time passes through
 * FiltraTastoOra while it is typed and through ControllaOra once it is whole; OraPerArchivio
 * repeats that check before making the stored moment, and OraDaArchivio turns it back into text.
 * StatoAttivita and CalcolaTotali read the same links of an activity and have to rank them alike.
 * The functions keep no changing state between calls.
 */
#include "cases/ControlliPratiche.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

namespace ControlliPratiche {

namespace {

const QString Acapo = QStringLiteral("\r\n");

// True for an empty text too, so a caller that needs at least one digit has to test for emptiness
// itself.
bool soloCifre(const QString &testo)
{
    for (QChar c : testo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Day 0 of the stored times of day.
QDate giornoZero()
{
    return QDate(1899, 12, 30);
}

} // namespace

const QStringList &TestiPriorita()
{
    // The order is data: moving an entry, or inserting one before the end, would give stored
    // priorities another text.
    static const QStringList testi{QStringLiteral("Nessuna Priorità "), QStringLiteral("Priorità Bassa"),
                                   QStringLiteral("Priorità Media"), QStringLiteral("Priorità Massima")};
    return testi;
}

std::optional<QString> ControllaOra(const QString &testo)
{
    const qsizetype n = testo.size();
    if (n == 0)
        return QString();
    // Testing n >= 3 first keeps at(2) inside the text. "14.3" passes the first test and falls to
    // the second, because a single minute digit is not completed.
    if ((n >= 3 && testo.at(2) != u'.') || n == 4)
        return std::nullopt;
    const qsizetype punto = testo.indexOf(u'.');
    const QString ore = punto < 0 ? testo : testo.left(punto);
    const QString minuti = punto < 0 ? QString() : testo.mid(punto + 1);
    // Empty minutes pass, which lets "14." through to be completed; empty hours, as in ".", do
    // not.
    if (ore.isEmpty() || !soloCifre(ore) || !soloCifre(minuti))
        return std::nullopt;
    if (ore.toInt() > 23 || (!minuti.isEmpty() && minuti.toInt() > 59))
        return std::nullopt;
    // The checks above let "7." through as hours "7" without minutes. Completed it reads "7..00",
    // and the final test refuses it because its first two characters are not both digits. "14.000"
    // has minutes 0 but is stopped there by its length of six.
    QString completo = testo;
    if (n == 1)
        completo = QStringLiteral("0") + testo + QStringLiteral(".00");
    else if (n == 2)
        completo = testo + QStringLiteral(".00");
    else if (n == 3)
        completo = testo + QStringLiteral("00");
    // Whatever was typed or pasted, a time is "hh.mm" or nothing.
    if (completo.size() != 5 || completo.at(2) != u'.' || !soloCifre(completo.left(2)) || !soloCifre(completo.mid(3)))
        return std::nullopt;
    return completo;
}

EsitoTastoOra FiltraTastoOra(const QString &testo, int tasto)
{
    constexpr int Backspace = 8;
    constexpr int Invio = 13;
    const bool cifra = tasto >= '0' && tasto <= '9';
    // Control codes below 32 pass this line. The point is needed after two characters when, for
    // instance, Backspace has turned "14." into "14".
    if (tasto >= 32 && !cifra && !(tasto == '.' && testo.size() == 2))
        return {testo, 0};
    if (testo.size() == 1 && tasto != Backspace) {
        if (tasto == Invio)
            return {testo, tasto};
        if (cifra)
            return {testo + QChar(tasto) + QLatin1Char('.'), 0};
        // Printable keys other than digits were refused above, so what arrives here is a control
        // key other than Backspace and Enter; it is swallowed.
        return {testo, 0};
    }
    return {testo, tasto};
}

QString StatoAttivita(Currency importo, bool daAddebitare, qint32 idImportoDaFatturare, qint32 idFatturaEmessa)
{
    if (importo == Currency())
        return QString();
    QString stato = QStringLiteral("pro-memoria");
    if (daAddebitare)
        stato = QStringLiteral("da Addebitare");
    if (idImportoDaFatturare != 0)
        stato = QStringLiteral("Addebitato");
    if (idFatturaEmessa != 0)
        stato = QStringLiteral("Fatturato");
    return stato;
}

TotaliAttivita CalcolaTotali(const std::vector<Attivita> &attivita)
{
    TotaliAttivita t;
    for (const Attivita &a : attivita) {
        // The tests run from the last state back to the first, the reverse of StatoAttivita, so
        // both pick the same one. An activity of 100 that is ticked, charged and invoiced adds its
        // 100 to fatturato alone.
        if (a.idFatturaEmessa != 0)
            t.fatturato += a.importo;
        else if (a.idImportoDaFatturare != 0)
            t.addebitato += a.importo;
        else if (a.daAddebitare)
            t.prontoAddebito += a.importo;
        else
            t.proMemoria += a.importo;
    }
    return t;
}

QVariant OraPerArchivio(const QString &ora)
{
    // A refused text and an empty one both become null, so a caller that must tell them apart asks
    // ControllaOra first.
    const std::optional<QString> completa = ControllaOra(ora);
    if (!completa || completa->isEmpty())
        return QVariant();
    // Past the check the text is exactly "hh.mm", so these positions hold digits within range: "7"
    // arrives as "07.00" and becomes 07:00 on day 0.
    const QTime t(completa->left(2).toInt(), completa->mid(3, 2).toInt());
    return QDateTime(giornoZero(), t);
}

QString OraDaArchivio(const QVariant &valore)
{
    if (valore.isNull() || !valore.isValid())
        return QString();
    // A pure date has no time part; it is shown as midnight, whatever the day.
    if (valore.metaType().id() == QMetaType::QDate)
        return QStringLiteral("00.00");
    const QDateTime dt = valore.toDateTime();
    if (!dt.isValid())
        return QString();
    return dt.time().toString(QStringLiteral("hh.mm"));
}

QString FormattaTelefono(const QString &telefono)
{
    if (telefono.isEmpty())
        return QString();
    // mid() past the end gives an empty text, so a short number needs no length test: "06123"
    // first becomes "061 23" plus two blanks, which the loop below removes.
    const QString testo = telefono.mid(0, 3) + QLatin1Char(' ') + telefono.mid(3, 3) + QLatin1Char(' ') +
                          telefono.mid(6, 3) + QLatin1Char(' ') + telefono.mid(9);
    // A short number leaves no trailing blanks behind.
    qsizetype fine = testo.size();
    while (fine > 0 && testo.at(fine - 1) == u' ')
        --fine;
    return testo.left(fine);
}

QString TestoApertura(const QDateTime &momento)
{
    if (!momento.isValid())
        return QString();
    return momento.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ore ") +
           momento.time().toString(QStringLiteral("hh.mm"));
}

QString HtmlDettagli(const QString &oggetto)
{
    return QStringLiteral("<div align=\"center\">"
                          "  <center>"
                          "  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
                          "    <tr>"
                          "      <td width=\"5%\" class=\"TestoTitolo\">"
                          "      </td>"
                          "      <td width=\"90%\" class=\"TestoNormale\">"
                          "        <p align=\"Left\">"
                          "<B>Oggetto:</B><BR>") +
           oggetto.toHtmlEscaped() +
           QStringLiteral("</p>"
                          "      </td>"
                          "      <td width=\"5%\" class=\"TestoTitolo\">"
                          "      </td>"
                          "    </tr>");
}

QString DomandaEliminaAttivita(const QString &descrizione, const QString &data)
{
    // Trimming the joined text drops the blank before "del" when the description is empty.
    return QStringLiteral("Confermi l'eliminazione dell'attività") + Acapo +
           (descrizione + QStringLiteral(" del ") + data).trimmed() + QLatin1Char('?');
}

QString DomandaEliminaPratica(const QString &numero, const QString &cliente, const QString &data)
{
    return QStringLiteral("Confermi l'eliminazione della pratica") + Acapo +
           (numero + QStringLiteral(" del ") + data).trimmed() + QStringLiteral(" del cliente") + Acapo + cliente +
           QLatin1Char('?');
}

QString DomandaTrasferimento(int n)
{
    return QStringLiteral("La Pratica risulta chiusa, ma sono presenti ") + QString::number(n) +
           QStringLiteral(" righe non ancora esportate.") + Acapo + Acapo +
           QStringLiteral("Vuoi trasferire le righe nella scheda 'Addebiti da Fatturare' del Cliente?");
}

QString MessaggioTrasferiti(int n)
{
    return QStringLiteral("Sono stati aggiunte ") + QString::number(n) +
           QStringLiteral(" righe in Rubrica Clienti, nella scheda 'Addebiti da Fatturare'");
}

} // namespace ControlliPratiche
