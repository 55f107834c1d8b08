#include "common/Recordset.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/FiltroRecordset.h"
#include "common/FunzioniSql.h"
#include "common/RecordsetInterno.h"
#include "common/tqGestioneStringhe.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace tqGestioneTabelle {

namespace {

QString quota(const QString &identificatore)
{
    QString q = identificatore;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The text equals the UTF-8 name exactly.
bool uguale(const QString &testo, const char *utf8)
{
    const size_t lunghezza = std::strlen(utf8);
    bool soloAscii = true;
    for (size_t i = 0; i < lunghezza && soloAscii; ++i)
        soloAscii = static_cast<unsigned char>(utf8[i]) < 0x80;
    if (soloAscii)
        return testo == QLatin1StringView(utf8, qsizetype(lunghezza));
    return testo == QString::fromUtf8(utf8, qsizetype(lunghezza));
}

// A computed column's name that declares its type, "Name [TYPE]" (TYPE as a
// table's column declares it, "Importo [CURRENCY]"): the name without the
// declaration, and the type. Any other name declares nothing.
std::optional<std::pair<QString, TipiCampo::Tipo>> tipoNelNome(const char *utf8)
{
    const QString nome = QString::fromUtf8(utf8);
    const qsizetype aperta = nome.lastIndexOf(QLatin1String(" ["));
    if (aperta <= 0 || !nome.endsWith(QLatin1Char(']')))
        return std::nullopt;
    const TipiCampo::Tipo tipo = TipiCampo::TipoDaDichiarazione(nome.mid(aperta + 2, nome.size() - aperta - 3));
    if (tipo == TipiCampo::Sconosciuto)
        return std::nullopt;
    return std::pair{nome.left(aperta).trimmed(), tipo};
}

Errore nessunRecordCorrente()
{
    return Errore(ErroriDati::NessunRecordCorrente,
                  QStringLiteral("BOF o EOF è True oppure il record corrente è stato eliminato. L'operazione "
                                 "richiesta richiede un record corrente."),
                  QStringLiteral("Recordset"));
}

} // namespace

namespace RecordsetInterno {

bool eCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

bool eNumerico(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool eIntero(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool eData(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
}

// On the wall clock, as stored date-times are read (DateItaliane::DataOraMuro).
QDateTime comeDataOra(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return DateItaliane::DataOraMuro(v.toDate(), QTime(0, 0));
    return DateItaliane::DataOraMuro(v.toDateTime());
}

std::optional<QDateTime> dataDaTesto(const QString &testo, bool formatoUsa)
{
    const QString t = testo.trimmed();
    static const QStringList iso = {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                    QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")};
    for (const QString &f : iso) {
        const QDateTime dt = DateItaliane::LeggiDataOraFormato(t, f);
        if (dt.isValid())
            return dt;
    }
    // Dates between # are month first, as the original engine read them;
    // quoted texts are the Italian day first.
    static const QStringList usa = {QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy H:mm"),
                                    QStringLiteral("M/d/yyyy")};
    static const QStringList ita = {QStringLiteral("d/M/yyyy H:mm:ss"), QStringLiteral("d/M/yyyy H:mm"),
                                    QStringLiteral("d/M/yyyy")};
    for (const QString &f : formatoUsa ? usa : ita) {
        const QDateTime dt = DateItaliane::LeggiDataOraFormato(t, f);
        if (dt.isValid())
            return dt;
    }
    return std::nullopt;
}

QString testoValore(const QVariant &v)
{
    if (!v.isValid())
        return QString();
    if (eCurrency(v)) {
        QString s = v.value<Currency>().formatta(QStringLiteral("0.0000"));
        const int virgola = int(s.indexOf(QLatin1Char(',')));
        while (virgola >= 0 && s.size() > virgola + 3 && s.endsWith(QLatin1Char('0')))
            s.chop(1);
        return s;
    }
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale(QLocale::Italian).toString(v.toDouble(), 'g', 15).remove(QChar(0xA0)).remove(QLatin1Char('.'));
    default:
        return v.toString();
    }
}

} // namespace RecordsetInterno

using namespace RecordsetInterno;

namespace {

// Order of two values: null first, numbers by value, amounts exactly, dates
// by time, texts without regard to case.
int confronta(const QVariant &a, const QVariant &b)
{
    const bool na = !a.isValid(), nb = !b.isValid();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (eCurrency(a) && eCurrency(b)) {
        const qint64 x = a.value<Currency>().grezzo(), y = b.value<Currency>().grezzo();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (eIntero(a) && eIntero(b)) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if ((eNumerico(a) || eCurrency(a)) && (eNumerico(b) || eCurrency(b))) {
        const double x = eCurrency(a) ? a.value<Currency>().comeDouble() : a.toDouble();
        const double y = eCurrency(b) ? b.value<Currency>().comeDouble() : b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (eData(a) && eData(b)) {
        const QDateTime x = comeDataOra(a), y = comeDataOra(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    return testoValore(a).compare(testoValore(b), Qt::CaseInsensitive);
}

} // namespace

// ---- Base tables ---------------------------------------------------------------

struct Recordset::TabellaBase
{
    std::shared_ptr<const InfoTabella> info;
    std::vector<std::pair<int, int>> campi; // recordset column, base column
    std::vector<int> chiave;                // recordset columns of the primary key (empty: not all selected)
    int contatore = -1;                     // recordset column of the INTEGER PRIMARY KEY
    // The last INSERT built, and the columns it writes (rows added in a run
    // assign the same fields).
    std::vector<std::pair<int, int>> campiInsert;
    QString sqlInsert;
    sqlite3_stmt *stInsert = nullptr; // its statement, from the connection's cache
    quint64 generazioneInsert = 0;
    std::vector<std::string> depositi;               // the texts of its values while it runs
    std::vector<std::pair<int, int>> campiAssegnati; // those of the row being inserted
    bool campiUnici = true;                          // no base column selected twice
    // The same for a row changed by key: the columns, their check and their
    // UPDATE, and the UPDATE that checks the values read itself.
    std::vector<std::pair<int, int>> campiAggiorna;
    QString sqlVerifica;
    QString sqlAggiorna;
    QString sqlAggiornaVerificata;
    // The checked UPDATE's statement, kept as the insert's is, the texts of
    // its values, and the changed columns of the row being written.
    sqlite3_stmt *stAggiornaVerificata = nullptr;
    quint64 generazioneAggiorna = 0;
    std::vector<std::string> depositiAggiorna;
    std::vector<std::pair<int, int>> campiCambiati;
};

// ---- Recordset -------------------------------------------------------------------

Recordset::Recordset(std::shared_ptr<Connessione> connessione, const QString &istruzione, const QVariantList &parametri,
                     int tipoCursore, int tipoBlocco)
    : m_connessione(std::move(connessione)), m_istruzione(istruzione), m_parametri(parametri), m_cursore(tipoCursore),
      m_blocco(tipoBlocco)
{
    if (!m_connessione)
        throw Errore(ErroriDati::OggettoChiuso, QStringLiteral("Connessione mancante."), QStringLiteral("Recordset"));
    carica();
    m_pos = 0;
}

Recordset::~Recordset() = default;

namespace {

// What a recordset derives from its statement (columns, base tables, the
// index of the names), kept with the cached statement: a query run again
// takes it as it is while the statement stays as it was. A change of the
// schema (of any user) makes SQLite prepare the statement again on its
// first step, which its counter of preparations tells.
struct DescrizioneColonne
{
    int riprepara = 0; // SQLITE_STMTSTATUS_REPREPARE when made
    std::vector<ColonnaRecordset> colonne;
    struct Tabella
    {
        std::shared_ptr<const InfoTabella> info;
        std::vector<std::pair<int, int>> campi;
        std::vector<int> chiave;
        int contatore = -1;
    };
    std::vector<Tabella> tabelle;
    QHash<QString, int> indiceNomi;
    QHash<QString, int> indiceEsatto;
};

// Resets and unbinds a cached statement whatever happens, so that it never
// keeps the file's shared lock.
struct Azzera
{
    sqlite3_stmt *st;
    ~Azzera()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

// The description of the statement of text sql. It is read on a statement
// of its own, prepared now as the schema stands (the cached one may still
// hold an earlier schema until it runs again); st (and its guard) is taken
// again from the cache after, since looking up a table prepares statements
// of its own, which may empty the cache.
std::shared_ptr<const DescrizioneColonne> Descrivi(Connessione &c, const QString &sql, sqlite3_stmt *&st,
                                                   std::optional<Azzera> &custode)
{
    custode.reset();
    const QByteArray testo = sql.toUtf8();
    sqlite3_stmt *propria = nullptr;
    const int rc = sqlite3_prepare_v2(c.Handle(), testo.constData(), int(testo.size()), &propria, nullptr);
    c.FineAttesa(); // reading the schema may have waited
    if (rc != SQLITE_OK)
        c.Solleva(rc, sql);
    if (!propria)
        throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Istruzione vuota."), sql);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> finale(propria, &sqlite3_finalize);

    auto d = std::make_shared<DescrizioneColonne>();
    // The base tables, each looked up once.
    const int n = sqlite3_column_count(propria);
    struct Base
    {
        std::string schema, tabella;
        std::shared_ptr<const InfoTabella> info;
        int prossima = -1; // the base column expected next ("SELECT *" goes in the table's order)
    };
    std::vector<Base> basi;
    const auto baseDi = [&basi](const char *schema, const char *tabella) -> Base * {
        for (Base &b : basi)
            if (b.tabella == tabella && b.schema == schema)
                return &b;
        return nullptr;
    };
    for (int i = 0; i < n; ++i) {
        const char *tab = sqlite3_column_table_name(propria, i);
        if (!tab || !sqlite3_column_origin_name(propria, i))
            continue;
        const char *sch = sqlite3_column_database_name(propria, i);
        if (!baseDi(sch ? sch : "main", tab))
            basi.push_back({sch ? sch : "main", tab, nullptr, -1});
    }
    for (Base &b : basi)
        b.info = c.Tabella(QString::fromStdString(b.schema), QString::fromStdString(b.tabella));

    // Columns and their base tables.
    std::vector<ColonnaRecordset> &colonne = d->colonne;
    colonne.resize(static_cast<size_t>(n));
    auto &tabelle = d->tabelle;
    for (int i = 0; i < n; ++i) {
        ColonnaRecordset &col = colonne[size_t(i)];
        const char *nome = sqlite3_column_name(propria, i);
        const char *tab = sqlite3_column_table_name(propria, i);
        const char *ori = sqlite3_column_origin_name(propria, i);
        if (tab && ori) {
            const char *sch = sqlite3_column_database_name(propria, i);
            Base *b = baseDi(sch ? sch : "main", tab);
            const InfoTabella *info = b ? b->info.get() : nullptr;
            int colonnaBase = -1;
            bool nomeUguale = false; // the base column's name is the origin's, byte for byte
            if (info) {
                for (const int k : {i, b->prossima})
                    if (colonnaBase < 0 && k >= 0 && size_t(k) < info->colonne.size() &&
                        uguale(info->colonne[size_t(k)].nome, ori)) {
                        colonnaBase = k;
                        nomeUguale = true;
                    }
                if (colonnaBase < 0)
                    colonnaBase = info->Indice(QString::fromUtf8(ori));
                b->prossima = colonnaBase < 0 ? -1 : colonnaBase + 1;
            }
            if (info && colonnaBase >= 0) {
                const ColonnaTabella &ct = info->colonne[size_t(colonnaBase)];
                // The column's own name is the table's (shared, not made again) when the query keeps it.
                if (nomeUguale && std::strcmp(nome, ori) == 0)
                    col.nome = ct.nome;
                col.schema = info->schema;
                col.tabella = info->nome;
                col.campo = ct.nome;
                col.tipo = ct.tipo;
                col.dimensione = ct.dimensione;
                int g = 0;
                for (; g < int(tabelle.size()); ++g)
                    if (tabelle[size_t(g)].info == b->info)
                        break;
                if (g == int(tabelle.size()))
                    tabelle.push_back({b->info, {}, {}, -1});
                col.gruppo = g;
                tabelle[size_t(g)].campi.emplace_back(i, colonnaBase);
                if (colonnaBase == info->colonnaContatore && tabelle[size_t(g)].contatore < 0)
                    tabelle[size_t(g)].contatore = i;
            }
        } else if (const char *dich = sqlite3_column_decltype(propria, i)) {
            col.tipo = TipiCampo::TipoDaDichiarazione(QString::fromUtf8(dich), &col.dimensione);
        } else if (const auto dichiarato = tipoNelNome(nome)) {
            // An expression has no declared type in SQLite: its name may give one.
            col.nome = dichiarato->first;
            col.tipo = dichiarato->second;
        }
        if (col.nome.isNull())
            col.nome = QString::fromUtf8(nome);
    }
    for (auto &t : tabelle) {
        std::vector<std::pair<int, int>> chiave; // position in key, recordset column
        int attese = 0;
        for (size_t b = 0; b < t.info->colonne.size(); ++b) {
            const int pos = t.info->colonne[b].posizioneChiave;
            if (pos <= 0)
                continue;
            ++attese;
            for (const auto &[rs, base] : t.campi)
                if (base == int(b)) {
                    chiave.emplace_back(pos, rs);
                    break;
                }
        }
        std::sort(chiave.begin(), chiave.end());
        if (attese > 0 && int(chiave.size()) == attese)
            for (const auto &k : chiave)
                t.chiave.push_back(k.second);
    }
    // The names: lower case -> first column; as the query gives them -> that
    // same column (found without being lowered first).
    std::vector<QString> minuscoli(static_cast<size_t>(n));
    for (int i = n - 1; i >= 0; --i) {
        minuscoli[size_t(i)] = tqGestioneStringhe::Minuscolo(colonne[size_t(i)].nome);
        d->indiceNomi.insert(minuscoli[size_t(i)], i);
    }
    for (int i = 0; i < n; ++i)
        if (d->indiceNomi.value(minuscoli[size_t(i)]) == i)
            d->indiceEsatto.insert(colonne[size_t(i)].nome, i);
    st = c.Prepara(sql);
    custode.emplace(Azzera{st});
    d->riprepara = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    c.ImpostaDescrizioneIstruzione(st, d);
    return d;
}

// The texts of a text column as a snapshot reads them, the same value
// made once and shared by the rows that repeat it (a town, a province, a
// kind): the last few values are kept, and a column whose values seldom
// repeat stops looking after its first rows.
struct TestiRipetuti
{
    static constexpr int Tenuti = 8;
    static constexpr int Prova = 512; // values read before judging the column
    static constexpr int MassimoByte = 64;
    bool attivo = false;
    int letti = 0;
    int trovati = 0;
    int prossimo = 0;
    using Valori = std::array<std::pair<QByteArray, QString>, Tenuti>;
    std::unique_ptr<Valori> valori; // made with the first text kept

    QString Testo(sqlite3_stmt *st, int colonna)
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, colonna));
        const int n = sqlite3_column_bytes(st, colonna);
        if (n <= MassimoByte && valori) {
            for (const auto &[utf8, testo] : *valori)
                if (utf8.size() == n && !testo.isNull() && std::memcmp(utf8.constData(), p, size_t(n)) == 0) {
                    ++trovati;
                    QString trovato = testo; // conta() may empty the values kept
                    conta();
                    return trovato;
                }
        }
        QString testo = QString::fromUtf8(p, n);
        if (n <= MassimoByte && attivo) {
            if (!valori)
                valori = std::make_unique<Valori>();
            (*valori)[size_t(prossimo)] = {QByteArray(p, n), testo};
            prossimo = (prossimo + 1) % Tenuti;
        }
        conta();
        return testo;
    }

    void conta()
    {
        if (++letti == Prova && trovati * 2 < letti) {
            attivo = false;
            valori.reset();
        }
    }
};

} // namespace

void Recordset::carica()
{
    Connessione &c = *m_connessione;
    QString sql = m_istruzione.trimmed();
    static const QRegularExpression soloNome(QStringLiteral("^\\[?([A-Za-z_][A-Za-z0-9_ ]*)\\]?$"));
    if (!sql.contains(QLatin1Char(' '))) {
        const auto nome = soloNome.match(sql);
        if (nome.hasMatch() && c.EsisteTabella(nome.captured(1)))
            sql = QStringLiteral("SELECT * FROM %1").arg(quota(nome.captured(1)));
    }

    // The statement comes from the connection's cache (prepared once per
    // text), with what an earlier run derived from it while the statement
    // was not prepared again; a schema changed since makes SQLite prepare it
    // again on its first step, seen below.
    sqlite3_stmt *st = c.Prepara(sql);
    std::optional<Azzera> custode(Azzera{st});
    auto descrizione = std::static_pointer_cast<const DescrizioneColonne>(c.DescrizioneIstruzione(st));
    if (descrizione && (descrizione->riprepara != sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0) ||
                        int(descrizione->colonne.size()) != sqlite3_column_count(st)))
        descrizione.reset();
    if (!descrizione)
        descrizione = Descrivi(c, sql, st, custode);

    // Rows. A statement prepared again on its first step (another user
    // changed the structure of its tables since it was described) is
    // described again as it is now and read again, once.
    std::vector<Blocco> blocchi;
    std::shared_ptr<DepositoCelle> deposito;
    int righe = 0;
    for (int giro = 0;; ++giro) {
        if (sqlite3_bind_parameter_count(st) != m_parametri.size())
            throw Errore(CodiciErrore::ErroreDatabase,
                         QStringLiteral("Errore del database: l'istruzione attende %1 valori, ne sono stati dati %2.")
                             .arg(sqlite3_bind_parameter_count(st))
                             .arg(m_parametri.size()),
                         m_istruzione);
        for (int i = 0; i < m_parametri.size(); ++i)
            ConversioneValori::Lega(st, i + 1, m_parametri.at(i));
        blocchi.clear();
        righe = 0;
        const std::vector<ColonnaRecordset> &colonne = descrizione->colonne;
        const int n = int(colonne.size());
        const size_t perBlocco = size_t(1) << BitBlocco;
        // The texts kept for sharing are looked for from the second row on:
        // the many snapshots of a row or two (a record read by its key) make
        // none of them.
        std::vector<TestiRipetuti> ripetuti;
        for (;;) {
            const int rc = c.Passo(st);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                c.Solleva(rc, m_istruzione);
            if ((size_t(righe) & (perBlocco - 1)) == 0) {
                blocchi.push_back(nuovoBlocco(blocchi.size(), perBlocco * size_t(n), deposito));
                if (righe == 0)
                    blocchi.back().reserve(size_t(n)); // a row at least, then twice as many each time
            }
            if (righe == 1) {
                ripetuti.resize(size_t(n));
                for (int i = 0; i < n; ++i)
                    ripetuti[size_t(i)].attivo =
                        colonne[size_t(i)].tipo == TipiCampo::Text || colonne[size_t(i)].tipo == TipiCampo::Memo;
            }
            Blocco &blocco = blocchi.back();
            if (righe == 0) {
                for (int i = 0; i < n; ++i)
                    blocco.push_back(ConversioneValori::DaArchivio(st, i, colonne[size_t(i)].tipo));
            } else {
                for (int i = 0; i < n; ++i) {
                    TestiRipetuti &r = ripetuti[size_t(i)];
                    if (r.attivo && sqlite3_column_type(st, i) != SQLITE_NULL)
                        blocco.push_back(r.Testo(st, i));
                    else
                        blocco.push_back(ConversioneValori::DaArchivio(st, i, colonne[size_t(i)].tipo));
                }
            }
            ++righe;
        }
        if (giro == 0 && sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0) != descrizione->riprepara) {
            descrizione = Descrivi(c, sql, st, custode);
            continue;
        }
        break;
    }

    const std::vector<ColonnaRecordset> &colonne = descrizione->colonne;
    const int n = int(colonne.size());
    std::vector<std::unique_ptr<TabellaBase>> tabelle;
    for (const DescrizioneColonne::Tabella &d : descrizione->tabelle) {
        auto t = std::make_unique<TabellaBase>();
        t->info = d.info;
        t->campi = d.campi;
        for (size_t i = 0; i < t->campi.size() && t->campiUnici; ++i)
            for (size_t j = i + 1; j < t->campi.size(); ++j)
                if (t->campi[i].second == t->campi[j].second)
                    t->campiUnici = false;
        t->chiave = d.chiave;
        t->contatore = d.contatore;
        tabelle.push_back(std::move(t));
    }

    m_colonne = colonne;
    m_tabelle = std::move(tabelle);
    m_blocchi = std::move(blocchi);
    m_deposito = std::move(deposito);
    m_righe = righe;
    m_indiceNomi = descrizione->indiceNomi;
    m_indiceEsatto = descrizione->indiceEsatto;
    m_modo = adEditNone;
    m_originale.clear();
    m_modificate.assign(size_t(n), false);
    m_ordineBase.clear();
    ricostruisciVista();
}

int Recordset::IndiceCampo(const QString &nome) const
{
    if (const auto esatto = m_indiceEsatto.constFind(nome); esatto != m_indiceEsatto.constEnd())
        return esatto.value();
    const int i = m_indiceNomi.value(tqGestioneStringhe::Minuscolo(nome), -1);
    if (i >= 0)
        return i;
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    if (punto > 0) {
        const QString tabella = nome.left(punto), campo = nome.mid(punto + 1);
        for (int c = 0; c < FieldCount(); ++c) {
            const ColonnaRecordset &col = m_colonne[size_t(c)];
            if (col.tabella.compare(tabella, Qt::CaseInsensitive) == 0 &&
                col.campo.compare(campo, Qt::CaseInsensitive) == 0)
                return c;
        }
    }
    return -1;
}

int Recordset::indiceObbligatorio(const QString &nome) const
{
    const int i = IndiceCampo(nome);
    if (i < 0)
        throw Errore(CodiciErrore::ElementoNonTrovato,
                     QStringLiteral("Impossibile trovare l'elemento '%1' nell'insieme corrispondente al nome o al "
                                    "numero ordinale richiesto.")
                         .arg(nome),
                     m_istruzione);
    return i;
}

Campo Recordset::operator[](int indice)
{
    if (indice < 0 || indice >= FieldCount())
        throw Errore(CodiciErrore::ElementoNonTrovato,
                     QStringLiteral("Impossibile trovare l'elemento %1 nell'insieme.").arg(indice), m_istruzione);
    return Campo(this, indice);
}

QVariant Recordset::Valore(const QString &nome) const
{
    return cella(rigaCorrente(), indiceObbligatorio(nome));
}

QVariant Recordset::Valore(int riga, int colonna) const
{
    if (riga < 0 || riga >= RecordCount() || colonna < 0 || colonna >= FieldCount())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo"),
                     m_istruzione);
    return cella(m_vista[size_t(riga)], colonna);
}

int Recordset::rigaCorrente() const
{
    if (m_pos < 0 || m_pos >= RecordCount())
        throw nessunRecordCorrente();
    return m_vista[size_t(m_pos)];
}

bool Recordset::Bof() const
{
    return m_pos < 0 || RecordCount() == 0;
}

bool Recordset::Eof() const
{
    return m_pos >= RecordCount();
}

void Recordset::MoveFirst()
{
    lasciaRiga();
    m_pos = 0;
}

void Recordset::MoveLast()
{
    lasciaRiga();
    m_pos = RecordCount() > 0 ? RecordCount() - 1 : 0;
}

void Recordset::MoveNext()
{
    if (Eof())
        throw nessunRecordCorrente();
    lasciaRiga();
    ++m_pos;
}

void Recordset::MovePrevious()
{
    if (Bof())
        throw nessunRecordCorrente();
    lasciaRiga();
    --m_pos;
}

void Recordset::Move(int righe)
{
    if (righe == 0)
        return;
    lasciaRiga();
    const qint64 nuova = qint64(m_pos) + righe;
    m_pos = nuova < 0 ? -1 : (nuova >= RecordCount() ? RecordCount() : int(nuova));
}

int Recordset::AbsolutePosition() const
{
    if (RecordCount() == 0)
        return -1;
    if (m_pos < 0)
        return -2;
    if (m_pos >= RecordCount())
        return -3;
    return m_pos + 1;
}

void Recordset::SetAbsolutePosition(int posizione)
{
    if (posizione < 1 || posizione > RecordCount())
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Posizione %1 non valida.").arg(posizione),
                     m_istruzione);
    lasciaRiga();
    m_pos = posizione - 1;
}

int Recordset::Bookmark() const
{
    return rigaCorrente();
}

void Recordset::SetBookmark(int segnalibro)
{
    const auto it = std::find(m_vista.begin(), m_vista.end(), segnalibro);
    if (it == m_vista.end())
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Segnalibro non valido."), m_istruzione);
    lasciaRiga();
    m_pos = int(it - m_vista.begin());
}

bool Recordset::Find(const QString &criterio, int righeDaSaltare, bool avanti)
{
    const auto c = FiltroRecordset::Analizza(criterio, [this](const QString &n) { return IndiceCampo(n); });
    lasciaRiga();
    const int n = RecordCount();
    int i = m_pos;
    if (avanti && i < 0)
        i = 0;
    if (!avanti && i >= n)
        i = n - 1;
    i += avanti ? righeDaSaltare : -righeDaSaltare;
    for (; i >= 0 && i < n; i += avanti ? 1 : -1) {
        if (soddisfa(*c, m_vista[size_t(i)])) {
            m_pos = i;
            return true;
        }
    }
    m_pos = avanti ? n : -1;
    return false;
}

void Recordset::SetFilter(const QString &criterio)
{
    std::shared_ptr<const Criterio> c;
    if (!criterio.trimmed().isEmpty()) {
        c = FiltroRecordset::Analizza(criterio, [this](const QString &n) { return IndiceCampo(n); });
    }
    lasciaRiga();
    m_filtro = criterio.trimmed();
    m_criterioFiltro = c;
    ricostruisciVista();
    m_pos = 0;
}

void Recordset::SetSort(const QString &ordine)
{
    // Checked before anything changes.
    for (const QString &parte : ordine.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString campo = parte.trimmed();
        const QStringList parole = campo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parole.size() > 1) {
            const QString verso = parole.last().toUpper();
            if (verso == QLatin1String("ASC") || verso == QLatin1String("DESC"))
                campo = campo.left(campo.lastIndexOf(QLatin1Char(' '))).trimmed();
        }
        if (campo.startsWith(QLatin1Char('[')) && campo.endsWith(QLatin1Char(']')))
            campo = campo.mid(1, campo.size() - 2);
        indiceObbligatorio(campo);
    }
    lasciaRiga();
    const int corrente = (m_pos >= 0 && m_pos < RecordCount()) ? m_vista[size_t(m_pos)] : -1;
    m_ordine = ordine.trimmed();
    ricostruisciVista();
    if (corrente >= 0) {
        const auto it = std::find(m_vista.begin(), m_vista.end(), corrente);
        m_pos = it == m_vista.end() ? 0 : int(it - m_vista.begin());
    }
}

