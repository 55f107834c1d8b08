/*
 * Opens a dBASE table through shapelib, whose file access is replaced by hooks that read through a
 * window of bytes. Opening checks the path, builds a decoding table from the header's code page,
 * and records column kinds, column offsets and the stored rows not deleted. Reading a cell later
 * loads its raw row, cuts out the column's bytes and converts them by kind; a memo cell leads on
 * to a second file, opened when first needed and then kept. Cell reads share shapelib's row buffer
 * and the memo file's position, even though the method is const, so one table serves one thread at
 * a time.
 */
#include "exchange/TabellaDbf.h"

#include "common/Errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <iconv.h>
#include <shapefil.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Origine = QStringLiteral("TabellaDbf");

// The MS-DOS and Windows code pages by the language byte of the header.
QByteArray CodePageDaLingua(const char *codice)
{
    // A null code means that the table names no code page.
    if (!codice)
        return QByteArrayLiteral("CP850");
    const QByteArray c(codice);
    if (!c.startsWith("LDID/"))
        return QByteArrayLiteral("CP850");
    // The number after the prefix is decimal while the cases are hexadecimal: "LDID/87" is 0x57
    // and gives CP1252. Text that is no number becomes 0 and takes the default.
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

// shapelib reads a table by seeking and reading each row through stdio,
// which costs two system calls a row; these hooks read the file through a
// window of bytes instead. Only a regular file is opened, without following
// a link, never for writing.
struct Lettore
{
    int fd = -1;
    // The position shapelib believes it is at. It is kept here because the reads give their own
    // offset and leave the descriptor's alone.
    qint64 posizione = 0;
    qint64 inizio = 0;   // the window's first byte in the file
    QByteArray finestra; // the bytes read from inizio
};

// With rows of 200 bytes, one filling serves about 1300 rows read in sequence.
constexpr qint64 Finestra = 256 * 1024;

// The file of the table being opened (its real name: shapelib asks for the
// name with ".dbf" or ".DBF", whatever the letter case of the file).
thread_local const QByteArray *tabellaInApertura = nullptr;

SAFile ApriFile(const char *nome, const char *accesso)
{
    // "r" and "rb" pass; a mode that could write, such as "rb+" or "wb", fails the opening.
    if (std::strpbrk(accesso, "wa+"))
        return nullptr;
    const char *percorso = nome;
    // For a file called "cli0.Dbf" shapelib asks for "cli0.dbf", which a case-sensitive file
    // system does not have; the match puts the real name back. Other names are opened as asked.
    if (tabellaInApertura && QByteArrayView(nome).compare(*tabellaInApertura, Qt::CaseInsensitive) == 0)
        percorso = tabellaInApertura->constData();
    // O_NOFOLLOW fails when the last part of the path is a link, and O_NONBLOCK keeps the call
    // from hanging on a named pipe.
    const int fd = ::open(percorso, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // The check is made on the open descriptor, so it concerns the very file that will be read,
    // even if the name was given to another since Apri looked at it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // shapelib holds this object as an opaque handle until ChiudiFile deletes it.
    auto *l = new Lettore;
    l->fd = fd;
    return reinterpret_cast<SAFile>(l);
}

Lettore &DaFile(SAFile f)
{
    return *reinterpret_cast<Lettore *>(f);
}

// The window moved to the current position; false at the end of the file.
bool Riempi(Lettore &l)
{
    l.finestra.resize(Finestra);
    ssize_t n;
    // A read interrupted by a signal is repeated, or it would pass for the end of the file.
    do
        n = ::pread(l.fd, l.finestra.data(), size_t(Finestra), off_t(l.posizione));
    while (n < 0 && errno == EINTR);
    // A read error ends like the end of the file: the window is left empty and the caller returns
    // a short count.
    if (n <= 0) {
        l.finestra.clear();
        return false;
    }
    l.finestra.resize(qsizetype(n));
    l.inizio = l.posizione;
    return true;
}

// Answers as fread does, with the number of whole elements: 10 elements of 32 bytes asked with 100
// bytes left copy 100 bytes and return 3.
SAOffset LeggiFile(void *p, SAOffset dimensione, SAOffset quanti, SAFile f)
{
    Lettore &l = DaFile(f);
    // This also keeps the division at the end from having a zero divisor.
    if (dimensione == 0 || quanti == 0)
        return 0;
    const qint64 voluti = qint64(dimensione * quanti);
    char *d = static_cast<char *>(p);
    qint64 letti = 0;
    while (letti < voluti) {
        const qint64 dentro = l.posizione - l.inizio;
        // The position may lie before the window after a backward seek, or past its last byte.
        // Riempi starts the new window at the position, so the next turn finds it at offset 0.
        if (dentro < 0 || dentro >= l.finestra.size()) {
            if (!Riempi(l))
                break;
            continue;
        }
        // A row may cross the window's edge: with 100 bytes wanted and 40 left, this turn copies
        // 40 and a later one, after the refill, the other 60.
        const qint64 n = std::min(voluti - letti, qint64(l.finestra.size()) - dentro);
        std::memcpy(d + letti, l.finestra.constData() + dentro, size_t(n));
        letti += n;
        l.posizione += n;
    }
    return SAOffset(letti / qint64(dimensione));
}

// Zero elements written tells shapelib that the write failed.
SAOffset ScriviFile(void *, SAOffset, SAOffset, SAFile)
{
    return 0;
}

// Moves the position alone and keeps the window, so jumps within the bytes already loaded cost no
// read.
SAOffset SpostaFile(SAFile f, SAOffset scostamento, int da)
{
    Lettore &l = DaFile(f);
    qint64 base = 0;
    if (da == SEEK_CUR) {
        base = l.posizione;
    } else if (da == SEEK_END) {
        struct stat st;
        if (::fstat(l.fd, &st) != 0)
            return SAOffset(-1);
        base = st.st_size;
    }
    // SAOffset is unsigned, so a backward move arrives wrapped around. Where the type has 64 bits
    // the cast gives the sign back: -32 from position 100 leads to 68.
    const qint64 nuova = base + static_cast<qint64>(scostamento);
    if (nuova < 0)
        return SAOffset(-1);
    // A position past the end is accepted, as with fseek; the next read there returns 0.
    l.posizione = nuova;
    return 0;
}

SAOffset PosizioneFile(SAFile f)
{
    return SAOffset(DaFile(f).posizione);
}

int SvuotaFile(SAFile)
{
    return 0;
}

int ChiudiFile(SAFile f)
{
    Lettore *l = &DaFile(f);
    ::close(l->fd);
    delete l;
    return 0;
}

int EliminaFile(const char *)
{
    return -1;
}

// shapelib's own messages go nowhere: a table it cannot read is told by Apri.
void Avviso(const char *) {}

const SAHooks &Hooks()
{
    // Built once, at the first call. The defaults go in first so that hooks not replaced below
    // still hold a valid function.
    static const SAHooks h = [] {
        SAHooks r;
        SASetupDefaultHooks(&r);
        r.FOpen = ApriFile;
        r.FRead = LeggiFile;
        r.FWrite = ScriviFile;
        r.FSeek = SpostaFile;
        r.FTell = PosizioneFile;
        r.FFlush = SvuotaFile;
        r.FClose = ChiudiFile;
        r.Remove = EliminaFile;
        r.Error = Avviso;
        return r;
    }();
    return h;
}

// The characters of the 256 bytes of a single-byte code page, "?" for a
// byte it has not; false when the code page is not known here.
bool TabellaCaratteri(const QByteArray &codePage, std::array<char16_t, 256> &tabella)
{
    // Naming the byte order keeps iconv from putting a byte-order mark before the character. The
    // bytes are then read as char16_t directly, which relies on a little-endian machine.
    const iconv_t conv = iconv_open("UTF-16LE", codePage.constData());
    if (conv == reinterpret_cast<iconv_t>(-1))
        return false;
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char16_t out[2] = {};
        char *pIn = &in;
        char *pOut = reinterpret_cast<char *>(out);
        size_t nIn = 1, nOut = sizeof out;
        // Resets the conversion, so that a byte that failed leaves no state behind for the next.
        iconv(conv, nullptr, nullptr, nullptr, nullptr);
        // Success means that the byte was consumed and gave exactly one 16-bit unit, the room left
        // going from 4 bytes to 2. Decodifica relies on this one-to-one mapping.
        const bool ok = iconv(conv, &pIn, &nIn, &pOut, &nOut) != size_t(-1) && nIn == 0 && nOut == sizeof out - 2;
        tabella[size_t(b)] = ok ? out[0] : u'?';
    }
    iconv_close(conv);
    return true;
}

// A date stored as "yyyymmdd".
QDate Data(QByteArrayView v)
{
    // Eight digits are split by hand: "19970315" gives 1997, 3 and 15. A day that does not exist,
    // as in "19970231", gives an invalid QDate, which Valore turns into null.
    if (v.size() == 8 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const auto n = [&v](int da, int quanti) {
            int r = 0;
            for (int k = da; k < da + quanti; ++k)
                r = r * 10 + (v[k] - '0');
            return r;
        };
        return QDate(n(0, 4), n(4, 2), n(6, 2));
    }
    return QDate::fromString(QString::fromLatin1(v), QStringLiteral("yyyyMMdd"));
}

} // namespace

