// Page macros and variables, session placeholders as bound parameters, the
// list query and the text of a search.
#include "framework/MacroPagina.h"
#include "framework/QueryElenco.h"
#include "framework/tqModelloElenco.h"

#include "common/Currency.h"
#include "common/Errore.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_macro {

using namespace MacroPagina;

namespace {

// A session store of the test.
LettoreSessione sessione(const QVariantMap &valori)
{
    // The map is captured by value, so the reader outlives the temporary passed to it. The keys
    // are scanned one by one because a map lookup would be case-sensitive, and the tests ask for
    // [idcliente] where the store has IDCliente.
    return [valori](const QString &chiave) {
        for (auto it = valori.constBegin(); it != valori.constEnd(); ++it)
            if (it.key().compare(chiave, Qt::CaseInsensitive) == 0)
                return it.value();
        // Throwing, instead of returning an empty QVariant, keeps a missing key apart from a key
        // with an empty value. The tests on missing keys rely on this error coming through the
        // functions under test.
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("manca ") + chiave);
    };
}

} // namespace

// Calls the functions of MacroPagina and QueryElenco directly, with the session given as a reader
// function. No database is opened: queries are judged by their text and their list of parameters.
// Most slots are driven by a table whose last column is the expected result.
class TestMacro : public QObject
{
    Q_OBJECT

private slots:
    void messaggiMacro_data();
    void messaggiMacro();
    void variabiliEOrdine();
    void chiaveMancante();
    void segnaposti();
    void segnapostoSenzaChiusura();
    void valoriSessioneInTesto();
    void inserimentoContinuo_data();
    void inserimentoContinuo();
    void ordineAlfabetico_data();
    void ordineAlfabetico();
    void componiQuery_data();
    void componiQuery();
    void filtro();
    void colonnaRicerca_data();
    void colonnaRicerca();
    void testoRicerca_data();
    void testoRicerca();
    void formatoColonna_data();
    void formatoColonna();
};

void TestMacro::messaggiMacro_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("vista");
    QTest::addColumn<int>("schedaInput");
    QTest::addColumn<int>("schedaStampa");
    QTest::addColumn<QString>("messaggio");
    // The number in the name counts from 1 and the card index from 0, so tqInput2 is true on index
    // 1. The rows put 255 in an index that the view does not use.
    QTest::newRow("tqInput2 con la scheda 1") << "tqInput2" << 2 << 1 << 255 << "macrotqInput2:True";
    QTest::newRow("tqInput2 con l'elenco") << "tqInput2" << 3 << 255 << 255 << "macrotqInput2:False";
    // A name without its number is False even with card 0 open.
    QTest::newRow("tqInput senza numero") << "tqInput" << 2 << 0 << 255 << "macrotqInput:False";
    QTest::newRow("tqElenco con l'elenco") << "tqElenco" << 3 << 255 << 255 << "macrotqElenco:True";
    QTest::newRow("tqElenco con una stampa") << "tqElenco" << 4 << 255 << 0 << "macrotqElenco:False";
    QTest::newRow("tqStampa1 con la stampa 0") << "tqStampa1" << 4 << 255 << 0 << "macrotqStampa1:True";
    // The session of this test has no tqAltro and its reader throws on a missing key, so an
    // unknown tq name has to come out False, not as an error.
    QTest::newRow("tqAltro") << "tqAltro" << 3 << 255 << 255 << "macrotqAltro:False";
    // The part after the underscore is compared with the session value of the name before it:
    // Sezionale holds 1, so _1 is True and _0, in the next row, is False.
    QTest::newRow("Sezionale_1 con il numero 1") << "Sezionale_1" << 3 << 255 << 255 << "macroSezionale_1:True";
    QTest::newRow("Sezionale_0 con il numero 1") << "Sezionale_0" << 3 << 255 << 255 << "macroSezionale_0:False";
    // A Boolean is compared by its text True, the same text that the plain name StampaLogo gives
    // in the last row.
    QTest::newRow("StampaLogo_True") << "StampaLogo_True" << 3 << 255 << 255 << "macroStampaLogo_True:True";
    QTest::newRow("valore di sessione") << "AnnoInLinea" << 3 << 255 << 255 << "macroAnnoInLinea:2024";
    QTest::newRow("Booleano") << "StampaLogo" << 3 << 255 << 255 << "macroStampaLogo:True";
}

