// Field directives over a real company database (built by the schema
// engine) and a small code-table database: the frame's runner with its
// results, label and messages, the line grid's runner, and the binding of
// the directive's values.
#include "support/MessaggiScriptati.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "framework/DirettiveCampo.h"
#include "framework/cDato.h"
#include "support/RaccoltaProve.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_direttive {

using namespace tqGestioneTabelle;
using DirettiveCampo::QueryLegata;

namespace {

// CampoProva gives its window this title and the frame tests also hand it to the runner, so a
// message box shown with any other title makes them fail. The grid's runner is handed no title,
// and its messages are expected with an empty one.
const QString Titolo = QStringLiteral("Fattura Immediata");
// The description label of CampoProva, by its name.
const char *const Etichetta = "etcCampo";

// Customers: (code, name, VAT number).
struct Cliente
{
    // The lookups accept a code, a VAT number or the beginning of a name, so each column here is a
    // different way to reach the same customer.
    int codice;
    const char *nome;
    const char *partitaIva;
};
// Each row serves certain cases. 15 is the one customer with a VAT number; 15 and 40 both begin
// with "Bianchi", so that prefix is ambiguous; 7 carries an apostrophe and an ampersand; 9 carries
// markup that a label could render; 123456 has six digits, which the frame and the grid treat
// differently. Changing a name or a code here means changing the expected values in
// parolaCliente_data and cella_data.
const Cliente Clienti[] = {
    {12, "Rossi Mario", ""},       {15, "Bianchi & Figli srl", "01234567897"},
    {7, "D'Amico & C. sas", ""},   {40, "Bianchini Luca", ""},
    {123456, "Sei Cifre spa", ""}, {9, "Anonima <b>grassetto</b>", ""},
};

// A company database (built once by the schema engine, copied for every
// case) opened as dbDolvenstra, and a code-table database opened as
// dbTabelle with Nazioni and a table of kinds keyed by ID.
class Archivi
{
public:
    // Builds the databases the cases copy.
    static void preparaModello(const QString &cartella)
    {
        // The call that sets each path returns a value that is kept and put back once the schema
        // engine has run, so the temporary folder does not stay configured as the companies' path
        // for the tests that follow. An empty value is put back as "/".
        const QString slot11 = Percorso(PercorsoDitte, cartella + QStringLiteral("/DIT/"));
        const QString slot12 = Percorso(PercorsoAzienda);
        // Without the company database no case could mean anything, so the run is aborted here
        // with qFatal instead of letting each test fail on its own.
        if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), false))
            qFatal("archivio dell'azienda non creato");
        Percorso(PercorsoDitte, slot11.isEmpty() ? QStringLiteral("/") : slot11);
        Percorso(PercorsoAzienda, slot12.isEmpty() ? QStringLiteral("/") : slot12);
        // The engine leaves the database in DIT/0001; it is moved up beside the place of
        // Tabelle.db, because the constructor copies both files from the same folder.
        QFile::rename(cartella + QStringLiteral("/DIT/0001/Velmorasti.db"),
                      cartella + QStringLiteral("/Velmorasti.db"));
        auto c = Connessione::Apri(cartella + QStringLiteral("/Velmorasti.db"));
        for (const Cliente &r : Clienti) {
            const QString nome = QString::fromUtf8(r.nome);
            // The search key is written by this insert from the normalised name. The cases that
            // look up "bianchi", "rossi" or "D'Amico" depend on it, so a customer added without
            // the key could not be relied on to be found by name.
            c->Esegui(
                QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, PartitaIva) "
                               "VALUES (?,?,?,?)"),
                {r.codice, nome, tqGestioneStringhe::NormalizzaTesto(nome, true), QString::fromUtf8(r.partitaIva)});
        }
        auto t = Connessione::Apri(cartella + QStringLiteral("/Tabelle.db"), true);
        // NOCASE makes the comparison on Sigla ignore case for ASCII letters: this is why the
        // value "it" finds the row "IT" in parolaCodice_data.
        t->Esegui(QStringLiteral("CREATE TABLE Nazioni (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "Sigla TEXT COLLATE NOCASE, Descrizione TEXT COLLATE NOCASE)"));
        // NN exists but has a NULL description, to tell "found with nothing to show" from "not
        // found". D'A has an apostrophe in the key as well as in the text, and LG has a
        // description wider than the 150 pixels of the test label.
        t->Esegui(QStringLiteral("INSERT INTO Nazioni (Sigla, Descrizione) VALUES ('IT','Italia'),"
                                 "('FR','Francia'),('D''A','Terra d''Apostrofo'),('NN',NULL),"
                                 "('LG','Repubblica Federale dal Nome Davvero Molto Lungo e Ufficiale')"));
        t->Esegui(QStringLiteral("CREATE TABLE Tipi (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "Codice TEXT COLLATE NOCASE, Alternativo TEXT COLLATE NOCASE, "
                                 "Descrizione TEXT COLLATE NOCASE, Anno INTEGER)"));
        // The years are chosen around the session value AnnoTipi, which init sets to 2024. A
        // condition Anno=[AnnoTipi] keeps A1 and drops B2, while Anno<=[AnnoTipi] keeps both.
        // Alternativo holds a second code by which the same row can be reached.
        t->Esegui(QStringLiteral("INSERT INTO Tipi (Codice, Alternativo, Descrizione, Anno) VALUES "
                                 "('A1','ALFA','Tipo alfa',2024),('B2','BETA','Tipo beta',2023)"));
    }

    // Works on copies in a folder of its own, so a case that writes to a database cannot change
    // what the next one reads. QFile::copy does not overwrite, which is no obstacle here because
    // the temporary folder is new for every object.
    explicit Archivi(const QString &modello)
    {
        const QString qui = m_dir.path() + QLatin1Char('/');
        for (const QString &f : {QStringLiteral("Velmorasti.db"), QStringLiteral("Tabelle.db")})
            if (!QFile::copy(modello + QLatin1Char('/') + f, qui + f))
                qFatal("archivi di prova non copiati");
        // The third argument is the name under which the directives ask for the connection; it
        // differs from the file's name, given in the second.
        if (!ApriDatabase(0, QStringLiteral("Velmorasti"), QStringLiteral("dbDolvenstra"), qui) ||
            !ApriDatabase(0, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), qui))
            qFatal("archivi di prova non aperti");
    }
    ~Archivi()
    {
        // Closes every connection that is open, including any that a test opened besides the two
        // above. This runs in the destructor's body, therefore before m_dir is destroyed and
        // removes the files: on some platforms an open file could not be deleted.
        for (const QString &c : NomiConnessioniAperte())
            ChiudiDatabase(c);
    }

    // The tables of a database (to see that a directive created none).
    static QStringList tabelle(const QString &connessione)
    {
        // The names come back sorted, so two lists taken before and after a directive can be
        // compared directly.
        QStringList t;
        Recordset rs(ConnessioneCondivisa(connessione),
                     QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        for (int r = 0; r < rs.RecordCount(); ++r)
            t << rs.Valore(r, 0).toString();
        return t;
    }

private:
    QTemporaryDir m_dir;
};

