// LettoreJet: reads tables of an Access (Jet 3 or Jet 4) database of an
// earlier program through mdbtools, in a process of its own, so that a
// damaged or crafted file that upsets the library ends this program and not
// the one with the company open. It writes on its standard output what
// FlussoTabellaJet describes:
//
//     LettoreJet --tabelle <file>          the names of the user tables
//     LettoreJet <file> <table> [...]      those tables, whole
//
// A table is handed on whole or not at all: the file must be a whole number
// of pages, every page a table's map names must lie inside it, and the rows
// read must be as many as its definition declares (a cut file otherwise reads
// as a shorter table with no error from the library). The catalogue is
// checked the same way, so that no table goes missing unseen.
//
// Dates are decoded from the value the file holds (the library prints none
// before 30/12/1899 nor after the year 4637, and gives an empty text for
// them); a value that is no date of the format's range (1/1/100 to
// 31/12/9999) refuses the file, naming the table, the row and the field.
// What the library prints on its own goes to the standard error, which the
// caller does not read: the standard output carries the stream alone.
#include "exchange/FlussoTabellaJet.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <mdbtools.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A value longer than this (text or memo) is cut there.
constexpr int LimiteValore = 64 * 1024;
// The most memory the reader may take: a crafted file cannot make it grow
// without end.
constexpr rlim_t LimiteMemoria = rlim_t(2) * 1024 * 1024 * 1024;

struct Rifiuto
{
    QString motivo;
};

[[noreturn]] void Rifiuta(const QString &motivo)
{
    throw Rifiuto{motivo};
}

// The database handle, closed however the reading ends.
struct Database
{
    MdbHandle *h = nullptr;
    ~Database()
    {
        if (h)
            mdb_close(h);
    }
};

// The definition of a table, freed however the reading ends.
struct Definizione
{
    MdbTableDef *t = nullptr;
    ~Definizione()
    {
        if (t)
            mdb_free_tabledef(t);
    }
};

QString Danneggiato(const QString &file, const QString &causa)
{
    return QStringLiteral("Il file %1 è danneggiato o incompleto: %2.").arg(file, causa);
}