void Recordset::ricostruisciVista()
{
    m_vista.clear();
    m_vista.reserve(size_t(m_righe));
    const auto aggiungi = [this](int r) {
        if (!m_criterioFiltro || soddisfa(*m_criterioFiltro, r))
            m_vista.push_back(r);
    };
    if (m_ordineBase.empty())
        for (int r = 0; r < m_righe; ++r)
            aggiungi(r);
    else
        for (const int r : m_ordineBase)
            aggiungi(r);
    if (m_ordine.isEmpty())
        return;
    std::vector<std::pair<int, bool>> chiavi;
    for (const QString &parte : m_ordine.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString campo = parte.trimmed();
        bool discendente = false;
        const QStringList parole = campo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parole.size() > 1) {
            const QString verso = parole.last().toUpper();
            if (verso == QLatin1String("ASC") || verso == QLatin1String("DESC")) {
                discendente = verso == QLatin1String("DESC");
                campo = campo.left(campo.lastIndexOf(QLatin1Char(' '))).trimmed();
            }
        }
        if (campo.startsWith(QLatin1Char('[')) && campo.endsWith(QLatin1Char(']')))
            campo = campo.mid(1, campo.size() - 2);
        const int c = IndiceCampo(campo);
        if (c >= 0)
            chiavi.emplace_back(c, discendente);
    }
    std::stable_sort(m_vista.begin(), m_vista.end(), [&](int a, int b) {
        for (const auto &[c, disc] : chiavi) {
            const int r = confronta(cella(a, c), cella(b, c));
            if (r != 0)
                return disc ? r > 0 : r < 0;
        }
        return false;
    });
}

