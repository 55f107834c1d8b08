// The e-invoice viewer belongs to the window it is opened from (the register,
// the window of an outside file), above it; when it closes that window is
// active again and raised last, never the main window behind it.
#include "support/ProgrammaDiProva.h"
#include "support/RegistroAlzate.h"

#include "einvoice/DocumentiEsterni.h"
#include "framework/RegistroFinestreCaricate.h"
#include "sdi/ServiziSdi.h"

#include "support/RaccoltaProve.h"
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace tst_vistaordinefinestre {

class TestVistaOrdineFinestre : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_programma.valido()); }
    void vistaRestituisceLaFinestra_data();
    void vistaRestituisceLaFinestra();

private:
    ProgrammaDiProva m_programma;
};

void TestVistaOrdineFinestre::vistaRestituisceLaFinestra_data()
{
    QTest::addColumn<QString>("aperta");   // the window the viewer is opened from
    QTest::addColumn<bool>("dalRegistro"); // through the register's service, else as an outside file
    QTest::newRow("registro") << "frmFatturaElettronicaArchivio" << true;
    QTest::newRow("file esterno") << "frmFELetturaFile" << false;
}

void TestVistaOrdineFinestre::vistaRestituisceLaFinestra()
{
    QFETCH(QString, aperta);
    QFETCH(bool, dalRegistro);
    QMainWindow principale;
    principale.setObjectName(QStringLiteral("frmMain"));
    RegistroFinestreCaricate::ImpostaPrincipale(&principale);
    principale.show();
    QTRY_COMPARE(QApplication::activeWindow(), &principale);
    // The window the user works in, the main window's, maximised over it.
    auto *finestra = new QWidget(&principale, Qt::Window);
    finestra->setObjectName(aperta);
    finestra->showMaximized();
    finestra->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), finestra);

    const QString documento = m_programma.temp() + QStringLiteral("FEStampa.html");
    QVERIFY(ScriviByte(documento, "<html><body><h2>Riepilogo</h2></body></html>"));
    RegistroAlzate registro;
    QPointer<QWidget> genitore;
    QString vista;
    bool attiva = false;
    QTimer::singleShot(0, [&] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        vista = w->objectName();
        genitore = w->parentWidget();
        attiva = QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
        qApp->installEventFilter(&registro);
        w->findChild<QPushButton *>(QStringLiteral("cmdChiudi"))->click();
    });
    if (dalRegistro)
        ServiziSdi::MostraDocumento(documento);
    else
        DocumentiEsterni::MostraDocumento(documento);
    qApp->removeEventFilter(&registro);

    QCOMPARE(vista, QStringLiteral("frmFEStampa"));
    QCOMPARE(genitore.data(), finestra);
    QVERIFY(attiva);
    QVERIFY(!registro.alzate.isEmpty());
    QCOMPARE(registro.alzate.last(), aperta);
    QVERIFY(!registro.alzate.contains(principale.objectName()));
    QTRY_COMPARE(QApplication::activeWindow(), finestra);
    QVERIFY(finestra->isMaximized());
    RegistroFinestreCaricate::ImpostaPrincipale(nullptr);
}

PROVA_MAIN(TestVistaOrdineFinestre)
} // namespace tst_vistaordinefinestre

#include "tst_vistaordinefinestre.moc"
