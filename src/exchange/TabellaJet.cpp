#include "exchange/TabellaJet.h"

#include "common/Errore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <mdbtools.h>

#include <vector>

namespace {

const QString Origine = QStringLiteral("TabellaJet");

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

// Opens the file read-only after checking it is a regular file; "" or the reason.
QString ApriFile(const QString &file, Database &db)
{
    const QFileInfo info(file);
    if (info.isSymLink() || !info.isFile())
        return QStringLiteral("Il file %1 non esiste o non è un file.").arg(file);
    db.h = mdb_open(QFile::encodeName(info.absoluteFilePath()).constData(), MDB_NOFLAGS);
    if (!db.h || !mdb_read_catalog(db.h, MDB_TABLE))
        return QStringLiteral("Il file %1 non è un database Access leggibile.").arg(file);
    // Dates in one fixed form, whatever the locale.
    mdb_set_date_fmt(db.h, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(db.h, "%Y-%m-%d");
    mdb_set_bind_size(db.h, TabellaJet::LimiteValore);
    return QString();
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
    case Tipo::Data: {
        // A date alone, or with its time when it has one.
        const QString s = QString::fromLatin1(testo).trimmed();
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return QVariant();
        const QTime t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
        return t.isValid() && t != QTime(0, 0) ? QVariant(QDateTime(d, t)) : QVariant(d);
    }
    default:
        return QString::fromUtf8(testo);
    }
}

} // namespace

TabellaJet::~TabellaJet() = default;

QStringList TabellaJet::Tabelle(const QString &file, QString *motivo)
{
    Database db;
    if (const QString errore = ApriFile(file, db); !errore.isEmpty()) {
        if (motivo)
            *motivo = errore;
        return {};
    }
    QStringList nomi;
    for (MdbCatalogEntry *voce : TabelleUtente(db.h))
        nomi << QString::fromUtf8(voce->object_name);
    return nomi;
}

std::unique_ptr<TabellaJet> TabellaJet::Apri(const QString &file, const QString &tabella, QString *motivo)
{
    const auto rifiuta = [&](const QString &perche) -> std::unique_ptr<TabellaJet> {
        if (motivo)
            *motivo = perche;
        return nullptr;
    };
    Database db;
    if (const QString errore = ApriFile(file, db); !errore.isEmpty())
        return rifiuta(errore);
    MdbCatalogEntry *voce = nullptr;
    for (MdbCatalogEntry *v : TabelleUtente(db.h))
        if (QString::fromUtf8(v->object_name).compare(tabella, Qt::CaseInsensitive) == 0)
            voce = v;
    if (!voce)
        return rifiuta(QStringLiteral("La tabella %1 non si trova in %2.").arg(tabella, file));
    Definizione def;
    def.t = mdb_read_table(voce);
    if (!def.t || !mdb_read_columns(def.t) || !def.t->columns)
        return rifiuta(QStringLiteral("La tabella %1 di %2 non si può leggere.").arg(tabella, file));

    std::unique_ptr<TabellaJet> t(new TabellaJet);
    const int colonne = int(def.t->columns->len);
    std::vector<QByteArray> valori(static_cast<size_t>(colonne));
    std::vector<int> lunghezze(size_t(colonne), 0);
    std::vector<bool> legate(size_t(colonne), false);
    const int larghezzaCarattere = IS_JET3(db.h) ? 1 : 2;
    for (int i = 0; i < colonne; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(def.t->columns, guint(i)));
        Colonna c;
        c.nome = QString::fromUtf8(col->name);
        c.tipo = TipoDi(col->col_type);
        c.larghezza = col->col_type == MDB_TEXT ? col->col_size / larghezzaCarattere : col->col_size;
        c.decimali = col->col_type == MDB_NUMERIC ? col->col_scale : 0;
        t->m_colonne << c;
        if (Leggibile(col->col_type)) {
            // Room for the longest value the library writes, and its end.
            valori[size_t(i)].fill('\0', LimiteValore + 1);
            mdb_bind_column(def.t, i + 1, valori[size_t(i)].data(), &lunghezze[size_t(i)]);
            legate[size_t(i)] = true;
        }
    }
    mdb_rewind_table(def.t);
    while (mdb_fetch_row(def.t)) {
        QList<QVariant> riga;
        riga.reserve(colonne);
        for (int i = 0; i < colonne; ++i) {
            if (!legate[size_t(i)]) {
                riga << QVariant();
                continue;
            }
            const int n = qBound(0, lunghezze[size_t(i)], LimiteValore);
            riga << Converti(t->m_colonne.at(i), QByteArray(valori[size_t(i)].constData(), n));
        }
        t->m_righe << riga;
    }
    return t;
}

QVariant TabellaJet::Valore(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size() || colonna < 0 || colonna >= m_colonne.size())
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, QStringLiteral("Riga o colonna fuori dalla tabella."),
                     Origine);
    return m_righe.at(riga).at(colonna);
}