void TestMacro::messaggiMacro()
{
    QFETCH(QString, nome);
    QFETCH(int, vista);
    QFETCH(int, schedaInput);
    QFETCH(int, schedaStampa);
    const auto valori = sessione({{QStringLiteral("Sezionale"), QVariant::fromValue(qint16(1))},
                                  {QStringLiteral("AnnoInLinea"), QStringLiteral("2024")},
                                  {QStringLiteral("StampaLogo"), true}});
    // The table holds plain ints, since the rows are written with int literals; the card indexes
    // are narrowed to quint8 only here.
    StatoVista stato{vista, quint8(schedaInput), quint8(schedaStampa)};
    QTEST(MessaggioMacro(nome, stato, valori), "messaggio");
}

void TestMacro::variabiliEOrdine()
{
    // Zero is a value like the others and must give varIDCliente:0, not an empty text. The raw
    // Currency counts ten-thousandths: 12345000 is 1234.5, written with a decimal comma and no
    // trailing zeros.
    const auto valori = sessione({{QStringLiteral("IDCliente"), QVariant::fromValue(qint16(0))},
                                  {QStringLiteral("Fido"), QVariant::fromValue(Currency::daGrezzo(12345000))},
                                  {QStringLiteral("Data"), QDate(2024, 3, 1)}});
    const QStringList m =
        Messaggi({QStringLiteral("tqElenco")},
                 {QStringLiteral("IDCliente"), QStringLiteral("Fido"), QStringLiteral("Data")}, {3, 255, 255}, valori);
    // Macros come before variables, and the variables follow the list passed in, not the session
    // map, whose key order would put Data first.
    QCOMPARE(m, QStringList({QStringLiteral("macrotqElenco:True"), QStringLiteral("varIDCliente:0"),
                             QStringLiteral("varFido:1234,5"), QStringLiteral("varData:01/03/2024")}));
}

void TestMacro::chiaveMancante()
{
    // With an empty store every lookup throws, so a call that succeeds here proves that it did not
    // need the session.
    const auto valori = sessione({});
    QVERIFY_THROWS_EXCEPTION(Errore, MessaggioVariabile(QStringLiteral("IDCliente"), valori));
    QVERIFY_THROWS_EXCEPTION(Errore, MessaggioMacro(QStringLiteral("Sezionale_1"), {}, valori));
    // Frame macros need no session value.
    QCOMPARE(MessaggioMacro(QStringLiteral("tqElenco"), {3, 255, 255}, valori), QStringLiteral("macrotqElenco:True"));
}

void TestMacro::segnaposti()
{
    const auto valori = sessione({{QStringLiteral("StampaLogo"), true},
                                  {QStringLiteral("IDCliente"), 42},
                                  {QStringLiteral("Nome"), QStringLiteral("d'Amico'); DROP TABLE Rubrica; --")}});
    // Braces and square brackets both mark a session key. Numbers are given in the order of first
    // use, the select before the where: StampaLogo is ?1, IDCliente ?2, Nome ?3.
    const auto p = QueryElenco::Prepara(QStringLiteral("Nome, {StampaLogo} AS Logo"), QStringLiteral("Rubrica"),
                                        QStringLiteral("IDCliente = [IDCliente] OR IDPadre = [idcliente] OR "
                                                       "Nome = [Nome]"),
                                        valori);
    // A Boolean binds with its type (1 in SQLite, its True); the same key
    // twice is one parameter; nothing of the values enters the text.
    QCOMPARE(p.select, QStringLiteral("Nome, ?1 AS Logo"));
    // [idcliente] differs from [IDCliente] only in case, so it reuses ?2 instead of adding a
    // parameter.
    QCOMPARE(p.where, QStringLiteral("IDCliente = ?2 OR IDPadre = ?2 OR Nome = ?3"));
    QCOMPARE(p.from, QStringLiteral("Rubrica"));
    // Four placeholders give three values. Parameter ?n is at index n - 1, so the order of this
    // list must not change once the text is made.
    QCOMPARE(p.parametri.size(), 3);
    QCOMPARE(p.parametri.at(0).metaType().id(), int(QMetaType::Bool));
    QCOMPARE(p.parametri.at(0).toBool(), true);
    QCOMPARE(p.parametri.at(1).toInt(), 42);
    // The value arrives as it was, quote included: it is bound and needs no escaping.
    QCOMPARE(p.parametri.at(2).toString(), QStringLiteral("d'Amico'); DROP TABLE Rubrica; --"));
    // A key missing from the store is reported, and nothing is composed.
    QVERIFY_THROWS_EXCEPTION(Errore, QueryElenco::Prepara(QStringLiteral("*"), QStringLiteral("Rubrica"),
                                                          QStringLiteral("ID = [Assente]"), valori));
}

