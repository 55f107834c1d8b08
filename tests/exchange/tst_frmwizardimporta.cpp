// The import wizard driven offscreen: the pages and their buttons, the
// source list (volumes and a folder the user adds, one row ticked at most),
// the refusal without a choice, Annulla with nothing changed, and a run.
#include "support/AziendaDiProva.h"
#include "support/TabellaDbfDiProva.h"

#include "common/tqGestioneTabelle.h"
#include "companies/SfogliaCartelle.h"
#include "database/mDittaInLinea.h"
#include "exchange/frmWizardImporta.h"
#include "support/RaccoltaProve.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace tst_frmwizardimporta {

namespace {

// The three tables of the sales program under radice.
void Dati(const QString &radice)
{
    TabellaDbfDiProva::Scrivi(radice + QStringLiteral("LICENZE/BAS/PRO0.DBF"),
                              {{"CODPR1", 8}, {"CODPR2", 4}, {"DESCPR", 60}}, {{"GEST", "VN", "Gestionale"}});
    TabellaDbfDiProva::Scrivi(radice + QStringLiteral("LICENZE/BAS/CLI0.DBF"), {{"CODCLI", 6}, {"RAGSOC", 40}},
                              {{"5", "Alfa Srl"}});
    TabellaDbfDiProva::Scrivi(radice + QStringLiteral("LICENZE/DAT/LIC0.DBF"),
                              {{"COPRO1", 8}, {"COPRO2", 4}, {"CLIENT", 6}}, {{"GEST", "VN", "5"}});
}

QByteArray Impronta(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

class TestFrmWizardImporta : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagine();
    void immagini();
    void origini();
    void chiusura_data();
    void chiusura();

private:
    QPushButton *nav(int n) const { return m_w->findChild<QPushButton *>(QStringLiteral("cmdNav%1").arg(n)); }
    QTreeWidget *elenco() const { return m_w->findChild<QTreeWidget *>(QStringLiteral("lswElenco")); }
    QStringList righe() const
    {
        QStringList r;
        for (int i = 0; i < elenco()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *t = elenco()->topLevelItem(i);
            r << t->text(0) + (t->checkState(0) == Qt::Checked ? QStringLiteral(" [x]") : QString());
        }
        return r;
    }
    // Forwards to the source page.
    void allaSorgente()
    {
        QTest::mouseClick(nav(3), Qt::LeftButton);
        QTest::mouseClick(nav(3), Qt::LeftButton);
        QCOMPARE(m_w->PassoCorrente(), 3);
    }
    QString uno() const { return m_a->cartelle.radice() + QStringLiteral("uno/"); }
    QString due() const { return m_a->cartelle.radice() + QStringLiteral("due/"); }

    std::unique_ptr<AziendaDiProva::Azienda> m_a;
    QPointer<frmWizardImporta> m_w;
    frmWizardImporta::Volumi m_volumi;
    SfogliaCartelle::Scelta m_scelta;
};

void TestFrmWizardImporta::init()
{
    m_a = std::make_unique<AziendaDiProva::Azienda>();
    Dati(uno());
    QVERIFY(QDir().mkpath(due()));
    m_volumi = frmWizardImporta::ImpostaVolumi([this] { return QStringList{due(), uno()}; });
    m_scelta = SfogliaCartelle::ImpostaScelta({});
    // The company in line, closed while the wizard runs (the dispatcher's part).
    mDittaInLinea::ImpostaAziendaInLinea(AziendaDiProva::Azienda::Codice);
    tqGestioneTabelle::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
    m_w = new frmWizardImporta;
    m_w->show();
}

void TestFrmWizardImporta::cleanup()
{
    delete m_w.data();
    frmWizardImporta::ImpostaVolumi(m_volumi);
    SfogliaCartelle::ImpostaScelta(m_scelta);
    mDittaInLinea::AggiornaDatiAzienda({}, QString());
    m_a.reset();
}

void TestFrmWizardImporta::pagine()
{
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Importazione dati guidata"));
    QCOMPARE(m_w->PassoCorrente(), 0);
    QVERIFY(!nav(2)->isEnabled());
    QVERIFY(!nav(4)->isEnabled());
    QVERIFY(m_w->findChild<QLabel *>(QStringLiteral("lblStep0"))
                ->text()
                .contains(QStringLiteral("ATTENZIONE!!! I DATI ATTUALI SARANNO PERDUTI:\r\n")));
    QTest::mouseClick(nav(3), Qt::LeftButton);
    QCOMPARE(m_w->PassoCorrente(), 1);
    QVERIFY(!nav(4)->isEnabled());
    QTest::mouseClick(nav(3), Qt::LeftButton);
    QCOMPARE(m_w->PassoCorrente(), 3); // page 2 is never shown
    QVERIFY(!nav(4)->isEnabled());
    QTest::mouseClick(nav(2), Qt::LeftButton);
    QCOMPARE(m_w->PassoCorrente(), 1);
    QTest::mouseClick(nav(3), Qt::LeftButton);
    elenco()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(nav(3), Qt::LeftButton);
    QCOMPARE(m_w->PassoCorrente(), 4);
    QVERIFY(nav(4)->isEnabled());
    QVERIFY(!nav(3)->isEnabled());
    QCOMPARE(m_w->findChild<QLabel *>(QStringLiteral("etcInfo1"))->text(), uno());
    QCOMPARE(m_w->findChild<QLabel *>(QStringLiteral("etcInfo0"))->text(),
             QStringLiteral("Rubrica clienti\r\nElenco programmi\r\nLicenze assegnate\r\n"));
    // Back to the source page: the list and its tick stay.
    QTest::mouseClick(nav(2), Qt::LeftButton);
    QCOMPARE(m_w->PassoCorrente(), 3);
    QVERIFY(!nav(4)->isEnabled());
    QCOMPARE(righe(), QStringList{uno() + QStringLiteral(" [x]")});
}

void TestFrmWizardImporta::immagini()
{
    // The pictures come with the program: the side one on the first and last
    // pages, the header one on the pages in between (the first and last cover the header).
    const QImage laterale = QPixmap(frmWizardImporta::ImmagineLaterale).toImage();
    const QImage testata = QPixmap(frmWizardImporta::ImmagineTestata).toImage();
    QVERIFY(!laterale.isNull());
    QVERIFY(!testata.isNull());
    QVERIFY(laterale != testata);
    const auto immagine = [this](const char *nome) { return m_w->findChild<QLabel *>(QString::fromLatin1(nome)); };
    for (const char *nome : {"imgBackup", "imgStep0", "imgStep1"})
        QVERIFY2(immagine(nome), nome);
    QCOMPARE(immagine("imgStep0")->pixmap().toImage(), laterale);
    QCOMPARE(immagine("imgStep1")->pixmap().toImage(), laterale);
    QCOMPARE(immagine("imgBackup")->pixmap().toImage(), testata);
    // Which pictures show on each page.
    const auto visibili = [&] {
        QStringList r;
        for (const char *nome : {"imgBackup", "imgStep0", "imgStep1"})
            if (immagine(nome)->isVisible())
                r << QString::fromLatin1(nome);
        return r;
    };
    QCOMPARE(visibili(), QStringList{QStringLiteral("imgStep0")});
    QTest::mouseClick(nav(3), Qt::LeftButton);
    QCOMPARE(visibili(), QStringList{QStringLiteral("imgBackup")});
    QTest::mouseClick(nav(3), Qt::LeftButton);
    QCOMPARE(m_w->PassoCorrente(), 3);
    QCOMPARE(visibili(), QStringList{QStringLiteral("imgBackup")});
    elenco()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(nav(3), Qt::LeftButton);
    QCOMPARE(m_w->PassoCorrente(), 4);
    QCOMPARE(visibili(), QStringList{QStringLiteral("imgStep1")});
    QTest::mouseClick(nav(2), Qt::LeftButton);
    QTest::mouseClick(nav(2), Qt::LeftButton);
    QTest::mouseClick(nav(2), Qt::LeftButton);
    QCOMPARE(m_w->PassoCorrente(), 0);
    QCOMPARE(visibili(), QStringList{QStringLiteral("imgStep0")});
}

void TestFrmWizardImporta::origini()
{
    allaSorgente();
    // Only the volume with the data is listed.
    QCOMPARE(righe(), QStringList{uno()});
    // Nothing ticked: the page refuses to go on.
    QTest::mouseClick(nav(3), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{frmWizardImporta::MessaggioSelezione});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertimento"));
    QCOMPARE(m_w->PassoCorrente(), 3);
    // A folder the user adds is searched too.
    const QString tre = m_a->cartelle.radice() + QStringLiteral("tre/");
    Dati(tre);
    SfogliaCartelle::ImpostaScelta([&](QWidget *, const QString &, const QString &) { return tre; });
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("cmdCartella")), Qt::LeftButton);
    QCOMPARE(righe(), (QStringList{tre, uno()}));
    // One row ticked at most, always the selected one; unticking it ticks it again.
    elenco()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    elenco()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCOMPARE(righe(), (QStringList{tre + QStringLiteral(" [x]"), uno()}));
    QCOMPARE(elenco()->currentItem(), elenco()->topLevelItem(0));
    elenco()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(righe(), (QStringList{tre + QStringLiteral(" [x]"), uno()}));
}

