#include "exchange/TabellaDbf.h"

#include "common/Errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iconv.h>
#include <shapefil.h>

namespace {

const QString Origine = QStringLiteral("TabellaDbf");

// The MS-DOS and Windows code pages by the language byte of the header.
QByteArray CodePageDaLingua(const char *codice)
{
    if (!codice)
        return QByteArrayLiteral("CP850");
    const QByteArray c(codice);
    if (!c.startsWith("LDID/"))
        return QByteArrayLiteral("CP850");
    switch (c.mid(5).toInt()) {
    case 0x01:
        return QByteArrayLiteral("CP437");
    case 0x03:
    case 0x57:
        return QByteArrayLiteral("CP1252");
    case 0x64:
        return QByteArrayLiteral("CP852");
    case 0x65:
        return QByteArrayLiteral("CP866");
    case 0x66:
        return QByteArrayLiteral("CP865");
    case 0x67:
        return QByteArrayLiteral("CP861");
    default:
        return QByteArrayLiteral("CP850");
    }
}

} // namespace

struct TabellaDbf::Dati
{
    DBFHandle dbf = nullptr;
    iconv_t conv = reinterpret_cast<iconv_t>(-1);
    QList<int> posizioni; // each column's offset in the raw row
    mutable std::unique_ptr<QFile> memo;

    ~Dati()
    {
        if (dbf)
            DBFClose(dbf);
        if (conv != reinterpret_cast<iconv_t>(-1))
            iconv_close(conv);
    }
};

TabellaDbf::~TabellaDbf() = default;

QString TabellaDbf::TrovaFile(const QString &cartella, const QString &nome)
{
    const QDir d(cartella);
    for (const QString &f : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    return QString();
}

std::unique_ptr<TabellaDbf> TabellaDbf::ApriInCartella(const QString &cartella, const QString &tabella, QString *motivo)
{
    const QString file = TrovaFile(cartella, tabella + QStringLiteral(".DBF"));
    if (file.isEmpty()) {
        if (motivo)
            *motivo = QStringLiteral("La tabella %1 non si trova in %2.").arg(tabella, cartella);
        return nullptr;
    }
    return Apri(file, motivo);
}

std::unique_ptr<TabellaDbf> TabellaDbf::Apri(const QString &file, QString *motivo)
{
    const auto rifiuta = [&](const QString &perche) -> std::unique_ptr<TabellaDbf> {
        if (motivo)
            *motivo = perche;
        return nullptr;
    };
    const QFileInfo info(file);
    if (info.isSymLink() || !info.isFile())
        return rifiuta(QStringLiteral("Il file %1 non esiste o non è un file.").arg(file));
    std::unique_ptr<TabellaDbf> t(new TabellaDbf);
    t->m_dati = std::make_unique<Dati>();
    t->m_dati->dbf = DBFOpen(QFile::encodeName(file).constData(), "rb");
    if (!t->m_dati->dbf)
        return rifiuta(QStringLiteral("Il file %1 non è una tabella dBASE leggibile.").arg(file));
    DBFHandle dbf = t->m_dati->dbf;
    t->m_codePage = CodePageDaLingua(DBFGetCodePage(dbf));
    t->m_dati->conv = iconv_open("UTF-8", t->m_codePage.constData());
    if (t->m_dati->conv == reinterpret_cast<iconv_t>(-1))
        return rifiuta(QStringLiteral("Codifica %1 non disponibile.").arg(QString::fromLatin1(t->m_codePage)));

    int posizione = 1; // the first byte of a row is its deletion mark
    for (int i = 0; i < DBFGetFieldCount(dbf); ++i) {
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        int larghezza = 0, decimali = 0;
        DBFGetFieldInfo(dbf, i, nome, &larghezza, &decimali);
        Colonna c;
        c.nome = QString::fromLatin1(nome).trimmed();
        c.larghezza = larghezza;
        c.decimali = decimali;
        switch (DBFGetNativeFieldType(dbf, i)) {
        case 'N':
        case 'F':
            c.tipo = decimali > 0 ? Tipo::Numero : larghezza <= 4 ? Tipo::Intero16 : Tipo::Intero;
            break;
        case 'D':
            c.tipo = Tipo::Data;
            break;
        case 'L':
            c.tipo = Tipo::SiNo;
            break;
        case 'M':
            c.tipo = Tipo::Memo;
            break;
        default:
            c.tipo = Tipo::Testo;
        }
        t->m_colonne << c;
        t->m_dati->posizioni << posizione;
        posizione += larghezza;
    }
    for (int r = 0; r < DBFGetRecordCount(dbf); ++r)
        if (!DBFIsRecordDeleted(dbf, r))
            t->m_righe << r;
    const QString base = info.completeBaseName() + QStringLiteral(".DBT");
    t->m_fileMemo = TrovaFile(info.absolutePath(), base);
    return t;
}

QString TabellaDbf::Decodifica(const QByteArray &dati) const
{
    if (dati.isEmpty())
        return QString();
    QByteArray uscita(dati.size() * 4, Qt::Uninitialized);
    char *in = const_cast<char *>(dati.constData());
    size_t nIn = size_t(dati.size());
    char *out = uscita.data();
    size_t nOut = size_t(uscita.size());
    iconv(m_dati->conv, nullptr, nullptr, nullptr, nullptr);
    while (nIn > 0) {
        if (iconv(m_dati->conv, &in, &nIn, &out, &nOut) == size_t(-1)) {
            // A byte the code page has not: a question mark, and on.
            if (nOut == 0)
                break;
            *out++ = '?';
            --nOut;
            ++in;
            --nIn;
        }
    }
    uscita.truncate(qsizetype(out - uscita.data()));
    return QString::fromUtf8(uscita);
}

QString TabellaDbf::Memo(const QByteArray &blocco) const
{
    bool ok = false;
    const qint64 n = blocco.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        return QString();
    if (!m_dati->memo) {
        const QFileInfo info(m_fileMemo);
        if (m_fileMemo.isEmpty() || info.isSymLink() || !info.isFile())
            throw Errore(CodiciErrore::FormatoNonRiconosciuto,
                         QStringLiteral("Il file dei memo della tabella non si trova."), Origine);
        m_dati->memo = std::make_unique<QFile>(m_fileMemo);
        if (!m_dati->memo->open(QIODevice::ReadOnly)) {
            m_dati->memo.reset();
            throw Errore(CodiciErrore::FormatoNonRiconosciuto,
                         QStringLiteral("Il file dei memo della tabella non si può leggere."), Origine);
        }
    }
    QFile &f = *m_dati->memo;
    if (!f.seek(n * 512) || n * 512 >= f.size())
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, QStringLiteral("Memo fuori dal file dei memo."), Origine);
    QByteArray testo;
    while (testo.size() < LimiteMemo) {
        const QByteArray parte = f.read(512);
        if (parte.isEmpty())
            break;
        const qsizetype fine = parte.indexOf('\x1A');
        if (fine >= 0) {
            testo += parte.left(fine);
            return Decodifica(testo);
        }
        testo += parte;
    }
    if (testo.size() >= LimiteMemo)
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, QStringLiteral("Memo troppo grande."), Origine);
    return Decodifica(testo);
}

