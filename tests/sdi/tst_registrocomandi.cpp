// The register of issued e-invoices offscreen: its links, the switch between
// the two TD01 types, its shortcuts, the list panel and its load and unload.
#include "support/AziendaFE.h"
#include "support/FinestraRegistroFE.h"

#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/StatoFattura.h"
#include "sdi/PannelloRegistroFE.h"
#include "sdi/ServiziSdi.h"
#include "sdi/frmFatturaElettronica.h"
#include "shell/ServiziShell.h"

#include <QLabel>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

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
    QList<int> tasti;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            tasti << static_cast<QKeyEvent *>(e)->key();
        return false;
    }
};

} // namespace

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

private:
    std::unique_ptr<AziendaFE> m_a;
    std::unique_ptr<FinestraRegistroFE> m_f;
    QStringList m_comandi;
    tqComandi::Esecutore m_esecutore;
    std::function<void(const QString &)> m_apriComando;
};

void TestRegistroComandi::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_f = std::make_unique<FinestraRegistroFE>(*m_a);
    m_comandi.clear();
    m_apriComando = nullptr;
    m_esecutore = tqComandi::ImpostaEsecutore([this](const QString &chiave, quint8 indice) {
        m_comandi << QStringLiteral("%1/%2").arg(chiave).arg(indice);
        if (m_apriComando)
            m_apriComando(chiave);
    });
}

void TestRegistroComandi::cleanup()
{
    m_f.reset();
    m_a.reset();
    tqComandi::ImpostaEsecutore(m_esecutore);
    ServiziSdi::ImpostaAperturaPacchetto({});
    ServiziSdi::ImpostaVistaDocumento({});
    mFatturaImmediata::ImpostaCreazioneFEInCorso(false);
}

void TestRegistroComandi::caricamento()
{
    // Load empties the list panel before the frame starts.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlDettagli"), QStringLiteral("<p>di prima</p>"));
    auto *w = new frmFatturaElettronica;
    QCOMPARE(Sessione("HtmlDettagli"), QString());
    delete w;
}

void TestRegistroComandi::scaricamento()
{
    m_a->completa();
    frmFatturaElettronica *w = m_f->apri();
    mFatturaImmediata::ImpostaCreazioneFEInCorso(true);
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), qint32(m_a->idFattura));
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
    QTest::addColumn<QString>("titolo");

    QTest::newRow("prima numerazione") << 1 << 0 << 1 << "Fatture / Parcelle - Prima o Unica Numerazione";
    QTest::newRow("seconda numerazione") << 1 << 1 << 1 << "Fatture / Parcelle - Seconda Numerazione";
    QTest::newRow("nota di credito") << -1 << 0 << 1 << "Note di Credito";
    QTest::newRow("integrazione TD20") << 1 << 10 << 1 << "Fatture di Integrazione";
    QTest::newRow("fattura inesistente") << 1 << 0 << 0 << "";
    QTest::newRow("invio scartato") << 1 << 0 << -1 << "";
}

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
    QVERIFY(m_a->messaggi.testi().isEmpty());
}

void TestRegistroComandi::pannelloDuranteRicerca()
{
    const qint32 prima = m_a->completa();
    AziendaFE::Documento nota;
    nota.NumeroDocumento = 31;
    nota.SegnoMovimento = -1;
    m_a->documento(nota);
    AziendaFE::Registro r;
    r.NomeFile = QStringLiteral("IT01234567897_0000B.xml");
    const qint32 seconda = m_a->registro(r);

    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    QVERIFY(f->PosizionaRecord(prima));
    QVERIFY(f->PosizionaRecord(seconda));
    QCOMPARE(Sessione("HtmlDettagli"), PannelloRegistroFE::TestoPannello(QStringLiteral("Note di Credito")));

    // The search box takes the focus: the panel empties and the list's moves leave it empty.
    m_f->comando(QStringLiteral("#CMD:RicercaFocus"));
    QCOMPARE(Sessione("HtmlDettagli"), QString());
    QVERIFY(f->PosizionaRecord(prima));
    QVERIFY(f->PosizionaRecord(seconda));
    QCOMPARE(Sessione("HtmlDettagli"), QString());
    // It loses the focus: the panel shows the current row again.
    m_f->comando(QStringLiteral("#CMD:RicercaBlur"));
    QCOMPARE(Sessione("HtmlDettagli"), PannelloRegistroFE::TestoPannello(QStringLiteral("Note di Credito")));
}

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
    QSignalSpy riletto(elenco->model(), &QAbstractItemModel::modelReset);
    TastiRicevuti ricevuti;
    elenco->installEventFilter(&ricevuti);
    QTest::keyClick(elenco, Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
    // The window takes its keys before the control; no message, nothing read again.
    QCOMPARE(!ricevuti.tasti.contains(tasto), usato);
    QVERIFY(m_a->messaggi.testi().isEmpty());
    QCOMPARE(riletto.count(), 0);
}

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
    l->show();
    QVERIFY(l->isVisible());
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({tqSistema::vbNo});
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
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), qint32(m_a->idFattura));
    std::unique_ptr<FinestraPacchetto> pacchetto;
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

QTEST_MAIN(TestRegistroComandi)
#include "tst_registrocomandi.moc"
