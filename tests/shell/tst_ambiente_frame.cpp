// What the dispatcher tells the frame once installed: the rights of a
// command key, as DirittiComando would hold them while the key runs (for a
// framed window opened from another window), and the help viewer of the
// side menu's help links.
#include "support/AmbienteShell.h"

#include "common/tqComandi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/tqAmbienteFrame.h"
#include "shell/Dispatcher.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_ambiente_frame {

class TestAmbienteFrame : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_amb = std::make_unique<AmbienteShell>(); }
    void cleanup()
    {
        tqComandi::ImpostaEsecutore(nullptr);
        tqAmbiente::ImpostaDirittiChiave(nullptr);
        tqAmbiente::ImpostaApriGuida(nullptr);
        m_amb.reset();
    }

    void dirittiDellaChiave_data();
    void dirittiDellaChiave();
    void guida();

private:
    std::unique_ptr<AmbienteShell> m_amb;
};

void TestAmbienteFrame::dirittiDellaChiave_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("atteso");
    // Rubrica's item is at position 8: enabled, modify and advanced.
    QTest::newRow("Rubrica: il byte della sua voce") << "Rubrica"
                                                     << "10101000";
    QTest::newRow("una chiave senza voce di menu: ogni diritto") << "DatiStudio"
                                                                 << "";
    QTest::newRow("una voce fuori dai diritti") << "Esci"
                                                << "";
}

void TestAmbienteFrame::dirittiDellaChiave()
{
    QFETCH(QString, chiave);
    QFETCH(QString, atteso);
    AmbienteShell::DirittiTutti({{8, 0xA8}});
    tqGestioneAccessoMenu::ImpostaDirittiComando(QStringLiteral("11110000"));
    // Before the dispatcher is installed the frame cannot tell.
    QVERIFY(!tqAmbiente::Corrente()->DirittiChiave(chiave).has_value());
    MainModulo::InstallaDispatcher();
    const auto diritti = tqAmbiente::Corrente()->DirittiChiave(chiave);
    QVERIFY(diritti.has_value());
    QCOMPARE(*diritti, atteso);
    // Asking changes nothing of the command in force.
    QCOMPARE(tqGestioneAccessoMenu::DirittiComando(), QStringLiteral("11110000"));
}

void TestAmbienteFrame::guida()
{
    MainModulo::InstallaDispatcher();
    tqAmbiente::Corrente()->MostraGuida(QStringLiteral("Rubrica.HTM"));
    QCOMPARE(m_amb->log(), QStringList({QStringLiteral("PaginaGuida(Rubrica.HTM)"), QStringLiteral("MostraGuida")}));
}

PROVA_MAIN(TestAmbienteFrame)
} // namespace tst_ambiente_frame

#include "tst_ambiente_frame.moc"
