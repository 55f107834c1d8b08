// The register of issued e-invoices offscreen: its links, the switch between
// the two TD01 types, its shortcuts, the list panel and its load and unload.
#include "support/AziendaFE.h"
#include "support/FinestraRegistroFE.h"

#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqVersioni.h"
#include "framework/GrigliaRighe.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/StatoFattura.h"
#include "sdi/PannelloRegistroFE.h"
#include "sdi/ServiziSdi.h"
#include "sdi/frmFatturaElettronica.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace tst_registrocomandi {

namespace {

// An unset value turns into an empty string, and QCOMPARE treats null and empty strings as equal,
// so comparing with QString() covers both a cleared and a missing value.
QString Sessione(const char *chiave)
{
    return mDittaInLinea::ValoriSessione(QString::fromLatin1(chiave)).toString();
}

// The send-package window as the dispatcher opens it: loaded, with its frame.
class FinestraPacchetto : public QWidget, public tqExplorerBarHost
{
public:
    FinestraPacchetto() : QWidget(nullptr, Qt::Window)
    {
        setObjectName(QStringLiteral("frmFECreazioneArchivioZip"));
        cornice = new tqExplorerBar(this, this);
    }
    tqExplorerBar *cornice;
};

// Records the keys that reach a control.
class TastiRicevuti : public QObject
{
public:
    // Key codes in order of arrival, without their modifiers.
    QList<int> tasti;
    // Returns false so that the event goes on to the control: the filter watches without changing
    // what it watches.
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The type check makes the cast valid. ShortcutOverride is another event type and is not
        // recorded, so a key taken as a shortcut leaves no trace here.
        if (e->type() == QEvent::KeyPress)
            tasti << static_cast<QKeyEvent *>(e)->key();
        return false;
    }
};

} // namespace

// Qt Test runs init and cleanup around each test function, and around each row of its _data table,
// so every row gets new company data and a new window. What outlives a row is program-wide: the
// session values, the command executor, the view and link hooks and the creation flag. The tests
// replace these freely and rely on init and cleanup to put them back.
class TestRegistroComandi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void caricamento();
    void scaricamento();
    void pannello_data();
    void pannello();
    void pannelloDuranteRicerca();
    void tasti_data();
    void tasti();
    void etichette_data();
    void etichette();
    void pacchetto_data();
    void pacchetto();
    void vaiAlDocumento_data();
    void vaiAlDocumento();
    void notifica();
    void notificaMancante_data();
    void notificaMancante();
    void notificaNonScritta();
    void apriDocumento_data();
    void apriDocumento();
    void tipoDocumentoNuovo();
    void tipoDocumentoSalvato();
    void validaFattura();

private:
    // Declared before m_f, which is built on it, so that the window is destroyed first.
    std::unique_ptr<AziendaFE> m_a;
    std::unique_ptr<FinestraRegistroFE> m_f;
    // Commands asked of the executor, as key/index: "FatturaImmediata/0" is the key
    // FatturaImmediata with index 0.
    QStringList m_comandi;
    // The executor in place before init, given back by ImpostaEsecutore and installed again by
    // cleanup.
    tqComandi::Esecutore m_esecutore;
    // What a test wants done when a command arrives; null means that the command is only recorded.
    // A test's function may refer to its own local variables, so it must not be called after that
    // test ends.
    std::function<void(const QString &)> m_apriComando;
    // The program's own link opener, kept while a test replaces it.
    std::function<bool(const QUrl &)> m_apriCollegamento;
    // Paths handed to the document view, in order.
    QStringList m_viste;
    // The view file's bytes, read while the hook runs.
    QByteArray m_contenutoVista;
    // Whether the waiting label was showing while the hook ran. It is noted there because the
    // label is hidden again once the click returns, too late for the test to see it.
    bool m_attesaMostrata = false;
};

