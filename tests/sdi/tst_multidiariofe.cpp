// The list of the packages downloaded for every company (GestioneFE.db of the
// shared e-invoice traffic folder), offscreen: its two views, the detail
// page, the keys that set Inviato, the connection it opens and closes.
#include "support/FinestraDiProva.h"

#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/AziendaDiProva.h"
#include "database/mStruttureMDB.h"
#include "framework/PaginaMenu.h"
#include "framework/tqMenuLaterale.h"
#include "sdi/frmGestioneFEMultiDiarioFlussiSDI.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace tst_multidiariofe {

namespace tg = tqGestioneTabelle;
namespace adp = AziendaDiProva;

// Each test gets a company of its own with three stored packages: one sent, one still to send, one
// written by another program. init() builds the window but does not open it, so a test can first
// add a package or open the connection, then call apri(). Results are read from three sides: the
// grid, the side menu's HTML, and the database file itself.
class TestMultiDiarioFE : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viste();
    void dettagli_data();
    void dettagli();
    void tasti_data();
    void tasti();
    void tastoFallito();
    void connessione_data();
    void connessione();

private:
    QString fileFE() const { return m_a->cartelle.fe() + QStringLiteral("GestioneFE.db"); }
    // Stores one package and returns its ID. The default program code is the one the list filters
    // on, so only a test that passes another code gets a row the list leaves out.
    qint32 pacchetto(const QString &nome, bool inviato, const QDateTime &quando,
                     const QString &programma = QStringLiteral("Velmorasti"));
    // Reads the flag from the database file and not from the grid, so a test sees what was really
    // stored after a key press.
    bool inviato(qint32 id) const
    {
        return adp::Leggi(fileFE(), QStringLiteral("SELECT Inviato FROM MultiDiarioFlussiSDI WHERE ID = ?"), {id})
            .toBool();
    }
    // The package names the list shows, in order.
    QStringList elenco() const { return m_f->righe(QStringLiteral("dbgElenco"), {2}); }
    // The side menu's HTML area of the link.
    QString frammento() const;
    // Follows the link of the HTML area, as a click on it does.
    void seguiCollegamento() const;

    // Declared before m_f because the window is given a pointer to m_a's messages; members are
    // destroyed in reverse order, so the window would go first even without cleanup().
    std::unique_ptr<adp::Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmGestioneFEMultiDiarioFlussiSDI>> m_f;
    qint32 m_preso = 0, m_daPrendere = 0, m_altro = 0;
};

void TestMultiDiarioFE::init()
{
    m_a = std::make_unique<adp::Azienda>();
    // The folder must be there before the next call creates GestioneFE.db and pacchetto() writes
    // rows into it.
    QDir().mkpath(m_a->cartelle.fe());
    mStruttureMDB::StrutturaGestioneFE();
    m_a->copiaPagine({QStringLiteral("mnuGestioneFEMultiDiarioFlussiSDI.HTM")});
    m_preso =
        pacchetto(QStringLiteral("IT01234567897.20240305.0915.zip"), true, QDateTime(QDate(2024, 3, 5), QTime(9, 15)));
    m_daPrendere = pacchetto(QStringLiteral("IT01234567897.20240306.1010.zip"), false,
                             QDateTime(QDate(2024, 3, 6), QTime(10, 10, 5)));
    // A package written by another program is never listed.
    m_altro = pacchetto(QStringLiteral("IT09999999999.20240307.0800.zip"), false,
                        QDateTime(QDate(2024, 3, 7), QTime(8, 0)), QStringLiteral("AltroProgramma"));
    // Built after the rows are in place; the message collector passed here is what the tests later
    // compare with the expected texts.
    m_f = std::make_unique<FinestraDiProva<frmGestioneFEMultiDiarioFlussiSDI>>(&m_a->messaggi);
}

void TestMultiDiarioFE::cleanup()
{
    // The window goes before the company, since it still points to the company's messages.
    m_f.reset();
    m_a.reset();
}

qint32 TestMultiDiarioFE::pacchetto(const QString &nome, bool lInviato, const QDateTime &quando,
                                    const QString &programma)
{
    // The company's fiscal identifier is the part of the name before the first dot:
    // "IT01234567897.20240305.0915.zip" gives "IT01234567897".
    adp::InserisciRiga(fileFE(), QStringLiteral("MultiDiarioFlussiSDI"),
                       {{QStringLiteral("NomeFileZip"), nome},
                        {QStringLiteral("DataOra"), quando},
                        {QStringLiteral("TipoFlusso"), 2},
                        {QStringLiteral("IdentificativoFiscaleAzienda"), nome.section(QLatin1Char('.'), 0, 0)},
                        {QStringLiteral("NumeroRegistrazioneProgramma"), QStringLiteral("CASELLA01")},
                        {QStringLiteral("CodiceProgramma"), programma},
                        {QStringLiteral("Inviato"), lInviato},
                        {QStringLiteral("Info"), QString()}});
    // The highest ID is the row just inserted, provided that IDs grow and nothing else writes to
    // the table between the two statements.
    return adp::Leggi(fileFE(), QStringLiteral("SELECT MAX(ID) FROM MultiDiarioFlussiSDI")).toInt();
}

