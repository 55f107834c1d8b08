// The companies with the delegation mandate: their tax data read from each
// company's own database, and the window offscreen (its two exclusive boxes,
// its checks, the landscape print read back with pdftotext, the links).
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "common/Connessione.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/AziendaDiProva.h"
#include "database/mStruttureMDB.h"
#include "framework/PaginaMenu.h"
#include "framework/tqMenuLaterale.h"
#include "platform/cMotoreStampa.h"
#include "sdi/AziendeDelega.h"
#include "sdi/FileCartelleFE.h"
#include "sdi/frmElencoAziendeDelega.h"
#include "shell/Avvio.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

namespace tst_aziendedelega {

namespace tg = tqGestioneTabelle;
namespace adp = AziendaDiProva;
namespace ad = AziendeDelega;

namespace {

// The state of a company's database for the reading of its tax data.
enum class Stato { Sano, Mancante, Vuoto, SenzaRighe, Bloccato, InCompattazione, Collegamento };

} // namespace

// Qt Test runs init, one test and cleanup in turn, and repeats the whole cycle for each row of a
// _data function, so no row sees the catalogue, messages or prints of another. A test first writes
// settings and companies, then opens the window through m_f, acts on its controls, and checks the
// recorded messages, PDFs and links.
class TestAziendeDelega : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void datiFiscali_data();
    void datiFiscali();

    void scheda();
    void validazione_data();
    void validazione();
    void stampa();
    void gruppo();
    void nessuna();
    void elencoDeleghe_data();
    void elencoDeleghe();
    void delegaDiretta_data();
    void delegaDiretta();

private:
    // A company of the catalogue and, unless Mancante, its database with the tax data.
    void azienda(const QString &codice, const QString &descrizione, bool delega, Stato stato = Stato::Sano,
                 const QString &cf = QString());
    QString fileAzienda(const QString &codice) const { return m_a->cartelle.fileAzienda(codice); }
    // The pages of the one PDF printed, as pdftotext lays them out.
    QStringList pagine() const;
    // Fills the signatory's name first and the tax code second; the window must already be open,
    // since the controls are looked up on it.
    void scriviDati(const QString &nominativo, const QString &cf);

    // Owns the program folders, the databases and the recorded messages. The window fixture holds
    // a pointer to its messages, so m_a must outlive m_f.
    std::unique_ptr<adp::Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmElencoAziendeDelega>> m_f;
    std::unique_ptr<StampaDiProva> m_uscita;
    // Addresses the program asked to open. The hook set in init only records them, so no browser
    // or viewer starts.
    QList<QUrl> m_aperti;
    // A second, raw SQLite connection that holds the exclusive lock of the Bloccato state. It
    // stays null in the other states and remains open after azienda returns, until cleanup
    // releases it.
    sqlite3 *m_blocco = nullptr;
};

// The order matters: the company environment comes first, then the catalogue's structure, then the
// catalogue's connection that azienda inserts through, and the window fixture last. The window
// itself is opened by each test, after its data is in place.
void TestAziendeDelega::init()
{
    m_a = std::make_unique<adp::Azienda>();
    mStruttureMDB::StrutturaCatalogoDitte();
    QVERIFY(tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo));
    QDir().mkpath(m_a->cartelle.fe());
    m_a->copiaPagine({QStringLiteral("mnuElencoAziendeDelega.HTM")});
    m_uscita = std::make_unique<StampaDiProva>();
    m_aperti.clear();
    // Returning true tells the caller that the link was opened, so a message after a recorded link
    // can only come from the program's own checks.
    MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
        m_aperti.append(u);
        return true;
    };
    m_f = std::make_unique<FinestraDiProva<frmElencoAziendeDelega>>(&m_a->messaggi);
}

void TestAziendeDelega::cleanup()
{
    // The window goes before m_a because it was built with the address of m_a's messages.
    m_f.reset();
    // The lock is released here and not in the test, because a failed check leaves the test
    // function at once. It also has to go before m_a, whose folders contain the locked file.
    if (m_blocco) {
        sqlite3_exec(m_blocco, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_blocco);
        m_blocco = nullptr;
    }
    // The link hook captures this object, so the standard services are put back before the next
    // cycle or another test class can call it.
    MainModulo::RipristinaServizi();
    m_a.reset();
    m_uscita.reset();
}