void TestRegistroComandi::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_f = std::make_unique<FinestraRegistroFE>(*m_a);
    m_comandi.clear();
    // Drops the previous test's function, whose captured local variables no longer exist, before
    // the new executor can call it.
    m_apriComando = nullptr;
    // Session values live as long as the program: each test starts from the defaults.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDVaiFatturaEmessa"), qint32(0));
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), qint32(0));
    m_apriCollegamento = MainModulo::Servizi().ApriCollegamento;
    m_viste.clear();
    m_contenutoVista.clear();
    m_attesaMostrata = false;
    // Stands in for the real dispatcher: a command is noted, and no window opens unless the test
    // supplies one through m_apriComando.
    m_esecutore = tqComandi::ImpostaEsecutore([this](const QString &chiave, quint8 indice) {
        m_comandi << QStringLiteral("%1/%2").arg(chiave).arg(indice);
        if (m_apriComando)
            m_apriComando(chiave);
    });
}

// Runs also when a check has failed and the test has returned early. That is why the hooks are
// restored here and not at the end of the tests that set them.
void TestRegistroComandi::cleanup()
{
    // The window goes before the data it was built on, and while the recording executor is still
    // in place.
    m_f.reset();
    m_a.reset();
    tqComandi::ImpostaEsecutore(m_esecutore);
    ServiziSdi::ImpostaAperturaPacchetto({});
    ServiziSdi::ImpostaVistaDocumento({});
    MainModulo::Servizi().ApriCollegamento = m_apriCollegamento;
    mFatturaImmediata::ImpostaCreazioneFEInCorso(false);
}

void TestRegistroComandi::caricamento()
{
    // Load empties the list panel before the frame starts.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlDettagli"), QStringLiteral("<p>di prima</p>"));
    // Built directly, without the fixture opening it, so the value checked next can only have been
    // emptied by the construction itself.
    auto *w = new frmFatturaElettronica;
    QCOMPARE(Sessione("HtmlDettagli"), QString());
    delete w;
}

// Both values are set after the window is open, so only its closing can account for their being
// cleared.
void TestRegistroComandi::scaricamento()
{
    m_a->completa();
    frmFatturaElettronica *w = m_f->apri();
    mFatturaImmediata::ImpostaCreazioneFEInCorso(true);
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), qint32(m_a->idFattura));
    // close() returns true only if the window accepted the close.
    QVERIFY(w->close());
    QVERIFY(!mFatturaImmediata::CreazioneFEInCorso());
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt(), 0);
}

void TestRegistroComandi::pannello_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("sezionale");
    // 1 the register row names the invoice, 0 an Id that matches none,
    // -1 the invoice's Id made negative (an earlier send that SdI rejected).
    QTest::addColumn<int>("riferimento");
    // Empty where the invoice cannot be found: the panel is then expected to be the one built from
    // an empty title.
    QTest::addColumn<QString>("titolo");

    QTest::newRow("prima numerazione") << 1 << 0 << 1 << "Fatture / Parcelle - Prima o Unica Numerazione";
    QTest::newRow("seconda numerazione") << 1 << 1 << 1 << "Fatture / Parcelle - Seconda Numerazione";
    QTest::newRow("nota di credito") << -1 << 0 << 1 << "Note di Credito";
    QTest::newRow("integrazione TD20") << 1 << 10 << 1 << "Fatture di Integrazione";
    QTest::newRow("fattura inesistente") << 1 << 0 << 0 << "";
    QTest::newRow("invio scartato") << 1 << 0 << -1 << "";
}

