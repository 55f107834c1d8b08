#pragma once

#include <QApplication>
#include <QString>

// A small file system of the test's own, full: what a test writes into its
// folder fails as on a full disk (ENOSPC), nothing faked. It is a tmpfs of a
// few pages mounted in a mount namespace of the test process's own, so that
// it goes with the process however that ends:
//
//     // the test's application, which calls Isola() before it starts any thread:
//     PROVA_MAIN_CON_FIGLI(TestX, DiscoPieno::Applicazione, Figli)
//     // in the test:
//     DiscoPieno disco(cartella);      // or DiscoPieno(cartella, 2): two pages of 4 KiB left
//     if (!disco.Pronto())
//         QSKIP("...");
//
// Mounting needs the administrator's rights: without them (or without the
// namespace) Pronto() is false.
class DiscoPieno
{
public:
    // Gives the process a mount namespace of its own; false when it cannot.
    static bool Isola();

    // The application of a test program made after Isola().
    class Applicazione;

    // Mounts the file system on cartella (made when missing) and fills it,
    // leaving pagineLibere pages free.
    explicit DiscoPieno(const QString &cartella, int pagineLibere = 0);
    ~DiscoPieno();
    DiscoPieno(const DiscoPieno &) = delete;
    DiscoPieno &operator=(const DiscoPieno &) = delete;

    [[nodiscard]] bool Pronto() const { return m_montato; }
    // The files that fill it (so that a test can tell them from its own).
    static bool Riempimento(const QString &nome) { return nome.startsWith(QLatin1String("riempimento-")); }

private:
    struct Isolamento
    {
        Isolamento() { Isola(); }
    };
    QString m_cartella;
    bool m_montato = false;
};

class DiscoPieno::Applicazione : private DiscoPieno::Isolamento, public QApplication
{
public:
    Applicazione(int &argc, char **argv) : QApplication(argc, argv) {}
};
