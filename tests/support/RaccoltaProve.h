#pragma once

// The test programs of one folder are linked into one executable
// (tests/prove_<folder>): every tests/<folder>/tst_<name>.cpp registers its
// main() under "tst_<name>", and CTest runs it as its own process:
//
//     prove_common tst_base64 [QtTest arguments]
//
// The program it runs sees the arguments after the name, its application
// name is the one it had as a program of its own ("common_tst_base64"), and
// a child it starts again through QCoreApplication::applicationFilePath()
// runs the same test (the name is passed on in the environment).
//
// The tests of a folder are compiled several files to a unit: each file
// keeps its code, the test class and its main() too, in a namespace named
// after the file (namespace tst_<name> { ... }, closed before the .moc
// include), so that the helpers of one file never meet those of another.
//
// A test ends with one of these in place of QtTest's QTEST_*MAIN:
//
//     PROVA_MAIN(TestX)           QApplication, as QTEST_MAIN
//     PROVA_GUILESS_MAIN(TestX)   QCoreApplication, as QTEST_GUILESS_MAIN
//     PROVA_APPLESS_MAIN(TestX)   no application object, as QTEST_APPLESS_MAIN
//     PROVA_CON_MAIN(principale)  a main() of its own: static int principale(int argc, char **argv)
//     PROVA_MAIN_CON_FIGLI(TestX, QApplication, figli)  the test, or a child mode of it (below)
//
// A test that needs another process of its own (a run killed half-way,
// another PC, a second instance) starts its program again with an option
// and its values, and that child runs the mode the option names instead of
// the tests:
//
//     const RaccoltaProve::Figli Figli = {
//         {.opzione = "--copia", .valori = 2,
//          .esegui = [](const QStringList &v) { return copiaInterrotta(v[0], v[1].toDouble()); }},
//     };
//     PROVA_MAIN_CON_FIGLI(TestCopie, QApplication, Figli)   // the tests under a QApplication

#include <QStringList>
#include <QtTest>

#include <functional>
#include <optional>
#include <vector>

namespace RaccoltaProve {

using Principale = int (*)(int argc, char **argv);

// Registers the main() of the test whose source file is given (__FILE__).
bool Registra(const char *file, Principale principale);

// What a child makes before its mode runs: nothing, a QCoreApplication, or a
// QApplication (offscreen: a child shows nothing).
enum class ApplicazioneFiglio { Nessuna, Base, Finestre };

// A mode of the test program run as a child: its first argument is the
// option, the values after it go to esegui, whose result is the child's
// exit code; an exception let out of it writes its text on the error output
// and ends the child with codiceEccezione. prima, when given, runs before
// the application object is made (a set-up of the process that must come
// before any thread): a result other than 0 ends the child with it.
struct Figlio
{
    const char *opzione = "";
    int valori = 0; // the values the mode needs at least: with fewer the tests run
    std::function<int(const QStringList &valori)> esegui;
    ApplicazioneFiglio applicazione = ApplicazioneFiglio::Base;
    int codiceEccezione = 4;
    std::function<int(const QStringList &valori)> prima = {};
};
using Figli = std::vector<Figlio>;

// Runs the mode that the program's arguments name; nothing when they name none.
std::optional<int> EseguiFiglio(int argc, char **argv, const Figli &figli);

} // namespace RaccoltaProve

#define PROVA_CON_MAIN(principale)                                                                                     \
    [[maybe_unused]] static const bool provaRegistrata_##principale = RaccoltaProve::Registra(__FILE__, &principale);

#define PROVA_MAIN_CON_APPLICAZIONE(Classe, ...)                                                                       \
    static int principale##Classe(int argc, char **argv)                                                               \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<Classe>();                                                 \
        __VA_ARGS__                                                                                                    \
        Classe tc;                                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }                                                                                                                  \
    PROVA_CON_MAIN(principale##Classe)

#define PROVA_MAIN(Classe) PROVA_MAIN_CON_APPLICAZIONE(Classe, QTEST_MAIN_SETUP())
#define PROVA_GUILESS_MAIN(Classe) PROVA_MAIN_CON_APPLICAZIONE(Classe, QTEST_QAPP_SETUP(QCoreApplication))
#define PROVA_APPLESS_MAIN(Classe) PROVA_MAIN_CON_APPLICAZIONE(Classe)

#define PROVA_MAIN_CON_FIGLI(Classe, Applicazione, figli)                                                              \
    static int principale##Classe(int argc, char **argv)                                                               \
    {                                                                                                                  \
        if (const std::optional<int> esito = RaccoltaProve::EseguiFiglio(argc, argv, figli))                           \
            return *esito;                                                                                             \
        Applicazione app(argc, argv);                                                                                  \
        Classe prova;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&prova, argc, argv);                                                                       \
    }                                                                                                                  \
    PROVA_CON_MAIN(principale##Classe)