// Uses two register rows: "altra", from the complete company, and "id", which varies with the
// data. Moving from id to altra and back makes the current row really change, so the text checked
// for id cannot be left over from when the row was first reached.
void TestRegistroComandi::pannello()
{
    QFETCH(int, segno);
    QFETCH(int, sezionale);
    QFETCH(int, riferimento);
    QFETCH(QString, titolo);

    const qint32 altra = m_a->completa();
    AziendaFE::Documento d;
    d.NumeroDocumento = 30;
    d.SegnoMovimento = segno;
    d.Sezionale = sezionale;
    const qint32 idDocumento = m_a->documento(d);
    AziendaFE::Registro r;
    r.NomeFile = QStringLiteral("IT01234567897_0000B.xml");
    r.ProgressivoInvio = QStringLiteral("0000B");
    // With a document Id of 5, the reference is 5 for 1, 105 for 0 and -5 for -1. The 100 takes
    // the Id past those of the few documents the test creates.
    r.IDFatturaEmessa = riferimento == 1 ? idDocumento : riferimento == 0 ? idDocumento + 100 : -idDocumento;
    const qint32 id = m_a->registro(r);

    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    QVERIFY(f->PosizionaRecord(id));
    QVERIFY(f->PosizionaRecord(altra));
    QCOMPARE(Sessione("HtmlDettagli"),
             PannelloRegistroFE::TestoPannello(QStringLiteral("Fatture / Parcelle - Prima o Unica Numerazione")));
    QVERIFY(f->PosizionaRecord(id));
    QCOMPARE(Sessione("HtmlDettagli"), PannelloRegistroFE::TestoPannello(titolo));
    // The list taking the focus builds the panel again.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlDettagli"), QString());
    // The event is sent straight to the list, so the check does not depend on the offscreen
    // platform giving it real focus. The session value was emptied just before, so a panel that is
    // not rebuilt would fail the comparison.
    QFocusEvent fuoco(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(f->Griglia(), &fuoco);
    QCOMPARE(Sessione("HtmlDettagli"), PannelloRegistroFE::TestoPannello(titolo));
    QVERIFY(m_a->messaggi.testi().isEmpty());
}

void TestRegistroComandi::pannelloDuranteRicerca()
{
    const qint32 prima = m_a->completa();
    AziendaFE::Documento nota;
    nota.NumeroDocumento = 31;
    nota.SegnoMovimento = -1;
    m_a->documento(nota);
    // No invoice Id is given here, unlike in pannello(): the credit-note title expected below
    // rests on the fixture's default leading to the note just added.
    AziendaFE::Registro r;
    r.NomeFile = QStringLiteral("IT01234567897_0000B.xml");
    const qint32 seconda = m_a->registro(r);

    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    QVERIFY(f->PosizionaRecord(prima));
    // Ends on the credit note, whose title differs from that of the first row, so the later checks
    // can tell which row the panel describes.
    QVERIFY(f->PosizionaRecord(seconda));
    QCOMPARE(Sessione("HtmlDettagli"), PannelloRegistroFE::TestoPannello(QStringLiteral("Note di Credito")));

    // The search box takes the focus: the panel empties and the list's moves leave it empty.
    m_f->comando(QStringLiteral("#CMD:RicercaFocus"));
    QCOMPARE(Sessione("HtmlDettagli"), QString());
    QVERIFY(f->PosizionaRecord(prima));
    // Moves back to the credit note while the panel is off, so the blur that follows has to read
    // the current row and cannot rely on a text built by this move.
    QVERIFY(f->PosizionaRecord(seconda));
    QCOMPARE(Sessione("HtmlDettagli"), QString());
    // It loses the focus: the panel shows the current row again.
    m_f->comando(QStringLiteral("#CMD:RicercaBlur"));
    QCOMPARE(Sessione("HtmlDettagli"), PannelloRegistroFE::TestoPannello(QStringLiteral("Note di Credito")));
}

// "usato" is true where the window keeps the key for itself. F11 and F12 are kept when Ctrl is
// held, even with Shift or Alt added; without Ctrl they pass on to the list, as does Ctrl+F9. Keys
// and modifiers travel as int and are cast back in the test.
void TestRegistroComandi::tasti_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("modificatori");
    QTest::addColumn<bool>("usato");

    QTest::newRow("Ctrl+F11") << int(Qt::Key_F11) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Shift+F11") << int(Qt::Key_F11) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("F11") << int(Qt::Key_F11) << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+F11") << int(Qt::Key_F11) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+F12") << int(Qt::Key_F12) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Alt+F12") << int(Qt::Key_F12) << int(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("F12") << int(Qt::Key_F12) << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+F9") << int(Qt::Key_F9) << int(Qt::ControlModifier) << false;
}