// Looks the element up again at every call, because the text and the link change when the view is
// switched.
QString TestMultiDiarioFE::frammento() const
{
    const PaginaMenu *p = m_f->frame()->HTMLMenu()->Pagina();
    return p->elemento(p->Trova(QStringLiteral("pnlDettagli"))).html;
}

void TestMultiDiarioFE::seguiCollegamento() const
{
    // Takes the first href of the fragment, without its quotes. If there is none, the failure
    // message shows the whole fragment. A failed check returns only from this helper, not from the
    // test that called it.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).match(frammento());
    QVERIFY2(m.hasMatch(), qPrintable(frammento()));
    QVERIFY(m_f->frame()->HTMLMenu()->Pagina()->SeguiCollegamento(m.captured(1)));
}

// Goes from the first view to the full one and back, checking at each stop the rows, the link text
// and the bound values together, so that a switch that changes only one of them is noticed.
void TestMultiDiarioFE::viste()
{
    m_f->apri();
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Elenco Fatture Elettroniche Importate"));
    // Of the three stored packages only one is left: the one of 5 March has already been sent, and
    // the one of 7 March belongs to another program.
    QCOMPARE(elenco(), QStringList{QStringLiteral("IT01234567897.20240306.1010.zip")});
    QVERIFY(frammento().contains(QLatin1String("> Visualizza tutti i file<")));
    // FEInviato is a value bound to the list's query, never SQL text.
    QCOMPARE(m_f->frame()->ParametriElenco(), (QVariantList{0, QStringLiteral("Velmorasti")}));
    QVERIFY(!m_f->frame()->ComponiSqlElenco().contains(QLatin1String("NOT Inviato")));

    seguiCollegamento();
    QVERIFY(m_f->finestra()->MostraTutti());
    // The order matters here: the package of 6 March must come before the one of 5 March, although
    // it was inserted after it.
    QCOMPARE(elenco(), (QStringList{QStringLiteral("IT01234567897.20240306.1010.zip"),
                                    QStringLiteral("IT01234567897.20240305.0915.zip")}));
    QVERIFY(frammento().contains(QLatin1String(" Solo i file da inviare<")));
    // Only the first value differs between the views: 0 leaves out the sent packages, 1 lets them
    // in. The program code stays bound in both, so the other program's package remains hidden.
    QCOMPARE(m_f->frame()->ParametriElenco(), (QVariantList{1, QStringLiteral("Velmorasti")}));

    seguiCollegamento();
    QVERIFY(!m_f->finestra()->MostraTutti());
    QCOMPARE(elenco(), QStringList{QStringLiteral("IT01234567897.20240306.1010.zip")});
    QVERIFY(frammento().contains(QLatin1String(" Visualizza tutti i file<")));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestMultiDiarioFE::dettagli_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("nomeNellaPagina");
    QTest::newRow("nome semplice") << QStringLiteral("IT01234567897.20240308.1200.zip")
                                   << QStringLiteral("IT01234567897.20240308.1200.zip");
    // Characters with a meaning in HTML must be escaped once, including the "&" of a text that
    // already looks escaped: "&amp;" in the name becomes "&amp;amp;" in the page.
    QTest::newRow("nome con markup") << QStringLiteral("IT<b>0123</b>&amp;.zip")
                                     << QStringLiteral("IT&lt;b&gt;0123&lt;/b&gt;&amp;amp;.zip");
}

void TestMultiDiarioFE::dettagli()
{
    QFETCH(QString, nome);
    QFETCH(QString, nomeNellaPagina);
    // Added before apri(), so that the list already holds the record that apriRecord() looks for.
    const qint32 id = pacchetto(nome, false, QDateTime(QDate(2024, 3, 8), QTime(12, 0, 30)));
    m_f->apri();
    m_f->apriRecord(id);
    // Opening the record leaves its page in the temporary folder; the raw bytes are compared
    // first, to check the escaping itself.
    QFile pagina(tqVersioni::CartellaTemp() + QStringLiteral("FileFEMultiDiarioFlussiSDI.htm"));
    QVERIFY(pagina.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(pagina.readAll()),
             QStringLiteral("<H3>Tabella MultiDiarioFlussiSDI - ID_Record: %1<BR><BR>Data: 08/03/2024 12:00:30<BR><BR>"
                            "File: %2<BR>")
                 .arg(id)
                 .arg(nomeNellaPagina));
    // The second check is on what the user reads: once the browser has parsed the page, the name
    // must be back as it was stored, with "<b>" as plain characters and not as bold type.
    const QString testo = m_f->controllo<QTextBrowser>(QStringLiteral("www"))->toPlainText();
    QCOMPARE(testo,
             QStringLiteral("Tabella MultiDiarioFlussiSDI - ID_Record: %1\n\nData: 08/03/2024 12:00:30\n\nFile: %2\n")
                 .arg(id)
                 .arg(nome));
}