struct TabellaDbf::Dati
{
    DBFHandle dbf = nullptr;
    std::array<char16_t, 256> caratteri{}; // the code page's character of each byte
    QList<int> posizioni;                  // each column's offset in the raw row
    // Opened by Memo, which is const, hence mutable; null until a cell points into the memo file.
    mutable std::unique_ptr<QFile> memo;

    ~Dati()
    {
        // Closing goes through the ChiudiFile hook, which frees the Lettore too. Apri counts on
        // this when it refuses a table already opened.
        if (dbf)
            DBFClose(dbf);
    }
};

// Defined here because the unique_ptr can destroy Dati just where its definition is known.
TabellaDbf::~TabellaDbf() = default;

QString TabellaDbf::TrovaFile(const QString &cartella, const QString &nome)
{
    const QDir d(cartella);
    // Links to files are listed too, so Apri and Memo test for them on their own. If two names
    // differ by letter case alone, the first one listed is taken.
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
    {
        const QByteArray nome = QFile::encodeName(file);
        // Points to a local, so it is cleared right after the opening. Being thread_local, it does
        // not mix up tables opened at the same time on different threads.
        tabellaInApertura = &nome;
        SAHooks hooks = Hooks();
        t->m_dati->dbf = DBFOpenLL(nome.constData(), "rb", &hooks);
        tabellaInApertura = nullptr;
    }
    if (!t->m_dati->dbf)
        return rifiuta(QStringLiteral("Il file %1 non è una tabella dBASE leggibile.").arg(file));
    DBFHandle dbf = t->m_dati->dbf;
    t->m_codePage = CodePageDaLingua(DBFGetCodePage(dbf));
    if (!TabellaCaratteri(t->m_codePage, t->m_dati->caratteri))
        return rifiuta(QStringLiteral("Codifica %1 non disponibile.").arg(QString::fromLatin1(t->m_codePage)));

    // Widths of 8, 30 and 10 give the offsets 1, 9 and 39.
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
            // Without decimals, a width of 4 holds at most 9999 and fits 16 bits; a width of 5
            // could hold 99999 and becomes Intero.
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
    // Callers count rows by position in this list: if stored row 1 of 0 to 3 is deleted, the list
    // is 0, 2, 3 and their row 1 is stored row 2.
    for (int r = 0; r < DBFGetRecordCount(dbf); ++r)
        if (!DBFIsRecordDeleted(dbf, r))
            t->m_righe << r;
    const QString base = info.completeBaseName() + QStringLiteral(".DBT");
    // A missing memo file does not refuse the table: the name stays empty, and Memo throws when a
    // cell needs it.
    t->m_fileMemo = TrovaFile(info.absolutePath(), base);
    return t;
}