namespace {

// Whether the values of a column declared so are read with the kind SQLite
// stored them as (whole number, floating point, text), which its order
// compares: whole numbers and columns of no type the program knows are; a
// text column only when SQLite stores texts in it (its declared type says
// TEXT, CHAR or CLOB), as it reads any value there as a text.
bool genereComeMemorizzato(const char *dichiarato)
{
    switch (TipiCampo::TipoDaDichiarazione(QString::fromUtf8(dichiarato))) {
    case TipiCampo::Byte:
    case TipiCampo::Integer:
    case TipiCampo::Long:
    case TipiCampo::Sconosciuto:
        return true;
    case TipiCampo::Text:
    case TipiCampo::Memo: {
        const QByteArray d = QByteArray(dichiarato).toUpper();
        return !d.contains("INT") && (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"));
    }
    default:
        return false;
    }
}

// 0 Null, 1 a whole number, 2 a text: SQLite's order of the kinds; -1 for
// any other value.
int genereOrdine(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
        return 1;
    case QMetaType::QString:
        return 2;
    default:
        return -1;
    }
}

} // namespace

bool Recordset::Ordinabile(Connessione &connessione, const QString &istruzione, const CampiOrdine &campi)
{
    if (campi.empty())
        return false;
    sqlite3_stmt *st = connessione.Prepara(istruzione);
    const Azzera azzera{st};
    const int n = sqlite3_column_count(st);
    for (const auto &campo : campi) {
        int trovata = -1;
        for (int i = 0; i < n; ++i) {
            if (QString::fromUtf8(sqlite3_column_name(st, i)).compare(campo.first, Qt::CaseInsensitive) != 0)
                continue;
            if (trovata >= 0)
                return false; // two columns of that name
            trovata = i;
        }
        if (trovata < 0)
            return false;
        const char *dichiarato = sqlite3_column_decltype(st, trovata);
        if (dichiarato && !genereComeMemorizzato(dichiarato))
            return false;
    }
    return true;
}