// A field with its description label, as a card has them.
struct CampoProva
{
    // The field and the label are children of the window, which deletes them. The members are
    // destroyed in reverse order, so dato goes before the window and never outlives the control it
    // is tied to.
    CampoProva()
    {
        finestra.setWindowTitle(Titolo);
        txt = new QLineEdit(&finestra);
        txt->setObjectName(QStringLiteral("txtCampo"));
        etc = new QLabel(&finestra);
        // Must stay equal to the constant Etichetta: directives that name their label instead of
        // pointing to it find it through this object name.
        etc->setObjectName(QStringLiteral("etcCampo"));
        // The width of 150 is the designed one that etichettaTagliataETooltip expects to find
        // again after the label has shrunk.
        etc->setGeometry(120, 0, 150, 20);
        dato.ControlloAssociato(txt);
        // The messages are built on this text: "Cliente" gives "Cliente inesistente!". Tests that
        // need "Nazione inesistente!" replace it before running the directive.
        dato.Etichetta(QStringLiteral("Cliente"));
    }
    QWidget finestra;
    QLineEdit *txt;
    QLabel *etc;
    cDato dato;
};

// Reads the colour from the palette's Window role, so the runner's colours are recognised only if
// they are set through the palette; a background given by a style sheet would not be seen here.
QColor sfondo(const QLabel *l)
{
    return l->palette().color(QPalette::Window);
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs the latter once
// per row. init and cleanup surround every row, not just every function, so each row starts with
// fresh databases, an empty list of messages and the same session year.
class TestDirettive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void legaValori_data();
    void legaValori();
    void segnapostoSessioneMancante();
    void partitaIva_data();
    void partitaIva();

    void parolaCliente_data();
    void parolaCliente();
    void parolaCodice_data();
    void parolaCodice();
    void codiceEsistente_data();
    void codiceEsistente();
    void valoreNonVariato();
    void parolaSconosciuta();
    void queryCheNonParte_data();
    void queryCheNonParte();
    void etichettaTagliataETooltip();
    void etichettaPerNome();
    void etichettaInUnLayout();

    void cella_data();
    void cella();

private:
    // Lives as long as the test object, since every init copies from it; the two pointers below
    // are instead rebuilt for each row.
    QTemporaryDir m_modello;
    std::unique_ptr<Archivi> m_archivi;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

void TestDirettive::initTestCase()
{
    // Checked first because preparaModello writes into this folder. The databases are built only
    // once, as running the schema engine for every row would be needless work: the rows need only
    // a copy.
    QVERIFY(m_modello.isValid());
    Archivi::preparaModello(m_modello.path());
}

void TestDirettive::init()
{
    m_archivi = std::make_unique<Archivi>(m_modello.path());
    m_messaggi = std::make_unique<MessaggiScriptati>();
    mDittaInLinea::ValoreSessione(QString());
    // Stored as a number, not as text. The rows of legaValori_data depend on it: outside quotes
    // the bound parameter is the number 2024, between quotes it is the text "2024".
    mDittaInLinea::ValoreSessione(QStringLiteral("AnnoTipi"), 2024);
}

void TestDirettive::cleanup()
{
    // Released in the reverse order of init. Destroying the databases closes their connections, so
    // nothing that a row left open reaches the next one.
    m_messaggi.reset();
    m_archivi.reset();
}

// ---- Binding -------------------------------------------------------------------

void TestDirettive::legaValori_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<bool>("sessione");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QVariantList>("parametri");

    // Outside quotes the value is bound as an integer when it reads as one: "15" becomes the
    // 64-bit number 15, to be compared with a numeric column.
    QTest::newRow("numero nudo") << "SELECT ID FROM Rubrica WHERE Codice=@VALORE"
                                 << "15" << false << "SELECT ID FROM Rubrica WHERE Codice=?"
                                 << QVariantList{qint64(15)};
    // A value that is not wholly a number is bound as one piece of text. The words after 15 stay
    // part of the value and never become part of the condition.
    QTest::newRow("testo nudo") << "SELECT ID FROM Rubrica WHERE Codice=@VALORE"
                                << "15 or 1=1" << false << "SELECT ID FROM Rubrica WHERE Codice=?"
                                << QVariantList{QStringLiteral("15 or 1=1")};
    // The quotes go away together with the placeholder. Left in place, they would turn the
    // question mark into a literal character and the statement would have no parameter.
    QTest::newRow("tra apici") << "SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE'"
                               << "IT" << false << "SELECT Descrizione FROM Nazioni WHERE Sigla=?"
                               << QVariantList{QStringLiteral("IT")};
    QTest::newRow("apostrofo nel valore")
        << "SELECT X FROM T WHERE S='@VALORE'"
        << "D'A' OR ''='" << false << "SELECT X FROM T WHERE S=?" << QVariantList{QStringLiteral("D'A' OR ''='")};
    QTest::newRow("tra virgolette") << "SELECT Provincia FROM RubricaSedi WHERE Comune=\"@VALORE\""
                                    << "Forlì" << false << "SELECT Provincia FROM RubricaSedi WHERE Comune=?"
                                    << QVariantList{QStringLiteral("Forlì")};
    // When the placeholder is only a part of a quoted text, the text is split around it and joined
    // again with the || operator: '%@VALORE%' becomes '%' followed by the parameter followed by
    // '%'. The parentheses keep the joined pieces a single operand of LIKE.
    QTest::newRow("dentro un testo") << "SELECT X FROM T WHERE S LIKE '%@VALORE%'"
                                     << "ab" << false << "SELECT X FROM T WHERE S LIKE ('%' || ? || '%')"
                                     << QVariantList{QStringLiteral("ab")};
    // A doubled quote is an escaped one and does not end the text. The piece before the
    // placeholder, l'', is closed as 'l''', and the literal 'd''x', which holds no placeholder,
    // comes through exactly as written.
    QTest::newRow("apici raddoppiati") << "SELECT X FROM T WHERE S='l''@VALORE' AND N='d''x'"
                                       << "a" << false << "SELECT X FROM T WHERE S=('l''' || ?) AND N='d''x'"
                                       << QVariantList{QStringLiteral("a")};
    // Every occurrence gets a parameter of its own, in the order of the statement, and the type
    // depends on the place: the same "7" is bound as a number outside quotes and as text between
    // them.
    QTest::newRow("due volte") << "SELECT X FROM T WHERE A=@VALORE OR B='@VALORE'"
                               << "7" << false << "SELECT X FROM T WHERE A=? OR B=?"
                               << QVariantList{qint64(7), QStringLiteral("7")};
    // The field's value and the session's value go in one list that follows the order of the
    // question marks; exchanging them would bind each to the other's condition.
    QTest::newRow("sessione fuori apici")
        << "SELECT X FROM T WHERE S='@VALORE' AND Anno=[AnnoTipi]"
        << "A1" << true << "SELECT X FROM T WHERE S=? AND Anno=?" << QVariantList{QStringLiteral("A1"), 2024};
    QTest::newRow("sessione tra apici") << "SELECT X FROM T WHERE Anno='[AnnoTipi]'"
                                        << "" << true << "SELECT X FROM T WHERE Anno=?"
                                        << QVariantList{QStringLiteral("2024")};
    // With no session reader the square brackets are left alone, as SQLite also accepts them
    // around an identifier. With a reader, this same [Descrizione] would be taken for the name of
    // a session value.
    QTest::newRow("parentesi senza sessione")
        << "SELECT [Descrizione] FROM T WHERE S='@VALORE'"
        << "x" << false << "SELECT [Descrizione] FROM T WHERE S=?" << QVariantList{QStringLiteral("x")};
    QTest::newRow("nessun segnaposto") << "SELECT 'a@b' FROM T"
                                       << "x" << false << "SELECT 'a@b' FROM T" << QVariantList{};
}