// Adds the catalogue row in every case, then builds the database in the state asked for. Without
// an explicit cf the tax data derives from the code: D004 gets CFD004 and PID004, so a value
// printed beside the wrong company is recognisable. A failed check in here leaves only this
// helper, not the calling test.
void TestAziendeDelega::azienda(const QString &codice, const QString &descrizione, bool delega, Stato stato,
                                const QString &cf)
{
    tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
        .Esegui(QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave, Delega) VALUES (?, ?, ?, ?)"),
                {codice, descrizione, descrizione.toUpper(), delega});
    // A code such as ../SANA keeps its catalogue row but gets no folder or file, since joining it
    // to a path would lead to another company's folder.
    if (stato == Stato::Mancante || !FileCartelleFE::NomeSemplice(codice))
        return;
    const QString file = fileAzienda(codice);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // SQLite accepts a zero-length file as a database without tables, so here the opening can
    // succeed and the query is what fails.
    if (stato == Stato::Vuoto) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        return;
    }
    // SANA must have been added before, because the link points at its database.
    if (stato == Stato::Collegamento) {
        // The company's file is a link to another company's database.
        QVERIFY(QFile::link(fileAzienda(QStringLiteral("SANA")), file));
        return;
    }
    {
        // The connection is confined to this block, so that it is gone before the exclusive lock
        // below is requested.
        auto c = tg::Connessione::Apri(file, true);
        c->Esegui(QStringLiteral("CREATE TABLE DatiFatturaElettronica (ID INTEGER PRIMARY KEY, CodiceFiscale TEXT, "
                                 "IdCodice TEXT)"));
        // SenzaRighe leaves the table in place but empty, which is a different case from Vuoto,
        // where the table itself is missing.
        if (stato != Stato::SenzaRighe)
            c->Esegui(QStringLiteral("INSERT INTO DatiFatturaElettronica (CodiceFiscale, IdCodice) VALUES (?, ?)"),
                      {cf.isEmpty() ? QStringLiteral("CF") + codice : cf, QStringLiteral("PI") + codice});
    }
    if (stato == Stato::Bloccato) {
        // Another user holds the database: no reader may enter.
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &m_blocco), SQLITE_OK);
        // With SQLite's rollback journal an exclusive transaction keeps out readers as well as
        // writers. It is left open on purpose, as the reading under test has to meet it.
        QCOMPARE(sqlite3_exec(m_blocco, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // The database is complete and has its row; only the flag file beside it marks the compaction.
    // Blank results therefore show that the flag alone stops the reading.
    if (stato == Stato::InCompattazione) {
        QFile flag(m_a->cartelle.azienda(codice) + QStringLiteral("Velmorasti.Flag"));
        QVERIFY(flag.open(QIODevice::WriteOnly));
    }
}

void TestAziendeDelega::datiFiscali_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<Stato>("stato");
    QTest::addColumn<QString>("cf");
    QTest::addColumn<QString>("pi");
    // The only row that expects tax data. In the others both values must come back blank, whatever
    // the reason the database cannot be used.
    QTest::newRow("sano") << QStringLiteral("0002") << Stato::Sano << QStringLiteral("CF0002")
                          << QStringLiteral("PI0002");
    QTest::newRow("mancante") << QStringLiteral("0002") << Stato::Mancante << QString() << QString();
    QTest::newRow("file vuoto") << QStringLiteral("0002") << Stato::Vuoto << QString() << QString();
    QTest::newRow("senza righe") << QStringLiteral("0002") << Stato::SenzaRighe << QString() << QString();
    QTest::newRow("bloccato") << QStringLiteral("0002") << Stato::Bloccato << QString() << QString();
    QTest::newRow("in compattazione") << QStringLiteral("0002") << Stato::InCompattazione << QString() << QString();
    // The linked database is readable and holds CFSANA and PISANA, so a blank result shows that
    // the link was not followed.
    QTest::newRow("collegamento") << QStringLiteral("0002") << Stato::Collegamento << QString() << QString();
    // A catalogue code that is not a plain folder name is never a path.
    QTest::newRow("codice non semplice") << QStringLiteral("../SANA") << Stato::Sano << QString() << QString();
}

