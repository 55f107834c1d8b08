// The customer card's commands that open another window on the customer, on a
// real company database: each check and what it prepares for the target (the
// customer selection, ModalitaInvio, IDCliente); then the links followed
// through the card's frame, and the card's print refused while it stands over
// another window.
#include "support/ArchiviClienteDiProva.h"
#include "support/ClienteDiProva.h"
#include "support/FinestraRubricaDiProva.h"
#include "support/ParolePdf.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/ValoriSessione.h"
#include "customers/ComandiRubrica.h"
#include "customers/frmRubrica.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "platform/DestinazioneStampa.h"
#include "platform/cMotoreStampa.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

namespace tst_comandirubrica {

namespace tg = tqGestioneTabelle;

namespace {

// Tests the commands that leave the customer card for another window, at two levels. First
// ComandiRubrica::Prepara is called directly with a command, a customer ID and a window count, and
// its effects are read back from the session values, the selection table and the scripted
// messages. Then the same commands are sent as links through the open card, to see whether the key
// reaches the dispatcher and whether the card closes. The starting state matters throughout:
// init() gives the session values and the selection known contents, so a refused command can be
// shown to have left them alone. The last tests drive the card's print panel and look at the files
// it produced.
const QString Titolo = QStringLiteral("Rubrica");
// The selection before the command: another customer ticked, one not.
const QStringList SelezionePrecedente{QStringLiteral("98:1"), QStringLiteral("99:0")};

// A message as "style|title|text".
QStringList Messaggi(const MessaggiScriptati &m)
{
    // Title and text are filled in by one two-argument arg() call. Chained calls would also
    // replace a %3 that happened to stand in the title.
    QStringList r;
    for (const auto &x : m.richieste())
        r << QStringLiteral("%1|%2|%3").arg(x.stile).arg(x.titolo, x.testo);
    return r;
}

QString Nc(const QString &titolo = Titolo)
{
    // The refusal shared by the commands and the print. Its title varies: Prepara uses the title
    // it is given, the open card its own caption, and the print "Avvertimento".
    return QStringLiteral("48|%1|Operazione non consentita in questo contesto!").arg(titolo);
}

} // namespace

class TestComandiRubrica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void indirizzoPec_data();
    void indirizzoPec();
    void prepara_data();
    void prepara();
    void selezioneAnnullata();
    void comandoDallaFinestra_data();
    void comandoDallaFinestra();
    void stampaSopraUnAltraFinestra();
    void stampaPerNomeDaUnNomeDigitato();

private:
    // Goes through the fixture, so it is valid only between init() and cleanup().
    std::shared_ptr<tg::Connessione> connessione() const { return m_f->azienda.connessione(); }
    std::unique_ptr<FinestraRubricaDiProva> m_f;
};

void TestComandiRubrica::init()
{
    // Comes first: the session values and the selection rows below belong to the company this
    // fixture opens.
    m_f = std::make_unique<FinestraRubricaDiProva>();
    // No command under test writes 7, so finding it afterwards proves that ModalitaInvio was not
    // touched. The commands leave 0 or 1.
    mDittaInLinea::ValoreSessione(QStringLiteral("ModalitaInvio"), qint16(7));
    // Zero stands for no customer prepared; the balance command must replace it with the ID, the
    // others must leave it.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), qint32(0));
    ArchiviClienteDiProva archivi(connessione());
    // These two rows are what SelezionePrecedente spells out as "98:1" and "99:0"; change both
    // together.
    archivi.selezione(98, true);
    archivi.selezione(99, false);
}

void TestComandiRubrica::cleanup()
{
    // Done before the fixture goes. prepara() installs a print library check that refers to its
    // own local variables, and it must not stay in place once that method has returned.
    MainModulo::RipristinaServizi();
    m_f.reset();
}