bool Recordset::OrdinaAlfabetico(const CampiOrdine &campi)
{
    if (campi.empty() || m_modo != adEditNone || m_criterioFiltro || !m_ordine.isEmpty() || !m_ordineBase.empty() ||
        int(m_vista.size()) != m_righe)
        return false;
    struct Termine
    {
        int colonna;
        bool discendente;
        std::vector<signed char> generi; // of each stored row
    };
    std::vector<Termine> termini;
    for (const auto &[nome, discendente] : campi) {
        const int c = IndiceCampo(nome);
        if (c < 0)
            return false;
        Termine t{c, discendente, std::vector<signed char>(static_cast<size_t>(m_righe))};
        for (int r = 0; r < m_righe; ++r)
            if ((t.generi[size_t(r)] = static_cast<signed char>(genereOrdine(cella(r, c)))) < 0)
                return false;
        termini.push_back(std::move(t));
    }
    const auto testo = [](const QVariant &v) -> const QString & {
        return *static_cast<const QString *>(v.constData());
    };
    const auto confronta = [&](const Termine &t, int a, int b) {
        const int gx = t.generi[size_t(a)], gy = t.generi[size_t(b)];
        int esito = 0;
        if (gx != gy) {
            esito = gx < gy ? -1 : 1;
        } else if (gx == 1) {
            const qint64 p = cella(a, t.colonna).toLongLong(), q = cella(b, t.colonna).toLongLong();
            esito = p < q ? -1 : p > q ? 1 : 0;
        } else if (gx == 2) {
            esito = FunzioniSql::ConfrontaAlfabetico(testo(cella(a, t.colonna)), testo(cella(b, t.colonna)));
        }
        return t.discendente ? -esito : esito;
    };
    // The first field's texts of ASCII characters only (most names) get a
    // key of their first sixteen letters, folded as the collation folds
    // them: two different keys give the order of their rows at once, and
    // the pairs are sorted side by side, so that most comparisons read
    // nothing else.
    const Termine &primo = termini.front();
    struct Voce
    {
        quint64 chiave[2];
        int riga;
        bool conChiave;
    };
    std::vector<Voce> voci(static_cast<size_t>(m_righe));
    for (int r = 0; r < m_righe; ++r) {
        Voce &v = voci[size_t(r)];
        v = {{0, 0}, r, primo.generi[size_t(r)] == 2};
        if (!v.conChiave)
            continue;
        const QString &s = testo(cella(r, primo.colonna));
        for (qsizetype i = 0; i < s.size() && v.conChiave; ++i) {
            const char16_t ch = FunzioniSql::MinuscolaAscii(s[i].unicode());
            v.conChiave = ch < 0x80;
            if (i < 16)
                v.chiave[i / 8] |= quint64(ch) << (56 - 8 * (i % 8));
        }
    }
    std::stable_sort(voci.begin(), voci.end(), [&](const Voce &x, const Voce &y) {
        if (x.conChiave && y.conChiave && (x.chiave[0] != y.chiave[0] || x.chiave[1] != y.chiave[1])) {
            const bool prima = x.chiave[0] != y.chiave[0] ? x.chiave[0] < y.chiave[0] : x.chiave[1] < y.chiave[1];
            return primo.discendente ? !prima : prima;
        }
        for (const Termine &t : termini)
            if (const int c = confronta(t, x.riga, y.riga); c != 0)
                return c < 0;
        return false;
    });
    // The rows stay where they were read (a walk over all of them, a filter,
    // reads them one after another in memory); the view takes them in order.
    m_ordineBase.resize(static_cast<size_t>(m_righe));
    for (int r = 0; r < m_righe; ++r)
        m_ordineBase[size_t(r)] = voci[size_t(r)].riga;
    ricostruisciVista();
    m_pos = 0;
    return true;
}

