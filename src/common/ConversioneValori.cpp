// Program value <-> stored value: what a column stores for a value assigned
// to it (one conversion per kind of column), the program value of what is
// stored, and the binding of a value as a statement parameter.
#include "common/ConversioneValori.h"

#include "common/Connessione.h"
#include "common/ConnessioneInterna.h"
#include "common/Currency.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/tqGestioneStringhe.h"

#include <QDateTime>
#include <QLocale>
#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tqGestioneTabelle {

namespace {

// Reads four/two digits at p (no checks beyond digits).
bool cifre(const QChar *p, int n, int &valore)
{
    valore = tqGestioneStringhe::Cifre(QStringView(p, n), 0, n);
    return valore >= 0;
}

} // namespace

QVariant ConnessioneInterna::DataIso(const QString &s)
{
    const QChar *p = s.constData();
    int a, m, g;
    if (s.size() >= 10 && cifre(p, 4, a) && p[4] == u'-' && cifre(p + 5, 2, m) && p[7] == u'-' && cifre(p + 8, 2, g)) {
        const QDate d(a, m, g);
        if (!d.isValid())
            return QVariant();
        if (s.size() == 10)
            return d;
        int h, mi, se = 0;
        if (s.size() >= 16 && (p[10] == u' ' || p[10] == u'T') && cifre(p + 11, 2, h) && p[13] == u':' &&
            cifre(p + 14, 2, mi) && (s.size() == 16 || (s.size() >= 19 && p[16] == u':' && cifre(p + 17, 2, se)))) {
            const QTime t(h, mi, se);
            if (t.isValid())
                return DateItaliane::DataOraMuro(d, t);
        }
    }
    return QVariant();
}

namespace {

// dd/mm/yyyy [hh:mm[:ss]] typed in the Italian way.
QVariant dataItaliana(const QString &s)
{
    static const QStringList formati = {QStringLiteral("d/M/yyyy H:mm:ss"), QStringLiteral("d/M/yyyy H:mm"),
                                        QStringLiteral("d/M/yyyy"), QStringLiteral("d-M-yyyy"),
                                        QStringLiteral("d.M.yyyy")};
    for (const QString &f : formati) {
        const QDateTime dt = DateItaliane::LeggiDataOraFormato(s, f);
        if (dt.isValid())
            return f.contains(QLatin1Char('H')) ? QVariant(dt) : QVariant(dt.date());
    }
    return QVariant();
}

QVariant dataCanonica(const QDateTime &dt)
{
    if (!dt.isValid())
        return QVariant();
    const QTime t = dt.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return dt.date();
    return DateItaliane::DataOraMuro(dt.date(), QTime(t.hour(), t.minute(), t.second()));
}

Errore tipoNonCorrispondente(const QString &campo)
{
    return Errore(CodiciErrore::TipoNonCorrispondente,
                  QStringLiteral("Tipo non corrispondente (campo '%1').").arg(campo), QStringLiteral("Campo"));
}

Errore overflow(const QString &campo)
{
    return Errore(CodiciErrore::Overflow, QStringLiteral("Overflow (campo '%1').").arg(campo), QStringLiteral("Campo"));
}

bool eCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

bool eNullo(const QVariant &v)
{
    return !v.isValid() || v.metaType().id() == QMetaType::Nullptr;
}

// A number typed or read as text: the SQL form first, then the Italian one.
bool numeroDaTesto(const QString &testo, double &valore)
{
    const QString t = testo.trimmed();
    bool ok = false;
    valore = t.toDouble(&ok);
    if (ok)
        return true;
    valore = QLocale(QLocale::Italian).toDouble(t, &ok);
    return ok;
}

// Whole number for an integer field: doubles and amounts round half to even,
// as the original engine converted them; True is -1.
qint64 intero(const QVariant &v, const QString &campo)
{
    if (eCurrency(v)) {
        const qint64 g = v.value<Currency>().grezzo();
        return qint64(std::nearbyint(double(g) / double(Currency::Scala)));
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toLongLong();
    case QMetaType::ULongLong:
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            throw overflow(campo);
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            throw overflow(campo);
        return qint64(std::nearbyint(d));
    }
    default:
        break;
    }
    double d = 0;
    if (!numeroDaTesto(v.toString(), d))
        throw tipoNonCorrispondente(campo);
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw overflow(campo);
    return qint64(std::nearbyint(d));
}

} // namespace