void TestRegistroComandi::tasti()
{
    QFETCH(int, tasto);
    QFETCH(int, modificatori);
    QFETCH(bool, usato);

    m_a->completa();
    m_f->apri();
    QTableView *elenco = m_f->frame()->Griglia();
    // A model reset is the sign that the list was read again.
    QSignalSpy riletto(elenco->model(), &QAbstractItemModel::modelReset);
    TastiRicevuti ricevuti;
    // The filter sits on the list itself, so it sees a key only if the window let it through.
    elenco->installEventFilter(&ricevuti);
    // With modifiers, keyClick also sends presses of the modifier keys themselves. The check below
    // therefore looks for the tested key and not for an empty list: for Ctrl+F11 a recorded Ctrl
    // is harmless, a recorded F11 is a failure.
    QTest::keyClick(elenco, Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
    // The window takes its keys before the control; no message, nothing read again.
    QCOMPARE(!ricevuti.tasti.contains(tasto), usato);
    QVERIFY(m_a->messaggi.testi().isEmpty());
    QCOMPARE(riletto.count(), 0);
}

// One label that acts as a link and two that only show text; "domanda" tells whether a click must
// bring up a question.
void TestRegistroComandi::etichette_data()
{
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<bool>("domanda");

    QTest::newRow("pacchetto") << "etcLabel32" << true;
    QTest::newRow("pubblica amministrazione") << "etcLabel8" << false;
    QTest::newRow("codice destinatario") << "etcLabel16" << false;
}

void TestRegistroComandi::etichette()
{
    QFETCH(QString, etichetta);
    QFETCH(bool, domanda);

    const qint32 id = m_a->completa();
    m_f->apri();
    m_f->apriScheda(id);
    auto *l = m_f->finestra()->findChild<QLabel *>(etichetta);
    QVERIFY(l);
    // Shown by force, because the state of the card may hide it. The isVisible() check that
    // follows also needs its parents to be visible, so it confirms that the label's page is open.
    l->show();
    QVERIFY(l->isVisible());
    m_a->messaggi.azzera();
    // The answer is queued before the click, since the question is asked during it. "No" keeps the
    // package window from being requested, so no command is expected for any row.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    // A real mouse click, where other tests call etcLabel_Click directly: this one also covers the
    // way from the label to its handler.
    QTest::mouseClick(l, Qt::LeftButton);
    // Only the links act: a label that only shows asks nothing.
    QCOMPARE(m_a->messaggi.conteggio(), domanda ? 1 : 0);
    QVERIFY(m_comandi.isEmpty());
}

void TestRegistroComandi::pacchetto_data()
{
    QTest::addColumn<int>("risposta");
    QTest::newRow("sì") << int(tqSistema::vbYes);
    QTest::newRow("no") << int(tqSistema::vbNo);
}

void TestRegistroComandi::pacchetto()
{
    QFETCH(int, risposta);

    const qint32 id = m_a->completa();
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    // A value other than zero shows which way the window went: closing it brings 0, while staying
    // open leaves the Id.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), qint32(m_a->idFattura));
    std::unique_ptr<FinestraPacchetto> pacchetto;
    // Creates the window during the command, as the dispatcher would, so that the caller finds it
    // already there when the command returns.
    m_apriComando = [&](const QString &chiave) {
        if (chiave == QLatin1String("FECreazioneArchivioZip"))
            pacchetto = std::make_unique<FinestraPacchetto>();
    };
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({quint8(risposta)});
    w->etcLabel_Click(32);

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    const tqSistema::RichiestaMessaggio &d = m_a->messaggi.ultima();
    QCOMPARE(d.testo, QStringLiteral("Vuoi procedere adesso alla Creazione del Pacchetto di Invio?"));
    QCOMPARE(d.stile, 36);
    QCOMPARE(d.titolo, QStringLiteral("Fattura Elettronica"));
    if (risposta == tqSistema::vbYes) {
        // The package window starts one new package and stops after saving it; this window goes.
        QCOMPARE(m_comandi, QStringList{QStringLiteral("FECreazioneArchivioZip/0")});
        QVERIFY(pacchetto);
        QCOMPARE(pacchetto->cornice->IDSingoloInput(), tqFrame::NuovoRecord);
        QVERIFY(pacchetto->cornice->DisabilitaAutoIns);
        // Closing may leave the window hidden or already deleted; both count as gone.
        QVERIFY(!m_f->finestra() || !m_f->finestra()->isVisible());
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt(), 0);
    } else {
        // The window stays as it was.
        QVERIFY(m_comandi.isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
        QCOMPARE(m_f->frame()->IDRecord(), id);
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt(), m_a->idFattura);
    }
}

