/*
 * Turns the cells of an old billing table into customers, invoice amounts, collection kinds,
 * charge periods and matches between collections and invoices. Codes are read leniently, an
 * unreadable one counting as 0, while an unreadable amount or collection kind, or an invoice
 * without a date, throws Errore. Only IndiceFatture keeps state: the invoices have to be added
 * with Aggiungi before Cerca is asked, since one added later can turn a single match into an
 * ambiguous one.
 */
#include "exchange/RegoleTirpel.h"

#include "common/Errore.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "exchange/TabellaOrigine.h"

#include <cmath>
#include <limits>

namespace RegoleTirpel {

namespace {

const QString Origine = QStringLiteral("RegoleTirpel");

QString Testo(const TabellaOrigine &t, int riga, const char *colonna)
{
    const QVariant v = t.Valore(riga, QString::fromLatin1(colonna));
    if (v.isNull())
        return QString();
    // Fifteen significant digits keep a long code held as a double whole: 12345678901 stays as it
    // is instead of taking an exponent.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// A number from an old file's value; nothing when it is no number.
std::optional<double> Numero(const QVariant &v)
{
    // A null amount counts as zero, but an empty text fails the conversion below and gives
    // nothing.
    if (v.isNull())
        return 0.0;
    bool ok = false;
    // A decimal comma is accepted, so "12,50" gives 12.5; "1.234,50" becomes "1.234.50" and is no
    // number.
    const double d = v.typeId() == QMetaType::QString
                         ? v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                         : v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

Currency Centesimi(const QVariant &v)
{
    const std::optional<double> d = Numero(v);
    if (!d)
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, QStringLiteral("Importo non valido: %1").arg(v.toString()),
                     Origine);
    return Currency::daDouble(*d);
}

} // namespace

qint64 ValoreNumerico(const QVariant &valore)
{
    if (valore.isNull())
        return 0;
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return valore.toLongLong();
    case QMetaType::Double: {
        // The bound is checked before the cast, which is undefined for a double outside the range
        // of qint64; a fraction is cut, 12.9 giving 12.
        const double d = valore.toDouble();
        return std::isfinite(d) && std::abs(d) < 1e15 ? qint64(d) : 0; // beyond any code: not a code
    }
    default:
        break;
    }
    const QString s = valore.toString();
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    bool negativo = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        negativo = s.at(i++) == QLatin1Char('-');
    qint64 n = 0;
    for (; i < s.size() && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('9'); ++i) {
        // Checked before multiplying, so that n * 10 + 9 can never overflow.
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            return 0; // beyond any code: not a code
        n = n * 10 + (s.at(i).unicode() - '0');
    }
    return negativo ? -n : n;
}

Persona Rappresentante(const QString &testo)
{
    const qsizetype spazio = testo.left(24).lastIndexOf(QLatin1Char(' '));
    // Counted from 1, the blank's position is also the index from 0 of the character after it: in
    // "ROSSI MARIO" p is 6, left(5) gives "ROSSI" and mid(6, 20) "MARIO".
    const qsizetype p = spazio < 0 ? 24 : spazio + 1; // counted from 1
    return Persona{1, testo.left(p - 1), testo.mid(p, 20)};
}

std::optional<Cliente> ClienteDaRiga(const TabellaOrigine &t, int riga, Edizione edizione)
{
    const qint64 codice = ValoreNumerico(t.Valore(riga, QStringLiteral("CLI_COD")));
    if (codice == 0)
        return std::nullopt;
    const bool windows = edizione == Edizione::Windows;
    Cliente c;
    c.codice = codice;

    const QVariant piv = t.Valore(riga, QStringLiteral("CLI_PIV"));
    const QString partitaIva = Testo(t, riga, "CLI_PIV");
    // Sixteen characters are the length of a personal tax code, so such a value in CLI_PIV takes
    // precedence over CLI_FIS.
    c.codiceFiscale = partitaIva.size() == 16 ? partitaIva : Testo(t, riga, "CLI_FIS");
    c.partitaIva = windows ? (piv.isNull() ? QVariant() : QVariant(partitaIva)) : QVariant(partitaIva);

    // Windows keeps a firm in CLI_COG and a surname in CLI_RAG; MS-DOS the reverse.
    const QString ditta = Testo(t, riga, windows ? "CLI_COG" : "CLI_RAG");
    const QString cognome = Testo(t, riga, windows ? "CLI_RAG" : "CLI_COG");
    const QString nome = Testo(t, riga, "CLI_NOM");
    c.ragioneSociale =
        !ditta.trimmed().isEmpty() ? ditta : (cognome.trimmed() + QLatin1Char(' ') + nome.trimmed()).trimmed();
    c.chiaveRicerca = tqGestioneStringhe::NormalizzaTesto(c.ragioneSociale, true).left(40);

    if (!cognome.trimmed().isEmpty())
        c.persone << Persona{0, cognome.left(24), nome.left(20)};
    const QString esa = Testo(t, riga, "CLI_ESA");
    if (!esa.trimmed().isEmpty())
        c.persone << Rappresentante(esa);

    const QString indirizzo = Testo(t, riga, "CLI_DOM");
    // Without an address the customer gets no branch, and its telephone and postcode are not taken
    // either.
    if (!indirizzo.trimmed().isEmpty()) {
        Sede s;
        s.indirizzo = indirizzo.left(35);
        s.cap = Testo(t, riga, "CLI_CAP");
        s.comune = Testo(t, riga, "CLI_COM");
        s.provincia = Testo(t, riga, "CLI_PRO");
        s.telefono = Testo(t, riga, "CLI_TEL").left(12).trimmed();
        if (windows)
            s.fax = Testo(t, riga, "CLI_FAX").left(12).trimmed();
        c.sede = s;
    }
    return c;
}

ImportiFattura Importi(const QVariant &imponibile, const QVariant &iva)
{
    // The total is rounded from the unrounded sum, so it can differ by a cent from the rounded
    // parts: 10.004 and 2.004 give 12.01, against 10.00 and 2.00.
    const Currency imp = Centesimi(imponibile);
    const Currency tasse = Centesimi(iva);
    return ImportiFattura{tqSistema::Arrotonda(QVariant::fromValue(imp + tasse), 2),
                          tqSistema::Arrotonda(QVariant::fromValue(imp), 2),
                          tqSistema::Arrotonda(QVariant::fromValue(tasse), 2)};
}

int TipoIncasso(const QVariant &vecchio)
{
    // Handled first because Numero would refuse an empty text.
    if (vecchio.isNull() || vecchio.toString().trimmed().isEmpty())
        return 0;
    const std::optional<double> d = Numero(vecchio);
    // The range and whole-number tests come before the cast below; 2.5 throws.
    if (!d || !std::isfinite(*d) || std::abs(*d) > 1e6 || *d != std::trunc(*d))
        throw Errore(CodiciErrore::FormatoNonRiconosciuto,
                     QStringLiteral("Tipo di incasso non valido: %1").arg(vecchio.toString()), Origine);
    const qint64 codice = qint64(*d);
    switch (codice) {
    case 0:
    case 4:
        return 1;
    case 1:
    case 5:
        return 2;
    case 2:
    case 6:
        return 4;
    case 3:
    case 7:
        return 3;
    default:
        // Converted kinds are stored 10 higher, so 12 gives 2; 8, 9 and negative numbers fall to
        // 0.
        return codice < 10 ? 0 : int(codice - 10);
    }
}

Periodo PeriodoAddebito(const QDate &dataDocumento)
{
    if (!dataDocumento.isValid())
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, QStringLiteral("Fattura senza data."), Origine);
    // An invoice of 15/11/2023 gives 01/11/2023 to 31/01/2024 and service kind 11.
    const QDate inizio(dataDocumento.year(), dataDocumento.month(), 1);
    return Periodo{inizio, inizio.addMonths(3).addDays(-1), dataDocumento.month()};
}

bool PartitaChiusa(Currency importo, const QList<Currency> &incassi)
{
    // Without this test an invoice of amount zero would count as closed with nothing collected.
    if (incassi.isEmpty())
        return false;
    Currency somma;
    for (const Currency &i : incassi)
        somma += i;
    return somma == importo;
}

void IndiceFatture::Aggiungi(qint64 id, qint64 numero, const QDate &data)
{
    // The year -1 of an invoice without a valid date lies outside the 0 to 99 that Cerca accepts,
    // so no collection is matched to it.
    m_fatture.insert({numero, data.isValid() ? data.year() % 100 : -1}, id);
}

IndiceFatture::Abbinamento IndiceFatture::Cerca(const QVariant &numero, const QVariant &anno) const
{
    const QString a = anno.toString().trimmed();
    bool ok = false;
    const int anno2 = a.toInt(&ok);
    if (!ok || a.isEmpty() || anno2 < 0 || anno2 > 99)
        return {};
    const QList<qint64> id = m_fatture.values({ValoreNumerico(numero), anno2});
    if (id.isEmpty())
        return {};
    if (id.size() > 1)
        return {Esito::Ambigua, 0};
    return {Esito::Trovata, id.first()};
}

} // namespace RegoleTirpel