void TestMultiDiarioFE::tasti_data()
{
    QTest::addColumn<bool>("tutti"); // the list shows every package
    QTest::addColumn<int>("tasto");
    QTest::addColumn<bool>("preso");   // the package acted on: the one already taken
    QTest::addColumn<bool>("inviato"); // Inviato afterwards
    QTest::addColumn<int>("righe");    // rows of the list afterwards
    // Ctrl+Space on a package taken: taken again at its company's next opening, back in the first view.
    QTest::newRow("ctrl+spazio") << true << int(Qt::Key_Space) << true << false << 2;
    // Ctrl+Insert on a package of the first view: it leaves that view.
    QTest::newRow("ctrl+ins") << false << int(Qt::Key_Insert) << false << true << 0;
}

void TestMultiDiarioFE::tasti()
{
    QFETCH(bool, tutti);
    QFETCH(int, tasto);
    QFETCH(bool, preso);
    QFETCH(bool, inviato);
    QFETCH(int, righe);
    m_f->apri();
    if (tutti)
        seguiCollegamento();
    // Ctrl+Space acts on the sent package, which only the full view lists; that is why its row
    // sets "tutti" and the link is followed first.
    const qint32 id = preso ? m_preso : m_daPrendere;
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    QTest::keyClick(m_f->frame()->Griglia(), Qt::Key(tasto), Qt::ControlModifier);
    // The local variable fetched above hides the method of the same name, hence "this->".
    QCOMPARE(this->inviato(id), inviato);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // The list was read again; in the first view now.
    if (tutti)
        seguiCollegamento();
    // After Ctrl+Space both packages are unsent, so the first view has 2 rows; after Ctrl+Insert
    // both are sent, so it has 0.
    QCOMPARE(elenco().size(), righe);
    // The other package is untouched.
    QCOMPARE(this->inviato(preso ? m_daPrendere : m_preso), !preso);
}

void TestMultiDiarioFE::tastoFallito()
{
    m_f->apri();
    // The row is selected before it is deleted, so the key acts on a package that only the grid
    // still shows.
    QVERIFY(m_f->frame()->PosizionaRecord(m_daPrendere));
    // Another PC removes the package meanwhile.
    adp::Esegui(fileFE(), QStringLiteral("DELETE FROM MultiDiarioFlussiSDI WHERE ID = ?"), {m_daPrendere});
    QTest::keyClick(m_f->frame()->Griglia(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Impossibile aggiornare il pacchetto:\r\nIl pacchetto %1 non è più presente "
                                        "nell'elenco.")
                             .arg(m_daPrendere)});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Elenco Fatture Elettroniche Importate"));
    // An empty list shows that the grid was read again after the failure: the vanished row is
    // gone, and the sent package does not belong to this view.
    QCOMPARE(elenco(), QStringList());
    // No transaction is left open.
    QCOMPARE(tg::ConnessioniAperte(QStringLiteral("dbFE")).LivelloTransazione(), 0);
}

void TestMultiDiarioFE::connessione_data()
{
    QTest::addColumn<bool>("apertaPrima");
    QTest::newRow("aperta dalla finestra") << false;
    QTest::newRow("aperta da altri") << true;
}

// The window must leave the connection as it found it: it closes dbFE if it opened it itself, and
// leaves it open if it was already in use before apri().
void TestMultiDiarioFE::connessione()
{
    QFETCH(bool, apertaPrima);
    if (apertaPrima)
        QVERIFY(tg::ApriDatabase(tg::PercorsoFE, QStringLiteral("GestioneFE"), QStringLiteral("dbFE")));
    m_f->apri();
    QVERIFY(tg::DatabaseAperto(QStringLiteral("dbFE")));
    m_f->chiudi();
    QCOMPARE(tg::DatabaseAperto(QStringLiteral("dbFE")), apertaPrima);
}

PROVA_MAIN(TestMultiDiarioFE)
} // namespace tst_multidiariofe

#include "tst_multidiariofe.moc"
