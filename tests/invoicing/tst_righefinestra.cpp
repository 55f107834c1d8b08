// The lines inside the invoice editor window itself: a line typed from a
// service reaches the window's totals, F7 opens the management data once,
// and Del asks first, with the window's own key handling in place.
#include "support/FinestraFatturaDiProva.h"
#include "support/PilotaDialoghi.h"

#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "invoicing/EditorRigheFattura.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_righefinestra {

namespace {

QString testoEtichetta(QWidget *w, int n)
{
    auto *l = w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(n));
    return l ? l->text() : QStringLiteral("<manca>");
}

} // namespace

class TestRigheFinestra : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rigaDigitata();
    void tastiDellaGriglia();

private:
    // A new document of customer 1 on the card, its rates 0; the line grid.
    GrigliaRighe *nuovoDocumento();

    std::unique_ptr<FinestraFatturaDiProva> m_prova;
    FatturaRegistrata *m_w = nullptr;
};

void TestRigheFinestra::init()
{
    m_prova = std::make_unique<FinestraFatturaDiProva>();
    m_prova->esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('22', 'Iva', ?)"),
                    {QVariant::fromValue(Currency::daUnita(22))});
    m_prova->esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura, Importo00) "
                                   "VALUES ('SRV', 'SRV', 'Servizio di prova', ?)"),
                    {QVariant::fromValue(Currency::daUnita(120))});
}

void TestRigheFinestra::cleanup()
{
    m_prova.reset();
}

GrigliaRighe *TestRigheFinestra::nuovoDocumento()
{
    GrigliaRighe *g = m_prova->nuovaFattura();
    m_w = m_prova->finestra();
    return g;
}

void TestRigheFinestra::rigaDigitata()
{
    GrigliaRighe *g = nuovoDocumento();
    QVERIFY(g);
    // Entering the empty grid opens a new line at its description.
    g->setFocus();
    QTRY_VERIFY(m_w->Righe()->objGridFattura().RigaInModifica());
    for (const char *passo : {"SRV", "\r", "\r", "\r"}) {
        QWidget *fuoco = QApplication::focusWidget();
        QVERIFY(fuoco);
        if (*passo == '\r')
            QTest::keyClick(fuoco, Qt::Key_Return);
        else
            QTest::keyClicks(fuoco, QString::fromLatin1(passo));
    }
    QCOMPARE(g->Righe(), 2);
    QCOMPARE(g->TestoCella(1, EditorRigheFattura::ColDescrizione), QStringLiteral("Servizio di prova"));
    QVERIFY(m_w->Stato().lRigheModificate);
    // The window's totals follow the finished line.
    QCOMPARE(testoEtichetta(m_w, 1), QStringLiteral("120,00 "));
    QCOMPARE(testoEtichetta(m_w, 3), QStringLiteral("146,40"));
    QCOMPARE(m_prova->messaggi.conteggio(), 0);
}

void TestRigheFinestra::tastiDellaGriglia()
{
    GrigliaRighe *g = nuovoDocumento();
    QVERIFY(g);
    RigaFattura r;
    r.cDescrizione = QStringLiteral("Consulenza");
    r.nImporto = Currency::daUnita(100);
    r.cSiglaIva = QStringLiteral("22");
    r.nAliquotaIva = Currency::daUnita(22);
    m_w->Righe()->MostraRighe({r, r});
    g->setFocus();
    g->RigaCorrente(1);
    // F7 opens the line's management data once, whoever hears the key.
    {
        PilotaDialoghi pilota;
        QTest::keyClick(g, Qt::Key_F7);
        QCOMPARE(pilota.inattese, QStringList({"frmAltriDatiGestionali"}));
    }
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    g->setFocus();
    g->RigaCorrente(1);
    // Del asks once; the question closed keeps the line.
    m_prova->messaggi.rispondi({quint8(tqSistema::vbCancel)});
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(m_prova->messaggi.testi(), QStringList({"Confermi l'eliminazione della riga selezionata?"}));
    QCOMPARE(g->Righe(), 3);
    m_prova->messaggi.rispondi({quint8(tqSistema::vbYes)});
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(g->Righe(), 2);
    QCOMPARE(testoEtichetta(m_w, 3), QStringLiteral("122,00"));
}

PROVA_MAIN(TestRigheFinestra)
} // namespace tst_righefinestra

#include "tst_righefinestra.moc"
