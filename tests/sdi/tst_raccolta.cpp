// The gathering of one e-invoice over a real company database: the record's
// values by the rules of routing, parties, withholdings, document type and
// payment; the VAT detail's e-invoice amounts; what a failed gathering leaves.

#include "support/AziendaFE.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "sdi/RaccoltaDatiFE.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_raccolta {

using namespace mFatturaElettronica;

namespace {

// Condition for the fixture's aggiorna when a write must hit one row; the ID is bound to the
// question mark through the list passed after it. Calls that leave it out name no row, so they
// suit tables where the test has only the row it cares about.
const QString Id = QStringLiteral("ID = ?");

// Runs the gathering on the company's database and returns its record by value. With lConferma
// true it also rewrites the e-invoice amounts of the VAT detail; with false it only reads, as
// visualizzazioneNonTocca checks.
RecordFattura raccogli(AziendaFE &a, qint32 id, bool lConferma = true)
{
    return RaccogliDatiFatturaEScriviImponibili(a.db(), id, lConferma);
}

// Turns a literal into an exact Currency, so that no expected amount passes through a
// floating-point number. Decimals are written with a comma, as in "149,99". The text must be a
// valid amount, because the result is unwrapped without a check.
Currency importo(const char *testo)
{
    return Currency::daTesto(QString::fromLatin1(testo)).value();
}

// Every row of the tables the gathering reads or writes, as text: two dumps
// differ when any value of any row changed.
QStringList istantanea(AziendaFE &a)
{
    QStringList righe;
    // A table that the gathering starts to write must be added to this list, or
    // visualizzazioneNonTocca will not notice a change in it.
    for (const char *t : {"FattureElettroniche", "DatiFatturaElettronica", "DatiStudio", "FattureEmesse", "Rubrica",
                          "RubricaSedi", "RubricaPersone", "FattureEmesseDettaglioIva", "ImportiDaFatturare",
                          "SigleIva", "DatiSupplementari", "CatalogoAllegati", "Notifiche"}) {
        // The table name goes into the text because SQL cannot bind an identifier. Ordering by
        // rowid keeps the rows in the same sequence in both dumps, so a difference comes from the
        // data and not from the order in which rows were returned.
        tqGestioneTabelle::Recordset rs(a.db(),
                                        QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
        for (; !rs.Eof(); rs.MoveNext()) {
            // The table name opens each line, so equal values in two tables still give different
            // lines.
            QStringList campi{QLatin1String(t)};
            for (int i = 0; i < rs.FieldCount(); ++i)
                campi << rs[i].Testo();
            righe << campi.join(QLatin1Char('|'));
        }
    }
    return righe;
}

// The e-invoice amount of a VAT detail row.
Currency imponibileElettronica(AziendaFE &a, qint32 idRiga)
{
    // Reads the stored value straight from the table, past any record held in memory. The row must
    // exist: the field is taken without testing for the end of the recordset.
    tqGestioneTabelle::Recordset rs(a.db(),
                                    QStringLiteral("SELECT ImponibileElettronica FROM FattureEmesseDettaglioIva "
                                                   "WHERE ID = ?"),
                                    {idRiga});
    return rs[QStringLiteral("ImponibileElettronica")].Importo();
}

} // namespace

// Checks the gathering through its returned record, the rows it leaves in the database and the
// errors it throws. Qt Test runs each private slot as a test and feeds it the rows of the slot
// with the same name plus "_data". Each test builds its own AziendaFE, changes the few values its
// rule depends on, then calls raccogli, so tests share no database; the one thing they share is
// the process clock, which cleanup resets.
class TestRaccolta : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, also when a check has
    // failed and returned early. It removes the clock set by orologioPrima2017, which would
    // otherwise leave the following tests in 2016.
    void cleanup() { Orologio::Imposta({}); }

    void casoCompleto();
    void instradamento_data();
    void instradamento();
    void controparteEstera_data();
    void controparteEstera();
    void sezionale_data();
    void sezionale();
    void tipoDocumento_data();
    void tipoDocumento();
    void aziendaPersonaFisica_data();
    void aziendaPersonaFisica();
    void cessionarioPrivato_data();
    void cessionarioPrivato();
    void rea_data();
    void rea();
    void ritenuta_data();
    void ritenuta();
    void altraRitenuta();
    void trasmittente_data();
    void trasmittente();
    void sigleIvaCasse_data();
    void sigleIvaCasse();
    void importoPagamento_data();
    void importoPagamento();
    void causaleTagliata();
    void sceltaSede_data();
    void sceltaSede();
    void orologioPrima2017_data();
    void orologioPrima2017();
    void imponibileElettronicaAzzerato();
    void visualizzazioneNonTocca();
    void righeMancanti_data();
    void righeMancanti();
    void valoreNullo_data();
    void valoreNullo();
    void raccoltaFallitaNonLasciaNulla();
};