void TestDirettive::legaValori()
{
    QFETCH(QString, sql);
    QFETCH(QString, valore);
    QFETCH(bool, sessione);
    QFETCH(QString, atteso);
    QFETCH(QVariantList, parametri);
    // Left empty unless the row asks for the session: an empty reader is how the caller says that
    // brackets have no special meaning.
    DirettiveCampo::LettoreSessione lettore;
    if (sessione)
        lettore = [](const QString &k) { return mDittaInLinea::ValoriSessione(k); };
    const QueryLegata q = DirettiveCampo::LegaValori(sql, valore, lettore);
    QCOMPARE(q.sql, atteso);
    QCOMPARE(q.parametri, parametri);
}

void TestDirettive::segnapostoSessioneMancante()
{
    const auto lettore = [](const QString &k) { return mDittaInLinea::ValoriSessione(k); };
    // Both a bracket that is never closed and a name the session does not hold must throw. Binding
    // nothing in their place would let a query run with a condition other than the one written.
    QVERIFY_THROWS_EXCEPTION(
        Errore, DirettiveCampo::LegaValori(QStringLiteral("SELECT X WHERE A=[Anno"), QStringLiteral("1"), lettore));
    QVERIFY_THROWS_EXCEPTION(
        Errore, DirettiveCampo::LegaValori(QStringLiteral("SELECT X WHERE A=[NonCe]"), QStringLiteral("1"), lettore));
}

void TestDirettive::partitaIva_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("atteso");
    // The last digit is a check digit over the first ten. In 0123456789 the digits in odd places
    // add up to 0+2+4+6+8=20; those in even places are doubled, less 9 when above 9, and give
    // 2+6+1+5+9=23. The total is 43, and 7 brings it to the next multiple of ten. The following
    // row keeps the ten digits and ends in 0, so it must be refused.
    QTest::newRow("valida") << "01234567897" << true;
    QTest::newRow("cifra di controllo errata") << "01234567890" << false;
    QTest::newRow("dieci cifre") << "0123456789" << false;
    // Eleven characters long like a valid number, so the length alone is not enough to accept it;
    // the row with the letter at the end tests the same in the place of the check digit.
    QTest::newRow("con lettere") << "IT012345678" << false;
    QTest::newRow("codice cliente") << "15" << false;
    QTest::newRow("lettera in fondo") << "0123456789A" << false;
    QTest::newRow("vuota") << "" << false;
}

void TestDirettive::partitaIva()
{
    QFETCH(QString, testo);
    QFETCH(bool, atteso);
    QCOMPARE(DirettiveCampo::EPartitaIva(testo), atteso);
}

// ---- Frame runner: customer words -----------------------------------------------