namespace ConversioneValori {

QVariant DaArchivio(sqlite3_stmt *st, int c, TipiCampo::Tipo tipo)
{
    const int memorizzato = sqlite3_column_type(st, c);
    if (memorizzato == SQLITE_NULL)
        return QVariant();
    auto testo = [&] {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        return QString::fromUtf8(p, sqlite3_column_bytes(st, c));
    };
    switch (tipo) {
    case TipiCampo::Boolean:
        if (memorizzato == SQLITE_TEXT)
            return testo().trimmed().toLongLong() != 0 ||
                   testo().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        return sqlite3_column_int64(st, c) != 0;
    case TipiCampo::Byte:
    case TipiCampo::Integer:
    case TipiCampo::Long:
        if (memorizzato == SQLITE_INTEGER) {
            const qint64 v = sqlite3_column_int64(st, c);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return int(v);
            return qlonglong(v);
        }
        if (memorizzato == SQLITE_FLOAT)
            return sqlite3_column_double(st, c);
        return testo();
    case TipiCampo::Currency:
        if (memorizzato == SQLITE_INTEGER)
            return QVariant::fromValue(Currency::daGrezzo(sqlite3_column_int64(st, c)));
        if (memorizzato == SQLITE_FLOAT)
            return QVariant::fromValue(Currency::daGrezzo(std::llround(sqlite3_column_double(st, c))));
        if (memorizzato == SQLITE_TEXT) {
            const QString t = testo();
            if (auto v = Currency::daTestoPunto(t))
                return QVariant::fromValue(*v);
            return t;
        }
        break;
    case TipiCampo::Single:
    case TipiCampo::Double:
        if (memorizzato == SQLITE_INTEGER || memorizzato == SQLITE_FLOAT)
            return sqlite3_column_double(st, c);
        return testo();
    case TipiCampo::Date:
        if (memorizzato == SQLITE_TEXT) {
            const QString t = testo();
            const QVariant d = ConnessioneInterna::DataIso(t);
            return d.isValid() ? d : QVariant(t);
        }
        break;
    case TipiCampo::Text:
    case TipiCampo::Memo:
        return testo();
    case TipiCampo::Binary:
    case TipiCampo::LongBinary:
        if (memorizzato == SQLITE_BLOB)
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
        break;
    default:
        break;
    }
    switch (memorizzato) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    default:
        return testo();
    }
}

namespace {

// A value already of the column's own kind, taken as it is (a row of a batch
// assigns many).
bool delTipo(const QVariant &v, TipiCampo::Tipo tipo, int dimensione)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return tipo == TipiCampo::Memo ||
               (tipo == TipiCampo::Text &&
                (dimensione <= 0 || static_cast<const QString *>(v.constData())->size() <= dimensione));
    case QMetaType::Int:
        return tipo == TipiCampo::Long;
    case QMetaType::Bool:
        return tipo == TipiCampo::Boolean;
    case QMetaType::QDate:
        return tipo == TipiCampo::Date && static_cast<const QDate *>(v.constData())->isValid();
    default:
        return tipo == TipiCampo::Currency && eCurrency(v);
    }
}