// One complete e-invoice checked field by field. The values written before the gathering are those
// it has to reshape: blanks to trim, a province to put in capitals, dates to turn into text and a
// suffix to join to the number.
void TestRaccolta::casoCompleto()
{
    AziendaFE a;
    // Returns the ID of the e-invoice row, which is what the gathering takes. The IDs of the
    // issued invoice, the customer and the VAT row are read from the fixture's own members.
    const qint32 id = a.completa();
    // The suffix is appended to the document's number 12, giving "12/A" below.
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CodaDocumento"), QStringLiteral("/A"), Id, {id});
    // The blanks at both ends must be gone in the record, while the code itself stays as written.
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("PagamentoIBAN"),
               QStringLiteral(" IT60X0542811101000000123456 "), Id, {id});
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("PagamentoDataScadenza"), QDate(2024, 4, 15), Id,
               {id});
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("SAL"), 3, Id, {id});
    // Written in small letters; the record must hold "FC".
    a.aggiorna(QStringLiteral("DatiFatturaElettronica"), QStringLiteral("Provincia"), QStringLiteral("fc"));
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("CodSiglaIvaEsenzione"), QStringLiteral(" N35 "), Id,
               {a.idControparte});
    // Dates leave the gathering as day/month/year text with leading zeros: 10 January 2024 becomes
    // "10/01/2024".
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("DataEsenzione"), QDate(2024, 1, 10), Id, {a.idControparte});

    const RecordFattura r = raccogli(a, id);
    QCOMPARE(r.IDFatturaElettronica, id);
    QCOMPARE(r.IDFatturaEmessa, a.idFattura);
    QVERIFY(r.FormatoVersione12);
    QCOMPARE(r.NomeFile, QStringLiteral("IT01234567897_0000A.xml"));
    QCOMPARE(r.ProgressivoInvio, QStringLiteral("0000A"));
    QCOMPARE(r.CartellaFile, a.cartellaFE());
    QCOMPARE(r.FormatoTrasmissione, QStringLiteral("FPR12"));
    QCOMPARE(r.CodiceDestinatario, QStringLiteral("ABC1234"));
    QCOMPARE(r.TipoDocumento, QStringLiteral("TD01"));
    QVERIFY(!r.Autofattura);
    QCOMPARE(r.Divisa, QStringLiteral("EUR"));
    QCOMPARE(r.DataDocumento, QStringLiteral("15/03/2024"));
    QCOMPARE(r.NumeroDocumento, QStringLiteral("12/A"));
    QCOMPARE(r.RiferimentoFase, qint16(3));
    QCOMPARE(r.DenominazioneCedente, QStringLiteral("Studio Dolvenstra Srl"));
    QCOMPARE(r.IdCodiceCedente, QStringLiteral("01234567897"));
    QCOMPARE(r.ProvinciaCedente, QStringLiteral("FC"));
    QCOMPARE(r.RegimeFiscaleCedente, QStringLiteral("RF01"));
    QCOMPARE(r.IdPaeseCessionario, QStringLiteral("IT"));
    QCOMPARE(r.IdCodiceCessionario, QStringLiteral("12345678903"));
    QCOMPARE(r.DenominazioneCessionario, QStringLiteral("Alfa Servizi Srl"));
    QCOMPARE(r.IndirizzoCessionario, QStringLiteral("Via Roma 1"));
    QCOMPARE(r.NazioneCessionario, QStringLiteral("IT"));
    // The customer has no seat of type 4, so the permanent establishment stays blank; sceltaSede
    // covers the other case.
    QVERIFY(r.IndirizzoStabileOrganizzazione.isEmpty());
    QCOMPARE(r.CodSiglaIvaEsenzione, QStringLiteral("N35"));
    QCOMPARE(r.DataEsenzione, QStringLiteral("10/01/2024"));
    QCOMPARE(r.PagamentoIBAN, QStringLiteral("IT60X0542811101000000123456"));
    QCOMPARE(r.PagamentoDataScadenza, QStringLiteral("15/04/2024"));
    // The amount is 183 with no override of Importo or EsigibilitaIva; importoPagamento shows how
    // those two fields change it.
    QCOMPARE(r.ImportoPagamento, Currency::daUnita(183));
    // Both withholding types stay blank because the document carries no withholding amount. A
    // blank type is how the record says that there is none.
    QVERIFY(r.TipoRitenuta.isEmpty());
    QVERIFY(r.TipoAltraRitenuta.isEmpty());
    QCOMPARE(r.PrimaSiglaIva, QString());
}

// ---- Routing ----

void TestRaccolta::instradamento_data()
{
    QTest::addColumn<int>("modalita");
    QTest::addColumn<QString>("statoEstero");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("destinatario");
    QTest::addColumn<QString>("pec");
    // Mode 0 ignores the codes and the mail address on file and sends seven zeros.
    QTest::newRow("0 privato") << 0 << ""
                               << "FPR12"
                               << "0000000"
                               << "";
    // Mode 2 is the one that gives FPA12, and it takes the six-character IPA code in place of the
    // seven-character recipient code.
    QTest::newRow("2 pubblica amministrazione") << 2 << ""
                                                << "FPA12"
                                                << "UFF123"
                                                << "";
    QTest::newRow("3 codice destinatario") << 3 << ""
                                           << "FPR12"
                                           << "ABC1234"
                                           << "";
    // The mail address appears in this mode alone, next to a recipient code of seven zeros.
    QTest::newRow("4 pec") << 4 << ""
                           << "FPR12"
                           << "0000000"
                           << "alfa@pec.it";
    // Mode 1 keeps the format SDI11 and has no recipient at all, not even the zeros.
    QTest::newRow("1 nessuna") << 1 << ""
                               << "SDI11"
                               << ""
                               << "";
    // A foreign state replaces the customer's own code ABC1234 with seven X.
    QTest::newRow("3 stato estero") << 3 << "FR"
                                    << "FPR12"
                                    << "XXXXXXX"
                                    << "";
    // The foreign state sets the recipient in mode 1 too, but the format stays SDI11: the two
    // values are decided separately.
    QTest::newRow("1 stato estero") << 1 << "FR"
                                    << "SDI11"
                                    << "XXXXXXX"
                                    << "";
}

void TestRaccolta::instradamento()
{
    QFETCH(int, modalita);
    QFETCH(QString, statoEstero);
    AziendaFE a;
    a.datiFE({});
    a.datiStudio({});
    // The IPA code and the mail address are filled in for every row, so a mode that reads the
    // wrong one shows up. The customer has no seat, which leaves StatoEstero as the only sign of a
    // foreign customer.
    a.controparte({.IPA = QStringLiteral("UFF123"),
                   .FEPec = QStringLiteral("alfa@pec.it"),
                   .StatoEstero = statoEstero,
                   .sedi = {}});
    // The mode is written over the customer's row, so the customer has to exist first.
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("FEModalita"), modalita);
    a.documento({});
    const RecordFattura r = raccogli(a, a.registro({}));
    QTEST(r.FormatoTrasmissione, "formato");
    QTEST(r.CodiceDestinatario, "destinatario");
    QTEST(r.PECDestinatario, "pec");
    QCOMPARE(r.FEModalita, quint8(modalita));
}

// Shows which data decide the customer's country and identifier, and when the recipient becomes
// seven X. The state on the customer, the country of the seat and the presence of a VAT number or
// fiscal code each play a part.
void TestRaccolta::controparteEstera_data()
{
    QTest::addColumn<QString>("partitaIva");
    QTest::addColumn<QString>("codiceFiscale");
    QTest::addColumn<QString>("statoEstero");
    QTest::addColumn<QString>("nazioneSede"); // "-": no seat
    QTest::addColumn<QString>("idPaese");
    QTest::addColumn<QString>("idCodice");
    QTest::addColumn<QString>("destinatario");
    QTest::addColumn<QString>("nazione");
    // Without a VAT number or fiscal code a foreign customer gets eleven zeros as identifier,
    // under the country of the foreign seat.
    QTest::newRow("privato estero") << ""
                                    << ""
                                    << "FR"
                                    << "FR"
                                    << "FR"
                                    << "00000000000"
                                    << "XXXXXXX"
                                    << "FR";
    // The foreign state alone is enough for the seven X. The identifier still goes out under IT,
    // and the country of the address stays blank because there is no seat to take it from.
    QTest::newRow("partita iva e stato estero senza sede") << "12345678903"
                                                           << "12345678903"
                                                           << "FR"
                                                           << "-"
                                                           << "IT"
                                                           << "12345678903"
                                                           << "XXXXXXX"
                                                           << "";
    // The identifier keeps its letters: DE123456789 is passed whole, next to the country DE.
    QTest::newRow("partita iva estera con sede") << "DE123456789"
                                                 << ""
                                                 << "DE"
                                                 << "DE"
                                                 << "DE"
                                                 << "DE123456789"
                                                 << "XXXXXXX"
                                                 << "DE";
    // A foreign seat is enough by itself when the customer has neither code: the result is the
    // same as with a foreign state.
    QTest::newRow("sede estera senza stato estero e senza codice fiscale") << ""
                                                                           << ""
                                                                           << ""
                                                                           << "CH"
                                                                           << "CH"
                                                                           << "00000000000"
                                                                           << "XXXXXXX"
                                                                           << "CH";
    // With a fiscal code, the foreign seat no longer makes the customer foreign for routing. The
    // customer's own recipient code is used and the VAT identifier stays blank, while the address
    // keeps its country CH.
    QTest::newRow("sede estera con codice fiscale") << ""
                                                    << "RSSMRA80A01H501U"
                                                    << ""
                                                    << "CH"
                                                    << ""
                                                    << ""
                                                    << "ABC1234"
                                                    << "CH";
    // A country made of blanks counts as missing and becomes IT.
    QTest::newRow("nazione della sede vuota") << "12345678903"
                                              << "12345678903"
                                              << ""
                                              << " "
                                              << "IT"
                                              << "12345678903"
                                              << "ABC1234"
                                              << "IT";
}