void Recordset::Requery()
{
    lasciaRiga();
    carica();
    m_pos = 0;
}

// ---- Editing ---------------------------------------------------------------------

namespace {
Errore nonAggiornabile(const QString &dettaglio)
{
    return Errore(ErroriDati::CampoNonAggiornabile, dettaglio, QStringLiteral("Recordset"));
}
} // namespace

void Recordset::imposta(int colonna, const QVariant &valore)
{
    const ColonnaRecordset &col = m_colonne[size_t(colonna)];
    if (m_blocco == adLockReadOnly)
        throw nonAggiornabile(QStringLiteral("Impossibile aggiornare. Il recordset è di sola lettura."));
    if (col.gruppo < 0)
        throw nonAggiornabile(QStringLiteral("Il campo '%1' non è aggiornabile.").arg(col.nome));
    const int riga = rigaCorrente();
    QVariant v = ConversioneValori::PerColonna(valore, col.tipo, col.dimensione, col.nome);
    if (m_modo == adEditNone) {
        const size_t n = m_colonne.size();
        m_originale.assign(&cella(riga, 0), &cella(riga, 0) + n);
        m_modificate.assign(n, false);
        m_modo = adEditInProgress;
    }
    cella(riga, colonna).swap(v); // the value it held goes with v
    m_modificate[size_t(colonna)] = true;
}