void TestAziendeDelega::datiFiscali()
{
    QFETCH(QString, codice);
    QFETCH(Stato, stato);
    QFETCH(QString, cf);
    QFETCH(QString, pi);
    // SANA is created in every row, as it is the target of both the link and the code ../SANA. If
    // either were followed, its data would show up in place of the blanks.
    azienda(QStringLiteral("SANA"), QStringLiteral("Sana"), false);
    azienda(codice, QStringLiteral("Prova"), true, stato);
    const ad::Azienda letta =
        ad::DatiFiscali(tg::Percorso(tg::PercorsoDitte), {codice, QStringLiteral("Prova"), QString(), QString()}, 0);
    QCOMPARE(letta.codiceFiscale, cf);
    QCOMPARE(letta.partitaIva, pi);
    // The description comes from the catalogue entry passed in, so it must survive even when the
    // company's database cannot be read.
    QCOMPARE(letta.descrizione, QStringLiteral("Prova"));
    // Read-only: the database is left as it was.
    if (stato == Stato::Sano)
        QVERIFY(!QFile::exists(fileAzienda(codice) + QStringLiteral("-journal")));
}

// ---- The window --------------------------------------------------------------------

void TestAziendeDelega::scheda()
{
    // Two of the three companies have the mandate, hence the count of 2 below; Gamma must be left
    // out.
    azienda(QStringLiteral("A001"), QStringLiteral("Alfa"), true);
    azienda(QStringLiteral("0002"), QStringLiteral("Beta"), true);
    azienda(QStringLiteral("A003"), QStringLiteral("Gamma"), false);
    m_f->apri();
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Elenco Aziende con Delega Mandato"));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcCount"))->text(), QStringLiteral("2"));
    auto *intermediario = m_f->controllo<QCheckBox>(QStringLiteral("chkIntermediario"));
    auto *gruppo = m_f->controllo<QCheckBox>(QStringLiteral("chkGruppo"));
    auto *cf = m_f->controllo<QLineEdit>(QStringLiteral("txtIntermediario"));
    auto *nominativo = m_f->controllo<QLineEdit>(QStringLiteral("txtNominativo"));
    QCOMPARE(intermediario->text(), QStringLiteral("Intemediario"));
    QVERIFY(intermediario->isChecked());
    QVERIFY(!gruppo->isChecked());

    // The click goes near the left edge at mid height, onto the box itself. A check box reacts
    // only over its indicator and text, so a click at the centre of a wide control could miss.
    QTest::mouseClick(gruppo, Qt::LeftButton, {}, QPoint(5, gruppo->height() / 2));
    QVERIFY(gruppo->isChecked());
    QVERIFY(!intermediario->isChecked());
    // The group list carries no signatory, so both fields are disabled with it and enabled again
    // when the intermediary is chosen.
    QVERIFY(!cf->isEnabled());
    QVERIFY(!nominativo->isEnabled());

    QTest::mouseClick(intermediario, Qt::LeftButton, {}, QPoint(5, intermediario->height() / 2));
    QVERIFY(intermediario->isChecked());
    QVERIFY(!gruppo->isChecked());
    QVERIFY(cf->isEnabled());
    QVERIFY(nominativo->isEnabled());

    // Each load checks the intermediary again.
    QTest::mouseClick(gruppo, Qt::LeftButton, {}, QPoint(5, gruppo->height() / 2));
    m_f->chiudi();
    m_f->apri();
    // The controls are looked up again after reopening, instead of using the pointers taken before
    // the window was closed.
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkIntermediario"))->isChecked());
    QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkGruppo"))->isChecked());
}

void TestAziendeDelega::scriviDati(const QString &nominativo, const QString &cf)
{
    m_f->controllo<QLineEdit>(QStringLiteral("txtNominativo"))->setText(nominativo);
    m_f->controllo<QLineEdit>(QStringLiteral("txtIntermediario"))->setText(cf);
}