void TestMacro::segnapostoSenzaChiusura()
{
    // The key is in the store, so the error can come only from the missing bracket. Both kinds are
    // tried, the square one in the where and the brace in the select.
    const auto valori = sessione({{QStringLiteral("IDCliente"), 1}});
    QVERIFY_THROWS_EXCEPTION(Errore, QueryElenco::Prepara(QStringLiteral("*"), QStringLiteral("Rubrica"),
                                                          QStringLiteral("ID = [IDCliente"), valori));
    QVERIFY_THROWS_EXCEPTION(
        Errore, QueryElenco::Prepara(QStringLiteral("{IDCliente"), QStringLiteral("Rubrica"), QString(), valori));
}

void TestMacro::valoriSessioneInTesto()
{
    const auto valori = sessione({{QStringLiteral("Sezionale"), 1}, {QStringLiteral("StampaLogo"), false}});
    // Here the values enter the text itself, at every occurrence, where Prepara would leave ?n and
    // a bound value. A Boolean is written as False, not as 0.
    QCOMPARE(SostituisciValoriSessione(QStringLiteral("Serie [Sezionale] e [Sezionale], logo [StampaLogo]"), valori),
             QStringLiteral("Serie 1 e 1, logo False"));
}

void TestMacro::inserimentoContinuo_data()
{
    QTest::addColumn<bool>("nuovo");
    QTest::addColumn<bool>("disabilitato");
    QTest::addColumn<bool>("continua");
    // Insertion goes on only when the record is new and the continuation is not disabled; either
    // condition failing is enough to stop it.
    QTest::newRow("nuovo record dell'utente") << true << false << true;
    QTest::newRow("AggiungiScheda per un solo record") << true << true << false;
    QTest::newRow("record aperto dall'elenco") << false << false << false;
}

void TestMacro::inserimentoContinuo()
{
    QFETCH(bool, nuovo);
    QFETCH(bool, disabilitato);
    QTEST(InserimentoContinuo(nuovo, disabilitato), "continua");
}

void TestMacro::componiQuery_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("query");
    QTest::newRow("tutte le parti")
        << "Attivo = 1"
        << "RagioneSociale"
        << "SELECT ID, Codice FROM Rubrica WHERE Attivo = 1 ORDER BY RagioneSociale COLLATE ALFABETICO";
    // An empty where drops the keyword WHERE too, and an empty key, in the next row, drops ORDER
    // BY. The collation goes before DESC because SQL accepts COLLATE only as part of the ordering
    // expression.
    QTest::newRow("senza where") << ""
                                 << "Codice DESC"
                                 << "SELECT ID, Codice FROM Rubrica ORDER BY Codice COLLATE ALFABETICO DESC";
    QTest::newRow("senza chiavi") << "Attivo = 1"
                                  << ""
                                  << "SELECT ID, Codice FROM Rubrica WHERE Attivo = 1";
}