void TestComandiRubrica::indirizzoPec_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<bool>("pec");
    // An address counts as certified mail when its domain begins with "pec.", in any mix of cases.
    // The false rows each break one part of that rule.
    QTest::newRow("maiuscole") << "STUDIO@PEC.IT" << true;
    QTest::newRow("miste") << "studio@Pec.ordine.it" << true;
    QTest::newRow("casella ordinaria") << "studio@example.it" << false;
    // A certified mailbox on a domain of another shape is not recognised, so the e-mail command
    // asks nothing about it; prepara() has a row for that.
    QTest::newRow("certificata di un altro dominio") << "studio@legalmail.it" << false;
    // The dot is part of the match: "pecstudio.it" starts with the same three letters and is still
    // an ordinary domain.
    QTest::newRow("pec senza il punto") << "studio@pecstudio.it" << false;
    // Only the part after the at sign counts.
    QTest::newRow("pec prima della chiocciola") << "pec.studio@example.it" << false;
}

void TestComandiRubrica::indirizzoPec()
{
    QFETCH(QString, indirizzo);
    QFETCH(bool, pec);
    QCOMPARE(ComandiRubrica::IndirizzoPec(indirizzo), pec);
}

void TestComandiRubrica::prepara_data()
{
    // The first columns are the situation, from the command to the scripted answer. Those from
    // "prosegue" on are the outcome expected.
    QTest::addColumn<QString>("comando");
    QTest::addColumn<int>("finestre");
    QTest::addColumn<bool>("cliente");          // false: no customer (IDRecord 0)
    QTest::addColumn<QString>("email");         // the customer's address
    QTest::addColumn<QStringList>("documenti"); // "sign:closed"
    QTest::addColumn<bool>("libreriaVecchia");
    QTest::addColumn<int>("risposta"); // to the certified-mail question
    QTest::addColumn<bool>("prosegue");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<int>("modalita");     // ModalitaInvio afterwards
    QTest::addColumn<bool>("idCliente");   // IDCliente set to the customer
    QTest::addColumn<bool>("selezionato"); // the selection holds the customer alone

    const QString e1 = ComandiRubrica::ElaboraDocumento;
    const QString e2 = ComandiRubrica::ElaboraDocumentoEMail;
    const QString sc = ComandiRubrica::Saldaconto;
    const QString mail = QStringLiteral("mario@example.it");
    const QString pec = QStringLiteral("mario@Pec.Ordine.it");
    // One open invoice: sign 1, not closed. It is the default for rows where the documents play no
    // part.
    const QStringList aperta{QStringLiteral("1:0")};
    // The title is filled in before the question is appended, so arg() never searches the
    // question's own text.
    const QString domandaPec = QStringLiteral("36|%1|").arg(Titolo) + ComandiRubrica::MessaggioPec;
    const int si = tqSistema::vbYes;
    const int no = tqSistema::vbNo;

    // The plain document command sets ModalitaInvio from 7 to 0 and makes this customer the whole
    // selection.
    QTest::newRow("documento") << e1 << 2 << true << mail << aperta << false << 0 << true << QStringList{} << 0 << false
                               << true;
    // Two loaded windows is the normal count; with a third the command stops before writing, so 7
    // and the old selection are still there.
    QTest::newRow("documento, tre finestre caricate")
        << e1 << 3 << true << mail << aperta << false << 0 << false << QStringList{Nc()} << 7 << false << false;
    // The ID 0 gets the same refusal as a third window, and equally early.
    QTest::newRow("documento senza cliente")
        << e1 << 2 << false << mail << aperta << false << 0 << false << QStringList{Nc()} << 7 << false << false;
    // The e-mail command ends with ModalitaInvio at 1, which is what tells it apart from the plain
    // one.
    QTest::newRow("e-mail") << e2 << 2 << true << mail << aperta << false << 0 << true << QStringList{} << 1 << false
                            << true;
    QTest::newRow("e-mail, tre finestre caricate")
        << e2 << 3 << true << mail << aperta << false << 0 << false << QStringList{Nc()} << 7 << false << false;
    // Prepara itself adds no message here. ModalitaInvio is already 0 although the command stops:
    // the common check had passed, and 1 is left only when the command goes on.
    QTest::newRow("e-mail, libreria di stampa superata")
        << e2 << 2 << true << mail << aperta << true << 0 << false << QStringList{} << 0 << false << false;
    // This warning has its own title instead of the card's. As above, the mode has become 0 and
    // the selection has not been replaced.
    QTest::newRow("e-mail senza indirizzo")
        << e2 << 2 << true << QString() << aperta << false << 0 << false
        << QStringList{QStringLiteral("48|Avvertimento|") + ComandiRubrica::MessaggioEMailMancante} << 0 << false
        << false;
    // The question comes before the selection is replaced: Yes ends with mode 1 and the new
    // selection, No with mode 0 and the old one.
    QTest::newRow("e-mail a una PEC, Sì")
        << e2 << 2 << true << pec << aperta << false << si << true << QStringList{domandaPec} << 1 << false << true;
    QTest::newRow("e-mail a una PEC, No")
        << e2 << 2 << true << pec << aperta << false << no << false << QStringList{domandaPec} << 0 << false << false;
    QTest::newRow("e-mail a una certificata di un altro dominio")
        << e2 << 2 << true << QStringLiteral("mario@legalmail.it") << aperta << false << 0 << true << QStringList{} << 1
        << false << true;
    // One open item among closed ones is enough. This command hands over IDCliente and leaves
    // ModalitaInvio and the selection as they were.
    QTest::newRow("saldaconto") << sc << 2 << true << mail << QStringList{"1:1", "1:0"} << false << 0 << true
                                << QStringList{} << 7 << true << false;
    // A credit note, sign -1, counts as an open item just like an invoice.
    QTest::newRow("saldaconto, una nota di credito aperta")
        << sc << 2 << true << mail << QStringList{"1:1", "-1:0"} << false << 0 << true << QStringList{} << 7 << true
        << false;
    // With everything closed there is nothing to show: a message explains it and IDCliente stays
    // 0.
    QTest::newRow("saldaconto, partite chiuse")
        << sc << 2 << true << mail << QStringList{"1:1", "-1:1"} << false << 0 << false
        << QStringList{QStringLiteral("64|%1|").arg(Titolo) + ComandiRubrica::MessaggioNessunaPartita} << 7 << false
        << false;
    QTest::newRow("saldaconto, tre finestre caricate")
        << sc << 3 << true << mail << aperta << false << 0 << false << QStringList{Nc()} << 7 << false << false;
    QTest::newRow("saldaconto senza cliente")
        << sc << 2 << false << mail << aperta << false << 0 << false << QStringList{Nc()} << 7 << false << false;
    // Commands that are not among the three skip even the common check: this one passes with three
    // windows and no customer.
    QTest::newRow("un altro comando passa") << QStringLiteral("Gruppi") << 3 << false << mail << aperta << false << 0
                                            << true << QStringList{} << 7 << false << false;
}