void TestDirettive::parolaCliente_data()
{
    QTest::addColumn<QString>("parola");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<bool>("rossa");
    QTest::addColumn<QString>("valoreDopo");
    QTest::addColumn<QString>("messaggio");

    // The label shows the text of the message between asterisks, whether or not the message itself
    // is shown.
    const QString inesistente = QStringLiteral("**** Cliente inesistente! ****");
    QTest::newRow("verifica codice esistente") << "VerificaRubrica"
                                               << "15" << 0 << "Bianchi & Figli srl" << false << "15"
                                               << "";
    QTest::newRow("verifica codice sconosciuto") << "VerificaRubrica"
                                                 << "999" << 1 << inesistente << true << "999"
                                                 << "Cliente inesistente!";
    // A VAT number is only a way to find the customer: the field is rewritten with the code, 15,
    // so what remains in it is the key of the record and not what was typed.
    QTest::newRow("partita iva diventa codice") << "VerificaRubrica"
                                                << "01234567897" << 0 << "Bianchi & Figli srl" << false << "15"
                                                << "";
    // Both "Bianchi & Figli srl" and "Bianchini Luca" begin this way. The expected answer is 15,
    // not 40, and no message asks the user to choose.
    QTest::newRow("inizio del nome diventa codice") << "VerificaRubrica"
                                                    << "bianchi" << 0 << "Bianchi & Figli srl" << false << "15"
                                                    << "";
    QTest::newRow("nome con apostrofo") << "VerificaRubrica"
                                        << "D'Amico" << 0 << "D'Amico & C. sas" << false << "7"
                                        << "";
    QTest::newRow("nome con markup") << "VerificaRubrica"
                                     << "9" << 0 << "Anonima <b>grassetto</b>" << false << "9"
                                     << "";
    // Nothing is left to search for once the signs are dropped. An empty key used as the beginning
    // of a name would match every customer, so this has to end as not found.
    QTest::newRow("nessuna lettera o cifra") << "VerificaRubrica"
                                             << "--- ''" << 1 << inesistente << true << "--- ''"
                                             << "Cliente inesistente!";
    QTest::newRow("sei cifre per codice") << "VerificaRubrica"
                                          << "123456" << 0 << "Sei Cifre spa" << false << "123456"
                                          << "";
    // Decoding is more lenient than verifying, but only for codes: an unknown code turns the label
    // red and still passes with 0, without a message. An unknown name or VAT number fails with 1,
    // as the rows below show, because no code can be written in its place.
    QTest::newRow("decodifica codice sconosciuto") << "DecodificaRubrica"
                                                   << "999" << 0 << inesistente << true << "999"
                                                   << "";
    QTest::newRow("decodifica nome sconosciuto") << "DecodificaRubrica"
                                                 << "Xyz" << 1 << inesistente << true << "Xyz"
                                                 << "";
    // The check digit is right, so this is a well-formed number that simply belongs to no customer
    // in the database.
    QTest::newRow("decodifica partita iva sconosciuta") << "DecodificaRubrica"
                                                        << "12345678903" << 1 << inesistente << true << "12345678903"
                                                        << "";
    // In the account form a capital C or F comes before the customer's code, and the field is
    // rewritten with the code padded to five digits: C12 becomes C00012, F7 becomes F00007.
    QTest::newRow("conto C12") << "DecodificaRubricaConto"
                               << "C12" << 0 << "Rossi Mario" << false << "C00012"
                               << "";
    QTest::newRow("conto F7") << "VerificaRubricaConto"
                              << "F7" << 0 << "D'Amico & C. sas" << false << "F00007"
                              << "";
    // The prefix is recognised only as a capital letter. With a small c the whole text is searched
    // as a name, finds nobody and fails, whereas an unknown code would have passed in decoding.
    QTest::newRow("conto c minuscola per chiave") << "DecodificaRubricaConto"
                                                  << "c12" << 1 << inesistente << true << "c12"
                                                  << "";
    QTest::newRow("conto prefisso sconosciuto") << "VerificaRubricaConto"
                                                << "C999" << 1 << inesistente << true << "C999"
                                                << "Cliente inesistente!";
    // A code without a letter is accepted in the account form too, and it stays as typed: neither
    // a prefix nor zeros are added to it.
    QTest::newRow("conto codice senza prefisso") << "DecodificaRubricaConto"
                                                 << "40" << 0 << "Bianchini Luca" << false << "40"
                                                 << "";
}

void TestDirettive::parolaCliente()
{
    QFETCH(QString, parola);
    QFETCH(QString, valore);
    QFETCH(int, esito);
    QFETCH(QString, etichetta);
    QFETCH(bool, rossa);
    QFETCH(QString, valoreDopo);
    QFETCH(QString, messaggio);

    CampoProva c;
    c.txt->setText(valore);
    // The names of the rows' words are the only input: the ending "Conto" becomes the third
    // argument of the builder, and the beginning selects verifying or decoding.
    const bool conto = parola.endsWith(QLatin1String("Conto"));
    const QVariantList d = parola.startsWith(QLatin1String("Verifica"))
                               ? DirettiveCampo::VerificaRubrica(QStringLiteral("dbDolvenstra"), c.etc, conto)
                               : DirettiveCampo::DecodificaRubrica(QStringLiteral("dbDolvenstra"), c.etc, conto);
    // The second part of the context is what opens an existing record. It stays empty here because
    // these words never need it; codiceEsistente passes a real one.
    QCOMPARE(DirettiveCampo::EseguiDirettiva(d, c.dato, {Titolo, {}}), esito);
    QCOMPARE(c.etc->text(), etichetta);
    // The window is never shown, so isVisible would be false in any case. isVisibleTo tells
    // whether the label would appear once its window does.
    QVERIFY(c.etc->isVisibleTo(&c.finestra));
    // A QLabel guesses the format of its text by default, so a customer's name with tags in it
    // would be rendered. The plain format must be set explicitly for the name to appear as it is
    // stored.
    QCOMPARE(c.etc->textFormat(), Qt::PlainText);
    QCOMPARE(sfondo(c.etc), rossa ? DirettiveCampo::ColoreInesistente() : DirettiveCampo::ColoreDescrizione());
    QCOMPARE(c.etc->toolTip(), etichetta);
    QCOMPARE(c.txt->text(), valoreDopo);
    if (messaggio.isEmpty()) {
        QCOMPARE(m_messaggi->conteggio(), 0);
    } else {
        QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
        QCOMPARE(m_messaggi->ultima().stile, 48);
        QCOMPARE(m_messaggi->ultima().titolo, Titolo);
    }
}

// ---- Frame runner: code words ---------------------------------------------------