void TestRaccolta::controparteEstera()
{
    QFETCH(QString, partitaIva);
    QFETCH(QString, codiceFiscale);
    QFETCH(QString, statoEstero);
    QFETCH(QString, nazioneSede);
    AziendaFE a;
    a.datiFE({});
    a.datiStudio({});
    // The default customer comes with a seat already, which is why front() can be used below.
    AziendaFE::Controparte c{.PartitaIva = partitaIva, .CodiceFiscale = codiceFiscale, .StatoEstero = statoEstero};
    // The dash stands for no seat, since a blank country is itself one of the cases.
    if (nazioneSede == QLatin1String("-"))
        c.sedi.clear();
    else
        c.sedi.front().Nazione = nazioneSede;
    a.controparte(c);
    a.documento({});
    const RecordFattura r = raccogli(a, a.registro({}));
    QTEST(r.IdPaeseCessionario, "idPaese");
    QTEST(r.IdCodiceCessionario, "idCodice");
    QTEST(r.CodiceDestinatario, "destinatario");
    QTEST(r.NazioneCessionario, "nazione");
}

// Some values of Sezionale force the recipient to seven zeros, whatever the customer has on file:
// 6 and 14 do, 5 does not.
void TestRaccolta::sezionale_data()
{
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<QString>("statoEstero");
    QTest::addColumn<QString>("destinatario");
    QTest::newRow("5") << 5 << ""
                       << "ABC1234";
    QTest::newRow("6") << 6 << ""
                       << "0000000";
    QTest::newRow("14") << 14 << ""
                        << "0000000";
    // The order of the two rules: with 14 the zeros win over the seven X that a foreign state
    // would give.
    QTest::newRow("14 estero") << 14 << "FR"
                               << "0000000";
}

void TestRaccolta::sezionale()
{
    QFETCH(int, sezionale);
    QFETCH(QString, statoEstero);
    AziendaFE a;
    const qint32 id = a.completa();
    // Written after completa, because the document and the customer must exist before their fields
    // can be changed.
    a.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("Sezionale"), sezionale);
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("StatoEstero"), statoEstero);
    QTEST(raccogli(a, id).CodiceDestinatario, "destinatario");
}

// Ties the number stored in the registry to the TD code and to the two self-invoice flags, for the
// values 0 to 19.
void TestRaccolta::tipoDocumento_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("partitaIva");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("autofattura");
    QTest::addColumn<bool>("agricola");
    QTest::addColumn<QString>("idPaese");
    QTest::addColumn<QString>("idCodice");
    const QString piva = QStringLiteral("12345678903");
    // The position in the array is the stored number, which does not follow the TD number: 6 is
    // TD20, 8 is TD16 and 12 is TD21. TD01 appears twice, at 0 and at 7, so the code alone cannot
    // tell those two apart.
    const char *codici[] = {"TD01", "TD02", "TD03", "TD04", "TD05", "TD06", "TD20", "TD01", "TD16", "TD17",
                            "TD18", "TD19", "TD21", "TD22", "TD23", "TD24", "TD25", "TD26", "TD27", "TD28"};
    for (int i = 0; i < 20; ++i) {
        // Self-invoices are the numbers 6, 7, 8 to 11 and 19, that is TD20, the second TD01, TD16
        // to TD19 and TD28.
        const bool autofattura = i == 6 || i == 7 || (i >= 8 && i <= 11) || i == 19;
        // Number 7 is the only agricultural one; this flag and the self-invoice flag are what
        // separate it from number 0. Number 19 changes the customer's country to SM and leaves the
        // VAT number as it is.
        QTest::addRow("%d", i) << i << piva << QString::fromLatin1(codici[i]) << autofattura << (i == 7)
                               << (i == 19 ? QStringLiteral("SM") : QStringLiteral("IT")) << piva;
    }
    // San Marino without a VAT number: the country does not bring the eleven zeros.
    QTest::newRow("19 senza partita iva") << 19 << ""
                                          << "TD28" << true << false << "SM"
                                          << "";
}

void TestRaccolta::tipoDocumento()
{
    QFETCH(int, indice);
    QFETCH(QString, partitaIva);
    AziendaFE a;
    a.datiFE({});
    a.datiStudio({});
    a.controparte({.PartitaIva = partitaIva});
    // The type must come from the stored number alone: with a movement sign of -1, number 0 still
    // gives TD01.
    a.documento({.SegnoMovimento = -1, .Sezionale = 3});
    const RecordFattura r = raccogli(a, a.registro({.TipoDocumento = indice}));
    QTEST(r.TipoDocumento, "tipo");
    QTEST(r.Autofattura, "autofattura");
    QTEST(r.AutofatturaAgricola, "agricola");
    QTEST(r.IdPaeseCessionario, "idPaese");
    QTEST(r.IdCodiceCessionario, "idCodice");
}

// ---- Natural persons ----