void TestAziendeDelega::validazione_data()
{
    QTest::addColumn<bool>("gruppo");
    QTest::addColumn<QString>("nominativo");
    QTest::addColumn<QString>("cf");
    QTest::addColumn<QString>("messaggio");
    // With both fields blank only the tax code is reported, which fixes the order of the checks:
    // tax code first, then name.
    QTest::newRow("codice fiscale mancante")
        << false << QString() << QString() << QStringLiteral("Il campo Codice fiscale intermediario è obbligatorio!");
    QTest::newRow("nominativo mancante") << false << QString() << QStringLiteral("01234567897")
                                         << QStringLiteral("Il campo Nominativo è obbligatorio!");
    QTest::newRow("completa") << false << QStringLiteral("Mario Bianchi") << QStringLiteral("01234567897") << QString();
    // The same blank fields that fail in the first row are accepted for the group.
    QTest::newRow("gruppo senza firmatario") << true << QString() << QString() << QString();
}

void TestAziendeDelega::validazione()
{
    QFETCH(bool, gruppo);
    QFETCH(QString, nominativo);
    QFETCH(QString, cf);
    QFETCH(QString, messaggio);
    azienda(QStringLiteral("A001"), QStringLiteral("Alfa"), true);
    m_f->apri();
    scriviDati(nominativo, cf);
    // The box is set after the fields are written, so the group row goes through the same steps as
    // the others and differs only in this choice.
    if (gruppo)
        m_f->controllo<QCheckBox>(QStringLiteral("chkGruppo"))->setChecked(true);
    m_f->ok();
    // A row without a message expects success: nothing shown and exactly one PDF printed.
    if (messaggio.isEmpty()) {
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        QCOMPARE(cMotoreStampa::FileProva().size(), 1);
        return;
    }
    // Comparing the whole list also proves that the checks stop at the first error, and the last
    // line that nothing was printed.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Elenco Aziende con Delega Mandato"));
    QCOMPARE(cMotoreStampa::FileProva(), QStringList());
}

// Gives an empty list unless exactly one PDF was printed, so a caller's check on the number of
// pages fails instead of reading the wrong file. Callers must check that number before they index
// the list.
QStringList TestAziendeDelega::pagine() const
{
    const QStringList file = cMotoreStampa::FileProva();
    if (file.size() != 1)
        return {};
    // pdftotext ends each page with a form feed, so two pages split into three pieces with the
    // last one empty. The loop drops such blank pieces from the end only; a blank page between
    // others would still count.
    QStringList pagine = ParolePdf::Testo(file.first()).split(QLatin1Char('\f'));
    while (!pagine.isEmpty() && pagine.last().trimmed().isEmpty())
        pagine.removeLast();
    // A long line of the declaration wraps in its cell: blanks and line ends count as one blank.
    for (QString &p : pagine)
        p = p.simplified();
    return pagine;
}