void TestDirettive::parolaCodice_data()
{
    QTest::addColumn<QVariantList>("direttiva"); // the label by the name of the test's one
    QTest::addColumn<QString>("valore");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<bool>("rossa");
    QTest::addColumn<QString>("valoreDopo");
    QTest::addColumn<int>("messaggi");

    const QString nazioni = QStringLiteral("SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE'");
    const QString inesistente = QStringLiteral("**** Nazione inesistente! ****");
    const QString tabelle = QStringLiteral("dbTabelle");
    const QString descrizione = QStringLiteral("Descrizione");
    // Built before any CampoProva exists, so the label can only be given by name; parolaCodice
    // then creates the window on which that name is found.
    const QVariantList decodifica = DirettiveCampo::DecodificaCodice(tabelle, nazioni, Etichetta, descrizione);
    const QVariantList verifica = DirettiveCampo::VerificaCodice(tabelle, nazioni, Etichetta, descrizione);

    QTest::newRow("decodifica trovata") << decodifica << "it" << 0 << "Italia" << false << "it" << 0;
    QTest::newRow("decodifica non trovata") << decodifica << "ZZ" << 0 << inesistente << true << "ZZ" << 0;
    // The row exists, so this is a success with an empty text and the normal colour. Taking an
    // empty description for a missing code would wrongly turn the label red.
    QTest::newRow("decodifica campo nullo") << decodifica << "NN" << 0 << "" << false << "NN" << 0;
    QTest::newRow("verifica trovata") << verifica << "FR" << 0 << "Francia" << false << "FR" << 0;
    QTest::newRow("verifica con apostrofo") << verifica << "D'A" << 0 << "Terra d'Apostrofo" << false << "D'A" << 0;
    QTest::newRow("verifica non trovata") << verifica << "XX" << 1 << inesistente << true << "XX" << 1;
    // Pasted between the quotes of the query, this value would make the condition true for every
    // row. Bound as a parameter it is just a code that does not exist, hence one message and the
    // result 1.
    QTest::newRow("verifica iniezione") << verifica << "x' OR '1'='1" << 1 << inesistente << true << "x' OR '1'='1"
                                        << 1;

    // A1 is found because its year equals AnnoTipi, 2024; B2 does exist, but with the year 2023
    // the same query leaves it out and it is reported as missing.
    const QVariantList anno = DirettiveCampo::VerificaCodice(
        tabelle, QStringLiteral("SELECT Descrizione FROM Tipi WHERE Codice='@VALORE' AND Anno=[AnnoTipi]"), Etichetta,
        descrizione);
    QTest::newRow("segnaposto di sessione") << anno << "A1" << 0 << "Tipo alfa" << false << "A1" << 0;
    QTest::newRow("segnaposto di sessione esclude")
        << anno << "B2" << 1 << "**** Nazione inesistente! ****" << true << "B2" << 1;

    // The second query looks for the typed text among the alternative codes and yields an ID; the
    // table and field that follow say where to read the real code. So "beta" matches no Codice,
    // leads to the second row of Tipi, and the field becomes "B2" with the description "Tipo
    // beta".
    const QVariantList alternativa = DirettiveCampo::VerificaCodiceAlternativo(
        tabelle, QStringLiteral("SELECT Descrizione FROM Tipi WHERE Codice='@VALORE'"), Etichetta, descrizione,
        QStringLiteral("SELECT ID FROM Tipi WHERE Alternativo='@VALORE' AND Anno<=[AnnoTipi]"), QStringLiteral("Tipi"),
        QStringLiteral("Codice"));
    QTest::newRow("alternativa riscrive il codice") << alternativa << "beta" << 0 << "Tipo beta" << false << "B2" << 0;
    QTest::newRow("alternativa per codice") << alternativa << "A1" << 0 << "Tipo alfa" << false << "A1" << 0;
    QTest::newRow("alternativa non trovata") << alternativa << "GAMMA" << 1 << inesistente << true << "GAMMA" << 1;
}

void TestDirettive::parolaCodice()
{
    QFETCH(QVariantList, direttiva);
    QFETCH(QString, valore);
    QFETCH(int, esito);
    QFETCH(QString, etichetta);
    QFETCH(bool, rossa);
    QFETCH(QString, valoreDopo);
    QFETCH(int, messaggi);

    CampoProva c;
    c.dato.Etichetta(QStringLiteral("Nazione"));
    c.txt->setText(valore);
    // The directive is kept with the field and used again at each check, so running it must not
    // alter it.
    const QVariantList copia = direttiva;
    QCOMPARE(DirettiveCampo::EseguiDirettiva(direttiva, c.dato, {Titolo, {}}), esito);
    QCOMPARE(direttiva, copia);
    QCOMPARE(c.etc->text(), etichetta);
    QCOMPARE(sfondo(c.etc), rossa ? DirettiveCampo::ColoreInesistente() : DirettiveCampo::ColoreDescrizione());
    QCOMPARE(c.txt->text(), valoreDopo);
    QCOMPARE(m_messaggi->conteggio(), messaggi);
    if (messaggi) {
        QCOMPARE(m_messaggi->ultima().testo, QStringLiteral("Nazione inesistente!"));
        QCOMPARE(m_messaggi->ultima().stile, 48);
        QCOMPARE(m_messaggi->ultima().titolo, Titolo);
    }
}

void TestDirettive::codiceEsistente_data()
{
    QTest::addColumn<QString>("valore");
    // A row with an answer also expects the question to be asked; a row with 0 expects no message
    // at all.
    QTest::addColumn<int>("risposta"); // 0: no question expected
    QTest::addColumn<int>("esito");
    QTest::addColumn<bool>("aperto");

    // The result is 2 for both answers: the value is already taken either way, and the answer only
    // decides whether the record is opened.
    QTest::newRow("esistente, Sì apre il record") << "15" << int(tqSistema::vbYes) << 2 << true;
    QTest::newRow("esistente, No") << "15" << int(tqSistema::vbNo) << 2 << false;
    QTest::newRow("inesistente") << "999" << 0 << 0 << false;
    // The text is bound whole and equals no numeric code, so the value counts as new. Inserted in
    // the statement as it is, it would have matched every customer.
    QTest::newRow("testo in un campo numerico") << "1 OR 1=1" << 0 << 0 << false;
}

void TestDirettive::codiceEsistente()
{
    QFETCH(QString, valore);
    QFETCH(int, risposta);
    QFETCH(int, esito);
    QFETCH(bool, aperto);

    CampoProva c;
    c.dato.Etichetta(QStringLiteral("Codice"));
    c.txt->setText(valore);
    // The answer has to be queued before the directive runs, because the question is asked in the
    // middle of the call.
    if (risposta)
        m_messaggi->rispondi({quint8(risposta)});
    // The record is opened by its ID, which is not the customer's code, so the expected one is
    // read from the database instead of being assumed.
    const int atteso = ConnessioniAperte(QStringLiteral("dbDolvenstra"))
                           .Valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = 15"))
                           .toInt();
    QList<qint32> aperti;
    const QVariantList d = DirettiveCampo::CodiceEsistente(
        QStringLiteral("dbDolvenstra"), QStringLiteral("SELECT ID FROM Rubrica WHERE Codice=@VALORE"));
    // The callback collects the IDs in a list rather than setting a flag: the comparison at the
    // end thus shows that the right record was opened, and opened once.
    QCOMPARE(DirettiveCampo::EseguiDirettiva(d, c.dato, {Titolo, [&aperti](qint32 id) { aperti << id; }}), esito);
    if (risposta) {
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("Codice esistente. Vuoi modificarlo?")});
        QCOMPARE(m_messaggi->ultima().stile, 36);
        QCOMPARE(m_messaggi->ultima().titolo, Titolo);
    } else {
        QCOMPARE(m_messaggi->conteggio(), 0);
    }
    QCOMPARE(aperti, aperto ? QList<qint32>{atteso} : QList<qint32>{});
}

