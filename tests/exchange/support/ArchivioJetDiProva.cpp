/*
 * Builds a small Jet 4 database entirely in memory, page by page, and writes it to disk in one go.
 * Scrivi encodes each table's rows first, because the number of data pages they fill decides the
 * page numbers that the catalogue, the page maps and the returned result all carry. The pages are
 * then joined in that same numbering order, so a page's number is also its position in the file.
 * ArchivioTirpel supplies a fixed set of sample tables in the shape Scrivi accepts.
 */
#include "ArchivioJetDiProva.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <array>
#include <stdexcept>

namespace ArchivioJetDiProva {

namespace {

// Column kinds of the format.
enum : quint8 {
    JetIntero16 = 0x03,
    JetIntero32 = 0x04,
    JetDoppio = 0x07,
    JetData = 0x08,
    JetTesto = 0x0a,
    JetOle = 0x0b,
};

// Layout of one column as Campi works it out. Riga and PaginaDefinizione both read it, so the
// bytes of a row and the definition that describes them stay in agreement.
struct Campo
{
    QString nome;
    quint8 tipo = JetTesto;
    int lunghezza = 0; // bytes of a fixed column, the most of a text
    bool fisso = false;
    int posizione = 0; // fixed: offset in the fixed part; variable: its number among the variable ones
};

// Overwrites two bytes in place, low byte first, and never grows the array: pos + 2 must lie
// within it. Only the low 16 bits of v are kept.
void Metti16(QByteArray &b, int pos, int v)
{
    qToLittleEndian<quint16>(quint16(v), b.data() + pos);
}

void Metti32(QByteArray &b, int pos, qint64 v)
{
    qToLittleEndian<quint32>(quint32(v), b.data() + pos);
}

// Two bytes per UTF-16 unit, low byte first, with no length, mark or terminator: "AB" becomes 41
// 00 42 00. Callers store the length or the offsets themselves.
QByteArray Ucs2(const QString &s)
{
    QByteArray b;
    for (const QChar c : s) {
        b.append(char(c.unicode() & 0xff));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// The key stream that hides part of the header page (RC4, with the format's key).
QByteArray Rc4(const QByteArray &chiave, int n)
{
    // The state starts as the identity permutation and is then shuffled by the key, whose bytes
    // repeat as needed; the key must not be empty, since its size is the divisor. The output
    // starts at the first byte of the stream, with none skipped.
    std::array<quint8, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[size_t(i)] = quint8(i);
    int j = 0;
    for (int i = 0; i < 256; ++i) {
        j = (j + s[size_t(i)] + quint8(chiave.at(i % chiave.size()))) & 0xff;
        std::swap(s[size_t(i)], s[size_t(j)]);
    }
    QByteArray uscita(n, '\0');
    int a = 0;
    j = 0;
    for (int k = 0; k < n; ++k) {
        a = (a + 1) & 0xff;
        j = (j + s[size_t(a)]) & 0xff;
        std::swap(s[size_t(a)], s[size_t(j)]);
        uscita[k] = char(s[size_t((s[size_t(a)] + s[size_t(j)]) & 0xff)]);
    }
    return uscita;
}

QByteArray PaginaIntestazione()
{
    QByteArray p(Pagina, '\0');
    p[1] = 1;
    // The explicit 16 takes in the literal's closing zero after its 15 characters.
    const QByteArray firma("Standard Jet DB", 16);
    p.replace(4, firma.size(), firma);
    Metti32(p, 0x14, 1); // Jet 4
    // The hidden part: code page 1252, no database key, language 0x0410.
    QByteArray chiaro(128, '\0');
    // The array starts at page offset 0x18, hence the subtraction: page offset 0x3c is index 0x24
    // here.
    Metti16(chiaro, 0x3c - 0x18, 1252);
    Metti16(chiaro, 0x6e - 0x18, 0x0410);
    // XOR with the stream is its own inverse, so a reader recovers the plain values by applying
    // the same 128 bytes again. Where the plain byte is zero, the page holds the bare stream byte.
    const QByteArray flusso = Rc4(QByteArray("\xc7\xda\x39\x6b", 4), 128);
    for (int i = 0; i < 128; ++i)
        p[0x18 + i] = char(chiaro.at(i) ^ flusso.at(i));
    return p;
}

// Fixed and variable columns are numbered independently, in the order given. For the catalogue,
// Id, Type and Flags get byte offsets 0, 4 and 6 in a fixed part of 10 bytes, while Name and
// LvProp become variable columns 0 and 1.
QList<Campo> Campi(const QList<QPair<QString, quint8>> &colonne)
{
    QList<Campo> campi;
    int fissa = 0;
    int variabile = 0;
    for (const auto &[nome, tipo] : colonne) {
        Campo c;
        c.nome = nome;
        c.tipo = tipo;
        switch (tipo) {
        case JetIntero16:
            c.lunghezza = 2;
            break;
        case JetIntero32:
            c.lunghezza = 4;
            break;
        case JetDoppio:
        case JetData:
            c.lunghezza = 8;
            break;
        case JetTesto:
            // In bytes, so 100 UTF-16 units.
            c.lunghezza = 200;
            break;
        default:
            c.lunghezza = 0;
        }
        c.fisso = tipo != JetTesto && tipo != JetOle;
        c.posizione = c.fisso ? fissa : variabile++;
        if (c.fisso)
            fissa += c.lunghezza;
        campi << c;
    }
    return campi;
}

// A date as the format keeps it: days since 30/12/1899 and the part of the day
// gone by, after the point whatever the sign (29/12/1899 at 6:00 is -1.25).
double ValoreData(const QVariant &v)
{
    // A double is taken as already being in the stored form, which lets a caller give an exact raw
    // value.
    if (v.typeId() == QMetaType::Double)
        return v.toDouble();
    const QDateTime quando = v.toDateTime();
    const double giorni = double(QDate(1899, 12, 30).daysTo(quando.date()));
    // Milliseconds over those in a day: 18:00 gives 0.75, so 1/1/2005 at 18:00 is 38353 + 0.75.
    const double parte = quando.time().msecsSinceStartOfDay() / 86400000.0;
    return giorni < 0 ? giorni - parte : giorni + parte;
}

// A row in the format: column count, fixed part, variable part, the offsets
// of the variable values backwards, their count and the mask of non-null
// values.
QByteArray Riga(const QList<Campo> &campi, const QVariantList &valori)
{
    // Example: an Id of 32 bits and a text "AB" give 2 bytes of column count, 4 of Id and 4 of
    // text, then the offsets 10 and 6, the count 1 and the mask 0x03, 17 bytes in all.
    int fissa = 0;
    int variabili = 0;
    for (const Campo &c : campi) {
        if (c.fisso)
            fissa = std::max(fissa, c.posizione + c.lunghezza);
        else
            ++variabili;
    }
    QByteArray r(2 + fissa, '\0');
    Metti16(r, 0, int(campi.size()));
    QByteArray maschera((campi.size() + 7) / 8, '\0');
    // One entry more than the variable columns: the last marks where their data ends, so the
    // length of any value is the next offset minus its own.
    QList<int> inizi(variabili + 1, 0);
    QByteArray parteVariabile;
    for (int i = 0; i < campi.size(); ++i) {
        const Campo &c = campi.at(i);
        const QVariant v = valori.value(i);
        // Recorded before the null test, so that a null column still has an offset; it equals the
        // next one and the value takes no bytes. Offsets count from the start of the row, and r
        // keeps its size until the loop is over.
        if (!c.fisso)
            inizi[c.posizione] = int(r.size() + parteVariabile.size());
        // A value missing from a short list also arrives here as null. Its mask bit stays clear,
        // and a fixed column keeps its zero bytes.
        if (v.isNull())
            continue;
        maschera[i / 8] = char(maschera.at(i / 8) | (1 << (i % 8)));
        // The 2 skips the column count at the head of the row.
        const int p = 2 + c.posizione;
        switch (c.tipo) {
        case JetIntero16:
            Metti16(r, p, v.toInt());
            break;
        case JetIntero32:
            Metti32(r, p, v.toLongLong());
            break;
        case JetDoppio:
            qToLittleEndian<double>(v.toDouble(), r.data() + p);
            break;
        case JetData:
            qToLittleEndian<double>(ValoreData(v), r.data() + p);
            break;
        default:
            parteVariabile += Ucs2(v.toString());
        }
    }
    inizi[variabili] = int(r.size() + parteVariabile.size());
    r += parteVariabile;
    for (int i = variabili; i >= 0; --i) {
        QByteArray due(2, '\0');
        Metti16(due, 0, inizi.at(i));
        r += due;
    }
    QByteArray conto(2, '\0');
    Metti16(conto, 0, variabili);
    r += conto;
    r += maschera;
    return r;
}

// Data pages of the owner with the rows, as many to a page as fit.
QList<QByteArray> PagineDati(int proprietario, const QList<QByteArray> &righe)
{
    QList<QByteArray> pagine;
    int i = 0;
    // The body runs at least once, so a table with no rows still gets one empty data page.
    do {
        QByteArray p(Pagina, '\0');
        p[0] = 1;
        p[1] = 1;
        Metti32(p, 4, proprietario);
        int fine = Pagina;
        int n = 0;
        // A row needs its own bytes plus a 2-byte entry in the offset table, which grows forward
        // from 14 while rows are packed backward from the page end. Two rows of 17 bytes start at
        // Pagina - 17 and Pagina - 34.
        while (i < righe.size() && 14 + 2 * (n + 1) + (Pagina - fine) + righe.at(i).size() <= Pagina) {
            fine -= int(righe.at(i).size());
            p.replace(fine, righe.at(i).size(), righe.at(i));
            Metti16(p, 14 + 2 * n, fine);
            ++n;
            ++i;
        }
        Metti16(p, 12, n);
        // Free space is the gap between the offset table and the lowest row; for those two rows,
        // Pagina - 34 - 14 - 4.
        Metti16(p, 2, fine - 14 - 2 * n);
        pagine << p;
    } while (i < righe.size());
    return pagine;
}

// Lays out a fixed head of 63 bytes, then a 25-byte block per column, then the names in the same
// order. All of it must fit in one page. mappa and libere are pointers to rows of the maps page,
// with the page number above the low byte and the row number in it.
QByteArray PaginaDefinizione(const QList<Campo> &campi, int righe, bool sistema, int mappa, int libere)
{
    QByteArray p(Pagina, '\0');
    p[0] = 2;
    p[1] = 1;
    p[2] = 'V';
    p[3] = 'C';
    int variabili = 0;
    for (const Campo &c : campi)
        variabili += c.fisso ? 0 : 1;
    Metti32(p, PosizioneRighe, righe);
    p[40] = char(sistema ? 0x53 : 0x4e);
    Metti16(p, 41, int(campi.size()));
    Metti16(p, 43, variabili);
    Metti16(p, 45, int(campi.size()));
    Metti32(p, 55, mappa);
    Metti32(p, 59, libere);
    int pos = 63;
    for (int i = 0; i < campi.size(); ++i, pos += 25) {
        const Campo &c = campi.at(i);
        p[pos] = char(c.tipo);
        Metti16(p, pos + 5, i);
        // Each column fills one of two places: its number among the variable columns here, or its
        // offset in the fixed part at pos + 21. The other stays 0, and bit 0x01 at pos + 15 tells
        // which applies.
        Metti16(p, pos + 7, c.fisso ? 0 : c.posizione);
        Metti16(p, pos + 9, i);
        if (c.tipo == JetTesto)
            Metti16(p, pos + 11, 1252);
        p[pos + 15] = char(c.fisso ? 0x03 : 0x02);
        Metti16(p, pos + 21, c.fisso ? c.posizione : 0);
        Metti16(p, pos + 23, c.lunghezza);
    }
    for (const Campo &c : campi) {
        const QByteArray nome = Ucs2(c.nome);
        // The prefix counts bytes, not characters: "Id" is stored with length 4.
        Metti16(p, pos, int(nome.size()));
        p.replace(pos + 2, nome.size(), nome);
        pos += 2 + int(nome.size());
    }
    if (pos > Pagina)
        throw std::runtime_error("table definition larger than a page");
    // The length leaves out the first 8 bytes. The catalogue ends at 63 + 5 * 25 + 52 = 240, so
    // 232 is stored.
    Metti32(p, 8, pos - 8);
    return p;
}

// A page map of the simplest kind: from page 0, one bit a page.
QByteArray Mappa(const QList<int> &pagine, int totale)
{
    // The five leading bytes stay zero. With 10 pages in all the map is 7 bytes long, and page 9
    // sets bit 1 of byte 6. Page numbers must be below totale.
    QByteArray m(5 + (totale + 7) / 8, '\0');
    for (int n : pagine)
        m[5 + n / 8] = char(m.at(5 + n / 8) | (1 << (n % 8)));
    return m;
}

// Yields only the kinds a test table can ask for; JetIntero16 and JetOle are used by the catalogue
// alone.
quint8 TipoJet(Tipo t)
{
    switch (t) {
    case Tipo::Intero:
        return JetIntero32;
    case Tipo::Numero:
        return JetDoppio;
    case Tipo::Data:
        return JetData;
    default:
        return JetTesto;
    }
}

} // namespace

// Table names must differ, as they key the result and the maps look the data pages up by name.
// Throws std::runtime_error when the catalogue or the maps outgrow their single page, or when
// writing fails.
Pagine Scrivi(const QString &file, const QList<Tabella> &tabelle)
{
    const QList<Campo> catalogo = Campi({{QStringLiteral("Id"), JetIntero32},
                                         {QStringLiteral("Name"), JetTesto},
                                         {QStringLiteral("Type"), JetIntero16},
                                         {QStringLiteral("Flags"), JetIntero32},
                                         {QStringLiteral("LvProp"), JetOle}});

    // Each table's rows and the pages they take, laid out after the catalogue.
    struct Posta
    {
        QList<Campo> campi;
        QList<QByteArray> pagine;
    };
    QList<Posta> poste;
    Pagine esito;
    // Every table takes its definition page and then its data pages: if the first has two data
    // pages, it holds 4, 5 and 6 and the second starts at 7.
    int prossima = 4; // 0 header, 1 maps, 2 and 3 the catalogue
    QList<QVariantList> righeCatalogo;
    for (const Tabella &t : tabelle) {
        Posta posta;
        QList<QPair<QString, quint8>> colonne;
        for (const Colonna &c : t.colonne)
            colonne.append({c.nome, TipoJet(c.tipo)});
        posta.campi = Campi(colonne);
        QList<QByteArray> righe;
        for (const QVariantList &r : t.righe)
            righe << Riga(posta.campi, r);
        esito.definizione.insert(t.nome, prossima);
        // The Id in the catalogue is the number of the table's definition page, the same number
        // its data pages carry as owner.
        righeCatalogo.append({prossima, t.nome, 1, 0, QVariant()});
        posta.pagine = PagineDati(prossima, righe);
        ++prossima;
        for (int i = 0; i < posta.pagine.size(); ++i)
            esito.dati[t.nome] << prossima++;
        poste << posta;
    }
    // Must be final before the maps are built, since it sets their length.
    esito.totale = prossima;

    QList<QByteArray> righeCat;
    for (const QVariantList &r : righeCatalogo)
        righeCat << Riga(catalogo, r);
    const QList<QByteArray> pagineCatalogo = PagineDati(2, righeCat);
    // Page 3 is the only one set aside for catalogue rows, and the tables are already numbered
    // from 4.
    if (pagineCatalogo.size() != 1)
        throw std::runtime_error("too many tables");

    // The maps page: for each table (the catalogue first) its used pages and
    // its pages with room, one row each.
    QList<QByteArray> mappe{Mappa({3}, esito.totale), Mappa({}, esito.totale)};
    for (const Tabella &t : tabelle)
        mappe << Mappa(esito.dati.value(t.nome), esito.totale) << Mappa({}, esito.totale);
    QList<QByteArray> paginaMappe = PagineDati(0, mappe);
    if (paginaMappe.size() != 1)
        throw std::runtime_error("too many maps");

    // The order must follow the numbers handed out above: header 0, maps 1, catalogue definition
    // 2, catalogue rows 3, then the tables.
    QByteArray tutto = PaginaIntestazione() + paginaMappe.first() +
                       PaginaDefinizione(catalogo, int(righeCatalogo.size()), true, (1 << 8) | 0, (1 << 8) | 1) +
                       pagineCatalogo.first();
    for (int i = 0; i < tabelle.size(); ++i) {
        // Rows 0 and 1 of the maps page belong to the catalogue, so table 0 has rows 2 and 3, and
        // its pointers are 0x102 and 0x103.
        const int riga = 2 + 2 * i;
        tutto += PaginaDefinizione(poste.at(i).campi, int(tabelle.at(i).righe.size()), false, (1 << 8) | riga,
                                   (1 << 8) | (riga + 1));
        for (const QByteArray &p : poste.at(i).pagine)
            tutto += p;
    }
    QFile f(file);
    // Opening with WriteOnly empties an existing file first. A short write counts as a failure
    // too.
    if (!f.open(QIODevice::WriteOnly) || f.write(tutto) != tutto.size())
        throw std::runtime_error("cannot write the database");
    return esito;
}

// The contents depend only on fatture, so tests can compute the values they expect. With 0 the
// TVFAT2 table has no rows, while TIRVO2 keeps its 20 and TVINC2 its 10.
QList<Tabella> ArchivioTirpel(int fatture)
{
    using T = Tipo;
    Tabella clienti{QStringLiteral("TIRVO2"),
                    {{"CLI_COD", T::Testo},
                     {"CLI_RAG", T::Testo},
                     {"CLI_COG", T::Testo},
                     {"CLI_NOM", T::Testo},
                     {"CLI_PIV", T::Testo},
                     {"CLI_FIS", T::Testo},
                     {"CLI_ESA", T::Testo},
                     {"CLI_DOM", T::Testo},
                     {"CLI_CAP", T::Testo},
                     {"CLI_COM", T::Testo},
                     {"CLI_PRO", T::Testo},
                     {"CLI_TEL", T::Testo},
                     {"CLI_FAX", T::Testo}},
                    {}};
    for (int i = 1; i <= 20; ++i)
        clienti.righe.append({QString::number(i), QStringLiteral("Rossi"), QStringLiteral("Studio %1").arg(i),
                              QStringLiteral("Mario"), QStringLiteral("0123456789%1").arg(i % 10), QVariant(),
                              QVariant(), QStringLiteral("Via Roma %1").arg(i), QStringLiteral("00100"),
                              QStringLiteral("Roma"), QStringLiteral("RM"), QVariant(), QVariant()});
    Tabella f{QStringLiteral("TVFAT2"),
              {{"FAT_CLI", T::Testo},
               {"FAT_NUM", T::Intero},
               {"FAT_DAE", T::Data},
               {"FAT_IMP", T::Numero},
               {"FAT_IVA", T::Numero},
               {"FAT_ESP", T::Testo}},
              {}};
    // 1 + i % 20 stays within the 20 codes of TIRVO2: row 19 refers to "20" and row 20 to "1". i %
    // 365 keeps the dates inside 2005, with row 1 on 2 January and row 365 back on 1 January.
    for (int i = 1; i <= fatture; ++i)
        f.righe.append(
            {QString::number(1 + i % 20), i, QDate(2005, 1, 1).addDays(i % 365), 100.0 + i, 20.0, QStringLiteral("S")});
    Tabella incassi{QStringLiteral("TVINC2"),
                    {{"INC_NUM", T::Intero},
                     {"INC_ANN", T::Testo},
                     {"INC_DAI", T::Data},
                     {"INC_INC", T::Numero},
                     {"INC_TIN", T::Intero},
                     {"INC_DES", T::Testo},
                     {"INC_ESP", T::Testo}},
                    {}};
    // 120 + i equals FAT_IMP plus FAT_IVA of the TVFAT2 row with the same number: for 3, 103 + 20
    // = 123. INC_TIN is a stored zero, whereas INC_ESP is null.
    for (int i = 1; i <= 10; ++i)
        incassi.righe.append(
            {i, QStringLiteral("05"), QDate(2005, 6, 1), 120.0 + i, 0, QStringLiteral("Saldo"), QVariant()});
    return {clienti, f, incassi};
}

} // namespace ArchivioJetDiProva