// Sign and series together choose the editor: 1 with 10 gives FatturaImmediata7, while -1 with 0
// gives FatturaImmediata2. The pair -1 with 1 has no editor, and a missing invoice has none either
// even though its pair is valid.
void TestRegistroComandi::vaiAlDocumento_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<bool>("esistente");
    // "": nothing happens and the window stays open.
    QTest::addColumn<QString>("chiave");

    QTest::newRow("prima numerazione") << 1 << 0 << true << "FatturaImmediata";
    QTest::newRow("nota di credito") << -1 << 0 << true << "FatturaImmediata2";
    QTest::newRow("TD20 prima numerazione") << 1 << 10 << true << "FatturaImmediata7";
    QTest::newRow("TD28 seconda numerazione") << 1 << 17 << true << "FatturaImmediata14";
    QTest::newRow("fuori tabella") << -1 << 1 << true << "";
    QTest::newRow("fattura inesistente") << 1 << 0 << false << "";
}

void TestRegistroComandi::vaiAlDocumento()
{
    QFETCH(int, segno);
    QFETCH(int, sezionale);
    QFETCH(bool, esistente);
    QFETCH(QString, chiave);

    const qint32 id = m_a->completa();
    const QVariantList fattura{m_a->idFattura};
    // The existing invoice is altered instead of a new one being added, so the register row keeps
    // pointing at it.
    m_a->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("SegnoMovimento"), segno, QStringLiteral("ID = ?"),
                  fattura);
    m_a->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("Sezionale"), sezionale, QStringLiteral("ID = ?"),
                  fattura);
    // Moves the invoice to another Id. The register row still carries the old one and now leads to
    // nothing.
    if (!esistente)
        m_a->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("ID"), m_a->idFattura + 100,
                      QStringLiteral("ID = ?"), fattura);
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    // Holds for the missing invoice too: the window reports the Id written in the register row,
    // whether or not an invoice has it.
    QCOMPARE(w->IDFatturaEmessa(), m_a->idFattura);
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), qint32(m_a->idFattura));

    w->etcLabel_Click(50);
    // init set this to 0, so another value can only come from the click.
    const QVariant vai = mDittaInLinea::ValoriSessione(QStringLiteral("IDVaiFatturaEmessa"));
    if (!chiave.isEmpty()) {
        // The editor of the invoice's series, which opens it by the session value; this window goes.
        QCOMPARE(m_comandi, QStringList{chiave + QStringLiteral("/0")});
        // toInt() would also convert a text or a wider number, so the stored type is checked
        // separately.
        QCOMPARE(vai.typeId(), int(QMetaType::Int));
        QCOMPARE(vai.toInt(), m_a->idFattura);
        QVERIFY(!m_f->finestra() || !m_f->finestra()->isVisible());
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt(), 0);
    } else {
        QVERIFY(m_comandi.isEmpty());
        QCOMPARE(vai.toInt(), 0);
        QVERIFY(w->isVisible());
        QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
    }
}