void TestAziendeDelega::stampa()
{
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("TitolareTrattamento"),
                              QStringLiteral("Servizi Fiscali Srl"));
    // Thirty companies are enough to overflow the first page, which holds 23, and leave seven for
    // the second.
    for (int n = 1; n <= 30; ++n) {
        // The number is padded to three digits: n = 5 gives D005, and its description below is
        // Azienda 05.
        const QString codice = QStringLiteral("D%1").arg(n, 3, 10, QLatin1Char('0'));
        // Company 5's database is missing, 6's is an empty file, 7's has no row.
        const Stato stato = n == 5 ? Stato::Mancante : n == 6 ? Stato::Vuoto : n == 7 ? Stato::SenzaRighe : Stato::Sano;
        azienda(codice, QStringLiteral("Azienda %1").arg(n, 2, 10, QLatin1Char('0')), true, stato);
    }
    azienda(QStringLiteral("N001"), QStringLiteral("Azienda senza delega"), false);
    m_f->apri();
    // The three companies without readable tax data still count, as the mandate is read from the
    // catalogue.
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcCount"))->text(), QStringLiteral("30"));
    scriviDati(QStringLiteral("Mario Bianchi"), QStringLiteral("01234567897"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtComunicazioni"))->setText(QStringLiteral("Elenco aggiornato"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());

    const QStringList p = pagine();
    QCOMPARE(p.size(), 2);
    // The header on every page; the registration number not assigned.
    for (const QString &pagina : p) {
        QVERIFY(pagina.contains(QLatin1String("ELENCO AZIENDE CON DELEGA MANDATO")));
        QVERIFY(pagina.contains(QLatin1String("Nr. Registrazione: Non Assegnato")));
        QVERIFY(pagina.contains(QLatin1String("Progr. Descrizione Codice Fiscale Partita Iva Codice")));
        QVERIFY(pagina.contains(QLatin1String("(Archivi in: ") + m_a->cartelle.dati() + QLatin1String(")")));
    }
    // 23 companies on the first page, the 24th on the second.
    QVERIFY(p[0].contains(QLatin1String("23) Azienda 23 CFD023 PID023 D023")));
    QVERIFY(!p[0].contains(QLatin1String("24)")));
    QVERIFY(p[1].contains(QLatin1String("24) Azienda 24 CFD024 PID024 D024")));
    QVERIFY(p[1].contains(QLatin1String("30) Azienda 30 CFD030 PID030 D030")));
    QVERIFY(!p.join(QString()).contains(QLatin1String("senza delega")));
    // The companies that cannot be read print blank, never the previous company's data.
    QVERIFY(p[0].contains(QLatin1String("4) Azienda 04 CFD004 PID004 D004")));
    // The code must follow the description directly: for n = 5 the text is "5) Azienda 05 D005".
    // Anything printed in the two tax columns would stand between them and break the match.
    for (int n : {5, 6, 7})
        QVERIFY2(p[0].contains(QStringLiteral("%1) Azienda %2 D%3")
                                   .arg(n)
                                   .arg(n, 2, 10, QLatin1Char('0'))
                                   .arg(n, 3, 10, QLatin1Char('0'))),
                 qPrintable(p[0]));
    // Notes, then the declaration with the count.
    QVERIFY(p[1].contains(QLatin1String("Note: Elenco aggiornato")));
    // The name and tax code typed in the window reach the declaration, and its count of 30 again
    // includes the companies printed blank.
    QVERIFY(p[1].contains(QLatin1String("Il sottoscritto Mario Bianchi, C.F. 01234567897")));
    QVERIFY(p[1].contains(
        QStringLiteral("dichiara sotto la sua responsabilità, di essere stato delegato dai 30 soggetti")));
    QVERIFY(p[1].contains(QStringLiteral("Titolare del trattamento dei dati è Servizi Fiscali Srl.")));
    QVERIFY(p[1].contains(QLatin1String("Timbro e Firma")));
    QVERIFY(p[1].contains(QLatin1String("(Mario Bianchi)")));
    // This sentence belongs to the group's list; the gruppo test checks the reverse, that the
    // declaration is absent there.
    QVERIFY(!p[1].contains(QLatin1String("Elenco di servizio")));
}

void TestAziendeDelega::gruppo()
{
    // These two settings replace the "Non Assegnato" that stampa finds in the header. They are
    // written before the window opens.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("CodiceClienteIntermediario"),
                              QStringLiteral("CASELLA01"));
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("IntestatarioServizio"),
                              QStringLiteral("Studio Associato Verdi"));
    azienda(QStringLiteral("A001"), QStringLiteral("Alfa"), true);
    m_f->apri();
    // No name or tax code is entered, since the group's list does not ask for them.
    m_f->controllo<QCheckBox>(QStringLiteral("chkGruppo"))->setChecked(true);
    m_f->ok();
    const QStringList p = pagine();
    QCOMPARE(p.size(), 1);
    QVERIFY(p[0].contains(QLatin1String("Nr. Registrazione: CASELLA01 intestato a Studio Associato Verdi")));
    QVERIFY(p[0].contains(QLatin1String("1) Alfa CFA001 PIA001 A001")));
    QVERIFY(p[0].contains(QLatin1String("Elenco di servizio, non valido per conferire deleghe.")));
    QVERIFY(p[0].contains(QLatin1String("L'elenco deve essere integrato dalle singole deleghe,")));
    QVERIFY(p[0].contains(QLatin1String("una per ogni soggetto presente nella lista.")));
    QVERIFY(!p[0].contains(QLatin1String("Il sottoscritto")));
}