void TestMacro::ordineAlfabetico_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("ordine");
    QTest::newRow("una colonna") << "Descrizione"
                                 << "Descrizione COLLATE ALFABETICO";
    // Each key gets its own collation: a single one at the end would apply to Codice alone and
    // leave RagioneSociale in its default order.
    QTest::newRow("tabella, discendente, seconda colonna")
        << "Rubrica.RagioneSociale DESC, Codice"
        << "Rubrica.RagioneSociale COLLATE ALFABETICO DESC, Codice COLLATE ALFABETICO";
    // The direction is recognised in any case and kept as typed, and the collation goes before
    // both it and the nulls clause.
    QTest::newRow("asc minuscolo e nulls") << "Nome asc nulls last"
                                           << "Nome COLLATE ALFABETICO asc nulls last";
    // A comma inside parentheses does not separate keys: split there, the result would be two
    // broken pieces, "coalesce(Nome" and "Cognome)".
    QTest::newRow("virgola in una funzione") << "coalesce(Nome, Cognome) DESC"
                                             << "coalesce(Nome, Cognome) COLLATE ALFABETICO DESC";
    // A comma inside a quoted name belongs to the name, so this is two keys and not three.
    QTest::newRow("virgola tra virgolette") << "\"Nome, breve\", Codice"
                                            << "\"Nome, breve\" COLLATE ALFABETICO, Codice COLLATE ALFABETICO";
    // A key that names its collation keeps it, and only the others get ALFABETICO.
    QTest::newRow("collazione propria") << "Sigla COLLATE BINARY, Nome"
                                        << "Sigla COLLATE BINARY, Nome COLLATE ALFABETICO";
    // DESC counts as a direction only as a word of its own, not as the end of a column name.
    QTest::newRow("colonna che finisce in desc") << "Descrizione_DESC"
                                                 << "Descrizione_DESC COLLATE ALFABETICO";
}

void TestMacro::ordineAlfabetico()
{
    QFETCH(QString, chiave);
    QTEST(QueryElenco::OrdineAlfabetico(chiave), "ordine");
}

void TestMacro::componiQuery()
{
    QFETCH(QString, where);
    QFETCH(QString, chiave);
    QueryElenco::Parti p{QStringLiteral("ID, Codice"), QStringLiteral("Rubrica"), where, {}};
    QTEST(QueryElenco::Componi(p, chiave).testo, "query");
}

void TestMacro::filtro()
{
    // The typed text is a parameter; the page's own WHERE keeps its meaning in parentheses.
    QueryElenco::Parti p{
        QStringLiteral("ID, Nome"), QStringLiteral("Rubrica"), QStringLiteral("Tipo = ?1 OR Tipo = 2"), {QVariant(1)}};
    // The page already uses ?1, so the typed text is appended as ?2 and the page's numbers stay
    // valid. Without the parentheses AND would bind tighter than OR, and every row with Tipo 2
    // would pass whatever was typed.
    const auto q = QueryElenco::Filtro(p, QStringLiteral("RagioneSociale DESC, Codice"),
                                       QStringLiteral("Rubrica.RagioneSociale"), QStringLiteral("l'ape"));
    // UCASE on both sides makes the match ignore case, and instr finds the text anywhere in the
    // column, taking % and _ literally as LIKE would not.
    QCOMPARE(q.testo, QStringLiteral(
                          "SELECT ID, Nome FROM Rubrica WHERE instr(UCASE(Rubrica.RagioneSociale), "
                          "UCASE(?2)) > 0 AND (Tipo = ?1 OR Tipo = 2) ORDER BY RagioneSociale COLLATE ALFABETICO DESC, "
                          "Codice COLLATE ALFABETICO"));
    QCOMPARE(q.parametri, QVariantList({1, QStringLiteral("l'ape")}));
    // With no page where there is nothing to join with AND, the typed text becomes ?1, and the
    // empty key leaves out ORDER BY.
    QueryElenco::Parti senza{QStringLiteral("ID"), QStringLiteral("Rubrica"), QString(), {}};
    QCOMPARE(QueryElenco::Filtro(senza, QString(), QStringLiteral("Nome"), QStringLiteral("x")).testo,
             QStringLiteral("SELECT ID FROM Rubrica WHERE instr(UCASE(Nome), UCASE(?1)) > 0"));
}

