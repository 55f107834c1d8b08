#include "printing/CifraLettere.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

// One word table per language, 44 entries laid out alike: 0 zero; 1-9 the
// units; 10-19 ten to nineteen; 20-27 the tens from twenty to ninety; 28-36 the
// hundreds; 37-42 thousands, millions and billions, each as the form after a
// group of exactly one and the form after any other group; 43 the text for a
// value that cannot be written. The words are reached by arithmetic on the
// digits: order and positions are fixed.
using Tabella = std::array<std::u16string_view, 44>;

constexpr Tabella Italiano{
    u"Zero",        u"Uno",         u"Due",         u"Tre",
    u"Quattro",     u"Cinque",      u"Sei",         u"Sette",
    u"Otto",        u"Nove",        u"Dieci",       u"Undici",
    u"Dodici",      u"Tredici",     u"Quattordici", u"Quindici",
    u"Sedici",      u"Diciassette", u"Diciotto",    u"Diciannove",
    u"Venti",       u"Trenta",      u"Quaranta",    u"Cinquanta",
    u"Sessanta",    u"Settanta",    u"Ottanta",     u"Novanta",
    u"Cento",       u"Duecento",    u"Trecento",    u"Quattrocento",
    u"Cinquecento", u"Seicento",    u"Settecento",  u"Ottocento",
    u"Novecento",   u"Mille",       u"Mila",        u"UnMilione",
    u"Milioni",     u"UnMiliardo",  u"Miliardi",    u"** Valore non calcolabile **",
};

constexpr Tabella Inglese{
    u"Zero",        u"One",         u"Two",          u"Three",
    u"Four",        u"Five",        u"Six",          u"Seven",
    u"Eight",       u"Nine",        u"Ten",          u"Eleven",
    u"Twelve",      u"Thirteen",    u"Fourteen",     u"Fifteen",
    u"Sixteen",     u"Seventeen",   u"Eighteen",     u"Nineteen",
    u"Twenty",      u"Thirty",      u"Forty",        u"Fifty",
    u"Sixty",       u"Seventy",     u"Eighty",       u"Ninety",
    u"Onehundred",  u"Twohundred",  u"Threehundred", u"Fourhundred",
    u"Fivehundred", u"Sixhundred",  u"Sevenhundred", u"Eighthundred",
    u"Ninehundred", u"Onethousand", u"Thousand",     u"OneMillion",
    u"Millions",    u"OneBillion",  u"Billions",     u"** Value not calculable **",
};

constexpr Tabella Francese{
    u"Zero",      u"Un",          u"Deux",         u"Trois",
    u"Quatre",    u"Cinq",        u"Six",          u"Sept",
    u"Huit",      u"Neuf",        u"Dix",          u"Onze",
    u"Douze",     u"Treize",      u"Quatorze",     u"Quinze",
    u"Seize",     u"Dixsept",     u"Dixhuit",      u"Dixneuf",
    u"Vingt",     u"Trente",      u"Quarante",     u"Cinquante",
    u"Soixante",  u"Soixantedix", u"Quatrevingts", u"Quatrevingtdix",
    u"Cent",      u"Deuxcents",   u"Troiscents",   u"Quatrecents",
    u"Cinqcents", u"Sixcents",    u"Septcents",    u"Huitcents",
    u"Neufcents", u"Mille",       u"Mille",        u"UnMillion",
    u"Million",   u"UnMilliard",  u"Milliard",     u"** Valeur pas calculable **",
};

constexpr Tabella Tedesco{
    u"Null",        u"Ein",           u"Zwei",          u"Drei",
    u"Vier",        u"Fünf",          u"Sechs",         u"Sieben",
    u"Acht",        u"Neun",          u"Zehn",          u"Elf",
    u"Zwölf",       u"Dreizehn",      u"Vierzehn",      u"Fünfzehn",
    u"Sechzehn",    u"Siebzehn",      u"Achtzehn",      u"Neunzehn",
    u"Zwanzig",     u"Dreißig",       u"Vierzig",       u"Fünfzig",
    u"Sechzig",     u"Siebzig",       u"Achtzig",       u"Neunzig",
    u"Hundert",     u"Zweihundert",   u"Dreihundert",   u"Vierhundert",
    u"Fünfhundert", u"Sechshundert",  u"Siebenhundert", u"Achthundert",
    u"Neunhundert", u"Tausend",       u"Tausend",       u"EineMillion",
    u"Millionen",   u"EineMilliarde", u"Milliarden",    u"** Unberechenbarer Wert **",
};

constexpr int LinguaItaliana = 1;
constexpr int LinguaTedesca = 4;
constexpr qint64 Limite = 999'999'999'999;

// The failure text of the amount's operations, the same in every language.
const QString Errore = QStringLiteral("Error");