void TestComandiRubrica::prepara()
{
    QFETCH(QString, comando);
    QFETCH(int, finestre);
    QFETCH(bool, cliente);
    QFETCH(QString, email);
    QFETCH(QStringList, documenti);
    QFETCH(bool, libreriaVecchia);
    QFETCH(int, risposta);
    QFETCH(bool, prosegue);
    QFETCH(QStringList, messaggi);
    QFETCH(int, modalita);
    QFETCH(bool, idCliente);
    QFETCH(bool, selezionato);

    ClienteDiProva scrittore(connessione());
    const qint32 id = scrittore.cliente(42, QStringLiteral("Rossi Mario"));
    connessione()->Esegui(QStringLiteral("UPDATE Rubrica SET Email = ? WHERE ID = ?"), {email, id});
    // Another customer's open invoice counts for nobody else.
    scrittore.cliente(7, QStringLiteral("Verdi Luca"));
    // Takes document number 1, which is why the loop below starts from 2.
    scrittore.documento(7, QDate(2026, 1, 10), 1, Currency::daUnita(5));
    int numero = 1;
    for (const QString &d : documenti) {
        // For example "-1:0" splits into sign -1 and closed false, an open credit note.
        const QStringList p = d.split(QLatin1Char(':'));
        scrittore.documento(42, QDate(2026, 3, 1), ++numero, Currency::daUnita(10), p.at(0).toInt(), p.at(1) == "1");
    }
    QList<bool> verifiche;
    // Replaces the print library check with one that notes each call and its argument, then
    // answers as the row wants; true means the library is out of date. It holds references to this
    // method's locals, so cleanup() has to put the services back.
    MainModulo::Servizi().VerificaLibreriaStampa = [&](bool lPDF) {
        verifiche << lPDF;
        return libreriaVecchia;
    };
    // An answer is queued only for rows that expect the question; 0 means none is expected.
    if (risposta)
        m_f->azienda.messaggi.rispondi({quint8(risposta)});

    ComandiRubrica::Archivio archivio(connessione());
    // The window count is passed in as a number, so no window needs to be opened to test the
    // check.
    QCOMPARE(ComandiRubrica::Prepara(archivio, comando, cliente ? id : 0, finestre, Titolo), prosegue);
    QCOMPARE(Messaggi(m_f->azienda.messaggi), messaggi);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("ModalitaInvio")).toInt(), modalita);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDCliente")).toInt(), idCliente ? id : 0);
    // Either the customer alone, ticked, or exactly the two rows from init(); a mix of old and new
    // would fail.
    QCOMPARE(ArchiviClienteDiProva(connessione()).selezionati(),
             selezionato ? QStringList{QStringLiteral("%1:1").arg(id)} : SelezionePrecedente);
    // The print library is asked only by the e-mail command that got past the common check.
    const bool chiesta = comando == ComandiRubrica::ElaboraDocumentoEMail && finestre == 2 && cliente;
    // Asked once, with false. The row without an address is included, so the library is consulted
    // even when the command will then stop for the missing address.
    QCOMPARE(verifiche, chiesta ? QList<bool>{false} : QList<bool>{});
}