Recordset::Blocco Recordset::nuovoBlocco(size_t indice, size_t celle, std::shared_ptr<DepositoCelle> &deposito)
{
    // The first block grows with the rows; the next ones are taken whole.
    if (indice == 0)
        return Blocco();
    if (indice < BlocchiPropri) {
        Blocco b;
        b.reserve(celle);
        return b;
    }
    if (!deposito)
        deposito = std::make_shared<DepositoCelle>();
    Blocco b{AllocatoreCelle<QVariant>(deposito)};
    b.reserve(celle);
    return b;
}

int Recordset::aggiungiRiga()
{
    const size_t blocco = size_t(m_righe) >> BitBlocco;
    if (blocco >= m_blocchi.size())
        m_blocchi.push_back(nuovoBlocco(blocco, (size_t(1) << BitBlocco) * m_colonne.size(), m_deposito));
    m_blocchi[blocco].resize(m_blocchi[blocco].size() + m_colonne.size());
    if (!m_ordineBase.empty())
        m_ordineBase.push_back(m_righe); // a new row comes after those read
    return m_righe++;
}

void Recordset::lasciaRiga()
{
    if (m_modo != adEditNone)
        Update();
}

void Recordset::AddNew()
{
    if (m_blocco == adLockReadOnly)
        throw nonAggiornabile(QStringLiteral("Impossibile aggiungere. Il recordset è di sola lettura."));
    if (m_tabelle.empty())
        throw nonAggiornabile(QStringLiteral("Il recordset non ha una tabella in cui scrivere."));
    lasciaRiga();
    const TabellaBase &t = *m_tabelle.front();
    std::optional<qint64> contatore;
    if (t.contatore >= 0 && t.info->autoincremento)
        contatore = m_connessione->RiservaContatore(*t.info);
    const size_t n = m_colonne.size();
    const int riga = aggiungiRiga();
    for (const auto &[rs, base] : t.campi)
        if (const QVariant &predefinito = t.info->colonne[size_t(base)].predefinito; predefinito.isValid())
            cella(riga, rs) = predefinito; // the new row's cells are null
    m_modificate.assign(n, false);
    if (contatore) {
        const qint64 id = *contatore;
        cella(riga, t.contatore) = id <= std::numeric_limits<int>::max() ? QVariant(int(id)) : QVariant(qlonglong(id));
        m_modificate[size_t(t.contatore)] = true;
    }
    m_vista.push_back(riga);
    m_originale.clear();
    // Where CancelUpdate goes back to.
    m_originale.push_back(QVariant(m_pos));
    m_pos = int(m_vista.size()) - 1;
    m_modo = adEditAdd;
}

void Recordset::CancelUpdate()
{
    if (m_modo == adEditAdd) {
        const int riga = m_righe - 1;
        const auto it = std::find(m_vista.begin(), m_vista.end(), riga);
        if (it != m_vista.end())
            m_vista.erase(it);
        Blocco &blocco = m_blocchi[size_t(riga) >> BitBlocco];
        blocco.resize(blocco.size() - m_colonne.size());
        if (!m_ordineBase.empty())
            m_ordineBase.pop_back();
        --m_righe;
        m_pos = m_originale.empty() ? 0 : m_originale.front().toInt();
        if (m_pos > RecordCount())
            m_pos = RecordCount();
    } else if (m_modo == adEditInProgress) {
        const int riga = m_vista[size_t(m_pos)];
        for (size_t c = 0; c < m_colonne.size(); ++c)
            cella(riga, int(c)) = m_originale[c];
    }
    m_modo = adEditNone;
    m_originale.clear();
    m_modificate.assign(m_colonne.size(), false);
}

void Recordset::Update()
{
    if (m_modo == adEditNone)
        return;
    if (m_modo == adEditAdd)
        inserisci();
    else
        aggiorna();
    m_modo = adEditNone;
    m_originale.clear();
    m_modificate.assign(m_colonne.size(), false);
}

namespace {

// Runs a write statement to its end; returns the rows changed. inserimento:
// the statement inserts the row of that table that took its reserved counter.
int scrivi(Connessione &c, sqlite3_stmt *st, const QString &sql, const InfoTabella *inserimento = nullptr)
{
    const int rc = c.Passo(st, inserimento);
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        c.Solleva(rc, sql);
    }
    sqlite3_reset(st);
    return sqlite3_changes(c.Handle());
}

} // namespace

void Recordset::inserisci()
{
    TabellaBase &t = *m_tabelle.front();
    const int riga = m_vista[size_t(m_pos)];
    for (size_t c = 0; c < m_colonne.size(); ++c)
        if (m_modificate[c] && m_colonne[c].gruppo != 0)
            throw nonAggiornabile(QStringLiteral("Una nuova riga si scrive nella sola tabella '%1': il campo '%2' "
                                                 "appartiene a '%3'.")
                                      .arg(t.info->nome, m_colonne[c].nome, m_colonne[c].tabella));
    // Columns assigned, each base column once (the last assignment wins).
    std::vector<std::pair<int, int>> &campi = t.campiAssegnati;
    campi.clear();
    for (const auto &[rs, base] : t.campi) {
        if (!m_modificate[size_t(rs)])
            continue;
        auto it = t.campiUnici
                      ? campi.end()
                      : std::find_if(campi.begin(), campi.end(), [b = base](const auto &p) { return p.second == b; });
        if (it != campi.end())
            it->first = rs;
        else
            campi.emplace_back(rs, base);
    }
    if (campi != t.campiInsert || t.sqlInsert.isEmpty()) {
        QString sql = QStringLiteral("INSERT INTO %1.%2").arg(quota(t.info->schema), quota(t.info->nome));
        if (campi.empty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QString nomi, segnaposto;
            for (const auto &p : campi) {
                if (!nomi.isEmpty()) {
                    nomi += QLatin1Char(',');
                    segnaposto += QLatin1Char(',');
                }
                nomi += quota(t.info->colonne[size_t(p.second)].nome);
                segnaposto += QLatin1Char('?');
            }
            sql += QStringLiteral(" (%1) VALUES (%2)").arg(nomi, segnaposto);
        }
        t.campiInsert = campi;
        t.sqlInsert = sql;
        t.stInsert = nullptr;
    }
    const QString &sql = t.sqlInsert;
    Connessione &c = *m_connessione;
    if (!t.stInsert || t.generazioneInsert != c.GenerazioneIstruzioni()) {
        t.stInsert = c.Prepara(sql);
        t.generazioneInsert = c.GenerazioneIstruzioni();
    } else {
        c.Handle(); // the connection still usable from here
    }
    sqlite3_stmt *st = t.stInsert;
    sqlite3_reset(st);
    // Texts are bound from buffers of their own (no copy by SQLite); the
    // statement lets go of them before anything else can touch them.
    const Azzera azzera{st};
    if (t.depositi.size() < campi.size())
        t.depositi.resize(campi.size());
    for (size_t i = 0; i < campi.size(); ++i)
        ConversioneValori::Lega(st, int(i) + 1, cella(riga, campi[i].first), &t.depositi[i]);
    scrivi(c, st, sql, t.info.get());
    if (t.contatore >= 0 && !cella(riga, t.contatore).isValid()) {
        const qint64 id = sqlite3_last_insert_rowid(c.Handle());
        cella(riga, t.contatore) = id <= std::numeric_limits<int>::max() ? QVariant(int(id)) : QVariant(qlonglong(id));
    }
}

