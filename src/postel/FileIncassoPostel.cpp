/*
 * Turns the bytes of a payment return file into lines, and lines into records, using fixed
 * positions counted from a marker or from the line's start. The lines that Righe yields are the
 * input of ContoCorrisponde, which compares the opening number with an account, and of LeggiRiga,
 * which takes the date through LeggiData. No state is kept between calls, and unusable input shows
 * in the result: a line type, an invalid date, an empty optional or false.
 */
#include "postel/FileIncassoPostel.h"

#include "common/Codifiche.h"
#include "common/tqGestioneStringhe.h"

namespace FileIncassoPostel {

namespace {

const QString Marca = QStringLiteral(";EUR;");
constexpr int LunghezzaCodice = 16;

bool SoloCifre(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The digits without leading zeros ("0" for zero).
QString SenzaZeri(const QString &cifre)
{
    qsizetype i = 0;
    // Stopping before the last character keeps one zero: "000" gives "0", "00123" gives "123".
    while (i + 1 < cifre.size() && cifre.at(i) == u'0')
        ++i;
    return cifre.mid(i);
}

} // namespace

RigaIncasso LeggiRiga(const QString &riga)
{
    RigaIncasso r;
    const qsizetype p = riga.indexOf(Marca, 0, Qt::CaseInsensitive);
    if (p < 0)
        return r;
    // With the marker at index 16 the code fills indexes 0 to 15; any smaller index would make the
    // start of the cut negative.
    if (p < LunghezzaCodice) {
        r.tipo = TipoRiga::SenzaCodice;
        return r;
    }
    const QString codice = riga.mid(p - LunghezzaCodice, LunghezzaCodice);
    if (!SoloCifre(codice) || !codice.startsWith(QStringLiteral("20")))
        return r;
    r.tipo = TipoRiga::Pagamento;
    r.codice = codice;
    r.testoData = riga.mid(1, 10);
    // An unreadable date leaves the type at Pagamento, so callers must test data themselves.
    r.data = LeggiData(r.testoData);
    return r;
}

QDate LeggiData(const QString &testo)
{
    if (testo.size() != 10)
        return {};
    // Every payment line has a date: the usual shapes, ten digits and
    // separators making a valid date, are read directly; any other text as
    // the formats read it.
    const auto cifre = [&testo](qsizetype da, qsizetype quante) {
        return tqGestioneStringhe::Cifre(testo, da, quante);
    };
    const char16_t s = testo.at(2).unicode();
    QDate letta;
    if ((s == u'/' || s == u'-' || s == u'.') && testo.at(5) == s)
        letta = QDate(cifre(6, 4), cifre(3, 2), cifre(0, 2));
    else if (testo.at(4) == u'-' && testo.at(7) == u'-')
        letta = QDate(cifre(0, 4), cifre(5, 2), cifre(8, 2));
    // A failed direct reading is not final: the text still goes through the formats below.
    if (letta.isValid() && letta.year() > 0)
        return letta;
    static const QStringList Formati = {QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd-MM-yyyy"),
                                        QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy-MM-dd")};
    for (const QString &f : Formati) {
        const QDate d = QDate::fromString(testo, f);
        if (d.isValid())
            return d;
    }
    return {};
}

std::optional<QString> NumeroIniziale(const QString &testo)
{
    qsizetype i = 0;
    while (i < testo.size() && (testo.at(i) == u' ' || testo.at(i) == u'\t'))
        ++i;
    const qsizetype inizio = i;
    while (i < testo.size() && testo.at(i) >= u'0' && testo.at(i) <= u'9')
        ++i;
    if (i == inizio)
        return std::nullopt;
    return SenzaZeri(testo.mid(inizio, i - inizio));
}

std::optional<QString> NumeroConto(const QString &conto)
{
    const QString t = conto.trimmed();
    if (!SoloCifre(t))
        return std::nullopt;
    return SenzaZeri(t);
}

bool ContoCorrisponde(const QString &primaRiga, const QString &conto)
{
    const auto atteso = NumeroConto(conto);
    const auto letto = NumeroIniziale(primaRiga);
    // Compared as text, so length cannot overflow: "000123 X" matches account "0123", "1234" does
    // not. Two missing numbers never match.
    return atteso && letto && *atteso == *letto;
}

QStringList Righe(const QByteArray &contenuto)
{
    const QString testo = Codifiche::daWindows1252(contenuto);
    QStringList righe;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        righe << testo.mid(inizio, i - inizio);
        // Without this skip, the LF of a CR LF pair would add an empty line.
        if (c == u'\r' && i + 1 < testo.size() && testo.at(i + 1) == u'\n')
            ++i;
        inizio = i + 1;
    }
    if (inizio < testo.size())
        righe << testo.mid(inizio);
    return righe;
}

} // namespace FileIncassoPostel