void TestAziendeDelega::nessuna()
{
    azienda(QStringLiteral("A001"), QStringLiteral("Alfa"), false);
    m_f->apri();
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcCount"))->text(), QStringLiteral("0"));
    // The signatory is filled in so that the required-field checks pass and the only message left
    // is the one about the missing companies.
    scriviDati(QStringLiteral("Mario Bianchi"), QStringLiteral("01234567897"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessuna azienda con delega!")});
    // An empty list gives a warning, while a missing field in validazione gives a critical
    // message.
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(cMotoreStampa::FileProva(), QStringList());
}

void TestAziendeDelega::elencoDeleghe_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<bool>("collegamento");
    QTest::newRow("scaricato") << QStringLiteral("CASELLA01") << true << true;
    QTest::newRow("non scaricato") << QStringLiteral("CASELLA01") << false << false;
    // The PDF is written here too, so the missing link comes from the mailbox not being set and
    // not from a missing file.
    QTest::newRow("casella non impostata") << QString() << true << false;
}

void TestAziendeDelega::elencoDeleghe()
{
    QFETCH(QString, casella);
    QFETCH(bool, pdf);
    QFETCH(bool, collegamento);
    // The setting and the file must both exist before the window opens, because the panel is
    // examined right after opening, with no later refresh.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("CodiceClienteIntermediario"), casella);
    const QString file = m_a->cartelle.fe() + casella + QStringLiteral(".pdf");
    if (pdf) {
        // The file is closed at the end of this block, which puts its content on disk before the
        // window looks for it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    m_f->apri();
    const PaginaMenu *p = m_f->frame()->HTMLMenu()->Pagina();
    const QString html = p->elemento(p->Trova(QStringLiteral("pnlElenco"))).html;
    QCOMPARE(html.contains(QLatin1String("Elenco Deleghe elaborate")), collegamento);
    if (!collegamento) {
        // Without a link the panel must be wholly empty, not just lack the caption.
        QVERIFY(html.isEmpty());
        return;
    }
    // The address is taken from the panel's own markup and followed through the page, so the test
    // covers the whole path from the generated link to the hook that fills m_aperti.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).match(html);
    QVERIFY(m.hasMatch());
    QVERIFY(m_f->frame()->HTMLMenu()->Pagina()->SeguiCollegamento(m.captured(1)));
    QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(file)});
}

void TestAziendeDelega::delegaDiretta_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<bool>("aperto");
    QTest::newRow("impostato") << QStringLiteral("https://servizi.example.it/moduli/DelegaDiretta.pdf") << true;
    QTest::newRow("non impostato") << QString() << false;
    // A local file address is well formed, yet it must be refused just like a missing one.
    QTest::newRow("non un indirizzo web") << QStringLiteral("file:///etc/passwd") << false;
}

void TestAziendeDelega::delegaDiretta()
{
    QFETCH(QString, indirizzo);
    QFETCH(bool, aperto);
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("IndirizzoDelegaDiretta"), indirizzo);
    m_f->apri();
    auto *link = m_f->controllo<QLabel>(QStringLiteral("etcLabel7"));
    QCOMPARE(link->text(), QStringLiteral("(elenco da integrare con le deleghe di tutti soggetti)"));
    // The label acts as the link: the click either hands the configured address unchanged to the
    // hook or shows a message.
    QTest::mouseClick(link, Qt::LeftButton);
    if (aperto) {
        QCOMPARE(m_aperti, QList<QUrl>{QUrl(indirizzo)});
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        return;
    }
    // An unset address and one that is not a web address end alike: nothing is opened, and a
    // single message names both the document and the setting to fill in.
    QCOMPARE(m_aperti, QList<QUrl>());
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(m_a->messaggi.ultima().testo.contains(QLatin1String("DelegaDiretta.pdf")));
    QVERIFY(m_a->messaggi.ultima().testo.contains(QLatin1String("IndirizzoDelegaDiretta")));
}

PROVA_MAIN(TestAziendeDelega)
} // namespace tst_aziendedelega

#include "tst_aziendedelega.moc"