void TestRaccolta::aziendaPersonaFisica_data()
{
    QTest::addColumn<QString>("codiceFiscale");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("denominazione");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cognomeCedente");
    QTest::addColumn<QString>("tipoRitenuta");
    // The surname reaches the record with its trailing blank: it is not trimmed on the way.
    QTest::newRow("persona fisica") << "RSSMRA80A01H501U"
                                    << "Rossi "
                                    << ""
                                    << "Mario"
                                    << "Rossi "
                                    << "RT01";
    // The 11-character code keeps the company name, yet the withholding is RT01, because that
    // choice looks at the surname and not at the length of the code.
    QTest::newRow("codice di 11 con cognome") << "01234567897"
                                              << "Rossi"
                                              << "Studio Dolvenstra Srl"
                                              << ""
                                              << ""
                                              << "RT01";
    // Without a surname even a 16-character code is treated as a company, both for the name and
    // for RT02.
    QTest::newRow("codice di 16 senza cognome") << "RSSMRA80A01H501U"
                                                << ""
                                                << "Studio Dolvenstra Srl"
                                                << ""
                                                << ""
                                                << "RT02";
    // The two tests part on a surname of blanks: it counts as empty for the name, so the company
    // name stays, but as present for the withholding, which gives RT01.
    QTest::newRow("codice di 16 cognome di spazi") << "RSSMRA80A01H501U"
                                                   << "  "
                                                   << "Studio Dolvenstra Srl"
                                                   << ""
                                                   << ""
                                                   << "RT01";
}

void TestRaccolta::aziendaPersonaFisica()
{
    QFETCH(QString, codiceFiscale);
    QFETCH(QString, cognome);
    AziendaFE a;
    const qint32 id = a.completa();
    // Replaces the company data that completa wrote. The first name is filled in for every row, so
    // the blank names expected in three of them come from the rule and not from missing data.
    a.datiFE({.CodiceFiscale = codiceFiscale, .Nome = QStringLiteral("Mario"), .Cognome = cognome});
    // Without a withholding amount the type would stay blank and the RT01 and RT02 cases could not
    // be told apart.
    a.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("RitenutaAcconto"), Currency::daUnita(20).comeVariant());
    const RecordFattura r = raccogli(a, id);
    QTEST(r.DenominazioneCedente, "denominazione");
    QTEST(r.NomeCedente, "nome");
    QTEST(r.CognomeCedente, "cognomeCedente");
    QTEST(r.TipoRitenuta, "tipoRitenuta");
}

// A customer without a VAT number and with a 16-character fiscal code is a private person. The
// name is then looked up among the customer's linked persons by fiscal code, and the company name
// is left out.
void TestRaccolta::cessionarioPrivato_data()
{
    // Persons: "tipo:codice fiscale:cognome" separated by ";".
    QTest::addColumn<QString>("partitaIva");
    QTest::addColumn<QString>("codiceFiscale");
    QTest::addColumn<QString>("persone");
    QTest::addColumn<QString>("denominazione");
    QTest::addColumn<QString>("cognome");
    const QString cf = QStringLiteral("BNCLCU80A01F205X");
    // All three persons have the customer's code, so the lowest type decides: 0 wins over 6 and 9
    // although it was written last.
    QTest::newRow("persona con lo stesso codice, ruolo piu' basso")
        << "" << cf << "6:" + cf + ":Titolare;9:" + cf + ":Altro;0:" + cf + ":Legale"
        << ""
        << "Legale";
    // With nobody to take the name from, the company name does not come back as a substitute:
    // every name field stays blank.
    QTest::newRow("nessuna persona") << "" << cf << ""
                                     << ""
                                     << "";
    // Type 0 is not enough on its own; the person's fiscal code has to match the customer's.
    QTest::newRow("persona di altro codice") << "" << cf << "0:RSSMRA80A01H501U:Rossi"
                                             << ""
                                             << "";
    // An 11-character code marks a company even without a VAT number, so the company name is used.
    QTest::newRow("codice fiscale di 11") << ""
                                          << "12345678903"
                                          << ""
                                          << "Alfa Servizi Srl"
                                          << "";
    // A VAT number turns the lookup off, even though a person with the right code exists.
    QTest::newRow("con partita iva") << "12345678903" << cf << "0:" + cf + ":Legale"
                                     << "Alfa Servizi Srl"
                                     << "";
}

void TestRaccolta::cessionarioPrivato()
{
    QFETCH(QString, partitaIva);
    QFETCH(QString, codiceFiscale);
    QFETCH(QString, persone);
    AziendaFE a;
    a.datiFE({});
    a.datiStudio({});
    AziendaFE::Controparte c{.PartitaIva = partitaIva, .CodiceFiscale = codiceFiscale};
    // Empty parts are skipped so that a blank column gives no person at all, and not one empty
    // entry whose fields v[1] and v[2] would not exist.
    for (const QString &p : persone.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList v = p.split(QLatin1Char(':'));
        // The first name is made from the surname plus "N", so the final check also proves that
        // both came from the same person.
        c.persone.push_back({.Tipo = v[0].toInt(), .CodiceFiscale = v[1], .Cognome = v[2], .Nome = v[2] + "N"});
    }
    a.controparte(c);
    a.documento({});
    const RecordFattura r = raccogli(a, a.registro({}));
    QTEST(r.DenominazioneCessionario, "denominazione");
    QTEST(r.CognomeCessionario, "cognome");
    QFETCH(QString, cognome);
    QCOMPARE(r.NomeCessionario, cognome.isEmpty() ? QString() : cognome + "N");
}

// The business register block is all or nothing: it needs an 11-character fiscal code, an office
// and a number. When one of them is missing, the office, number, capital, sole shareholder and
// liquidation fields all stay empty.
void TestRaccolta::rea_data()
{
    QTest::addColumn<QString>("codiceFiscale");
    QTest::addColumn<QString>("ufficio");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("socioUnico");
    QTest::addColumn<bool>("liquidazione");
    QTest::addColumn<QString>("ufficioRea");
    QTest::addColumn<QString>("numeroRea");
    QTest::addColumn<QString>("socio");
    QTest::addColumn<QString>("stato");
    // The number is trimmed, and the two flags become codes: true gives SU and LS, false gives SM
    // and LN in the row after.
    QTest::newRow("SU LS") << "01234567897"
                           << "FC"
                           << " 123456 " << true << true << "FC"
                           << "123456"
                           << "SU"
                           << "LS";
    QTest::newRow("SM LN") << "01234567897"
                           << "FC"
                           << "123456" << false << false << "FC"
                           << "123456"
                           << "SM"
                           << "LN";
    QTest::newRow("codice fiscale di 16") << "RSSMRA80A01H501U"
                                          << "FC"
                                          << "123456" << true << true << ""
                                          << ""
                                          << ""
                                          << "";
    // A number made of a blank counts as missing, because it is trimmed before the test.
    QTest::newRow("senza numero") << "01234567897"
                                  << "FC"
                                  << " " << true << true << ""
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("senza ufficio") << "01234567897"
                                   << ""
                                   << "123456" << true << true << ""
                                   << ""
                                   << ""
                                   << "";
}