void TestRegistroComandi::notifica()
{
    // The notification templates lie in the program folder.
    const QString fogli = QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/fogli/");
    // QFile::copy does not overwrite and returns false if the target exists or the source is
    // missing, so a wrong setup stops the test here.
    QVERIFY(QFile::copy(fogli + QStringLiteral("NS.TXT"), m_a->cartelle.programma() + QStringLiteral("NS.TXT")));
    const qint32 id = m_a->completa();
    AziendaFE::Notifica n;
    n.NomeFile = QStringLiteral("IT01234567897_0000A_NS_001.xml");
    n.Tipo = QStringLiteral("NS");
    // A notification in the code page (an "è" of one byte).
    n.contenuto = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                             "<types:NotificaScarto xmlns:types=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\" "
                             "versione=\"1.0\"><IdentificativoSdI>111</IdentificativoSdI>"
                             "<NomeFile>IT01234567897_0000A.xml</NomeFile><ListaErrori><Errore>"
                             "<Codice>00200</Codice><Descrizione>Non \xE8 valido</Descrizione></Errore>"
                             "</ListaErrori><MessageId>1</MessageId></types:NotificaScarto>\n");
    m_a->notifica(n);
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    auto *griglia = m_f->controllo<GrigliaRighe>("grdInput1");
    QCOMPARE(griglia->Righe(), 1);
    // Rows are counted from 1, so this selects the only notification; the link acts on the grid's
    // current row.
    griglia->RigaCorrente(1);
    auto *attesa = m_f->controllo<QLabel>("etcLabel41");
    // The hook replaces the viewer and runs inside the click. It reads the file and the label's
    // state at that moment, when the file must already be complete.
    ServiziSdi::ImpostaVistaDocumento([&](const QString &percorso) {
        m_viste << percorso;
        m_attesaMostrata = !attesa->isHidden();
        QFile f(percorso);
        if (f.open(QIODevice::ReadOnly))
            m_contenutoVista = f.readAll();
    });
    m_a->messaggi.azzera();

    w->etcLabel_Click(40);
    // The view of the notification, written in the code page its template declares, then shown.
    QCOMPARE(m_viste, QStringList{tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml")});
    QVERIFY(m_attesaMostrata);
    QVERIFY(attesa->isHidden());
    QVERIFY(m_a->messaggi.testi().isEmpty());
    QVERIFY(m_contenutoVista.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
    QVERIFY(m_contenutoVista.contains("<IdentificativoSdI>111</IdentificativoSdI>"));
    // The space after \xE8 ends the hex escape; a hex digit there would be taken as part of it.
    // Finding the single byte E8 shows that the text was not written as UTF-8, where the letter
    // takes two bytes.
    QVERIFY(m_contenutoVista.contains("<Descrizione>Non \xE8 valido</Descrizione>"));
    // The notification ends in a bare line feed, so this CR LF comes from writing the view and not
    // from copying the source.
    QVERIFY(m_contenutoVista.endsWith("\r\n"));
}

void TestRegistroComandi::notificaMancante_data()
{
    QTest::addColumn<QString>("nome");
    // How the file is there: 0 not at all, 1 a file of that name (outside the folder for a
    // name with ".."), 2 a link in the folder to a file elsewhere.
    QTest::addColumn<int>("file");

    QTest::newRow("assente") << "IT01234567897_0000A_RC_001.xml" << 0;
    QTest::newRow("fuori dalla cartella") << "../IT01234567897_0000A_RC_001.xml" << 1;
    QTest::newRow("collegamento") << "IT01234567897_0000A_RC_001.xml" << 2;
}

// The three cases must look the same to the user: one message, nothing shown. This holds even for
// the two where a readable file can be reached through the name.
void TestRegistroComandi::notificaMancante()
{
    QFETCH(QString, nome);
    QFETCH(int, file);

    const qint32 id = m_a->completa();
    AziendaFE::Notifica n;
    n.NomeFile = nome;
    // Only case 1 has the fixture write a file under the name. In case 2 that place must stay free
    // for the link, which QFile::link would not create over an existing file.
    if (file != 1)
        n.contenuto = std::nullopt;
    m_a->notifica(n);
    if (file == 2) {
        const QString altrove = m_a->cartellaAzienda() + QStringLiteral("ricevuta.xml");
        QFile f(altrove);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<RicevutaConsegna/>\n");
        f.close();
        QVERIFY(QFile::link(altrove, m_a->cartellaFE() + nome));
    }
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    auto *griglia = m_f->controllo<GrigliaRighe>("grdInput1");
    griglia->RigaCorrente(1);
    ServiziSdi::ImpostaVistaDocumento([&](const QString &percorso) { m_viste << percorso; });
    m_a->messaggi.azzera();

    w->etcLabel_Click(40);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("File non trovato in archivio!"));
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    // The title is the window's own caption, not a fixed text as in the package question.
    QCOMPARE(m_a->messaggi.ultima().titolo, w->windowTitle());
    QVERIFY(m_viste.isEmpty());
    QVERIFY(m_f->controllo<QLabel>("etcLabel41")->isHidden());
}

void TestRegistroComandi::notificaNonScritta()
{
    const QString fogli = QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/fogli/");
    // With the template in place, the failure must come from writing the view and not from a
    // missing template.
    QVERIFY(QFile::copy(fogli + QStringLiteral("RC.TXT"), m_a->cartelle.programma() + QStringLiteral("RC.TXT")));
    const qint32 id = m_a->completa();
    m_a->notifica(AziendaFE::Notifica{});
    // The view's file cannot be written: a folder holds its name.
    const QString vista = tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml");
    // Another test may have left a file of this name, and mkpath cannot create a folder over a
    // file.
    QFile::remove(vista);
    QVERIFY(QDir().mkpath(vista));
    // A failed check returns from the function at once, so the folder is removed by a guard. If it
    // stayed, later tests could not write their view either. "vista" is declared earlier and so is
    // still alive when the guard runs.
    const auto pulizia = qScopeGuard([&] { QDir(vista).removeRecursively(); });
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    m_f->controllo<GrigliaRighe>("grdInput1")->RigaCorrente(1);
    ServiziSdi::ImpostaVistaDocumento([&](const QString &percorso) { m_viste << percorso; });
    m_a->messaggi.azzera();

    w->etcLabel_Click(40);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // Only the start of the message is compared, up to the path in quotes, which leaves room for
    // whatever follows it. The text is printed on failure.
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Impossibile scrivere il file '") + vista +
                                                     QStringLiteral("'")),
             qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QVERIFY(m_viste.isEmpty());
    QVERIFY(m_f->controllo<QLabel>("etcLabel41")->isHidden());
}