void TestMacro::colonnaRicerca_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("campo");
    // The search works on the first key of the order only, without its direction: "RagioneSociale
    // DESC, Codice" gives RagioneSociale.
    QTest::newRow("discendente con seconda colonna") << "RagioneSociale DESC, Codice"
                                                     << "RagioneSociale"
                                                     << "RagioneSociale";
    // The column keeps its table, as the query needs it, while the field is the bare name after
    // the dot.
    QTest::newRow("con tabella") << "SigleIva.Codice"
                                 << "SigleIva.Codice"
                                 << "Codice";
    // A list without an order gives an empty column and an empty field, not an error.
    QTest::newRow("vuota") << ""
                           << ""
                           << "";
}

void TestMacro::colonnaRicerca()
{
    QFETCH(QString, chiave);
    QFETCH(QString, colonna);
    QCOMPARE(QueryElenco::ColonnaRicerca(chiave), colonna);
    QTEST(QueryElenco::CampoRicerca(colonna), "campo");
}

void TestMacro::testoRicerca_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("dimensione");
    QTest::addColumn<bool>("anchecf");
    QTest::addColumn<QString>("atteso");
    // A code of digits only is padded on the left to the field's size: "12" in 5 gives three
    // spaces and 12. So aligned, codes compared as text follow their numeric order, 12 before 100.
    QTest::newRow("codice allineato a destra") << "Codice"
                                               << "12" << 5 << false << "   12";
    // With a letter in it the code is not aligned, only trimmed and put in upper case.
    QTest::newRow("codice con lettere") << "Codice"
                                        << " ab1 " << 5 << false << "AB1";
    // Apostrophe, spaces, ampersand and full stop are all removed, and the rest is put in upper
    // case.
    QTest::newRow("chiave normalizzata") << "ChiaveRicerca"
                                         << "d'Amico & c." << 80 << false << "DAMICOC";
    // A tax code of digits is aligned only when anchecf is true: here 123 stays as typed, while in
    // the next row it gets 13 spaces to fill 16.
    QTest::newRow("codice fiscale in ricerca") << "CodiceFiscale"
                                               << "123" << 16 << false << "123";
    QTest::newRow("codice fiscale in filtro") << "CodiceFiscale"
                                              << "123" << 16 << true << "             123";
    // Spaces inside the text go too, and the result is not padded to 6.
    QTest::newRow("chiave e codice") << "CodiceChiave"
                                     << "a 1 2" << 6 << false << "A12";
    // A field with no rule of its own passes the text through, case included.
    QTest::newRow("altro campo") << "RagioneSociale"
                                 << "rossi" << 80 << false << "rossi";
}

void TestMacro::testoRicerca()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(int, dimensione);
    QFETCH(bool, anchecf);
    QTEST(QueryElenco::TestoRicerca(campo, testo, dimensione, anchecf), "atteso");
}

void TestMacro::formatoColonna_data()
{
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("data") << QVariant(QDate(2024, 3, 1)) << "dd/mm/yyyy"
                          << "01/03/2024";
    // Minutes are nn in these formats, as mm is the month.
    QTest::newRow("data e ora") << QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 30))) << "dd/mm/yyyy hh:nn"
                                << "01/03/2024 10:30";
    // The raw value is 1234.5678, rounded to two decimals. The comma and the point of the format
    // stand for the thousands and decimal separators, and come out as the Italian point and comma.
    QTest::newRow("importo") << QVariant::fromValue(Currency::daGrezzo(12345678)) << "#,##0.00"
                             << "1.234,57";
    QTest::newRow("intero con zeri") << QVariant(12) << "00000"
                                     << "00012";
    // Without a format the amount has no grouping and only the decimals it needs.
    QTest::newRow("senza formato") << QVariant::fromValue(Currency::daGrezzo(12345000)) << ""
                                   << "1234,5";
    // Text that is not a number ignores the numeric format and is shown as it is.
    QTest::newRow("testo con formato numerico") << QVariant(QStringLiteral("abc")) << "#,##0"
                                                << "abc";
    // A null gives an empty cell, not 0,00, so it can be told from a real zero.
    QTest::newRow("nullo") << QVariant() << "#,##0.00"
                           << "";
}

void TestMacro::formatoColonna()
{
    QFETCH(QVariant, valore);
    QFETCH(QString, formato);
    QTEST(FormattaValoreColonna(valore, formato), "atteso");
}

PROVA_GUILESS_MAIN(TestMacro)
} // namespace tst_macro

#include "tst_macro.moc"