const Tabella *TabellaLingua(qint32 nLingua)
{
    switch (nLingua) {
    case 1:
        return &Italiano;
    case 2:
        return &Inglese;
    case 3:
        return &Francese;
    case 4:
        return &Tedesco;
    default:
        return nullptr;
    }
}

QString Parola(const Tabella &t, int voce)
{
    const std::u16string_view p = t[size_t(voce)];
    return QString(reinterpret_cast<const QChar *>(p.data()), qsizetype(p.size()));
}

// The amount typed in the Italian form, rounded to cents half away from zero.
// The rounding looks only as far as the third decimal, so the digits past it
// are dropped before reading: no earlier rounding to four decimals may carry
// into it (0,99499 stays 0,99).
std::optional<Currency> ImportoInCentesimi(const QString &cImporto)
{
    if (cImporto.isEmpty() || !Currency::daTesto(cImporto))
        return std::nullopt;
    QString testo = cImporto.trimmed();
    const qsizetype virgola = testo.indexOf(QLatin1Char(','));
    if (virgola >= 0 && testo.size() - virgola - 1 > 3)
        testo.truncate(virgola + 4);
    const std::optional<Currency> letto = Currency::daTesto(testo);
    if (!letto)
        return std::nullopt;
    return letto->arrotondato(2);
}

} // namespace

namespace CifraLettere {

int NumeroInLettere(Currency nValore, QString &cLettere, qint32 nLingua)
{
    const Tabella *tabella = TabellaLingua(nLingua);
    if (!tabella) {
        cLettere = Errore;
        return 1;
    }
    const Tabella &t = *tabella;
    const qint64 valore = nValore.parteIntera();
    if (valore > Limite || valore < 0) {
        cLettere = Parola(t, 43);
        return 1;
    }
    if (valore == 0) {
        cLettere = Parola(t, 0);
        return 0;
    }

    const QString cifre = QStringLiteral("%1").arg(valore, 12, 10, QLatin1Char('0'));
    const QString uno = Parola(t, 1);
    QString w;
    for (int gruppo = 1; gruppo <= 4; ++gruppo) {
        const QStringView tre = QStringView(cifre).mid((gruppo - 1) * 3, 3);
        const int c = tre[0].digitValue();
        const int d = tre[1].digitValue();
        const int u = tre[2].digitValue();
        if (c > 0)
            w += Parola(t, 27 + c);
        if (d == 0) {
            if (u > 0)
                w += Parola(t, u);
        } else if (d == 1) {
            w += Parola(t, 10 + u);
        } else if (nLingua == LinguaTedesca && u != 0) {
            w += Parola(t, u) + QStringLiteral("Und") + Parola(t, 18 + d);
        } else {
            w += Parola(t, 18 + d);
            // Italian drops the tens word's last vowel before "Uno" and "Otto".
            if (nLingua == LinguaItaliana && (u == 1 || u == 8))
                w.chop(1);
            if (u > 0)
                w += Parola(t, u);
        }
        if (gruppo == 4)
            break;
        // The scale word: a group of exactly one gives only the scale's own
        // form, without the unit word just written before it.
        const int scala = 37 + (3 - gruppo) * 2;
        if (tre == QStringView(u"001")) {
            w.chop(uno.size());
            w += Parola(t, scala);
        } else if (tre != QStringView(u"000")) {
            w += Parola(t, scala + 1);
        }
    }
    if (nLingua == LinguaTedesca && w.endsWith(uno, Qt::CaseSensitive))
        w += QLatin1Char('s');
    cLettere = w;
    return 0;
}

int ImportoInCifreELettere(const QString &cImporto, QString &cImportoFormattato, QString &cLettere, qint32 nLingua)
{
    const std::optional<Currency> importo = ImportoInCentesimi(cImporto);
    QString parole;
    if (!importo || *importo < Currency() ||
        NumeroInLettere(Currency::daUnita(importo->parteIntera()), parole, nLingua) != 0) {
        cImportoFormattato = Errore;
        cLettere = Errore;
        return 1;
    }
    const qint64 centesimi = importo->grezzo() % Currency::Scala / 100;
    const QString testo = parole + QLatin1Char('/') + QStringLiteral("%1").arg(centesimi, 2, 10, QLatin1Char('0'));
    // Proper case: the joined text is one word.
    cLettere = testo.left(1).toUpper() + testo.mid(1).toLower();
    cImportoFormattato = importo->formatta(QStringLiteral("#,##0.00"));
    return 0;
}

QString ImportoInLettere(const QString &cImporto)
{
    QString cifre;
    QString lettere;
    if (ImportoInCifreELettere(cImporto, cifre, lettere, LinguaItaliana) != 0)
        lettere = QStringLiteral("Errore");
    return lettere.toUpper();
}

} // namespace CifraLettere