// Opens the file read-only after checking it is a regular file of whole
// pages; the number of its pages.
qint64 ApriFile(const QString &file, Database &db)
{
    const QFileInfo info(file);
    if (info.isSymLink() || !info.isFile())
        Rifiuta(QStringLiteral("Il file %1 non esiste o non è un file.").arg(file));
    db.h = mdb_open(QFile::encodeName(info.absoluteFilePath()).constData(), MDB_NOFLAGS);
    if (!db.h || !db.h->fmt || db.h->fmt->pg_size <= 0)
        Rifiuta(QStringLiteral("Il file %1 non è un database Access leggibile.").arg(file));
    const qint64 pagina = db.h->fmt->pg_size;
    const qint64 lunghezza = QFileInfo(info.absoluteFilePath()).size();
    if (lunghezza % pagina != 0)
        Rifiuta(Danneggiato(file, QStringLiteral("la sua lunghezza (%1 byte) non è un numero intero di pagine da %2 "
                                                 "byte")
                                      .arg(lunghezza)
                                      .arg(pagina)));
    if (!mdb_read_catalog(db.h, MDB_TABLE))
        Rifiuta(QStringLiteral("Il file %1 non è un database Access leggibile.").arg(file));
    // Dates in one fixed form, whatever the locale.
    mdb_set_date_fmt(db.h, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(db.h, "%Y-%m-%d");
    mdb_set_bind_size(db.h, LimiteValore);
    return lunghezza / pagina;
}

TabellaOrigine::Tipo TipoDi(int tipoJet)
{
    using Tipo = TabellaOrigine::Tipo;
    switch (tipoJet) {
    case MDB_BOOL:
        return Tipo::SiNo;
    case MDB_BYTE:
    case MDB_INT:
        return Tipo::Intero16;
    case MDB_LONGINT:
        return Tipo::Intero;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return Tipo::Numero;
    case MDB_DATETIME:
        return Tipo::Data;
    case MDB_MEMO:
        return Tipo::Memo;
    default:
        return Tipo::Testo;
    }
}

// Binary columns (OLE objects, raw bytes, attachments) are not read.
bool Leggibile(int tipoJet)
{
    return tipoJet != MDB_OLE && tipoJet != MDB_BINARY && tipoJet != MDB_COMPLEX;
}

// A date as the format stores it: the days since 30/12/1899 (negative before
// it) and, as the fraction, the part of the day gone by (after the point
// whatever the sign: -1.25 is 29/12/1899 at 6:00). Rounded to the second, as
// Access keeps it; a date alone when its time is midnight. Null when the value
// is no date of the format's range.
QVariant DataJet(double valore)
{
    constexpr double GiorniMassimi = 2958465.0; // 31/12/9999
    constexpr double GiorniMinimi = -657434.0;  // 1/1/100
    if (!std::isfinite(valore) || valore >= GiorniMassimi + 1.0 || valore <= GiorniMinimi - 1.0)
        return QVariant();
    qint64 giorni = qint64(std::trunc(valore));
    qint64 secondi = std::llround(std::fabs(valore - double(giorni)) * 86400.0);
    if (secondi >= 86400) {
        ++giorni;
        secondi = 0;
    }
    const QDate d = QDate(1899, 12, 30).addDays(giorni);
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        return QVariant();
    if (secondi == 0)
        return d;
    // On the wall clock (in no time zone, as the program reads stored
    // date-times): a time of the hour skipped in spring exists too.
    return QDateTime(d, QTime(0, 0).addSecs(int(secondi)), Qt::UTC);
}

// The value of a bound column as the table interface gives it.
QVariant Converti(const TabellaOrigine::Colonna &c, const QByteArray &testo)
{
    using Tipo = TabellaOrigine::Tipo;
    if (testo.isEmpty())
        return QVariant();
    bool ok = false;
    switch (c.tipo) {
    case Tipo::SiNo:
        return testo != "0";
    case Tipo::Intero16: {
        const int v = testo.toInt(&ok);
        return ok ? QVariant(qint32(v)) : QVariant();
    }
    case Tipo::Intero: {
        const qint64 v = testo.toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case Tipo::Numero: {
        QByteArray t = testo.trimmed();
        if (!t.contains('.'))
            t.replace(',', '.');
        const double v = t.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    default:
        return QString::fromUtf8(testo);
    }
}

// The user tables of the catalogue read.
QList<MdbCatalogEntry *> TabelleUtente(MdbHandle *h)
{
    QList<MdbCatalogEntry *> tabelle;
    if (!h->catalog)
        return tabelle;
    for (guint i = 0; i < h->catalog->len; ++i) {
        auto *voce = static_cast<MdbCatalogEntry *>(g_ptr_array_index(h->catalog, i));
        if (voce && voce->object_type == MDB_TABLE && mdb_is_user_table(voce))
            tabelle << voce;
    }
    return tabelle;
}

// A table read whole: its columns and rows (rows only when asked).
struct Letta
{
    QList<TabellaOrigine::Colonna> colonne;
    QList<QVariantList> righe;
};

// The definition of the table of the catalogue entry, with every page its
// map names inside the file.
void LeggiDefinizione(const QString &file, MdbCatalogEntry *voce, const QString &nome, qint64 pagine, Definizione &def)
{
    MdbHandle *h = voce->mdb;
    def.t = mdb_read_table(voce);
    if (!def.t || !mdb_read_columns(def.t) || !def.t->columns)
        Rifiuta(Danneggiato(file, QStringLiteral("la definizione della tabella %1 non si può leggere").arg(nome)));
    if (def.t->usage_map && def.t->map_sz > 0) {
        gint32 pg = 0;
        for (int giri = 0; giri < 1 << 24; ++giri) {
            const gint32 prossima = mdb_map_find_next(h, def.t->usage_map, guint(def.t->map_sz), guint32(pg));
            if (prossima <= pg)
                break;
            if (prossima >= pagine)
                Rifiuta(Danneggiato(file, QStringLiteral("la tabella %1 si estende alla pagina %2, ma il file ne "
                                                         "ha %3")
                                              .arg(nome)
                                              .arg(prossima)
                                              .arg(pagine)));
            pg = prossima;
        }
    }
}

// The date of the column in the row just fetched, from the eight bytes the
// row holds (in the page the library has read); null for a null field.
QVariant LeggiData(const QString &file, const QString &tabella, qint64 riga, MdbTableDef *def, int colonna,
                   const QString &campo)
{
    const auto *col = static_cast<const MdbColumn *>(g_ptr_array_index(def->columns, guint(colonna)));
    MdbHandle *h = def->entry->mdb;
    if (col->cur_value_len == 0)
        return QVariant();
    QVariant data;
    if (col->cur_value_len == 8 && col->cur_value_start >= 0 && col->cur_value_start + 8 <= h->fmt->pg_size)
        data = DataJet(mdb_pg_get_double(h, col->cur_value_start));
    if (data.isNull())
        Rifiuta(Danneggiato(file, QStringLiteral("il campo %1 della riga %2 della tabella %3 non contiene una data "
                                                 "valida")
                                      .arg(campo)
                                      .arg(riga)
                                      .arg(tabella)));
    return data;
}

// Reads the table of the catalogue entry and checks it whole: every page of
// its map inside the file, as many rows as declared.
Letta LeggiTabella(const QString &file, MdbCatalogEntry *voce, const QString &nome, qint64 pagine, bool valori)
{
    MdbHandle *h = voce->mdb;
    Definizione def;
    LeggiDefinizione(file, voce, nome, pagine, def);

    Letta t;
    const int colonne = int(def.t->columns->len);
    std::vector<QByteArray> buffer(static_cast<size_t>(colonne));
    std::vector<int> lunghezze(size_t(colonne), 0);
    std::vector<bool> legate(size_t(colonne), false);
    const int larghezzaCarattere = IS_JET3(h) ? 1 : 2;
    for (int i = 0; i < colonne; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(def.t->columns, guint(i)));
        TabellaOrigine::Colonna c;
        c.nome = QString::fromUtf8(col->name);
        c.tipo = TipoDi(col->col_type);
        c.larghezza = col->col_type == MDB_TEXT ? col->col_size / larghezzaCarattere : col->col_size;
        c.decimali = col->col_type == MDB_NUMERIC ? col->col_scale : 0;
        t.colonne << c;
        if (valori && Leggibile(col->col_type)) {
            // Room for the longest value the library writes, and its end.
            buffer[size_t(i)].fill('\0', LimiteValore + 1);
            mdb_bind_column(def.t, i + 1, buffer[size_t(i)].data(), &lunghezze[size_t(i)]);
            legate[size_t(i)] = true;
        }
    }

    // The rows, counted against the definition. A definition that declares
    // none is read all the same (the library would stop at once), so that a
    // count lowered to 0 is seen too.
    const qint64 dichiarate = def.t->num_rows;
    if (def.t->num_rows == 0)
        def.t->num_rows = 1;
    mdb_rewind_table(def.t);
    qint64 lette = 0;
    while (mdb_fetch_row(def.t)) {
        ++lette;
        if (!valori)
            continue;
        QVariantList riga;
        riga.reserve(colonne);
        for (int i = 0; i < colonne; ++i) {
            if (!legate[size_t(i)]) {
                riga << QVariant();
                continue;
            }
            if (t.colonne.at(i).tipo == TabellaOrigine::Tipo::Data) {
                riga << LeggiData(file, nome, lette, def.t, i, t.colonne.at(i).nome);
                continue;
            }
            const int n = qBound(0, lunghezze[size_t(i)], LimiteValore);
            riga << Converti(t.colonne.at(i), QByteArray(buffer[size_t(i)].constData(), n));
        }
        t.righe << riga;
    }
    if (lette != dichiarate)
        Rifiuta(Danneggiato(file, QStringLiteral("la tabella %1 dichiara %2 righe, ma se ne leggono %3")
                                      .arg(nome)
                                      .arg(dichiarate)
                                      .arg(lette)));
    return t;
}

// The catalogue (MSysObjects, the definition on page 2) is whole.
void ControllaCatalogo(const QString &file, MdbHandle *h, qint64 pagine)
{
    MdbCatalogEntry catalogo{};
    catalogo.mdb = h;
    catalogo.object_type = MDB_TABLE;
    catalogo.table_pg = 2;
    qstrncpy(catalogo.object_name, "MSysObjects", sizeof(catalogo.object_name));
    LeggiTabella(file, &catalogo, QStringLiteral("MSysObjects"), pagine, false);
}

QByteArray Esegui(const QStringList &argomenti)
{
    const bool elenco = argomenti.value(0) == FlussoTabellaJet::OpzioneElenco;
    const QStringList resto = elenco ? argomenti.mid(1) : argomenti;
    if (resto.isEmpty() || (elenco && resto.size() != 1))
        Rifiuta(QStringLiteral("Uso: LettoreJet --tabelle <file> | LettoreJet <file> <tabella>..."));
    const QString file = resto.first();
    Database db;
    const qint64 pagine = ApriFile(file, db);
    ControllaCatalogo(file, db.h, pagine);

    QByteArray uscita;
    QDataStream s(&uscita, QIODevice::WriteOnly);
    s.setVersion(FlussoTabellaJet::Versione);
    s << FlussoTabellaJet::Inizio;
    // Every table's pages inside the file, the ones not asked too: a file cut
    // at a page's end is refused whatever is read of it.
    const QList<MdbCatalogEntry *> tabelle = TabelleUtente(db.h);
    for (MdbCatalogEntry *voce : tabelle) {
        Definizione def;
        LeggiDefinizione(file, voce, QString::fromUtf8(voce->object_name), pagine, def);
    }
    if (elenco) {
        QStringList nomi;
        for (MdbCatalogEntry *voce : tabelle)
            nomi << QString::fromUtf8(voce->object_name);
        s << FlussoTabellaJet::ModoElenco << nomi;
    } else {
        s << FlussoTabellaJet::ModoTabelle << qint32(resto.size() - 1);
        for (const QString &nome : resto.mid(1)) {
            MdbCatalogEntry *voce = nullptr;
            for (MdbCatalogEntry *v : tabelle)
                if (QString::fromUtf8(v->object_name).compare(nome, Qt::CaseInsensitive) == 0)
                    voce = v;
            if (!voce)
                Rifiuta(QStringLiteral("La tabella %1 non si trova in %2.").arg(nome, file));
            const Letta t = LeggiTabella(file, voce, nome, pagine, true);
            s << nome << qint32(t.colonne.size());
            for (const TabellaOrigine::Colonna &c : t.colonne)
                FlussoTabellaJet::operator<<(s, c);
            s << qint32(t.righe.size());
            for (const QVariantList &r : t.righe)
                for (const QVariant &v : r)
                    s << v;
        }
    }
    s << FlussoTabellaJet::Fine;
    return uscita;
}

// The standard output as the caller gave it, kept for the stream alone: the
// library prints notes of its own on the standard output (blanks and line
// breaks for a table's properties it cannot parse), which would come before
// the stream or the reason.
int g_uscita = STDOUT_FILENO;

bool SeparaUscita()
{
    g_uscita = ::dup(STDOUT_FILENO);
    return g_uscita >= 0 && ::dup2(STDERR_FILENO, STDOUT_FILENO) >= 0;
}

bool Scrivi(const QByteArray &dati)
{
    const char *p = dati.constData();
    qint64 resto = dati.size();
    while (resto > 0) {
        const ssize_t n = ::write(g_uscita, p, size_t(resto));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        resto -= n;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const rlimit limite{LimiteMemoria, LimiteMemoria};
    setrlimit(RLIMIT_AS, &limite);
    if (!SeparaUscita())
        return 1;
    QStringList argomenti;
    for (int i = 1; i < argc; ++i)
        argomenti << QFile::decodeName(argv[i]);
    try {
        return Scrivi(Esegui(argomenti)) ? 0 : 1;
    } catch (const Rifiuto &r) {
        Scrivi(r.motivo.toUtf8());
        return FlussoTabellaJet::RifiutoLettura;
    }
}