// The same attachment is reached by two links, 69 and 55, each with its own waiting label. The
// last row gives a name that climbs out of the folder and must open nothing.
void TestRegistroComandi::apriDocumento_data()
{
    QTest::addColumn<int>("collegamento");
    QTest::addColumn<QString>("attesa");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("aperto");

    QTest::newRow("scheda allegati") << 69 << "etcLabel70"
                                     << "Contratto" << true;
    QTest::newRow("scheda interna") << 55 << "etcLabel54"
                                    << "Contratto" << true;
    QTest::newRow("fuori dalla cartella") << 69 << "etcLabel70"
                                          << "../Contratto" << false;
}

void TestRegistroComandi::apriDocumento()
{
    QFETCH(int, collegamento);
    QFETCH(QString, attesa);
    QFETCH(QString, nome);
    QFETCH(bool, aperto);

    const qint32 id = m_a->completa();
    AziendaFE::Allegato a;
    a.NomeFile = nome;
    m_a->allegato(a);
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    m_f->controllo<GrigliaRighe>("grdInput2")->RigaCorrente(1);
    // Looked up by name because the label differs with the link.
    auto *avviso = w->findChild<QLabel *>(attesa);
    QVERIFY(avviso);
    QList<QUrl> aperti;
    // Replaces the program's opener until cleanup. Returning false plays the part of a failed
    // opening, which must bring no message and still hide the waiting label.
    MainModulo::Servizi().ApriCollegamento = [&](const QUrl &indirizzo) {
        aperti << indirizzo;
        m_attesaMostrata = !avviso->isHidden();
        return false;
    };
    m_a->messaggi.azzera();

    w->etcLabel_Click(collegamento);
    if (aperto)
        QCOMPARE(aperti, QList<QUrl>{QUrl::fromLocalFile(m_a->cartellaAllegati(42) + QStringLiteral("Contratto.pdf"))});
    else
        QVERIFY(aperti.isEmpty());
    // When the link is refused the hook does not run and the value stays at the false set by init,
    // so one comparison serves both outcomes.
    QCOMPARE(m_attesaMostrata, aperto);
    // What the program cannot open is not told.
    QVERIFY(m_a->messaggi.testi().isEmpty());
    QVERIFY(avviso->isHidden());
}