// Text and Memo: the value's text (amounts, dates and numbers in the Italian
// way); a Text holds at most dimensione characters.
QVariant perTesto(const QVariant &v, TipiCampo::Tipo tipo, int dimensione, const QString &campo)
{
    QString s;
    if (eCurrency(v))
        s = v.value<Currency>().formatta(QStringLiteral("0.00##"));
    else if (v.metaType().id() == QMetaType::QDate)
        s = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    else if (v.metaType().id() == QMetaType::QDateTime)
        s = v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    else if (v.metaType().id() == QMetaType::Double)
        s = QLocale(QLocale::Italian).toString(v.toDouble(), 'g', 15);
    else
        s = v.toString();
    if (tipo == TipiCampo::Text && dimensione > 0 && s.size() > dimensione && s.toUcs4().size() > dimensione)
        throw Errore(ErroriDati::CampoTroppoPiccolo,
                     QStringLiteral("Il campo '%1' è troppo piccolo per accettare la quantità di dati che si è "
                                    "tentato di aggiungere. Provare a inserire o incollare una quantità minore "
                                    "di dati.")
                         .arg(campo),
                     QStringLiteral("Campo"));
    return s;
}

// Boolean: true/vero, false/falso, or a number other than 0.
QVariant perBooleano(const QVariant &v, const QString &campo)
{
    if (eCurrency(v))
        return !v.value<Currency>().isZero();
    const int id = v.metaType().id();
    if (id == QMetaType::Bool)
        return v.toBool();
    if (id == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("vero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (!numeroDaTesto(t, d))
            throw tipoNonCorrispondente(campo);
        return d != 0;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw tipoNonCorrispondente(campo);
    return d != 0;
}

// Byte, Integer and Long: a whole number within the range of the kind.
QVariant perIntero(const QVariant &v, TipiCampo::Tipo tipo, const QString &campo)
{
    const qint64 n = intero(v, campo);
    const qint64 minimo = tipo == TipiCampo::Byte      ? 0
                          : tipo == TipiCampo::Integer ? -32768
                                                       : std::numeric_limits<qint32>::min();
    const qint64 massimo = tipo == TipiCampo::Byte      ? 255
                           : tipo == TipiCampo::Integer ? 32767
                                                        : std::numeric_limits<qint32>::max();
    if (n < minimo || n > massimo)
        throw overflow(campo);
    return int(n);
}

// Currency: an exact amount; True is -1.
QVariant perImporto(const QVariant &v, const QString &campo)
{
    if (eCurrency(v))
        return v;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return QVariant::fromValue(Currency::daUnita(v.toBool() ? -1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const qint64 n = v.toLongLong();
        if (n > std::numeric_limits<qint64>::max() / Currency::Scala ||
            n < std::numeric_limits<qint64>::min() / Currency::Scala)
            throw overflow(campo);
        return QVariant::fromValue(Currency::daUnita(n));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 922337203685477.0)
            throw overflow(campo);
        return QVariant::fromValue(Currency::daDouble(d));
    }
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    if (auto c = Currency::daTesto(t))
        return QVariant::fromValue(*c);
    if (auto c = Currency::daTestoPunto(t))
        return QVariant::fromValue(*c);
    throw tipoNonCorrispondente(campo);
}

// Single and Double: a floating-point number; True is -1.
QVariant perNumero(const QVariant &v, TipiCampo::Tipo tipo, const QString &campo)
{
    if (eCurrency(v))
        return v.value<Currency>().comeDouble();
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    double d = 0;
    if (v.metaType().id() == QMetaType::QString) {
        if (!numeroDaTesto(v.toString(), d))
            throw tipoNonCorrispondente(campo);
    } else {
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok)
            throw tipoNonCorrispondente(campo);
    }
    if (tipo == TipiCampo::Single && std::isfinite(d) && std::fabs(d) > 3.402823466e38)
        throw overflow(campo);
    return d;
}

// Date: a date, or a date and time to the second; a text in the ISO or the
// Italian way.
QVariant perData(const QVariant &v, const QString &campo)
{
    const int id = v.metaType().id();
    if (id == QMetaType::QDate) {
        if (!v.toDate().isValid())
            throw tipoNonCorrispondente(campo);
        return v;
    }
    if (id == QMetaType::QDateTime) {
        const QVariant d = dataCanonica(v.toDateTime());
        if (!d.isValid())
            throw tipoNonCorrispondente(campo);
        return d;
    }
    const QString t = v.toString().trimmed();
    QVariant d = ConnessioneInterna::DataIso(t);
    if (!d.isValid())
        d = dataItaliana(t);
    if (!d.isValid())
        throw tipoNonCorrispondente(campo);
    return d.metaType().id() == QMetaType::QDateTime ? dataCanonica(d.toDateTime()) : d;
}

// Binary and LongBinary: the bytes; a Binary holds at most dimensione.
QVariant perBinario(const QVariant &v, TipiCampo::Tipo tipo, int dimensione, const QString &campo)
{
    const QByteArray b = v.toByteArray();
    if (tipo == TipiCampo::Binary && dimensione > 0 && b.size() > dimensione)
        throw Errore(ErroriDati::CampoTroppoPiccolo,
                     QStringLiteral("Il campo '%1' è troppo piccolo per accettare la quantità di dati che si è "
                                    "tentato di aggiungere.")
                         .arg(campo),
                     QStringLiteral("Campo"));
    return b;
}

} // namespace