void TestRaccolta::rea()
{
    QFETCH(QString, codiceFiscale);
    QFETCH(QString, ufficio);
    QFETCH(QString, numero);
    QFETCH(bool, socioUnico);
    QFETCH(bool, liquidazione);
    QFETCH(QString, ufficioRea);
    AziendaFE a;
    const qint32 id = a.completa();
    a.datiFE({.CodiceFiscale = codiceFiscale,
              .REAUfficio = ufficio,
              .REANumero = numero,
              .REACapitaleSociale = importo("10000"),
              .REASocioUnico = socioUnico,
              .REAStatoLiquidazione = liquidazione});
    const RecordFattura r = raccogli(a, id);
    QTEST(r.UfficioREA, "ufficioRea");
    QTEST(r.NumeroREA, "numeroRea");
    QTEST(r.SocioUnico, "socio");
    QTEST(r.StatoLiquidazione, "stato");
    // The capital is written as 10000 in every case, so a zero in the record shows that the
    // gathering left it out together with the rest of the block.
    QCOMPARE(r.CapitaleSociale, ufficioRea.isEmpty() ? Currency() : importo("10000"));
}

// ---- Withholdings ----

void TestRaccolta::ritenuta_data()
{
    QTest::addColumn<QVariant>("ritenuta"); // null: no withholding
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("alqRA");
    QTest::addColumn<QString>("tipoRA");
    QTest::addColumn<QVariant>("alqCliente");
    QTest::addColumn<QString>("tipoCliente");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<QString>("causale");
    const QVariant venti = Currency::daUnita(20).comeVariant();
    // An invalid QVariant is written as NULL, which is not the same case as an amount of 0.
    const QVariant nullo;
    QTest::newRow("RT02 aliquota dell'azienda") << venti << ""
                                                << "20"
                                                << "A" << nullo << ""
                                                << "RT02"
                                                << "20"
                                                << "A";
    QTest::newRow("RT01") << venti << "Rossi"
                          << "20"
                          << "A" << nullo << ""
                          << "RT01"
                          << "20"
                          << "A";
    // The customer's rate brings its own reason along: 20 with M, and not 20 with the company's A.
    QTest::newRow("aliquota 0, quella del cliente") << venti << ""
                                                    << "0"
                                                    << "A" << Currency::daUnita(20).comeVariant() << "M"
                                                    << "RT02"
                                                    << "20"
                                                    << "M";
    // The reason Z is replaced by ZO, wherever it was taken from; the next row has it from the
    // company.
    QTest::newRow("Z del cliente") << venti << ""
                                   << "0"
                                   << "A" << Currency::daUnita(20).comeVariant() << "Z"
                                   << "RT02"
                                   << "20"
                                   << "ZO";
    // Any company rate other than 0 wins: 4 is kept and the customer's 20 with M is ignored.
    QTest::newRow("Z dell'azienda") << venti << ""
                                    << "4"
                                    << "Z" << Currency::daUnita(20).comeVariant() << "M"
                                    << "RT02"
                                    << "4"
                                    << "ZO";
    // A null customer rate makes the customer's reason unusable too, so the company's pair stays:
    // rate 0 and reason A, not M.
    QTest::newRow("cliente senza aliquota") << venti << ""
                                            << "0"
                                            << "A" << nullo << "M"
                                            << "RT02"
                                            << "0"
                                            << "A";
    // A null amount and an amount of 0 give the same result: blank type and reason and a rate of
    // 0, although the company has 20 and A configured.
    QTest::newRow("ritenuta nulla") << nullo << ""
                                    << "20"
                                    << "A" << nullo << ""
                                    << ""
                                    << "0"
                                    << "";
    QTest::newRow("ritenuta 0") << Currency().comeVariant() << ""
                                << "20"
                                << "A" << nullo << ""
                                << ""
                                << "0"
                                << "";
}

void TestRaccolta::ritenuta()
{
    QFETCH(QVariant, ritenuta);
    QFETCH(QString, cognome);
    QFETCH(QString, alqRA);
    QFETCH(QString, tipoRA);
    QFETCH(QVariant, alqCliente);
    QFETCH(QString, tipoCliente);
    QFETCH(QString, aliquota);
    AziendaFE a;
    const qint32 id = a.completa();
    // Only the surname varies in the company data, since it is what chooses between RT01 and RT02.
    a.datiFE({.Cognome = cognome});
    a.datiStudio({.AlqRA = Currency::daTesto(alqRA).value(), .TipoRA = tipoRA});
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("AlqRitAcconto"), alqCliente);
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("TipoRitAcconto"), tipoCliente);
    a.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("RitenutaAcconto"), ritenuta);
    const RecordFattura r = raccogli(a, id);
    QTEST(r.TipoRitenuta, "tipo");
    // Compared as amounts and not as text, so the way a rate is formatted does not matter.
    QCOMPARE(r.AliquotaRitenuta, Currency::daTesto(aliquota).value());
    QTEST(r.CausalePagamentoRitenuta, "causale");
    // The amount is expected only together with a type: the two are set or left empty as one.
    QCOMPARE(r.ImportoRitenuta, r.TipoRitenuta.isEmpty() ? Currency() : Currency::daUnita(20));
}

// The second withholding takes its type, rate and reason from the company's settings, but it
// exists only when the document carries an amount for it. The steps change one database in turn,
// so their order matters.
void TestRaccolta::altraRitenuta()
{
    AziendaFE a;
    const qint32 id = a.completa();
    a.datiStudio({.TipoAR = QStringLiteral("RT03"), .CausalePagamentoAR = QStringLiteral("Z"), .AlqAR = importo("4")});
    RecordFattura r = raccogli(a, id);
    // The settings are complete at this point and still nothing comes out, because the document
    // has no amount yet.
    QVERIFY(r.TipoAltraRitenuta.isEmpty());
    QCOMPARE(r.ImportoAltraRitenuta, Currency());

    a.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("AltraRitenuta"), importo("6").comeVariant());
    r = raccogli(a, id);
    QCOMPARE(r.TipoAltraRitenuta, QStringLiteral("RT03"));
    QCOMPARE(r.ImportoAltraRitenuta, importo("6"));
    QCOMPARE(r.AliquotaAltraRitenuta, importo("4"));
    // Z becomes ZO for this withholding as well.
    QCOMPARE(r.CausalePagamentoAltraRitenuta, QStringLiteral("ZO"));

    // A null rate counts as 0; a null amount as no withholding.
    a.aggiorna(QStringLiteral("DatiStudio"), QStringLiteral("AlqAR"), QVariant());
    QCOMPARE(raccogli(a, id).AliquotaAltraRitenuta, Currency());
    a.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("AltraRitenuta"), QVariant());
    QVERIFY(raccogli(a, id).TipoAltraRitenuta.isEmpty());
}

// The code of the transmitter decides the whole block. When it is blank the company transmits for
// itself, and country, code, telephone and mail all come from the company.
void TestRaccolta::trasmittente_data()
{
    QTest::addColumn<QString>("txCodice");
    QTest::addColumn<QString>("paese");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("email");
    // The company identifies itself by its fiscal code and under IT; the SM, telephone and mail
    // stored for a transmitter are ignored.
    QTest::newRow("l'azienda, per codice fiscale") << ""
                                                   << "IT"
                                                   << "RSSMRA80A01H501U"
                                                   << "0543123456"
                                                   << "studio@dolvenstra.it";
    QTest::newRow("un intermediario") << "09876543210"
                                      << "SM"
                                      << "09876543210"
                                      << "0549111111"
                                      << "invio@inter.sm";
}