// Types 0 and 7 are the two TD01 entries of the list. The check box mirrors that choice: clear for
// 0, ticked for 7, hidden and clear for another type such as 3. List and box each move the other,
// so the test goes both ways.
void TestRegistroComandi::tipoDocumentoNuovo()
{
    m_a->completa();
    frmFatturaElettronica *w = m_f->apriNuova(m_a->idFattura);
    QVERIFY(w->NuovaFattura());
    auto *tipo = m_f->controllo<QComboBox>("cmbTipoDocumento");
    auto *td01 = m_f->controllo<QCheckBox>("chkAutoTD01");
    QCOMPARE(tipo->currentIndex(), 0);
    QVERIFY(!td01->isHidden());
    QVERIFY(!td01->isChecked());

    // The box chooses between the two TD01 types, each change once.
    QSignalSpy cambi(tipo, &QComboBox::currentIndexChanged);
    // From clear to ticked, so 0 becomes 7. The count of one shows that the list's change, which
    // in turn sets the box, does not come back as a second change.
    td01->click();
    QCOMPARE(tipo->currentIndex(), 7);
    QCOMPARE(cambi.count(), 1);
    td01->click();
    QCOMPARE(tipo->currentIndex(), 0);
    QCOMPARE(cambi.count(), 2);
    QVERIFY(!td01->isHidden());

    // The list moves the box.
    tipo->setCurrentIndex(7);
    QVERIFY(td01->isChecked());
    QVERIFY(!td01->isHidden());
    // Starts from a ticked box, so the check below proves that leaving TD01 clears it as well as
    // hiding it.
    tipo->setCurrentIndex(3);
    QVERIFY(td01->isHidden());
    QVERIFY(!td01->isChecked());
    tipo->setCurrentIndex(0);
    QVERIFY(!td01->isHidden());
    QVERIFY(!td01->isChecked());
}

// On a saved record the box stays hidden whatever the type.
void TestRegistroComandi::tipoDocumentoSalvato()
{
    const qint32 id = m_a->completa();
    m_f->apri();
    m_f->apriScheda(id);
    auto *tipo = m_f->controllo<QComboBox>("cmbTipoDocumento");
    auto *td01 = m_f->controllo<QCheckBox>("chkAutoTD01");
    QVERIFY(td01->isHidden());
    // The step from 3 back to 0 matters: on a new invoice it is the one that shows the box again.
    for (int indice : {7, 0, 3, 0}) {
        tipo->setCurrentIndex(indice);
        QVERIFY(td01->isHidden());
    }
}

void TestRegistroComandi::validaFattura()
{
    // Leaving the invoice field checks it as the card's check of that field does.
    m_a->completa();
    frmFatturaElettronica *w = m_f->apriNuova(m_a->idFattura);
    auto *fattura = m_f->controllo<QLineEdit>("txtFattura");
    auto *importo = m_f->controllo<QLabel>("etcImporto");
    // A disabled field receives no key events, and Return would then check nothing.
    fattura->setEnabled(true);
    // An empty number is refused, and the field's result says so.
    fattura->clear();
    // Return is what makes a line edit finish its editing, and so starts the check without moving
    // the focus.
    QTest::keyClick(fattura, Qt::Key_Return);
    QVERIFY(!m_f->frame()->aDati(0).DatoValido());
    // Emptied first, so the amount found below must have been written by the second check.
    importo->clear();
    fattura->setText(QStringLiteral("12"));
    QTest::keyClick(fattura, Qt::Key_Return);
    QCOMPARE(importo->text(), QStringLiteral("183,00"));
    QCOMPARE(w->IDFatturaEmessa(), m_a->idFattura);
    // The same field result that was refused above must turn valid again after a good number.
    QVERIFY(m_f->frame()->aDati(0).DatoValido());
}

PROVA_MAIN(TestRegistroComandi)
} // namespace tst_registrocomandi

#include "tst_registrocomandi.moc"