// Annulla (or Esc) leaves the company's folder as it was, its database
// without a company row too; a run puts the new database in place with the
// company row of the code and name in line.
void TestFrmWizardImporta::chiusura_data()
{
    QTest::addColumn<QString>("modo"); // "Annulla", "Esc" or "Fine"
    QTest::newRow("Annulla") << "Annulla";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Fine") << "Fine";
}

void TestFrmWizardImporta::chiusura()
{
    QFETCH(QString, modo);
    mDittaInLinea::AggiornaDatiAzienda({}, QStringLiteral("D'Amico & Figli"));
    const QByteArray prima = Impronta(m_a->fileAzienda());
    const QStringList file = QDir(m_a->cartelle.azienda(AziendaDiProva::Azienda::Codice)).entryList(QDir::Files);
    allaSorgente();
    elenco()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(nav(3), Qt::LeftButton);
    QCOMPARE(m_w->PassoCorrente(), 4);
    if (modo == QLatin1String("Fine"))
        QTest::mouseClick(nav(4), Qt::LeftButton);
    else if (modo == QLatin1String("Esc"))
        QTest::keyClick(m_w, Qt::Key_Escape);
    else
        QTest::mouseClick(nav(1), Qt::LeftButton);
    QVERIFY(!m_w->isVisible());
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    const QString righe = AziendaDiProva::Leggi(m_a->fileAzienda(), QStringLiteral("SELECT group_concat(Sigla || '|' "
                                                                                   "|| Denominazione, ';') FROM "
                                                                                   "DatiStudio"))
                              .toString();
    if (modo != QLatin1String("Fine")) {
        QVERIFY(!m_w->Eseguita());
        QCOMPARE(Impronta(m_a->fileAzienda()), prima);
        QCOMPARE(QDir(m_a->cartelle.azienda(AziendaDiProva::Azienda::Codice)).entryList(QDir::Files), file);
        QCOMPARE(righe, QString());
        return;
    }
    QVERIFY(m_w->Eseguita());
    QCOMPARE(righe, AziendaDiProva::Azienda::Codice + QStringLiteral("|D'Amico & Figli"));
    QCOMPARE(AziendaDiProva::Leggi(m_a->fileAzienda(), QStringLiteral("SELECT RagioneSociale FROM Rubrica")).toString(),
             QStringLiteral("Alfa Srl"));
    QCOMPARE(AziendaDiProva::Leggi(m_a->fileAzienda(), QStringLiteral("SELECT ContrattoAgente FROM Programmi")).toInt(),
             1);
}

PROVA_MAIN(TestFrmWizardImporta)
} // namespace tst_frmwizardimporta

#include "tst_frmwizardimporta.moc"