// The selection is replaced in one transaction: when the new row cannot be
// written the old selection stays and no transaction is left open.
void TestComandiRubrica::selezioneAnnullata()
{
    const qint32 id = ClienteDiProva(connessione()).cliente(42, QStringLiteral("Rossi Mario"));
    // The trigger lets rows be deleted and refuses new ones. ABORT undoes only the failing
    // statement, so old rows already removed can come back only through a rollback of the whole
    // transaction.
    connessione()->Esegui(QStringLiteral("CREATE TRIGGER RifiutaSelezione BEFORE INSERT ON ClientiSelezionati "
                                         "BEGIN SELECT RAISE(ABORT, 'selezione bloccata'); END"));
    ComandiRubrica::Archivio archivio(connessione());
    QVERIFY_THROWS_EXCEPTION(Errore,
                             (void)ComandiRubrica::Prepara(archivio, ComandiRubrica::ElaboraDocumento, id, 2, Titolo));
    // A level above 0 would mean a transaction still open on the connection, and later writes
    // would silently join it.
    QCOMPARE(connessione()->LivelloTransazione(), 0);
    QCOMPARE(ArchiviClienteDiProva(connessione()).selezionati(), SelezionePrecedente);
}

void TestComandiRubrica::comandoDallaFinestra_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("terzaFinestra");
    QTest::addColumn<bool>("selezioneBloccata");
    QTest::addColumn<QString>("eseguito"); // the key that reached the dispatcher, "" none
    // The dispatcher must receive the key without its "#MNU:" prefix.
    QTest::newRow("documento") << "#MNU:ElaboraDocumento1" << false << false << "ElaboraDocumento1";
    QTest::newRow("documento per e-mail") << "#MNU:ElaboraDocumento2" << false << false << "ElaboraDocumento2";
    QTest::newRow("saldaconto") << "#MNU:Saldaconto" << false << false << "Saldaconto";
    QTest::newRow("documento sopra un'altra finestra") << "#MNU:ElaboraDocumento1" << true << false << "";
    QTest::newRow("documento per e-mail sopra un'altra finestra") << "#MNU:ElaboraDocumento2" << true << false << "";
    QTest::newRow("saldaconto sopra un'altra finestra") << "#MNU:Saldaconto" << true << false << "";
    // Here the check passes and the write fails. The card must treat it like a refusal: one
    // message, no command sent on.
    QTest::newRow("selezione non scritta") << "#MNU:ElaboraDocumento1" << false << true << "";
}