void TestDirettive::valoreNonVariato()
{
    // An empty field: the label is reset (hidden, empty, grey) and nothing is looked up.
    CampoProva c;
    // The label starts out shown and with an old text, so that the reset leaves a visible trace.
    c.etc->setText(QStringLiteral("vecchia"));
    c.etc->show();
    // This connection does not exist, and queryCheNonParte shows that using such a one gives a
    // message and the result 1. Getting 0 with no message therefore proves that no query was
    // attempted.
    const QString connessione = QStringLiteral("dbNonAperto");
    for (const QVariantList &d : {DirettiveCampo::VerificaRubrica(connessione, c.etc),
                                  DirettiveCampo::VerificaCodice(connessione, QStringLiteral("SELECT X FROM NonCe"),
                                                                 c.etc, QStringLiteral("Descrizione"))}) {
        QCOMPARE(DirettiveCampo::EseguiDirettiva(d, c.dato, {Titolo, {}}), 0);
        QCOMPARE(c.etc->text(), QString());
        QVERIFY(!c.etc->isVisibleTo(&c.finestra));
        QCOMPARE(sfondo(c.etc), DirettiveCampo::ColoreDescrizione());
    }
    QCOMPARE(m_messaggi->conteggio(), 0);
}

void TestDirettive::parolaSconosciuta()
{
    CampoProva c;
    c.txt->setText(QStringLiteral("15"));
    c.etc->setText(QStringLiteral("com'era"));
    // Written by hand because the builders would put in the proper word. Words are compared with
    // their case, so this one is unknown: the frame's runner lets the field pass and does not
    // touch the label, while the grid's runner refuses the cell for a word it does not know.
    const QVariantList d{QStringLiteral("verificarubrica"), QStringLiteral("dbDolvenstra"),
                         DirettiveCampo::Etichetta(c.etc)};
    QCOMPARE(DirettiveCampo::EseguiDirettiva(d, c.dato, {Titolo, {}}), 0);
    QCOMPARE(c.etc->text(), QStringLiteral("com'era"));
    QCOMPARE(m_messaggi->conteggio(), 0);
}

void TestDirettive::queryCheNonParte_data()
{
    QTest::addColumn<QVariantList>("direttiva"); // the label by the name of the test's one
    const QString tabelle = QStringLiteral("dbTabelle");
    const QString descrizione = QStringLiteral("Descrizione");
    QTest::newRow("tabella inesistente (decodifica)") << DirettiveCampo::DecodificaCodice(
        tabelle, QStringLiteral("SELECT Descrizione FROM NonEsiste WHERE Sigla='@VALORE'"), Etichetta, descrizione);
    // The query itself works and finds Italy, as the test types "IT". The failure comes later,
    // when the field to show is not among the result's columns, and it has to be reported like the
    // others.
    QTest::newRow("campo da mostrare inesistente") << DirettiveCampo::VerificaCodice(
        tabelle, QStringLiteral("SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE'"), Etichetta,
        QStringLiteral("NonCe"));
    QTest::newRow("connessione non aperta")
        << DirettiveCampo::VerificaRubrica(QStringLiteral("dbNonAperto"), Etichetta);
    QTest::newRow("codice esistente su tabella inesistente") << DirettiveCampo::CodiceEsistente(
        QStringLiteral("dbDolvenstra"), QStringLiteral("SELECT ID FROM Clienti WHERE Codice=@VALORE"));
    // The name in brackets is not in the session, so LegaValori throws before any query is run.
    // The runner must turn that exception into the usual message.
    QTest::newRow("segnaposto di sessione mancante") << DirettiveCampo::VerificaCodice(
        tabelle, QStringLiteral("SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE' AND [NonCe]=1"), Etichetta,
        descrizione);
}

void TestDirettive::queryCheNonParte()
{
    // Never a silent pass, and never a table created.
    QFETCH(QVariantList, direttiva);
    CampoProva c;
    c.dato.Etichetta(QStringLiteral("Nazione"));
    c.txt->setText(QStringLiteral("IT"));
    const QString parola = direttiva.at(0).toString();
    // Taken before the run, to be compared with the lists read afterwards: a missing table must
    // stay missing.
    const QStringList tabelleAzienda = Archivi::tabelle(QStringLiteral("dbDolvenstra"));
    const QStringList tabelleCodici = Archivi::tabelle(QStringLiteral("dbTabelle"));

    QCOMPARE(DirettiveCampo::EseguiDirettiva(direttiva, c.dato, {Titolo, {}}), 1);
    QCOMPARE(m_messaggi->conteggio(), 1);
    // Only the beginning is compared, because the error's own text follows it and differs from row
    // to row. On failure the whole message is printed.
    QVERIFY2(m_messaggi->ultima().testo.startsWith(QStringLiteral("Impossibile verificare Nazione.\nErrore ")),
             qPrintable(m_messaggi->ultima().testo));
    QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_messaggi->ultima().titolo, Titolo);
    QCOMPARE(Archivi::tabelle(QStringLiteral("dbDolvenstra")), tabelleAzienda);
    QCOMPARE(Archivi::tabelle(QStringLiteral("dbTabelle")), tabelleCodici);

    // The grid's runner fails the cell the same way.
    m_messaggi->azzera();
    // The grid does not know these two words and refuses them without a message, as cella_data
    // shows, so the count of one expected below would not hold for them.
    if (parola != QLatin1String("CodiceEsistente") && parola != QLatin1String("VerificaRubrica")) {
        c.dato.Direttiva(direttiva);
        // With no grid label to write on, the cell must still be refused and the error still
        // shown.
        QVERIFY(!DirettiveCampo::EseguiDirettivaCella(c.dato, nullptr));
        QCOMPARE(m_messaggi->conteggio(), 1);
        QCOMPARE(m_messaggi->ultima().titolo, QString());
    }
}