void TestRaccolta::trasmittente()
{
    QFETCH(QString, txCodice);
    AziendaFE a;
    const qint32 id = a.completa();
    // Country, telephone and mail of the transmitter are the same in both rows; only its code
    // changes, so a field taken from the wrong side is noticed.
    a.datiFE({.CodiceFiscale = QStringLiteral("RSSMRA80A01H501U"),
              .TXIdPaese = QStringLiteral("SM"),
              .TXIdCodice = txCodice,
              .TXTelefono = QStringLiteral("0549111111"),
              .TXEmail = QStringLiteral("invio@inter.sm")});
    const RecordFattura r = raccogli(a, id);
    QTEST(r.IdPaeseTrasmittente, "paese");
    QTEST(r.IdCodiceTrasmittente, "codice");
    QTEST(r.TelefonoTrasmittente, "telefono");
    QTEST(r.EmailTrasmittente, "email");
}

// Finds the VAT codes of the two funds among the document's VAT rows. Rows whose text begins with
// "Totale importi al" are totals and are passed over; the first and last of the others serve as
// the codes of fund 1 and fund 2. Codes come back right-aligned in five characters.
void TestRaccolta::sigleIvaCasse_data()
{
    // VAT rows in ID order: "code:Assoggettamento" separated by ";".
    QTest::addColumn<QString>("righe");
    // The document's bases of fund 1 and fund 2.
    QTest::addColumn<QString>("base1");
    QTest::addColumn<QString>("base2");
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("ultima");
    QTest::newRow("solo totali") << "22:Totale importi al 22,00%"
                                 << "0"
                                 << "0"
                                 << ""
                                 << "";
    // With no base on either fund a single row is taken as the first fund's, and the second stays
    // blank.
    QTest::newRow("una riga") << "22:Totale importi al 22,00%;10:Cassa al 10,00%"
                              << "0"
                              << "0"
                              << "   10"
                              << "";
    // Three rows remain without the totals: 10, 4 and 5. Only the ends count, so the middle one,
    // 4, is in neither field.
    QTest::newRow("tre righe") << "10:Cassa 1;22:Totale importi al 22,00%;4:Cassa 2;5:Altro"
                               << "0"
                               << "0"
                               << "   10"
                               << "    5";
    // The total comes last in ID order and must not be mistaken for the last fund's row.
    QTest::newRow("due righe") << "10:Cassa 1;4:Cassa 2;22:Totale importi al 4,00%"
                               << "0"
                               << "0"
                               << "   10"
                               << "    4";
    // The invoice bills fund 2 alone: its one contribution row is fund 2's.
    QTest::newRow("solo la seconda cassa") << "22:Totale importi al 22,00%;10:Rivalsa al 10,00%"
                                           << "0"
                                           << "1000"
                                           << ""
                                           << "   10";
    // The same VAT rows in shape as the case before; the base alone moves code 10 from the second
    // fund to the first.
    QTest::newRow("solo la prima cassa") << "22:Totale importi al 22,00%;10:Cassa al 10,00%"
                                         << "1000"
                                         << "0"
                                         << "   10"
                                         << "";
    QTest::newRow("due casse") << "22:Totale importi al 22,00%;10:Cassa 1;4:Cassa 2"
                               << "1000"
                               << "1040"
                               << "   10"
                               << "    4";
}

void TestRaccolta::sigleIvaCasse()
{
    QFETCH(QString, righe);
    QFETCH(QString, base1);
    QFETCH(QString, base2);
    AziendaFE a;
    const qint32 id = a.completa();
    // Removes the VAT rows made by completa, which would otherwise be scanned together with those
    // of the case.
    a.db()->Esegui(QStringLiteral("DELETE FROM FattureEmesseDettaglioIva"));
    for (const QString &riga : righe.split(QLatin1Char(';'))) {
        const QStringList v = riga.split(QLatin1Char(':'));
        // The rows are inserted in the order of the column, which gives them the ascending IDs
        // that "first" and "last" depend on.
        a.rigaIva(a.idFattura, {.CodSiglaIva = v[0], .Assoggettamento = v[1]});
    }
    // The bases say which funds the document really bills; they settle the case in which only one
    // contribution row is left.
    a.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("ImponibileCassa1"),
               importo(qPrintable(base1)).comeVariant(), Id, {a.idFattura});
    a.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("ImponibileCassa2"),
               importo(qPrintable(base2)).comeVariant(), Id, {a.idFattura});
    const RecordFattura r = raccogli(a, id);
    QTEST(r.PrimaSiglaIva, "prima");
    QTEST(r.UltimaSiglaIva, "ultima");
}

// The payment is the registered amount, except under split payment, where the tax is not paid to
// the supplier.
void TestRaccolta::importoPagamento_data()
{
    QTest::addColumn<int>("esigibilita");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("immediata") << 0 << "180,50";
    QTest::newRow("differita") << 1 << "180,50";
    // The result is 150 and not the registered 180,50. It is the same figure that the gathering
    // writes as the taxable amount of the document's VAT row in imponibileElettronicaAzzerato.
    QTest::newRow("scissione dei pagamenti") << 2 << "150";
}

void TestRaccolta::importoPagamento()
{
    QFETCH(int, esigibilita);
    QFETCH(QString, atteso);
    AziendaFE a;
    const qint32 id = a.completa();
    // Set to 180,50 so that it differs from the 183 of the complete case and shows that the stored
    // amount is read.
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("Importo"), importo("180,50").comeVariant());
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("EsigibilitaIva"), esigibilita);
    const RecordFattura r = raccogli(a, id);
    QCOMPARE(r.EsigibilitaIva, quint8(esigibilita));
    QCOMPARE(r.ImportoPagamento, Currency::daTesto(atteso).value());
}

void TestRaccolta::causaleTagliata()
{
    AziendaFE a;
    const qint32 id = a.completa();
    // 201 characters, one over the limit of 200. The last two letters differ, so the result shows
    // exactly where the cut fell.
    const QString lunga = QString(199, QLatin1Char('a')) + QStringLiteral("bc");
    // Three blanks, 195 letters and two blanks make exactly 200 characters, which the column
    // accepts. Once trimmed, all 195 letters must be left.
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CausaleDocumento"),
               "   " + lunga.left(195) + "  ");
    QCOMPARE(raccogli(a, id).Causale, lunga.left(195));
    // The column holds 200: a longer text reaches the gathering only from elsewhere.
    a.db()->Esegui(QStringLiteral("UPDATE FattureElettroniche SET CausaleDocumento = ? || ?"),
                   {QStringLiteral("  "), lunga});
    // Blanks are trimmed before the cut: 203 characters become 201, then 200, ending in "b".
    // Cutting first would have kept the two blanks in the count and left only 198 letters.
    QCOMPARE(raccogli(a, id).Causale, QString(199, QLatin1Char('a')) + "b");
}

