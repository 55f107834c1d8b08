/*
 * Keeps the tests of one executable in a map and runs the one asked for. Registra fills the map
 * while static objects are initialised, before main starts; main then looks the test up and calls
 * its principale. A principale made by PROVA_MAIN_CON_FIGLI first hands its arguments to
 * EseguiFiglio, which runs a child mode in place of the tests when they name one.
 */
#include "RaccoltaProve.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <string>

namespace {

// Names the test a child process runs, when a test starts its own program again.
constexpr const char *VariabileProva = "VELMORASTI_PROVA";

struct Prova
{
    RaccoltaProve::Principale principale;
    // The name of the program the test was when it had one of its own: <folder>_tst_<name>.
    QString nomeProgramma;
};

// The map is made on first use, because the registrations in other source files may run before
// this file's own statics are initialised.
std::map<std::string, Prova> &prove()
{
    static std::map<std::string, Prova> elenco;
    return elenco;
}

const std::pair<const std::string, Prova> *trova(const char *nome)
{
    if (nome == nullptr || *nome == '\0')
        return nullptr;
    const auto it = prove().find(nome);
    return it == prove().end() ? nullptr : &*it;
}

int elencaProve(const char *programma)
{
    std::fprintf(stderr, "Uso: %s <prova> [argomenti di QtTest]\nProve:\n", programma);
    for (const auto &[nome, prova] : prove())
        std::fprintf(stderr, "  %s\n", nome.c_str());
    return 2;
}

} // namespace

namespace RaccoltaProve {

bool Registra(const char *file, Principale principale)
{
    const QFileInfo sorgente(QString::fromLocal8Bit(file));
    // For tests/common/tst_base64.cpp the key is "tst_base64" and the program name
    // "common_tst_base64".
    const QString nome = sorgente.completeBaseName();
    const QString cartella = sorgente.dir().dirName();
    const bool nuova = prove().emplace(nome.toStdString(), Prova{principale, cartella + u'_' + nome}).second;
    if (!nuova) {
        std::fprintf(stderr, "Prova registrata due volte: %s\n", qPrintable(nome));
        std::abort();
    }
    return true;
}

std::optional<int> EseguiFiglio(int argc, char **argv, const Figli &figli)
{
    if (argc < 2)
        return std::nullopt;
    for (const Figlio &figlio : figli) {
        // An option with too few values is passed over like an unknown one, so the caller goes on
        // to the tests.
        if (qstrcmp(argv[1], figlio.opzione) != 0 || argc < 2 + figlio.valori)
            continue;
        QStringList valori;
        for (int i = 2; i < argc; ++i)
            valori << QString::fromLocal8Bit(argv[i]);
        if (figlio.prima)
            if (const int esito = figlio.prima(valori); esito != 0)
                return esito;
        // Declared outside the try, so the application object outlives the mode and is still there
        // when an exception is caught.
        std::unique_ptr<QCoreApplication> applicazione;
        if (figlio.applicazione == ApplicazioneFiglio::Base) {
            applicazione = std::make_unique<QCoreApplication>(argc, argv);
        } else if (figlio.applicazione == ApplicazioneFiglio::Finestre) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            applicazione = std::make_unique<QApplication>(argc, argv);
        }
        try {
            return figlio.esegui(valori);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return figlio.codiceEccezione;
        }
    }
    return std::nullopt;
}

} // namespace RaccoltaProve

int main(int argc, char **argv)
{
    // The test is named by the first argument, which the test does not see,
    // or by the environment in a child the test started.
    const auto *prova = argc >= 2 ? trova(argv[1]) : nullptr;
    if (prova != nullptr) {
        // Shifts the test's name out: {prog, tst_base64, -v1} becomes {prog, -v1} with argc 2, and
        // argv still ends in a null pointer.
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        argv[--argc] = nullptr;
    } else {
        prova = trova(std::getenv(VariabileProva));
    }
    if (prova == nullptr)
        return elencaProve(argv[0]);
    // A child started with an option such as "--copia" first has no test name in argv[1], so it
    // finds its test here.
    qputenv(VariabileProva, QByteArray::fromStdString(prova->first));
    QCoreApplication::setApplicationName(prova->second.nomeProgramma);
    return prova->second.principale(argc, argv);
}