void TestDirettive::etichettaTagliataETooltip()
{
    CampoProva c;
    c.dato.Etichetta(QStringLiteral("Nazione"));
    const QVariantList d = DirettiveCampo::DecodificaCodice(
        QStringLiteral("dbTabelle"), QStringLiteral("SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE'"), c.etc,
        QStringLiteral("Descrizione"));
    // A long description is cut at the designed width (150), the tooltip shows it whole.
    c.txt->setText(QStringLiteral("LG"));
    QCOMPARE(DirettiveCampo::EseguiDirettiva(d, c.dato, {Titolo, {}}), 0);
    const QString lunga = QStringLiteral("Repubblica Federale dal Nome Davvero Molto Lungo e Ufficiale");
    QCOMPARE(c.etc->text(), lunga);
    // Makes sure that the text really needs more room than the label has; otherwise the width
    // checked next would prove nothing.
    QVERIFY(c.etc->sizeHint().width() > 150);
    QCOMPARE(c.etc->width(), 150);
    QCOMPARE(c.etc->toolTip(), lunga);
    // The designed width is kept in the Tag property, since width() no longer tells it once the
    // label has shrunk to a short text. Without it the sequence long, short, long would end at the
    // width of "Italia" instead of 150.
    QCOMPARE(c.etc->property("Tag").toInt(), 150);
    // A short one shrinks the label to its text; the designed width stays.
    c.txt->setText(QStringLiteral("IT"));
    QCOMPARE(DirettiveCampo::EseguiDirettiva(d, c.dato, {Titolo, {}}), 0);
    QCOMPARE(c.etc->text(), QStringLiteral("Italia"));
    QVERIFY(c.etc->width() < 150);
    QCOMPARE(c.etc->width(), c.etc->sizeHint().width());
    QCOMPARE(c.etc->toolTip(), QStringLiteral("Italia"));
    QCOMPARE(c.etc->property("Tag").toInt(), 150);
    // And the long one again is cut at the designed width, not at the short one's.
    c.txt->setText(QStringLiteral("LG"));
    QCOMPARE(DirettiveCampo::EseguiDirettiva(d, c.dato, {Titolo, {}}), 0);
    QCOMPARE(c.etc->width(), 150);
}

void TestDirettive::etichettaInUnLayout()
{
    // A card built with a layout, whose record is loaded before it shows:
    // the label takes the room the layout gives it (not the width a widget
    // has before it is laid out), and a long description does not widen the card.
    QWidget scheda;
    auto *righe = new QHBoxLayout(&scheda);
    auto *txt = new QLineEdit(&scheda);
    txt->setFixedWidth(80);
    auto *etc = new QLabel(&scheda);
    righe->addWidget(txt);
    // The stretch gives the label all the width that the fixed field of 80 leaves free, so the
    // layout and not the text decides how wide it is.
    righe->addWidget(etc, 1);
    cDato dato;
    dato.ControlloAssociato(txt);
    dato.Etichetta(QStringLiteral("Nazione"));
    const QString nazioni = QStringLiteral("SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE'");
    const QString descrizione = QStringLiteral("Descrizione");
    const QVariantList d = DirettiveCampo::DecodificaCodice(QStringLiteral("dbTabelle"), nazioni, etc, descrizione);
    const QString lunga = QStringLiteral("Repubblica Federale dal Nome Davvero Molto Lungo e Ufficiale");
    txt->setText(QStringLiteral("LG"));
    // Run before the window is shown, when the layout has not yet placed anything. Taking the
    // label's width of this moment as the designed one would fix it at a size that has nothing to
    // do with the card.
    QCOMPARE(DirettiveCampo::EseguiDirettiva(d, dato, {Titolo, {}}), 0);
    QCOMPARE(etc->text(), lunga);
    QCOMPARE(etc->toolTip(), lunga);

    scheda.resize(600, 40);
    scheda.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scheda));
    // The layout is applied while events are processed, so the width is polled instead of being
    // read once. Of the 600 pixels 80 belong to the field, which leaves the label well above 300.
    QTRY_VERIFY(etc->width() > 300);
    QCOMPARE(scheda.width(), 600);
    // A narrow card cuts the description instead of growing for it.
    QVERIFY(scheda.minimumSizeHint().width() < etc->sizeHint().width());
    scheda.resize(250, 40);
    QTRY_VERIFY(etc->width() < etc->sizeHint().width());
    QCOMPARE(scheda.width(), 250);
    QCOMPARE(etc->toolTip(), lunga);

    // A label given a maximum width by its window is cut there, in a layout too.
    auto *etcMassima = new QLabel(&scheda);
    // Unlike the width before the layout, a maximum set by the window is a deliberate limit, so it
    // must hold even though 900 pixels would leave room for more.
    etcMassima->setMaximumWidth(120);
    righe->addWidget(etcMassima);
    const QVariantList conMassima =
        DirettiveCampo::DecodificaCodice(QStringLiteral("dbTabelle"), nazioni, etcMassima, descrizione);
    scheda.resize(900, 40);
    QCOMPARE(DirettiveCampo::EseguiDirettiva(conMassima, dato, {Titolo, {}}), 0);
    QTRY_COMPARE(etcMassima->width(), 120);
    QCOMPARE(etcMassima->toolTip(), lunga);
}

void TestDirettive::etichettaPerNome()
{
    // The label may be named: it is looked for on the field's window.
    CampoProva c;
    c.txt->setText(QStringLiteral("12"));
    const QVariantList d = DirettiveCampo::VerificaRubrica(QStringLiteral("dbDolvenstra"), Etichetta);
    QCOMPARE(DirettiveCampo::EseguiDirettiva(d, c.dato, {Titolo, {}}), 0);
    QCOMPARE(c.etc->text(), QStringLiteral("Rossi Mario"));
}

// ---- Grid runner -------------------------------------------------------------