// One character comes out for each byte. The byte is made unsigned before it is used as an index,
// since a plain char above 127 may be negative.
QString TabellaDbf::Decodifica(QByteArrayView dati) const
{
    if (dati.isEmpty())
        return QString();
    QString r(dati.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(r.data());
    for (const char b : dati)
        *d++ = m_dati->caratteri[uchar(b)];
    return r;
}

QString TabellaDbf::Memo(QByteArrayView blocco) const
{
    bool ok = false;
    const qint64 n = blocco.trimmed().toLongLong(&ok);
    // A blank cell or block 0, which is the memo file's header, means no memo.
    if (!ok || n <= 0)
        return QString();
    if (!m_dati->memo) {
        const QFileInfo info(m_fileMemo);
        if (m_fileMemo.isEmpty() || info.isSymLink() || !info.isFile())
            throw Errore(CodiciErrore::FormatoNonRiconosciuto,
                         QStringLiteral("Il file dei memo della tabella non si trova."), Origine);
        m_dati->memo = std::make_unique<QFile>(m_fileMemo);
        if (!m_dati->memo->open(QIODevice::ReadOnly)) {
            // Dropped so that the next memo cell tries the opening again instead of using a file
            // that is not open.
            m_dati->memo.reset();
            throw Errore(CodiciErrore::FormatoNonRiconosciuto,
                         QStringLiteral("Il file dei memo della tabella non si può leggere."), Origine);
        }
    }
    QFile &f = *m_dati->memo;
    // Blocks are 512 bytes long, so block 3 starts at byte 1536.
    if (!f.seek(n * 512) || n * 512 >= f.size())
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, QStringLiteral("Memo fuori dal file dei memo."), Origine);
    QByteArray testo;
    // The text runs on through consecutive blocks to the first 0x1A byte. At most 2048 blocks are
    // read, and a mark found in the last of them is still accepted.
    while (testo.size() < LimiteMemo) {
        const QByteArray parte = f.read(512);
        // A file that ends without the mark gives the text read so far.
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
    // An index outside the table gives null here, whereas TabellaJet throws.
    if (riga < 0 || riga >= m_righe.size() || colonna < 0 || colonna >= m_colonne.size())
        return QVariant();
    // The pointer leads into shapelib's own buffer, which the next row read overwrites, so the
    // value is converted before returning.
    const char *tupla = DBFReadTuple(m_dati->dbf, m_righe.at(riga));
    if (!tupla)
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, QStringLiteral("Riga della tabella non leggibile."),
                     Origine);
    const Colonna &c = m_colonne.at(colonna);
    const QByteArrayView grezzo(tupla + m_dati->posizioni.at(colonna), c.larghezza);
    const QByteArrayView pulito = grezzo.trimmed();
    switch (c.tipo) {
    case Tipo::Testo: {
        if (pulito.isEmpty())
            return QVariant();
        // dBASE fills with blanks on the right; those at the left are the value's.
        qsizetype fine = grezzo.size();
        // "  ROSSI   " becomes "  ROSSI".
        while (fine > 0 && (grezzo.at(fine - 1) == ' ' || grezzo.at(fine - 1) == '\0'))
            --fine;
        return Decodifica(grezzo.first(fine));
    }
    case Tipo::Intero16:
    case Tipo::Intero: {
        bool ok = false;
        const qint64 n = pulito.toLongLong(&ok);
        // A blank field, or one filled with asterisks, does not parse and counts as empty.
        if (!ok)
            return QVariant();
        return c.tipo == Tipo::Intero16 ? QVariant(qint32(n)) : QVariant(n);
    }
    case Tipo::Numero: {
        bool ok = false;
        // The conversion uses the C locale, so "12.50" is 12.5 whatever the user's settings.
        const double n = pulito.toDouble(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case Tipo::Data: {
        const QDate d = Data(pulito);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case Tipo::SiNo:
        // Without this test, at(0) would read past an empty view.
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
        // Other marks, such as the "?" of a value not set, are null rather than false.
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