QVariant PerColonna(const QVariant &v, TipiCampo::Tipo tipo, int dimensione, const QString &campo)
{
    if (eNullo(v))
        return QVariant();
    if (delTipo(v, tipo, dimensione))
        return v;
    switch (tipo) {
    case TipiCampo::Text:
    case TipiCampo::Memo:
        return perTesto(v, tipo, dimensione, campo);
    case TipiCampo::Boolean:
        return perBooleano(v, campo);
    case TipiCampo::Byte:
    case TipiCampo::Integer:
    case TipiCampo::Long:
        return perIntero(v, tipo, campo);
    case TipiCampo::Currency:
        return perImporto(v, campo);
    case TipiCampo::Single:
    case TipiCampo::Double:
        return perNumero(v, tipo, campo);
    case TipiCampo::Date:
        return perData(v, campo);
    case TipiCampo::Binary:
    case TipiCampo::LongBinary:
        return perBinario(v, tipo, dimensione, campo);
    default:
        return v;
    }
}

namespace {

// "yyyy-mm-dd", and " hh:mm:ss" after it unless the time is midnight, into
// the buffer; the length, or 0 for a date that is not valid or whose year has
// not four digits (the caller formats it the long way).
qsizetype testoIso(const QDate &d, const QTime &t, std::string &buffer)
{
    int anno = 0, mese = 0, giorno = 0;
    d.getDate(&anno, &mese, &giorno);
    if (!d.isValid() || anno < 0 || anno > 9999)
        return 0;
    const bool ora = t.isValid() && (t.hour() != 0 || t.minute() != 0 || t.second() != 0);
    const qsizetype n = ora ? 19 : 10;
    if (qsizetype(buffer.size()) < n)
        buffer.resize(size_t(n));
    char *p = buffer.data();
    const auto cifre = [p](int da, int valore, int quante) {
        for (int k = quante - 1; k >= 0; --k, valore /= 10)
            p[da + k] = char('0' + valore % 10);
    };
    cifre(0, anno, 4);
    p[4] = '-';
    cifre(5, mese, 2);
    p[7] = '-';
    cifre(8, giorno, 2);
    if (ora) {
        p[10] = ' ';
        cifre(11, t.hour(), 2);
        p[13] = ':';
        cifre(14, t.minute(), 2);
        p[16] = ':';
        cifre(17, t.second(), 2);
    }
    return n;
}

// Binds one value; returns SQLite's result. byte: the size of a text (as
// UTF-8) or of binary data.
int lega(sqlite3_stmt *st, int i, const QVariant &v, qint64 &byte, std::string *deposito)
{
    const QMetaType tipo = v.metaType();
    // Texts go as UTF-8 from a buffer: the caller's for this parameter, which
    // stays as it is until the statement has run (SQLite takes it without a
    // copy), or one of the thread kept from call to call (SQLite copies it).
    // Either way a row of a batch makes no string of its own.
    thread_local std::string comune;
    std::string &buffer = deposito ? *deposito : comune;
    const auto fine = [&](qsizetype n) {
        byte = n;
        const int rc = sqlite3_bind_text64(st, i, buffer.data(), sqlite3_uint64(n),
                                           deposito ? SQLITE_STATIC : SQLITE_TRANSIENT, SQLITE_UTF8);
        if (!deposito && buffer.size() > 1 << 16) // a long text gives its memory back
            std::string().swap(buffer);
        return rc;
    };
    auto testo = [&](QStringView s) {
        thread_local QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const qsizetype spazio = utf8.requiredSpace(s.size());
        if (qsizetype(buffer.size()) < spazio)
            buffer.resize(size_t(spazio));
        return fine(utf8.appendToBuffer(buffer.data(), s) - buffer.data());
    };
    // The kind is read once: a row of a batch binds many values.
    switch (tipo.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return sqlite3_bind_null(st, i);
    case QMetaType::Int:
        return sqlite3_bind_int64(st, i, *static_cast<const int *>(v.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, *static_cast<const qlonglong *>(v.constData()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        byte = b.size();
        return sqlite3_bind_blob64(st, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        // "yyyy-mm-dd" written straight into the statement: a date per row
        // of a batch makes no string of its own.
        const QDate d = *static_cast<const QDate *>(v.constData());
        const qsizetype n = testoIso(d, QTime(), buffer);
        return n > 0 ? fine(n) : testo(d.toString(Qt::ISODate));
    }
    case QMetaType::QDateTime: {
        // Its date and time of day as they read (the program's clock, a
        // stored or typed wall-clock value) written the same way, to the
        // second, its date alone at midnight.
        const QDateTime *dt = static_cast<const QDateTime *>(v.constData());
        if (dt->isValid()) {
            const QTime t = dt->time();
            const qsizetype n = testoIso(dt->date(), QTime(t.hour(), t.minute(), t.second()), buffer);
            if (n > 0)
                return fine(n);
        }
        const QVariant c = dataCanonica(v.toDateTime());
        return testo(c.metaType().id() == QMetaType::QDate
                         ? c.toDate().toString(Qt::ISODate)
                         : c.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    case QMetaType::QString:
        return testo(*static_cast<const QString *>(v.constData()));
    default:
        if (tipo == QMetaType::fromType<Currency>())
            return sqlite3_bind_int64(st, i, static_cast<const Currency *>(v.constData())->grezzo());
        return testo(v.toString());
    }
}

} // namespace

void Lega(sqlite3_stmt *st, int i, const QVariant &v, std::string *deposito)
{
    qint64 byte = 0;
    const int rc = lega(st, i, v, byte, deposito);
    if (rc == SQLITE_OK)
        return;
    // A refused value must not stay behind as a null: the statement keeps no
    // value at all, and the caller gets the refusal before anything is run.
    sqlite3_clear_bindings(st);
    sqlite3 *db = sqlite3_db_handle(st);
    const QString istruzione = QString::fromUtf8(sqlite3_sql(st));
    const QLocale italiano(QLocale::Italian);
    switch (rc) {
    case SQLITE_TOOBIG:
        throw Errore(ErroriDati::CampoTroppoPiccolo,
                     QStringLiteral("Il valore è troppo grande per essere memorizzato nell'archivio (%1 byte; il "
                                    "massimo consentito è %2 byte). Provare a inserire o incollare una quantità "
                                    "minore di dati.")
                         .arg(italiano.toString(byte), italiano.toString(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1))),
                     istruzione);
    case SQLITE_RANGE:
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Errore del database: l'istruzione non ha il parametro %1.").arg(i), istruzione);
    case SQLITE_NOMEM:
        throw Errore(
            CodiciErrore::ErroreDatabase,
            QStringLiteral("Errore del database: memoria insufficiente per il valore del parametro %1.").arg(i),
            istruzione);
    default:
        throw ConnessioneInterna::ErroreDa(db, rc, istruzione);
    }
}

} // namespace ConversioneValori

} // namespace tqGestioneTabelle
