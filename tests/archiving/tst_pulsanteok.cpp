// The frame's OK button on the input card of every framed window the program
// registers, offscreen: it reads "&Conferma" where it saves or confirms the
// card, and the name of the action where the window's OK does something else
// (prints, shows a file, checks a signature, connects); a window whose card
// only closes shows none.
#include "support/AmbienteFinestre.h"
#include "support/AziendaFE.h"
#include "support/CartelleProgramma.h"

#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "shell/Avvio.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace tst_pulsanteok {

namespace tg = tqGestioneTabelle;

namespace {

// The windows whose OK does something other than saving the card, and says so.
const QHash<QString, QString> &AltreDidascalie()
{
    static const QHash<QString, QString> d = {
        {QStringLiteral("frmStampaFatture"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmStampaBollettini"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmStampaAbbonamenti"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmStampaImportiMensili"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmStatistiche"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmElencoFatture"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmElencoIncassi"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmElencoCrediti"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmRegistroFattureIncassate"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmFELetturaFile"), QStringLiteral("&Visualizza")},
        {QStringLiteral("frmVerificaFirma"), QStringLiteral("&Verifica")},
        {QStringLiteral("frmTeleAssistenza"), QStringLiteral("&Connetti")},
        {QStringLiteral("frmElencoAziendeDelega"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmPartitario"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmIndirizziPostali"), QStringLiteral("&Stampa")},
        {QStringLiteral("frmEsportazioneFE"), QStringLiteral("&Esporta")},
        {QStringLiteral("frmComunicazioneClienti"), QStringLiteral("&Continua")},
        {QStringLiteral("frmClientiSelezionati2"), QString()}, // no OK: the card only closes
        {QStringLiteral("frmEmailInterno"), QStringLiteral("&Invia Email")},
        {QStringLiteral("frmEsportazioneDati"), QStringLiteral("&Esporta")},
        {QStringLiteral("frmElencoTutorial"), QString()},     // no OK: the card only closes
        {QStringLiteral("frmGuidaTastiFunzione"), QString()}, // the same
        {QStringLiteral("frmServizioAssistenza"), QStringLiteral("&Invia")},
    };
    return d;
}

// The windows whose card shows only a stored row (none in this company) or
// whose Aggiungi opens another window: their captions are checked by their
// own tests.
const QStringList &SoloSuUnaRiga()
{
    static const QStringList d = {QStringLiteral("frmFEElencoFattureElettroniche"),
                                  QStringLiteral("frmGestioneFEMultiDiarioFlussiSDI"), QStringLiteral("frmIncassi"),
                                  QStringLiteral("frmElaboraDocumento")};
    return d;
}

tqExplorerBar *frameDi(const QWidget *w)
{
    return w ? w->findChild<tqExplorerBar *>() : nullptr;
}

} // namespace

class TestPulsanteOK : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void finestreConSchede();
    void didascaliaSullaScheda_data();
    void didascaliaSullaScheda();

private:
    std::unique_ptr<AziendaFE> m_a;
    QStringList m_conSchede; // registered framed windows with input cards
};

void TestPulsanteOK::initTestCase()
{
    m_a = std::make_unique<AziendaFE>();
    m_a->copiaPagine();
    m_a->datiFE({});
    // One row in the e-invoice register, whose card opens on it.
    (void)m_a->completa();
    mStruttureMDB::StrutturaCatalogoDitte();
    QVERIFY(tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo));

    // The windows as the program registers them; those whose page declares input cards.
    RegistroFinestre::Azzera();
    MainModulo::RegistraFinestreShell(CartelleProgramma());
    for (const QString &nome : RegistroFinestre::NomiRegistrati()) {
        AmbienteFinestre ambiente;
        tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
        QPointer<QWidget> w = RegistroFinestre::NuovaIstanza(nome, nullptr);
        tqExplorerBar *f = frameDi(w);
        if (f) {
            w->show();
            if (QTest::qWaitFor([&] { return !w || f->Inizializzato(); }, 10000) && w && f->NumeroSchedeInput() > 0)
                m_conSchede << nome;
        }
        delete w;
    }
    m_conSchede.sort();
    m_a->messaggi.azzera();
}

void TestPulsanteOK::cleanupTestCase()
{
    RegistroFinestre::Azzera();
    m_a.reset();
}

void TestPulsanteOK::finestreConSchede()
{
    // The walk reaches the card windows of every folder, and those named above.
    for (const char *nome : {"frmDatiGeneraliAzienda", "frmRubrica", "frmGruppi", "frmPrestazioni", "frmSigleIva",
                             "frmFatturaImmediata", "frmFatturaElettronica"})
        QVERIFY2(m_conSchede.contains(QLatin1String(nome)), nome);
    for (auto i = AltreDidascalie().cbegin(); i != AltreDidascalie().cend(); ++i)
        QVERIFY2(m_conSchede.contains(i.key()), qPrintable(i.key()));
}

void TestPulsanteOK::didascaliaSullaScheda_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("didascalia");
    for (const QString &nome : std::as_const(m_conSchede))
        QTest::newRow(qPrintable(nome)) << nome << AltreDidascalie().value(nome, QStringLiteral("&Conferma"));
}

void TestPulsanteOK::didascaliaSullaScheda()
{
    QFETCH(QString, finestra);
    QFETCH(QString, didascalia);
    if (SoloSuUnaRiga().contains(finestra))
        QSKIP("the card opens only on a stored row, or Aggiungi opens another window");
    AmbienteFinestre ambiente;
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    QPointer<QWidget> w = RegistroFinestre::NuovaIstanza(finestra, nullptr);
    tqExplorerBar *f = frameDi(w);
    QVERIFY(f);
    w->show();
    QVERIFY(QTest::qWaitFor([&] { return !w || f->Inizializzato(); }, 10000));
    QVERIFY(w);
    // A window with a list shows its card as the user opens it: for a new
    // record, or on the list's record where nothing is added there.
    if (f->Visualizza() == tqFrame::Vista::Elenco) {
        PaginaMenu *pagina = f->HTMLMenu()->Pagina();
        pagina->ImpostaTitolo(pagina->Esiste(QStringLiteral("mnuAggiungi")) ? QStringLiteral("#CMD:Aggiungi")
                                                                            : QStringLiteral("#CMD:Modifica"));
    }
    QCOMPARE(f->Visualizza(), tqFrame::Vista::SchedaInput);
    // A window whose card has no OK (its only button closes it) hides it;
    // others may hide it for a record that cannot change (a sent e-invoice).
    if (didascalia.isEmpty())
        QVERIFY(!f->ButtonOK()->isVisible());
    else
        QCOMPARE(f->ButtonOK()->text(), didascalia);
    delete w;
    m_a->messaggi.azzera();
}

PROVA_MAIN(TestPulsanteOK)
} // namespace tst_pulsanteok

#include "tst_pulsanteok.moc"