QVariant TabellaDbf::Valore(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size() || colonna < 0 || colonna >= m_colonne.size())
        return QVariant();
    const char *tupla = DBFReadTuple(m_dati->dbf, m_righe.at(riga));
    if (!tupla)
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, QStringLiteral("Riga della tabella non leggibile."),
                     Origine);
    const Colonna &c = m_colonne.at(colonna);
    const QByteArray grezzo(tupla + m_dati->posizioni.at(colonna), c.larghezza);
    const QByteArray pulito = grezzo.trimmed();
    switch (c.tipo) {
    case Tipo::Testo: {
        if (pulito.isEmpty())
            return QVariant();
        // dBASE fills with blanks on the right; those at the left are the value's.
        qsizetype fine = grezzo.size();
        while (fine > 0 && (grezzo.at(fine - 1) == ' ' || grezzo.at(fine - 1) == '\0'))
            --fine;
        return Decodifica(grezzo.left(fine));
    }
    case Tipo::Intero16:
    case Tipo::Intero: {
        bool ok = false;
        const qint64 n = pulito.toLongLong(&ok);
        if (!ok)
            return QVariant();
        return c.tipo == Tipo::Intero16 ? QVariant(qint32(n)) : QVariant(n);
    }
    case Tipo::Numero: {
        bool ok = false;
        const double n = pulito.toDouble(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case Tipo::Data: {
        const QDate d = QDate::fromString(QString::fromLatin1(pulito), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case Tipo::SiNo:
        if (pulito.isEmpty())
            return QVariant();
        switch (pulito.at(0)) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return false;
        default:
            return QVariant();
        }
    case Tipo::Memo: {
        const QString m = Memo(pulito);
        return m.isEmpty() ? QVariant() : QVariant(m);
    }
    }
    return QVariant();
}