// A link of the side menu: checked by the card, which then goes and hands the
// key to the dispatcher; a refused one keeps the card open.
void TestComandiRubrica::comandoDallaFinestra()
{
    QFETCH(QString, link);
    QFETCH(bool, terzaFinestra);
    QFETCH(bool, selezioneBloccata);
    QFETCH(QString, eseguito);
    ClienteDiProva scrittore(connessione());
    // The customer gets an ordinary address and an open invoice so that all three commands would
    // pass. What can stop them is then just the extra window or the trigger.
    const qint32 id = scrittore.cliente(42, QStringLiteral("Rossi Mario"));
    connessione()->Esegui(QStringLiteral("UPDATE Rubrica SET Email = 'mario@example.it' WHERE ID = ?"), {id});
    scrittore.documento(42, QDate(2026, 3, 1), 1, Currency::daUnita(10));
    if (selezioneBloccata)
        connessione()->Esegui(QStringLiteral("CREATE TRIGGER RifiutaSelezione BEFORE INSERT ON ClientiSelezionati "
                                             "BEGIN SELECT RAISE(ABORT, 'selezione bloccata'); END"));
    frmRubrica *w = m_f->apri();
    QVERIFY(m_f->posiziona(id));
    // A bare widget is enough to be the extra window, because the check looks at the registry of
    // loaded windows and not at what is on screen.
    QWidget altra;
    if (terzaFinestra)
        RegistroFinestreCaricate::Carica(&altra);
    m_f->comando(link);
    // Lets events posted by the command run before the outcome is read, since the card closes and
    // the key is passed on afterwards.
    QCoreApplication::processEvents();

    if (eseguito.isEmpty()) {
        QCOMPARE(m_f->azienda.messaggi.conteggio(), 1);
        // The two refusals differ in origin: the window check is titled with the card's caption,
        // while the failed write shows the text raised by the database trigger. The caption can be
        // read through w because a refused card is still open.
        if (terzaFinestra)
            QCOMPARE(Messaggi(m_f->azienda.messaggi), QStringList{Nc(w->windowTitle())});
        else
            QCOMPARE(m_f->azienda.messaggi.ultima().testo, QStringLiteral("selezione bloccata"));
        // A refusal must change nothing: the card is still loaded, no key was sent, and the
        // selection is the one from init().
        QVERIFY(m_f->finestra() && RegistroFinestreCaricate::Caricata(m_f->finestra()));
        QVERIFY(m_f->comandi.isEmpty());
        QCOMPARE(ArchiviClienteDiProva(connessione()).selezionati(), SelezionePrecedente);
    } else {
        QCOMPARE(m_f->azienda.messaggi.testi(), QStringList());
        // The card may already be destroyed or merely unloaded; both count as gone. The null test
        // comes first so that Caricata() is asked only about an existing window.
        QVERIFY(!m_f->finestra() || !RegistroFinestreCaricate::Caricata(m_f->finestra()));
        QCOMPARE(m_f->comandi.size(), 1);
        QCOMPARE(m_f->comandi.first().first, eseguito);
    }
    // Taken off the registry before altra, a local, is destroyed. It also runs for rows in which
    // altra was never registered.
    RegistroFinestreCaricate::Scarica(&altra);
}

