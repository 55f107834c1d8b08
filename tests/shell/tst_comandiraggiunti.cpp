// Every command of the dispatcher's table is reached by the user: by a menu
// item or a toolbar button, by a link of a window's side-menu page, or by a
// window that runs it. A command that nothing reaches is a window that no
// one can open.
#include "framework/PaginaMenu.h"
#include "shell/TabellaComandi.h"
#include "shell/VociMenu.h"
#include "support/RaccoltaProve.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace tst_comandiraggiunti {

// The update check for a beta has no menu item, page or window of its own.
const QString SenzaAccesso = QStringLiteral("AggiornaBeta");

// What reaches each command, by key.
QHash<QString, QStringList> raggiunti()
{
    QHash<QString, QStringList> r;
    for (const VociMenu::Voce &v : VociMenu::AlberoMenu())
        if (!v.chiave.isEmpty())
            r[v.chiave] << QStringLiteral("menu");
    for (const VociMenu::Pulsante &p : VociMenu::PulsantiToolbar())
        if (!p.chiave.isEmpty())
            r[p.chiave] << QStringLiteral("barra");

    // The links of the side-menu pages: "#MNU:" runs the command once the
    // window has gone, "#CMD:" hands it to the window, which runs it.
    static const QRegularExpression comando(QStringLiteral("^#(MNU|CMD):(.+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QDirIterator pagine(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu"), {QStringLiteral("*.HTM")}, QDir::Files);
    while (pagine.hasNext()) {
        const QString file = pagine.next();
        PaginaMenu pagina;
        QString errore;
        if (!pagina.LeggiFile(file, &errore))
            qFatal("%s", qPrintable(errore));
        for (int i = 0; i < pagina.Conteggio(); ++i) {
            const auto m = comando.match(pagina.elemento(i).attributi.value(QStringLiteral("data-comando")));
            if (m.hasMatch())
                r[m.captured(2)] << QFileInfo(file).fileName();
        }
    }

    // The windows that run a command of their own (a list of selected
    // customers, the merge of a document, the quick collection by code).
    static const QRegularExpression esegue(QStringLiteral("EseguiComando\\(QStringLiteral\\(\"([^\"]+)\"\\)"));
    QDirIterator sorgenti(QStringLiteral(VELMORASTI_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (sorgenti.hasNext()) {
        QFile f(sorgenti.next());
        if (!f.open(QIODevice::ReadOnly))
            qFatal("%s", qPrintable(f.fileName()));
        const QString testo = QString::fromUtf8(f.readAll());
        for (auto it = esegue.globalMatch(testo); it.hasNext();)
            r[it.next().captured(1)] << QFileInfo(f.fileName()).fileName();
    }
    return r;
}

class TestComandiRaggiunti : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_raggiunti = raggiunti(); }
    void comando_data();
    void comando();
    void comandoSenzaAccesso();

private:
    QHash<QString, QStringList> m_raggiunti;
};

void TestComandiRaggiunti::comando_data()
{
    QTest::addColumn<QString>("chiave");
    QSet<QString> viste;
    for (const TabellaComandi::Comando &c : TabellaComandi::Tabella())
        if (c.chiave != SenzaAccesso && !viste.contains(c.chiave)) {
            viste.insert(c.chiave);
            QTest::newRow(qPrintable(c.chiave)) << c.chiave;
        }
}

void TestComandiRaggiunti::comando()
{
    QFETCH(QString, chiave);
    QVERIFY2(m_raggiunti.contains(chiave),
             qPrintable(QStringLiteral("nessuna voce, pagina o finestra esegue %1").arg(chiave)));
}

void TestComandiRaggiunti::comandoSenzaAccesso()
{
    QVERIFY(TabellaComandi::Cerca(SenzaAccesso));
    QVERIFY(!m_raggiunti.contains(SenzaAccesso));
}

PROVA_MAIN(TestComandiRaggiunti)
} // namespace tst_comandiraggiunti

#include "tst_comandiraggiunti.moc"