// The customer's main address is the seat with the lowest type, leaving out type 4, which fills
// the separate permanent establishment block.
void TestRaccolta::sceltaSede_data()
{
    // Seats in the order written: "kind:town:country" separated by ";".
    QTest::addColumn<QString>("sedi");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("nazione");
    QTest::addColumn<QString>("comuneStabile");
    // Type 1 is chosen though it was written last. Type 4 goes to its own block, and the blank
    // country becomes IT.
    QTest::newRow("la piu' bassa non 4") << "255:Nessuna:;9:Altra:;4:Stabile:;3:Operativa:;1:Fiscale:"
                                         << "Fiscale"
                                         << "IT"
                                         << "Stabile";
    QTest::newRow("255 per ultima") << "255:Nessuna:DE;9:Altra:"
                                    << "Altra"
                                    << "IT"
                                    << "";
    // Type 255 comes last in the choice but is not excluded: when it is the only seat it is used,
    // with its own country.
    QTest::newRow("solo 255") << "255:Nessuna:DE"
                              << "Nessuna"
                              << "DE"
                              << "";
    // Type 4 never stands in for the main address, which stays blank, country included.
    QTest::newRow("solo stabile organizzazione") << "4:Stabile:"
                                                 << ""
                                                 << ""
                                                 << "Stabile";
    // Between two seats of type 4 the one written first is taken; the names are the reverse of
    // that order, so sorting by name would not give "Seconda" either.
    QTest::newRow("due stabili, la prima scritta") << "4:Seconda:;4:Prima:;0:Legale:"
                                                   << "Legale"
                                                   << "IT"
                                                   << "Seconda";
}

void TestRaccolta::sceltaSede()
{
    QFETCH(QString, sedi);
    AziendaFE a;
    a.datiFE({});
    a.datiStudio({});
    AziendaFE::Controparte c;
    // Drops the seat that the default customer brings, so that only those of the case are
    // compared.
    c.sedi.clear();
    for (const QString &s : sedi.split(QLatin1Char(';'))) {
        const QStringList v = s.split(QLatin1Char(':'));
        // The province is in small letters on every seat; both address blocks must show it in
        // capitals.
        c.sedi.push_back(
            {.TipoSede = v[0].toInt(), .Comune = v[1], .Provincia = QStringLiteral("mi"), .Nazione = v[2]});
    }
    a.controparte(c);
    a.documento({});
    const RecordFattura r = raccogli(a, a.registro({}));
    QTEST(r.ComuneCessionario, "comune");
    QTEST(r.NazioneCessionario, "nazione");
    QTEST(r.ComuneStabileOrganizzazione, "comuneStabile");
    // Without a main seat the province is blank too: nothing is borrowed from the permanent
    // establishment.
    QCOMPARE(r.ProvinciaCessionario, r.ComuneCessionario.isEmpty() ? QString() : QStringLiteral("MI"));
    if (!r.ComuneStabileOrganizzazione.isEmpty()) {
        QCOMPARE(r.ProvinciaStabileOrganizzazione, QStringLiteral("MI"));
        QCOMPARE(r.NazioneStabileOrganizzazione, QStringLiteral("IT"));
    }
}

// Before 1 January 2017 the record is marked as not being of version 1.2 and the format is SDI11.
// The rows sit on the two sides of that date, for a customer who is foreign both by state and by
// seat.
void TestRaccolta::orologioPrima2017_data()
{
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QString>("codiceFiscale");
    QTest::addColumn<bool>("versione12");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("destinatario");
    // On the last day of 2016 a foreign customer with a VAT number gets no recipient code; one day
    // later the same data give seven X.
    QTest::newRow("31/12/2016") << QDate(2016, 12, 31) << "12345678903" << false << "SDI11"
                                << "";
    // A foreign customer without any code gets the seven X on the earlier date as well.
    QTest::newRow("31/12/2016 privato estero") << QDate(2016, 12, 31) << "" << false << "SDI11"
                                               << "XXXXXXX";
    QTest::newRow("01/01/2017") << QDate(2017, 1, 1) << "12345678903" << true << "FPR12"
                                << "XXXXXXX";
}

void TestRaccolta::orologioPrima2017()
{
    QFETCH(QDate, oggi);
    QFETCH(QString, codiceFiscale);
    // Set before the database is built, so that the whole test runs on one date. The date is
    // captured by value, because the function stays installed until cleanup removes it.
    Orologio::Imposta([oggi] { return QDateTime(oggi, QTime(10, 0)); });
    AziendaFE a;
    a.datiFE({});
    a.datiStudio({});
    // One text serves as both VAT number and fiscal code, so a blank one makes the customer a
    // private person without codes.
    AziendaFE::Controparte c{
        .PartitaIva = codiceFiscale, .CodiceFiscale = codiceFiscale, .StatoEstero = QStringLiteral("FR")};
    c.sedi.front().Nazione = QStringLiteral("FR");
    a.controparte(c);
    a.documento({});
    const RecordFattura r = raccogli(a, a.registro({}));
    QTEST(r.FormatoVersione12, "versione12");
    QTEST(r.FormatoTrasmissione, "formato");
    QTEST(r.CodiceDestinatario, "destinatario");
}

// ---- The VAT detail's e-invoice amounts ----

void TestRaccolta::imponibileElettronicaAzzerato()
{
    AziendaFE a;
    const qint32 id = a.completa();
    // An earlier generation's amount on a row that neither a line (no line of
    // its code) nor a fund (none) fills again, and a row of another document.
    const qint32 vecchia = a.rigaIva(a.idFattura, {.CodSiglaIva = QStringLiteral("10"),
                                                   .Assoggettamento = QStringLiteral("Totale importi al 10,00%"),
                                                   .ImponibileElettronica = importo("149,99")});
    // Belongs to a second document; clearing must stop at the rows of the invoice being gathered.
    const qint32 altra = a.rigaIva(a.documento({.NumeroDocumento = 13}), {.ImponibileElettronica = importo("7")});
    // The returned record is not needed: what counts is what the call wrote in the database.
    raccogli(a, id);
    // A leftover 149,99 here would add an amount of an older generation to the new e-invoice.
    QCOMPARE(imponibileElettronica(a, vecchia), Currency());
    // The lines' own row holds what they wrote in this call.
    QCOMPARE(imponibileElettronica(a, a.idRigaIva), importo("150"));
    QCOMPARE(imponibileElettronica(a, altra), importo("7"));
}

