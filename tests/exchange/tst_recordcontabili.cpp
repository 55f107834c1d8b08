// The fixed-width records of the accounting transfer, built from gathered
// rows: each field at its position and width, golden bytes in Windows-1252,
// what a record cannot hold found before anything is written.
#include "exchange/RecordContabili.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_recordcontabili {

namespace rc = RecordContabili;

namespace {

// The result of daTestoPunto is dereferenced without a check, so testo must be a number that
// parses, written with a dot before the decimals, as in "1220.00".
Currency Euro(const char *testo)
{
    return *Currency::daTestoPunto(QString::fromLatin1(testo));
}

// The settings used for invoices and collections. The three accounts differ from one another and
// from the account on the invoice line, so an expected value shows which fallback was taken:
// 580100 for invoices, 580200 for credit notes, 180000 for collections. The causali have two or
// three letters, which covers both a padded field and a full one.
rc::Impostazioni Imp()
{
    rc::Impostazioni i;
    i.codiceAzienda = QStringLiteral("DIT01");
    i.attivita = QStringLiteral("2");
    i.causaleFatture = QStringLiteral("FV");
    i.causaleNoteCredito = QStringLiteral("NC");
    i.causaleIncassi = QStringLiteral("INC");
    i.contoFatture = QStringLiteral("580100");
    i.contoNoteCredito = QStringLiteral("580200");
    i.contoIncassi = QStringLiteral("180000");
    return i;
}

// An invoice of a customer with a VAT number and one VAT line.
rc::Documento Fattura()
{
    // The variants in the data tables start from a fresh copy of this invoice and change a field
    // or two, so a change here moves many expected values. The line's 1000.00 and 220.00 add up to
    // importo, and its account 700100 is none of those in Imp(), which keeps the line's own
    // account distinct from a fallback.
    rc::Documento d;
    d.id = 7;
    d.numero = 15;
    d.data = QDate(2024, 3, 5);
    d.importo = Euro("1220.00");
    d.codiceCliente = 42;
    d.ragioneSociale = QStringLiteral("Rossi Srl");
    d.partitaIva = QStringLiteral("01234567897");
    d.codiceFiscale = QStringLiteral("01234567897");
    d.righe = {{QStringLiteral("22"), Euro("1000.00"), Euro("220.00"), QStringLiteral("700100")}};
    return d;
}

// Builds a collection that settles Fattura() in full: id, number, date, customer and amount repeat
// that invoice. contoIncasso and contoPdc stay unset, so the unchanged record takes its account
// from the settings. The two dates differ, so a swap between positions 6-13 and 14-21 would show.
rc::Incasso Incasso()
{
    rc::Incasso i;
    i.id = 3;
    i.idFattura = 7;
    i.data = QDate(2024, 4, 1);
    i.dataDocumento = QDate(2024, 3, 5);
    i.numeroDocumento = 15;
    i.codRubrica = 42;
    i.ragioneSociale = QStringLiteral("Rossi Srl");
    i.importo = Euro("1220.00");
    return i;
}

// Builds a customer with a person's data filled in. The two e-mail addresses and the three
// telephone and fax numbers differ, so a value written into the wrong field is noticed.
// statoEstero and escludiComunicazione keep their defaults, and rows further down set them. The ì
// of Forlì brings in a letter outside ASCII.
rc::Cliente Cliente()
{
    rc::Cliente c;
    c.id = 1;
    c.codice = 123;
    c.codiceFiscale = QStringLiteral("RSSMRA80A01H501U");
    c.partitaIva = QStringLiteral("01234567897");
    c.ragioneSociale = QStringLiteral("Rossi Mario");
    c.email = QStringLiteral("info@rossi.it");
    c.cognome = QStringLiteral("Rossi");
    c.nome = QStringLiteral("Mario");
    c.sesso = QStringLiteral("M");
    c.dataNascita = QDate(1980, 1, 1);
    c.comuneNascita = QStringLiteral("Roma");
    c.provinciaNascita = QStringLiteral("RM");
    c.emailPersona = QStringLiteral("mario@rossi.it");
    c.telefonoPersona = QStringLiteral("333 1234567");
    c.indirizzo = QStringLiteral("Via Roma 1");
    c.cap = QStringLiteral("47121");
    c.comune = QStringLiteral("Forlì");
    c.provincia = QStringLiteral("FC");
    c.telefono = QStringLiteral("0543 123456");
    c.fax = QStringLiteral("0543 654321");
    return c;
}

// Positions count from 1, as the accounting program reads them.
QString Campo(const QString &record, int da, int a)
{
    // Both ends are included, while mid() counts from 0 and takes a length: Campo(r, 2, 4) becomes
    // mid(1, 3), three characters.
    return record.mid(da - 1, a - da + 1);
}

QString Spazi(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

// Qt Test joins a slot to the one of the same name ending in _data: the data slot fills a table
// first, then the test runs once per row. Renaming one of the two breaks the link. documentoByte
// and clienteByte have no table and run once, against a whole record.
class TestRecordContabili : public QObject
{
    Q_OBJECT

private slots:
    void importo_data();
    void importo();
    void documento_data();
    void documento();
    void documentoByte();
    void incasso_data();
    void incasso();
    void cliente_data();
    void cliente();
    void clienteByte();
    void eccedenze_data();
    void eccedenze();
};

// Amounts come out with a dot, two decimals and no grouping of thousands. The width of the field
// is not tested here, since the padding to 12 belongs to the records.
void TestRecordContabili::importo_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("decimale") << "1234.5"
                              << "1234.50";
    QTest::newRow("negativo") << "-10"
                              << "-10.00";
    QTest::newRow("zero") << "0"
                          << "0.00";
    // The whole part is zero, so the sign cannot come from it: printing whole part and cents
    // separately would lose the minus.
    QTest::newRow("centesimi negativi") << "-0.05"
                                        << "-0.05";
    // A half cent is rounded away from zero on both sides: 2.345 gives 2.35 and, in the next row,
    // -2.345 gives -2.35. Rounding half up would give -2.34 there.
    QTest::newRow("terzo decimale arrotondato") << "2.345"
                                                << "2.35";
    QTest::newRow("negativo arrotondato") << "-2.345"
                                          << "-2.35";
    QTest::newRow("senza migliaia") << "1234567.89"
                                    << "1234567.89";
}

void TestRecordContabili::importo()
{
    QFETCH(QString, valore);
    QFETCH(QString, atteso);
    QCOMPARE(rc::Importo(*Currency::daTestoPunto(valore)), atteso);
}

// A row holds a document, an inclusive range of positions and the text expected in it. The rows on
// the unchanged invoice follow one another without a gap from 1 to 299, so together they describe
// the whole layout. Keep that cover when a field moves.
void TestRecordContabili::documento_data()
{
    QTest::addColumn<rc::Documento>("d");
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("a");
    QTest::addColumn<QString>("atteso");

    const rc::Documento f = Fattura();
    QTest::newRow("tipo") << f << 1 << 1 << "1";
    // Text is padded on the right: the two letters of FV fill positions 2-3 and a blank closes the
    // field of three.
    QTest::newRow("causale fattura") << f << 2 << 4 << "FV ";
    QTest::newRow("attività") << f << 5 << 5 << "2";
    // The year has two digits, so a date takes eight characters. The fixture sets a single date,
    // and both this field and the next one show it.
    QTest::newRow("registrazione") << f << 6 << 13 << "05/03/24";
    QTest::newRow("data documento") << f << 14 << 21 << "05/03/24";
    // Numbers are aligned to the right with blanks: 15 in a field of six has four blanks before
    // it.
    QTest::newRow("numero") << f << 22 << 27 << "    15";
    QTest::newRow("filler 28-31") << f << 28 << 31 << Spazi(4);
    QTest::newRow("descrizione") << f << 32 << 71 << QStringLiteral("EM.FT.Rossi Srl").leftJustified(40);
    QTest::newRow("importo") << f << 72 << 83 << "     1220.00";
    QTest::newRow("filler 84-94") << f << 84 << 94 << Spazi(11);
    // The customer code is held back when the invoice carries a usable identification, which goes
    // to 282-297 instead: code 42 is set here, yet C00000 is written. The rows with zeri below
    // show the code appearing once the identification is gone.
    QTest::newRow("partita iva: C00000") << f << 95 << 100 << "C00000";
    // The account of the first VAT line stands apart from the others: it comes before the groups,
    // while accounts 2-5 follow them at 258-281.
    QTest::newRow("una riga: conto 1") << f << 101 << 106 << "700100";
    // One VAT group takes 27 characters: 3 for the code, 12 for the taxable amount and 12 for the
    // tax, both aligned to the right. Five groups make 135 characters, positions 107 to 241.
    QTest::newRow("una riga: gruppo 1") << f << 107 << 133 << "22      1000.00      220.00";
    QTest::newRow("una riga: gruppi 2-5 vuoti") << f << 134 << 241 << Spazi(108);
    QTest::newRow("una riga: 242-281 vuoti") << f << 242 << 281 << Spazi(40);
    QTest::newRow("identificazione partita iva") << f << 282 << 297 << "01234567897     ";
    QTest::newRow("fine riga") << f << 298 << 299 << "\r\n";

    // Without VAT lines even account 1 stays blank instead of falling back to the settings. The
    // blanks are 6 for the account, 135 for the groups and 40 up to the identification, 181 in
    // all, and the identification must still start at 282.
    rc::Documento senzaRighe = Fattura();
    senzaRighe.righe.clear();
    QTest::newRow("senza righe: 101-281 vuoti") << senzaRighe << 101 << 281 << Spazi(181);
    QTest::newRow("senza righe: identificazione") << senzaRighe << 282 << 297 << "01234567897     ";

    // In a movement record a VAT number made of zeros counts as missing. With no tax code to
    // replace it, 282-297 stays blank and the customer is named by code, padded with zeros to five
    // digits: 42 gives C00042.
    rc::Documento zeri = Fattura();
    zeri.partitaIva = QStringLiteral("00000000000");
    zeri.codiceFiscale = QString();
    QTest::newRow("partita iva di zeri, senza cf: codice") << zeri << 95 << 100 << "C00042";
    QTest::newRow("partita iva di zeri, senza cf: 282-297 vuoti") << zeri << 282 << 297 << Spazi(16);

    // A VAT number of blanks counts as missing too, and the tax code takes its place at 282-297.
    // Since that identifies the customer, the code field goes back to C00000.
    rc::Documento privato = Fattura();
    privato.partitaIva = QStringLiteral("  ");
    privato.codiceFiscale = QStringLiteral("RSSMRA80A01H501U");
    QTest::newRow("solo codice fiscale: C00000") << privato << 95 << 100 << "C00000";
    QTest::newRow("solo codice fiscale: identificazione") << privato << 282 << 297 << "RSSMRA80A01H501U";

    // codiceCliente can be without a value. Here there is neither identification nor code, and the
    // field still gets its full width as C00000.
    rc::Documento senzaCliente = Fattura();
    senzaCliente.codiceCliente.reset();
    senzaCliente.partitaIva.clear();
    senzaCliente.codiceFiscale.clear();
    QTest::newRow("cliente mancante") << senzaCliente << 95 << 100 << "C00000";

    // The limit of 40 covers the prefix as well: EM.FT. takes 6 characters, so 34 of the 45 X
    // remain.
    rc::Documento lungo = Fattura();
    lungo.ragioneSociale = QString(45, QLatin1Char('X'));
    QTest::newRow("nome di 45 tagliato a 40") << lungo << 32 << 71 << QStringLiteral("EM.FT.") + QString(34, 'X');

    // The notaCredito flag changes three things together: the causale, the prefix of the
    // description and the account used as fallback. The line's account is set to blanks so that
    // the fallback is reached, which also shows that blanks count as no account.
    rc::Documento nota = Fattura();
    nota.notaCredito = true;
    nota.righe[0].contoContabilita = QStringLiteral("  ");
    QTest::newRow("nota: causale") << nota << 2 << 4 << "NC ";
    QTest::newRow("nota: descrizione") << nota << 32 << 40 << "EM.NC.Ros";
    QTest::newRow("nota: conto impostato") << nota << 101 << 106 << "580200";

    rc::Documento senzaConto = Fattura();
    senzaConto.righe[0].contoContabilita.clear();
    QTest::newRow("conto mancante: impostazione") << senzaConto << 101 << 106 << "580100";

    rc::Documento sigla = Fattura();
    sigla.righe[0].siglaContabilita = QStringLiteral("ABCDE");
    QTest::newRow("sigla contabile di 5: prime 3") << sigla << 107 << 109 << "ABC";

    // The second group starts at 107 + 27 = 134 and the third at 161. The third line has no
    // account, so 580100 from the settings follows 700200 at 258-281, and the two unused accounts
    // leave 12 blanks. The first account stays at 101.
    rc::Documento tre = Fattura();
    tre.righe << rc::RigaIva{QStringLiteral("10"), Euro("50"), Euro("5"), QStringLiteral("700200")}
              << rc::RigaIva{QStringLiteral("N2"), Euro("1234.5"), Euro("0"), QString()};
    QTest::newRow("tre righe: gruppo 2") << tre << 134 << 160 << "10        50.00        5.00";
    QTest::newRow("tre righe: gruppo 3") << tre << 161 << 187 << "N2      1234.50        0.00";
    QTest::newRow("tre righe: gruppi 4-5 vuoti") << tre << 188 << 241 << Spazi(54);
    QTest::newRow("tre righe: conti 2-5") << tre << 258 << 281 << QStringLiteral("700200580100") + Spazi(12);
    QTest::newRow("tre righe: conto 1") << tre << 101 << 106 << "700100";

    // Quotes are neither doubled nor dropped, since a field is bounded by its position and not by
    // delimiters.
    rc::Documento virgolette = Fattura();
    virgolette.ragioneSociale = QStringLiteral("Bar \"Sport\"");
    QTest::newRow("virgolette intatte") << virgolette << 32 << 48 << "EM.FT.Bar \"Sport\"";

    // A line break inside a name would end the record early for whoever reads it line by line, so
    // it must not reach the output. The range stops at the first character after Rossi, which has
    // to be a blank.
    rc::Documento accapo = Fattura();
    accapo.ragioneSociale = QStringLiteral("Rossi\r\nSrl");
    QTest::newRow("a capo nel nome: spazi") << accapo << 32 << 43 << "EM.FT.Rossi ";
}

void TestRecordContabili::documento()
{
    QFETCH(rc::Documento, d);
    QFETCH(int, da);
    QFETCH(int, a);
    QFETCH(QString, atteso);
    const QString r = rc::RecordDocumento(d, Imp());
    // The length is compared before the field, because one field of the wrong width shifts those
    // after it and would make the later mismatch hard to read.
    QCOMPARE(r.size(), rc::LunghezzaMovimento);
    QCOMPARE(r.right(2), QStringLiteral("\r\n"));
    QCOMPARE(Campo(r, da, a), atteso);
    // ByteDocumento builds the bytes directly, so each row also holds it to the text record
    // converted by Byte. A change to one path has to be made in the other.
    QCOMPARE(rc::ByteDocumento(d, Imp()), rc::Byte(r));
}

void TestRecordContabili::documentoByte()
{
    // The name mixes a letter and a euro sign that Windows-1252 can hold, as E0 and 80, with an
    // emoji that it cannot, which becomes one question mark. The emoji takes two QChars in the
    // string but must count for one position, or the fields after it would move.
    rc::Documento d = Fattura();
    d.ragioneSociale = QStringLiteral("Città € 😀");
    const QByteArray b = rc::Byte(rc::RecordDocumento(d, Imp()));
    // A hexadecimal escape runs on for as long as hexadecimal digits follow, so the blank after E0
    // and the one after 80 also end the escapes. Putting a letter from A to F there would change
    // the byte.
    QByteArray atteso = "1FV 205/03/2405/03/24    15    EM.FT.Citt\xE0 \x80 ?";
    // The description so far has 15 bytes: 6 of prefix, 5 for the city, then blank, euro, blank
    // and question mark. The other 25 of its 40 are padding.
    atteso += QByteArray(40 - 15, ' ');
    // From here the parts follow the layout: amount, 11 blanks, customer, account 1, group 1, 108
    // blanks for four empty groups, 16 blanks, 24 for accounts 2-5, identification and line end.
    atteso += "     1220.00" + QByteArray(11, ' ') + "C00000" + "700100" + "22      1000.00      220.00" +
              QByteArray(108, ' ') + QByteArray(16, ' ') + QByteArray(24, ' ') + "01234567897     " + "\r\n";
    QCOMPARE(b.size(), rc::LunghezzaMovimento);
    QCOMPARE(b, atteso);
    // The bytes the transfer writes, built without the text.
    QCOMPARE(rc::ByteDocumento(d, Imp()), atteso);
}

// A collection has the length of a document record and shares its first fields up to the amount.
// The account then comes at 95-100 and the customer at 101-106, and the rest up to 297 is blank.
void TestRecordContabili::incasso_data()
{
    QTest::addColumn<rc::Incasso>("i");
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("a");
    QTest::addColumn<QString>("atteso");

    const rc::Incasso i = Incasso();
    QTest::newRow("tipo e causale") << i << 1 << 5 << "2INC2";
    QTest::newRow("data incasso") << i << 6 << 13 << "01/04/24";
    QTest::newRow("data fattura") << i << 14 << 21 << "05/03/24";
    QTest::newRow("numero fattura") << i << 22 << 27 << "    15";
    // The prefix "INC. FT. " takes 9 of the 40 characters, which leaves 31 for the name.
    QTest::newRow("descrizione") << i << 32 << 71 << QStringLiteral("INC. FT. Rossi Srl").leftJustified(40);
    QTest::newRow("importo") << i << 72 << 83 << "     1220.00";
    QTest::newRow("senza conto: impostazione") << i << 95 << 100 << "180000";
    QTest::newRow("cliente") << i << 101 << 106 << "C00042";
    QTest::newRow("resto vuoto") << i << 107 << 297 << Spazi(191);

    rc::Incasso negativo = Incasso();
    negativo.importo = Euro("-10");
    QTest::newRow("importo negativo") << negativo << 72 << 83 << "      -10.00";

    // The account is chosen in order: contoPdc if it is not blank, then contoIncasso, then the
    // setting. Whichever is taken is cut or padded to six, so 18010203 gives 180102.
    rc::Incasso conto8 = Incasso();
    conto8.contoIncasso = QStringLiteral("BANCA001");
    conto8.contoPdc = QStringLiteral("18010203");
    QTest::newRow("conto del piano di 8: primi 6") << conto8 << 95 << 100 << "180102";

    // No account of the plan was found for CASSA, so the code itself is written, with one blank to
    // fill the field.
    rc::Incasso nonNelPiano = Incasso();
    nonNelPiano.contoIncasso = QStringLiteral("CASSA");
    QTest::newRow("conto assente dal piano: sé stesso") << nonNelPiano << 95 << 100 << "CASSA ";

    // A plan account made of blanks counts as none. The choice falls to the code BANCA001, cut to
    // BANCA0.
    rc::Incasso pianoVuoto = Incasso();
    pianoVuoto.contoIncasso = QStringLiteral("BANCA001");
    pianoVuoto.contoPdc = QStringLiteral("  ");
    QTest::newRow("conto del piano vuoto: codice di 8, primi 6") << pianoVuoto << 95 << 100 << "BANCA0";

    // A missing invoice leaves blanks for its date and number, 8 + 6 = 14 characters, not a zero
    // or the text of an invalid date. The customer field is still filled, as C00000.
    rc::Incasso senzaFattura = Incasso();
    senzaFattura.numeroDocumento.reset();
    senzaFattura.dataDocumento = QDate();
    senzaFattura.codRubrica = 0;
    senzaFattura.ragioneSociale.clear();
    QTest::newRow("fattura mancante") << senzaFattura << 14 << 27 << Spazi(14);
    QTest::newRow("fattura mancante: cliente") << senzaFattura << 101 << 106 << "C00000";
}

void TestRecordContabili::incasso()
{
    QFETCH(rc::Incasso, i);
    QFETCH(int, da);
    QFETCH(int, a);
    QFETCH(QString, atteso);
    const QString r = rc::RecordIncasso(i, Imp());
    QCOMPARE(r.size(), rc::LunghezzaMovimento);
    QCOMPARE(r.right(2), QStringLiteral("\r\n"));
    QCOMPARE(Campo(r, da, a), atteso);
    QCOMPARE(rc::ByteIncasso(i, Imp()), rc::Byte(r));
}

// The rows on the unchanged customer run without a gap from 1 to 565. This record has its own
// length and layout and takes no settings.
void TestRecordContabili::cliente_data()
{
    QTest::addColumn<rc::Cliente>("c");
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("a");
    QTest::addColumn<QString>("atteso");

    const rc::Cliente c = Cliente();
    // Five digits with leading zeros and a blank after them; there is no letter C before the code
    // as in the movement records.
    QTest::newRow("codice 123") << c << 1 << 6 << "00123 ";
    QTest::newRow("codice fiscale") << c << 7 << 22 << "RSSMRA80A01H501U";
    QTest::newRow("partita iva") << c << 23 << 38 << "01234567897     ";
    QTest::newRow("comunicazione S") << c << 39 << 39 << "S";
    QTest::newRow("ragione sociale") << c << 40 << 79 << QStringLiteral("Rossi Mario").leftJustified(40);
    QTest::newRow("cognome e nome") << c << 80 << 129
                                    << QStringLiteral("Rossi").leftJustified(30) + "Mario" + Spazi(15);
    // The parts are address 30, postcode 5, town 30, province 3 and a fixed 0 at position 198, 69
    // characters in all.
    QTest::newRow("sede") << c << 130 << 198
                          << QStringLiteral("Via Roma 1").leftJustified(30) + "47121" +
                                 QStringLiteral("Forlì").leftJustified(30) + "FC 0";
    QTest::newRow("199-266 vuoti") << c << 199 << 266 << Spazi(68);
    QTest::newRow("sesso M") << c << 267 << 267 << "0";
    QTest::newRow("nascita") << c << 268 << 280 << "01/01/80" + Spazi(5);
    QTest::newRow("comune nascita") << c << 281 << 318 << QStringLiteral("Roma").leftJustified(30) + "RM " + Spazi(5);
    QTest::newRow("telefono e fax") << c << 319 << 348 << "0543 123456    0543 654321    ";
    QTest::newRow("email") << c << 349 << 448 << QStringLiteral("info@rossi.it").leftJustified(100);
    QTest::newRow("email persona") << c << 449 << 548 << QStringLiteral("mario@rossi.it").leftJustified(100);
    QTest::newRow("telefono persona") << c << 549 << 563 << "333 1234567    ";
    QTest::newRow("fine riga") << c << 564 << 565 << "\r\n";

    rc::Cliente f = Cliente();
    f.sesso = QStringLiteral("F");
    QTest::newRow("sesso F") << f << 267 << 267 << "1";
    // The comparison is on the capital F alone. A small f gives 0, as M and an empty value do.
    rc::Cliente fMinuscola = Cliente();
    fMinuscola.sesso = QStringLiteral("f");
    QTest::newRow("sesso f minuscola") << fMinuscola << 267 << 267 << "0";

    rc::Cliente escluso = Cliente();
    escluso.escludiComunicazione = true;
    QTest::newRow("comunicazione N") << escluso << 39 << 39 << "N";

    // When the VAT number is blank, the tax code is written in both fields, so 7-38 holds it
    // twice, 16 + 16 characters.
    rc::Cliente privato = Cliente();
    privato.partitaIva = QStringLiteral(" ");
    QTest::newRow("privato: 23-38 codice fiscale") << privato << 7 << 38 << "RSSMRA80A01H501URSSMRA80A01H501U";
    rc::Cliente nessuno = Cliente();
    nessuno.partitaIva.clear();
    nessuno.codiceFiscale.clear();
    QTest::newRow("senza identificativi") << nessuno << 7 << 38 << Spazi(32);
    // Here zeros are copied as they stand, unlike in the document record, where such a number
    // counts as missing. The two rules must not be merged.
    rc::Cliente zeri = Cliente();
    zeri.partitaIva = QStringLiteral("00000000000");
    QTest::newRow("partita iva di zeri presente") << zeri << 23 << 38 << "00000000000     ";

    rc::Cliente estero = Cliente();
    estero.statoEstero = QStringLiteral("DE");
    QTest::newRow("stato estero sulla provincia") << estero << 195 << 197 << "DE ";

    rc::Cliente senzaNascita = Cliente();
    senzaNascita.dataNascita = QDate();
    QTest::newRow("senza data di nascita") << senzaNascita << 268 << 275 << Spazi(8);

    rc::Cliente telefono = Cliente();
    telefono.telefonoPersona = QString(40, QLatin1Char('9'));
    QTest::newRow("telefono persona di 40: primi 15") << telefono << 549 << 563 << QString(15, QLatin1Char('9'));

    // Without a person the sex field still holds 0, while the names and the date of birth are
    // blank.
    rc::Cliente senzaPersona = Cliente();
    senzaPersona.cognome = senzaPersona.nome = senzaPersona.sesso = QString();
    senzaPersona.dataNascita = QDate();
    QTest::newRow("senza persona") << senzaPersona << 80 << 129 << Spazi(50);
    QTest::newRow("senza persona: 267") << senzaPersona << 267 << 275 << "0" + Spazi(8);
}

void TestRecordContabili::cliente()
{
    QFETCH(rc::Cliente, c);
    QFETCH(int, da);
    QFETCH(int, a);
    QFETCH(QString, atteso);
    const QString r = rc::RecordCliente(c);
    QCOMPARE(r.size(), rc::LunghezzaCliente);
    QCOMPARE(Campo(r, da, a), atteso);
}

void TestRecordContabili::clienteByte()
{
    // Most fields are left unset, so the golden record shows what empty input gives. The 33 blanks
    // after the code are 1 that closes it and two identifications of 16; 50 + 35 are the person's
    // names, the address and the postcode.
    rc::Cliente c;
    c.codice = 42;
    c.ragioneSociale = QStringLiteral("Caffè & Co");
    c.comune = QStringLiteral("Forlì");
    c.provincia = QStringLiteral("FC");
    const QByteArray b = rc::Byte(rc::RecordCliente(c));
    const QByteArray atteso = "00042" + QByteArray(33, ' ') + "S" + "Caff\xE8 & Co" + QByteArray(30, ' ') +
                              QByteArray(50 + 35, ' ') + "Forl\xEC" + QByteArray(25, ' ') + "FC " + "0" +
                              QByteArray(68, ' ') + "0" + QByteArray(8 + 5 + 30 + 3 + 5 + 30 + 200 + 15, ' ') + "\r\n";
    QCOMPARE(b.size(), rc::LunghezzaCliente);
    QCOMPARE(b, atteso);
    // The bytes the transfer writes, built without the text.
    QCOMPARE(rc::ByteCliente(c), atteso);
    // The break becomes one blank, the emoji and the letter outside Windows-1252 a question mark
    // each, the euro byte 80. mid() counts from 0, so 39 is position 40, where the name starts;
    // the last of the 24 bytes is padding.
    c.ragioneSociale = QStringLiteral("Riga uno\nriga due \U0001F600 \u20AC \u0100");
    QCOMPARE(rc::ByteCliente(c), rc::Byte(rc::RecordCliente(c)));
    QCOMPARE(rc::ByteCliente(c).mid(39, 24), QByteArray("Riga uno riga due ? \x80 ? "));
}

// Eccedenze is called while the table is filled, so a row carries the findings rather than the
// record. That lets documents, collections and customers share one pair of columns.
void TestRecordContabili::eccedenze_data()
{
    QTest::addColumn<QStringList>("trovate");
    QTest::addColumn<QStringList>("attese");

    QTest::newRow("fattura che entra") << rc::Eccedenze(Fattura()) << QStringList();
    rc::Documento sei = Fattura();
    // Five copies join the line already there, which makes six, one more than the record has
    // groups for.
    for (int n = 0; n < 5; ++n)
        sei.righe << sei.righe.first();
    QTest::newRow("sesta riga iva") << rc::Eccedenze(sei)
                                    << QStringList{" - Nr. 15 del 05/03/2024: 6 righe Iva (al massimo 5)"};
    rc::Documento cinque = Fattura();
    for (int n = 0; n < 4; ++n)
        cinque.righe << cinque.righe.first();
    QTest::newRow("cinque righe iva") << rc::Eccedenze(cinque) << QStringList();
    // The code is reported even though this invoice has a VAT number and its record would show
    // C00000.
    rc::Documento codice = Fattura();
    codice.codiceCliente = 100000;
    QTest::newRow("codice cliente oltre 99999")
        << rc::Eccedenze(codice) << QStringList{" - Nr. 15 del 05/03/2024: codice cliente 100000 di oltre 5 cifre"};
    rc::Documento importo = Fattura();
    importo.importo = Euro("1000000000.00"); // 13 characters
    QTest::newRow("importo di 13 caratteri")
        << rc::Eccedenze(importo) << QStringList{" - Nr. 15 del 05/03/2024: importo di oltre 12 caratteri"};
    rc::Documento importo12 = Fattura();
    // Sign, eight digits, dot and two decimals make exactly 12 characters, the largest negative
    // size that fits. One digit more, as in -100000000.00 below, makes 13.
    importo12.importo = Euro("-99999999.99"); // 12 characters
    QTest::newRow("importo di 12 caratteri") << rc::Eccedenze(importo12) << QStringList();
    rc::Documento imponibile = Fattura();
    imponibile.righe[0].imponibile = Euro("-100000000.00");
    QTest::newRow("imponibile di 13 caratteri")
        << rc::Eccedenze(imponibile) << QStringList{" - Nr. 15 del 05/03/2024: importo di oltre 12 caratteri"};

    // Two limits are exceeded at once: both are reported, the code before the amount, and the
    // order counts in the comparison.
    rc::Incasso incasso = Incasso();
    incasso.codRubrica = 123456;
    incasso.importo = Euro("-100000000");
    QTest::newRow("incasso") << rc::Eccedenze(incasso)
                             << QStringList{
                                    " - Incasso del 01/04/2024 (fattura nr. 15): codice cliente 123456 di "
                                    "oltre 5 cifre",
                                    " - Incasso del 01/04/2024 (fattura nr. 15): importo di oltre 12 caratteri"};
    rc::Cliente cliente = Cliente();
    // The lambda is called on the spot to build a customer at the limit: 99999 still has five
    // digits, 100000 in the next row does not.
    QTest::newRow("cliente 99999") << [] {
        rc::Cliente k = Cliente();
        k.codice = 99999;
        return rc::Eccedenze(k);
    }() << QStringList();
    cliente.codice = 100000;
    QTest::newRow("cliente 100000") << rc::Eccedenze(cliente)
                                    << QStringList{" - Cliente 100000 - Rossi Mario: codice di oltre 5 cifre"};
}

void TestRecordContabili::eccedenze()
{
    QFETCH(QStringList, trovate);
    QFETCH(QStringList, attese);
    QCOMPARE(trovate, attese);
}

// The macro stands inside the namespace, where the class name is found. The .moc file comes after
// the closing brace because moc writes the class name with its namespace.
PROVA_APPLESS_MAIN(TestRecordContabili)
} // namespace tst_recordcontabili

#include "tst_recordcontabili.moc"