// The printed list is refused while the card stands over another window.
void TestComandiRubrica::stampaSopraUnAltraFinestra()
{
    ClienteDiProva(connessione()).cliente(42, QStringLiteral("Rossi Mario"));
    const StampaDiProva stampa;
    frmRubrica *w = m_f->apri();
    QWidget altra;
    // Registered after the card has opened, so the card itself comes up normally and only the
    // print meets the extra window.
    RegistroFinestreCaricate::Carica(&altra);
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    // The test does not fix where the refusal comes: if the command still opened the print panel,
    // OK is pressed as well. Either way exactly one message and no file must result.
    if (w->tqExplorerBar1()->Visualizza() == tqFrame::Vista::SchedaStampa)
        QTest::mouseClick(w->tqExplorerBar1()->ButtonOK(), Qt::LeftButton);
    const QStringList file = cMotoreStampa::FileProva();
    // Unloaded before the checks, because a failing QCOMPARE returns at once and would leave a
    // destroyed widget in the registry.
    RegistroFinestreCaricate::Scarica(&altra);
    QCOMPARE(Messaggi(m_f->azienda.messaggi), QStringList{Nc(QStringLiteral("Avvertimento"))});
    QCOMPARE(file, QStringList());
}

// In name order a name typed in the range box, apostrophe included, becomes
// the code of a customer whose name begins so (the box's check), and the list
// runs from that customer on by search key.
void TestComandiRubrica::stampaPerNomeDaUnNomeDigitato()
{
    ClienteDiProva scrittore(connessione());
    // The codes run against the names on purpose. A range by code from 12 on would print 12, 20,
    // 30 and 40; by name it must print just 12 and 5.
    for (const auto &[codice, nome] :
         {std::pair{5, "Zeta spa"}, {12, "D'Angelo Mario"}, {20, "Alfa snc"}, {30, "Dangelo Luca"}, {40, "Beta srl"}})
        scrittore.cliente(codice, QString::fromUtf8(nome));
    frmRubrica *w = m_f->apri();
    tqExplorerBar *f = w->tqExplorerBar1();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    // Unlike the test above, no other window is loaded, so the panel must open.
    QCOMPARE(f->Visualizza(), tqFrame::Vista::SchedaStampa);
    // Clicked rather than set, so the panel reacts as it would to a user.
    w->findChild<QRadioButton *>(QStringLiteral("optRagioneSociale"))->click();
    w->findChild<QCheckBox *>(QStringLiteral("chkNominativi"))->click();
    auto *dal = w->findChild<QLineEdit *>(QStringLiteral("txtDal"));
    // Typed in capitals while the customer is stored as "D'Angelo Mario": the match ignores case.
    dal->setText(QStringLiteral("D'ANGELO"));
    bool rifiutato = false;
    // Filling the box from code does not take the user out of it, so its check is run directly. It
    // reports a refusal through the second argument.
    w->ValidaCampo(87, rifiutato);
    QVERIFY(!rifiutato);
    // The box now holds the code 12. Customer 30, "Dangelo Luca", differs only by the apostrophe
    // and must not be picked.
    QCOMPARE(dal->text(), QStringLiteral("12"));

    const StampaDiProva stampa;
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    const QStringList file = cMotoreStampa::FileProva();
    QCOMPARE(m_f->azienda.messaggi.testi(), QStringList());
    QVERIFY(!file.isEmpty());
    QStringList codici;
    // Picks out the customer lines of the printed text: a number at the start, blanks, then some
    // text. A line reading "12  D'Angelo Mario" yields "12", while headings that do not begin with
    // a number are skipped.
    static const QRegularExpression riga(QStringLiteral("^\\s*(\\d+)\\s+\\S"));
    for (const QString &r : ParolePdf::Testo(file.first()).split(QLatin1Char('\n')))
        if (const auto m = riga.match(r); m.hasMatch())
            codici << m.captured(1);
    // Dangelo Luca comes before D'Angelo Mario by search key: out of the range.
    QCOMPARE(codici, (QStringList{"12", "5"}));
}

PROVA_MAIN(TestComandiRubrica)
} // namespace tst_comandirubrica

#include "tst_comandirubrica.moc"
