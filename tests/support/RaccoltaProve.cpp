#include "RaccoltaProve.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <map>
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
    const QString nome = sorgente.completeBaseName();
    const QString cartella = sorgente.dir().dirName();
    const bool nuova = prove().emplace(nome.toStdString(), Prova{principale, cartella + u'_' + nome}).second;
    if (!nuova) {
        std::fprintf(stderr, "Prova registrata due volte: %s\n", qPrintable(nome));
        std::abort();
    }
    return true;
}

} // namespace RaccoltaProve

int main(int argc, char **argv)
{
    // The test is named by the first argument, which the test does not see,
    // or by the environment in a child the test started.
    const auto *prova = argc >= 2 ? trova(argv[1]) : nullptr;
    if (prova != nullptr) {
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        argv[--argc] = nullptr;
    } else {
        prova = trova(std::getenv(VariabileProva));
    }
    if (prova == nullptr)
        return elencaProve(argv[0]);
    qputenv(VariabileProva, QByteArray::fromStdString(prova->first));
    QCoreApplication::setApplicationName(prova->second.nomeProgramma);
    return prova->second.principale(argc, argv);
}