void TestDirettive::cella_data()
{
    QTest::addColumn<QVariantList>("direttiva");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<bool>("esito");
    // The sign stands for the text "prima" that cella puts in the label beforehand. It keeps a
    // label left alone distinct from one that was emptied.
    QTest::addColumn<QString>("etichetta"); // "=" unchanged
    QTest::addColumn<QString>("valoreDopo");
    QTest::addColumn<int>("messaggi");

    // The grid's description goes to its own label: the directives name none.
    const QString azienda = QStringLiteral("dbDolvenstra");
    const QString tabelle = QStringLiteral("dbTabelle");
    const QVariantList rubrica = DirettiveCampo::DecodificaRubrica(azienda, {});
    const QVariantList conto = DirettiveCampo::DecodificaRubrica(azienda, {}, true);
    const QString nazioni = QStringLiteral("SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE'");
    const QString descrizione = QStringLiteral("Descrizione");
    const QString libera = QStringLiteral("(nazione libera)");
    const QVariantList decodifica = DirettiveCampo::DecodificaCodice(tabelle, nazioni, {}, descrizione);
    const QVariantList decodificaTesto = DirettiveCampo::DecodificaCodice(tabelle, nazioni, {}, descrizione, libera);
    const QVariantList verifica = DirettiveCampo::VerificaCodice(tabelle, nazioni, {}, descrizione);
    const QVariantList verificaTesto = DirettiveCampo::VerificaCodice(tabelle, nazioni, {}, descrizione, libera);

    QTest::newRow("nessuna direttiva") << QVariantList{} << "x" << true << "="
                                       << "x" << 0;
    // The grid knows fewer words than the frame. One it does not know refuses the cell silently,
    // without a message and without touching the label, even though customer 15 exists.
    QTest::newRow("VerificaRubrica sconosciuta alla griglia")
        << DirettiveCampo::VerificaRubrica(azienda, {}) << "15" << false << "="
        << "15" << 0;
    QTest::newRow("CodiceEsistente sconosciuta alla griglia")
        << DirettiveCampo::CodiceEsistente(azienda, QStringLiteral("SELECT ID FROM Rubrica WHERE Codice=@VALORE"))
        << "15" << false << "="
        << "15" << 0;
    // In a QLabel's text a doubled ampersand is the way to show one as a plain character when it
    // has a buddy; the grid's label is expected to receive the name with its single ampersand.
    QTest::newRow("cliente per codice, & non raddoppiata") << rubrica << "15" << true << "Bianchi & Figli srl"
                                                           << "15" << 0;
    // An unknown code passes as it does in the frame, but the grid's label keeps its previous text
    // instead of receiving the red notice.
    QTest::newRow("cliente codice sconosciuto passa") << rubrica << "999" << true << "="
                                                      << "999" << 0;
    QTest::newRow("cliente nome sconosciuto fallisce") << rubrica << "Xyz" << false << "="
                                                       << "Xyz" << 0;
    QTest::newRow("cliente per nome") << rubrica << "rossi" << true << "Rossi Mario"
                                      << "12" << 0;
    // Here six digits are searched as a name, not as a code, so customer 123456 is not found and
    // the cell fails; the frame finds the same customer. Up to five digits are a code: the next
    // row reads 00015 as 15 and leaves the zeros as typed.
    QTest::newRow("sei cifre per chiave nella griglia") << rubrica << "123456" << false << "="
                                                        << "123456" << 0;
    QTest::newRow("cinque cifre per codice") << rubrica << "00015" << true << "Bianchi & Figli srl"
                                             << "00015" << 0;
    QTest::newRow("conto C12") << conto << "C12" << true << "Rossi Mario"
                               << "C00012" << 0;
    QTest::newRow("decodifica trovata") << decodifica << "IT" << true << "Italia"
                                        << "IT" << 0;
    QTest::newRow("decodifica non trovata") << decodifica << "ZZ" << true << "="
                                            << "ZZ" << 0;
    // The optional last argument is the text to show when the code is missing. It replaces the
    // description without changing the result, since decoding already lets the cell pass.
    QTest::newRow("decodifica non trovata con testo") << decodificaTesto << "ZZ" << true << "(nazione libera)"
                                                      << "ZZ" << 0;
    QTest::newRow("verifica trovata") << verifica << "D'A" << true << "Terra d'Apostrofo"
                                      << "D'A" << 0;
    QTest::newRow("verifica non trovata") << verifica << "ZZ" << false << "="
                                          << "ZZ" << 1;
    // For verifying, the same text also changes the outcome: a missing code is then accepted,
    // shown as "(nazione libera)", and no message appears. Without the text the identical value
    // fails with one message.
    QTest::newRow("verifica con sesto elemento") << verificaTesto << "ZZ" << true << "(nazione libera)"
                                                 << "ZZ" << 0;
    const QVariantList alternativa = DirettiveCampo::VerificaCodiceAlternativo(
        tabelle, QStringLiteral("SELECT Descrizione FROM Tipi WHERE Codice='@VALORE'"), {}, descrizione,
        QStringLiteral("SELECT ID FROM Tipi WHERE Alternativo='@VALORE' AND Anno<=[AnnoTipi]"), QStringLiteral("Tipi"),
        QStringLiteral("Codice"));
    QTest::newRow("alternativa riscrive il codice") << alternativa << "beta" << true << "Tipo beta"
                                                    << "B2" << 0;
    QTest::newRow("alternativa non trovata") << alternativa << "GAMMA" << false << "="
                                             << "GAMMA" << 1;
}

void TestDirettive::cella()
{
    QFETCH(QVariantList, direttiva);
    QFETCH(QString, valore);
    QFETCH(bool, esito);
    QFETCH(QString, etichetta);
    QFETCH(QString, valoreDopo);
    QFETCH(int, messaggi);

    CampoProva c;
    c.dato.Etichetta(QStringLiteral("Nazione"));
    // The grid's runner takes no directive as an argument and reads it from the field, so it must
    // be set before the call.
    c.dato.Direttiva(direttiva);
    c.txt->setText(valore);
    // Two labels with different texts are set up, so the checks can tell which one was written:
    // the grid's own may change, while the card's must stay as it is.
    QLabel cDataGridLabel(QStringLiteral("prima"));
    c.etc->setText(QStringLiteral("intatta"));
    QCOMPARE(DirettiveCampo::EseguiDirettivaCella(c.dato, &cDataGridLabel), esito);
    QCOMPARE(cDataGridLabel.text(), etichetta == QLatin1String("=") ? QStringLiteral("prima") : etichetta);
    QCOMPARE(c.txt->text(), valoreDopo);
    // The card's label is not the grid's business.
    QCOMPARE(c.etc->text(), QStringLiteral("intatta"));
    QCOMPARE(m_messaggi->conteggio(), messaggi);
    if (messaggi) {
        QCOMPARE(m_messaggi->ultima().testo, QStringLiteral("Nazione inesistente!"));
        QCOMPARE(m_messaggi->ultima().titolo, QString());
    }
}

PROVA_MAIN(TestDirettive)
} // namespace tst_direttive

#include "tst_direttive.moc"