// With lConferma false the gathering must return the same record without writing anything.
void TestRaccolta::visualizzazioneNonTocca()
{
    AziendaFE a;
    const qint32 id = a.completa();
    // The stored amount is deliberately not the 150 that a confirmed gathering would write, so a
    // write that should not happen changes the dump.
    a.aggiorna(QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("ImponibileElettronica"),
               importo("149,99").comeVariant());
    a.allegato({});
    a.notifica({});
    a.supplementare(a.idFattura, {});
    // Taken after the last preparatory write, so the gathering is the only thing between the two
    // dumps.
    const QStringList prima = istantanea(a);
    const RecordFattura r = raccogli(a, id, false);
    QCOMPARE(r.NomeFile, QStringLiteral("IT01234567897_0000A.xml"));
    QCOMPARE(istantanea(a), prima);
    // A level of 0 means that no transaction was left open, which a comparison of rows could not
    // show.
    QCOMPARE(a.db()->LivelloTransazione(), 0);
}

// ---- Failures ----

void TestRaccolta::righeMancanti_data()
{
    QTest::addColumn<QString>("manca");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("fattura elettronica") << "FattureElettroniche"
                                         << "Fattura elettronica non trovata (ID %1)";
    QTest::newRow("dati fattura elettronica") << "DatiFatturaElettronica"
                                              << "Dati della fattura elettronica dell'azienda non trovati";
    QTest::newRow("dati studio") << "DatiStudio"
                                 << "Dati generali dell'azienda non trovati";
    QTest::newRow("fattura emessa") << "FattureEmesse"
                                    << "Fattura emessa non trovata (ID %2)";
    // This message gives the customer's code, 42, and not the ID of its row.
    QTest::newRow("cliente") << "Rubrica"
                             << "Cliente della fattura non trovato in rubrica (codice 42)";
}

void TestRaccolta::righeMancanti()
{
    QFETCH(QString, manca);
    QFETCH(QString, messaggio);
    AziendaFE a;
    const qint32 id = a.completa();
    const qint32 idFattura = a.idFattura;
    // Empties the whole table after a complete setup, so the one missing row is the only reason to
    // fail.
    a.db()->Esegui(QStringLiteral("DELETE FROM %1").arg(manca));
    try {
        raccogli(a, id);
        // Reached only if the gathering did not throw; it fails the test and returns, so the
        // remaining checks are not run.
        QFAIL("nessun errore");
    } catch (const Errore &e) {
        // Replaces each marker by name. QString::arg would fill the lowest number present, so a
        // message containing only %2 would receive the e-invoice's ID.
        QCOMPARE(e.Descrizione(), QString(messaggio)
                                      .replace(QLatin1String("%1"), QString::number(id))
                                      .replace(QLatin1String("%2"), QString::number(idFattura)));
    }
    // The error must not leave a transaction open on the connection.
    QCOMPARE(a.db()->LivelloTransazione(), 0);
}

// One required field for each of four tables. A null in them is an error and is not read as zero,
// unlike the withholding amounts and the AlqAR rate, where null is accepted.
void TestRaccolta::valoreNullo_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("campo");
    QTest::newRow("FEModalita") << "Rubrica"
                                << "FEModalita";
    QTest::newRow("NomeFile") << "FattureElettroniche"
                              << "NomeFile";
    QTest::newRow("AlqCassa1") << "DatiStudio"
                               << "AlqCassa1";
    QTest::newRow("ImportoScontoCassa") << "FattureEmesse"
                                        << "ImportoScontoCassa";
}

void TestRaccolta::valoreNullo()
{
    QFETCH(QString, tabella);
    QFETCH(QString, campo);
    AziendaFE a;
    const qint32 id = a.completa();
    // An invalid QVariant stores NULL in a row that is otherwise complete.
    a.aggiorna(tabella, campo, QVariant());
    try {
        raccogli(a, id);
        QFAIL("nessun errore");
    } catch (const Errore &e) {
        // The message must name both table and field, so the user can find the value to fill in.
        QCOMPARE(e.Descrizione(), QStringLiteral("Valore mancante in %1: %2").arg(tabella, campo));
    }
}

// Makes the gathering of one e-invoice fail twice, first while writing and then while reading, and
// then gathers another on the same connection. The failures must leave no changed amount, no open
// transaction and no value that turns up in the second record.
void TestRaccolta::raccoltaFallitaNonLasciaNulla()
{
    AziendaFE a;
    const qint32 id = a.completa();
    // Differs from the 150 that the gathering computes, so a partial write would be visible after
    // the failure.
    a.aggiorna(QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("ImponibileElettronica"),
               importo("149,99").comeVariant());
    // A second e-invoice of another customer and document.
    a.controparte(
        {.Codice = 77, .RagioneSociale = QStringLiteral("Beta Snc"), .FEDestinatario = QStringLiteral("BETA777")});
    const qint32 idAltra = a.documento({.NumeroDocumento = 99, .codRubrica = 77});
    // The document is not named in the call; the check on IDFatturaEmessa below confirms that this
    // e-invoice is tied to the one just created.
    const qint32 idSecondo = a.registro({.NomeFile = QStringLiteral("IT01234567897_0000B.xml"),
                                         .ProgressivoInvio = QStringLiteral("0000B"),
                                         .CodRubrica = 77});

    // Stopped after every read, in its writes: nothing is written, nothing stays open.
    a.guasto(QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("UPDATE"));
    QVERIFY_THROWS_EXCEPTION(Errore, raccogli(a, id));
    QCOMPARE(a.db()->LivelloTransazione(), 0);
    // The amount from before the call is still there: neither the clearing nor the new value
    // survived the error.
    QCOMPARE(imponibileElettronica(a, a.idRigaIva), importo("149,99"));
    // The trigger has to go, because the last gathering also confirms and must be able to update
    // the VAT detail.
    a.db()->Esegui(QStringLiteral("DROP TRIGGER guasto_FattureEmesseDettaglioIva"));

    // Stopped midway through the reads (its document is gone).
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa"), 4242, Id, {id});
    QVERIFY_THROWS_EXCEPTION(Errore, raccogli(a, id));

    // The next gathering reads the rows of its own e-invoice.
    const RecordFattura r = raccogli(a, idSecondo);
    QCOMPARE(r.IDFatturaEmessa, idAltra);
    QCOMPARE(r.NomeFile, QStringLiteral("IT01234567897_0000B.xml"));
    QCOMPARE(r.NumeroDocumento, QStringLiteral("99"));
    QCOMPARE(r.DenominazioneCessionario, QStringLiteral("Beta Snc"));
    QCOMPARE(r.CodiceDestinatario, QStringLiteral("BETA777"));
    QCOMPARE(a.db()->LivelloTransazione(), 0);
}

PROVA_MAIN(TestRaccolta)
} // namespace tst_raccolta

#include "tst_raccolta.moc"