namespace {

// The same program value, as the check of a row written back needs it: what
// the snapshot read then and what is stored now, both converted from the
// stored form. Values differ in kind only when the stored form did (a REAL in
// an integer column, a date with or without its time): those compare by value.
bool stessoValore(const QVariant &a, const QVariant &b)
{
    const bool na = !a.isValid(), nb = !b.isValid();
    if (na || nb)
        return na == nb;
    if (a.metaType() == b.metaType() && !eCurrency(a))
        return a == b;
    if (eCurrency(a) && eCurrency(b))
        return a.value<Currency>().grezzo() == b.value<Currency>().grezzo();
    if (eIntero(a) && eIntero(b))
        return a.toLongLong() == b.toLongLong();
    if ((eNumerico(a) || eCurrency(a)) && (eNumerico(b) || eCurrency(b))) {
        const double x = eCurrency(a) ? a.value<Currency>().comeDouble() : a.toDouble();
        const double y = eCurrency(b) ? b.value<Currency>().comeDouble() : b.toDouble();
        return x == y;
    }
    if (eData(a) && eData(b))
        return comeDataOra(a) == comeDataOra(b);
    if (a.metaType().id() == QMetaType::QByteArray || b.metaType().id() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

} // namespace

void Recordset::verificaRiga(const TabellaBase &t, const std::vector<std::pair<int, int>> &campi)
{
    Connessione &c = *m_connessione;
    const QString &sql = t.sqlVerifica;
    sqlite3_stmt *st = c.Prepara(sql);
    sqlite3_reset(st);
    int i = 0;
    for (int k : t.chiave)
        ConversioneValori::Lega(st, ++i, m_originale[size_t(k)]);
    const int rc = c.Passo(st);
    bool cambiata = false;
    if (rc == SQLITE_ROW) {
        for (size_t n = 0; n < campi.size() && !cambiata; ++n) {
            const int rs = campi[n].first;
            const QVariant adesso = ConversioneValori::DaArchivio(st, int(n), m_colonne[size_t(rs)].tipo);
            cambiata = !stessoValore(adesso, m_originale[size_t(rs)]);
        }
    }
    sqlite3_reset(st);
    if (rc == SQLITE_DONE)
        throw Errore(ErroriDati::RigaNonTrovata,
                     QStringLiteral("Impossibile trovare la riga da aggiornare nella tabella '%1': potrebbe essere "
                                    "stata eliminata da un altro utente.")
                         .arg(t.info->nome),
                     QStringLiteral("AggiornaRecord"));
    if (rc != SQLITE_ROW)
        c.Solleva(rc, sql);
    if (cambiata)
        throw Errore(ErroriDati::RigaNonTrovata,
                     QStringLiteral("Impossibile trovare la riga per l'aggiornamento. Alcuni valori potrebbero essere "
                                    "stati modificati dall'ultima lettura."),
                     QStringLiteral("AggiornaRecord"));
}

void Recordset::aggiorna()
{
    const int riga = m_vista[size_t(m_pos)];
    Connessione &c = *m_connessione;
    // The base tables of the changed columns, in the order of those columns.
    QVarLengthArray<int, 4> gruppi;
    for (size_t col = 0; col < m_colonne.size(); ++col)
        if (m_modificate[col] && !gruppi.contains(m_colonne[col].gruppo))
            gruppi.append(m_colonne[col].gruppo);
    if (gruppi.empty())
        return;
    // Another user may have changed the row since it was read: the stored
    // values of the changed columns are checked against the snapshot and the
    // row written in one step, under the write lock (a transaction of its own,
    // or the caller's). Several tables, or a row found by its values: all or
    // nothing (a savepoint inside the caller's transaction).
    bool senzaChiave = false;
    for (int g : gruppi)
        senzaChiave = senzaChiave || m_tabelle[size_t(g)]->chiave.empty();
    sqlite3 *db = c.Handle();
    const bool propria = sqlite3_get_autocommit(db) != 0;
    const bool protetta = !propria && (gruppi.size() > 1 || senzaChiave);
    if (propria)
        c.Esegui(QStringLiteral("BEGIN IMMEDIATE"));
    else if (protetta)
        c.Esegui(QStringLiteral("SAVEPOINT tq_riga"));
    try {
        for (int g : gruppi) {
            TabellaBase &t = *m_tabelle[size_t(g)];
            // Changed columns, each base column once (the first assignment wins).
            std::vector<std::pair<int, int>> &campi = t.campiCambiati;
            campi.clear();
            for (const auto &[rs, base] : t.campi) {
                if (!m_modificate[size_t(rs)])
                    continue;
                if (std::find_if(campi.begin(), campi.end(), [b = base](const auto &p) { return p.second == b; }) !=
                    campi.end())
                    continue;
                campi.emplace_back(rs, base);
            }
            auto assegna = [&] {
                QString a;
                for (const auto &p : campi) {
                    if (!a.isEmpty())
                        a += QLatin1Char(',');
                    a += quota(t.info->colonne[size_t(p.second)].nome) + QStringLiteral("=?");
                }
                return a;
            };
            if (!t.chiave.empty()) {
                if (campi != t.campiAggiorna || t.sqlAggiorna.isEmpty()) {
                    QString nomi, dove;
                    for (const auto &p : campi) {
                        if (!nomi.isEmpty())
                            nomi += QLatin1Char(',');
                        nomi += quota(t.info->colonne[size_t(p.second)].nome);
                    }
                    for (int k : t.chiave) {
                        if (!dove.isEmpty())
                            dove += QStringLiteral(" AND ");
                        dove += quota(m_colonne[size_t(k)].campo) + QStringLiteral("=?");
                    }
                    // Stored values compared byte for byte: a text changed only
                    // in its case is a change.
                    QString stessi = dove;
                    for (const auto &p : campi)
                        stessi += QStringLiteral(" AND %1 IS ? COLLATE BINARY")
                                      .arg(quota(t.info->colonne[size_t(p.second)].nome));
                    const QString tabella = quota(t.info->schema) + QLatin1Char('.') + quota(t.info->nome);
                    t.sqlVerifica = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(nomi, tabella, dove);
                    t.sqlAggiorna = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabella, assegna(), dove);
                    t.sqlAggiornaVerificata =
                        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabella, assegna(), stessi);
                    t.campiAggiorna = campi;
                    t.stAggiornaVerificata = nullptr;
                }
                // The usual case in one statement: the row still stores, in
                // our own form, the values read of the changed columns. When
                // it does not, the row is looked at (gone, changed, or the
                // same values stored in another form) before the plain write.
                // Its statement is kept from row to row, its texts bound from
                // buffers of its own, as an insert's.
                if (!t.stAggiornaVerificata || t.generazioneAggiorna != c.GenerazioneIstruzioni()) {
                    t.stAggiornaVerificata = c.Prepara(t.sqlAggiornaVerificata);
                    t.generazioneAggiorna = c.GenerazioneIstruzioni();
                }
                {
                    sqlite3_stmt *st = t.stAggiornaVerificata;
                    sqlite3_reset(st);
                    const Azzera azzera{st};
                    const size_t valori = 2 * campi.size() + t.chiave.size();
                    if (t.depositiAggiorna.size() < valori)
                        t.depositiAggiorna.resize(valori);
                    int i = 0;
                    const auto lega = [&](const QVariant &v) {
                        ConversioneValori::Lega(st, i + 1, v, &t.depositiAggiorna[size_t(i)]);
                        ++i;
                    };
                    for (const auto &p : campi)
                        lega(cella(riga, p.first));
                    for (int k : t.chiave)
                        lega(m_originale[size_t(k)]);
                    for (const auto &p : campi)
                        lega(m_originale[size_t(p.first)]);
                    if (scrivi(c, st, t.sqlAggiornaVerificata) == 1)
                        continue;
                }
                verificaRiga(t, campi);
            }
            // The plain write: by key once the row is found unchanged, or a
            // row found by its values, which the write itself checks all.
            QVariantList valori;
            for (const auto &p : campi)
                valori.append(cella(riga, p.first));
            QString sqlSenzaChiave;
            if (!t.chiave.empty()) {
                for (int k : t.chiave)
                    valori.append(m_originale[size_t(k)]);
            } else {
                QString dove;
                std::vector<int> usati;
                for (const auto &[rs, base] : t.campi) {
                    if (std::find(usati.begin(), usati.end(), base) != usati.end())
                        continue;
                    usati.push_back(base);
                    if (!dove.isEmpty())
                        dove += QStringLiteral(" AND ");
                    dove += quota(t.info->colonne[size_t(base)].nome) + QStringLiteral(" IS ?");
                    valori.append(m_originale[size_t(rs)]);
                }
                sqlSenzaChiave = QStringLiteral("UPDATE %1.%2 SET %3 WHERE %4")
                                     .arg(quota(t.info->schema), quota(t.info->nome), assegna(), dove);
            }
            const QString &sql = t.chiave.empty() ? sqlSenzaChiave : t.sqlAggiorna;
            sqlite3_stmt *st = c.Prepara(sql);
            sqlite3_reset(st);
            for (int i = 0; i < valori.size(); ++i)
                ConversioneValori::Lega(st, i + 1, valori.at(i));
            const int cambiate = scrivi(c, st, sql);
            if (cambiate != 1)
                throw Errore(ErroriDati::RigaNonTrovata,
                             cambiate == 0
                                 ? QStringLiteral("Impossibile trovare la riga da aggiornare nella tabella '%1': "
                                                  "potrebbe essere stata eliminata da un altro utente.")
                                       .arg(t.info->nome)
                                 : QStringLiteral("La riga da aggiornare nella tabella '%1' non è individuata in "
                                                  "modo univoco.")
                                       .arg(t.info->nome),
                             QStringLiteral("AggiornaRecord"));
        }
        if (propria)
            c.Esegui(QStringLiteral("COMMIT"));
        else if (protetta)
            c.Esegui(QStringLiteral("RELEASE tq_riga"));
    } catch (...) {
        if (propria) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else if (protetta) {
            sqlite3_exec(db, "ROLLBACK TO tq_riga", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "RELEASE tq_riga", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

// ---- Campo -------------------------------------------------------------------------

QVariant Campo::Value() const
{
    return m_rs->cella(m_rs->rigaCorrente(), m_colonna);
}

bool Campo::IsNull() const
{
    return !Value().isValid();
}

QString Campo::Testo() const
{
    return testoValore(Value());
}

qint64 Campo::Intero() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (eCurrency(v))
        return qint64(std::nearbyint(v.value<Currency>().comeDouble()));
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (eIntero(v))
        return v.toLongLong();
    if (eNumerico(v))
        return qint64(std::nearbyint(v.toDouble()));
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw Errore(CodiciErrore::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente."), Name());
    return qint64(std::nearbyint(d));
}

double Campo::Numero() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (eCurrency(v))
        return v.value<Currency>().comeDouble();
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw Errore(CodiciErrore::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente."), Name());
    return d;
}

Currency Campo::Importo() const
{
    return Currency::daVariant(Value());
}

bool Campo::Booleano() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return false;
    if (eCurrency(v))
        return !v.value<Currency>().isZero();
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               t.compare(QLatin1String("vero"), Qt::CaseInsensitive) == 0 || t.toDouble() != 0;
    }
    return v.toBool();
}

QDate Campo::Data() const
{
    // A stored date is its day as it is: no local time is looked up for it
    // (the time zone's rules, read anew by every conversion).
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (!v.isValid())
        return QDate();
    if (eData(v))
        return v.toDateTime().date();
    const auto d = dataDaTesto(v.toString(), false);
    return d ? d->date() : QDate();
}

QDateTime Campo::DataOra() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return QDateTime();
    if (eData(v))
        return comeDataOra(v);
    const auto d = dataDaTesto(v.toString(), false);
    return d ? *d : QDateTime();
}

Campo &Campo::operator=(const QVariant &valore)
{
    m_rs->imposta(m_colonna, valore);
    return *this;
}

Campo &Campo::operator=(const Currency &valore)
{
    m_rs->imposta(m_colonna, QVariant::fromValue(valore));
    return *this;
}

Campo &Campo::operator=(const Campo &altro)
{
    m_rs->imposta(m_colonna, altro.Value());
    return *this;
}

const QString &Campo::Name() const
{
    return m_rs->m_colonne[size_t(m_colonna)].nome;
}

TipiCampo::Tipo Campo::Tipo() const
{
    return m_rs->m_colonne[size_t(m_colonna)].tipo;
}

int Campo::DefinedSize() const
{
    return m_rs->m_colonne[size_t(m_colonna)].dimensione;
}

} // namespace tqGestioneTabelle
