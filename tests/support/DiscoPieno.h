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
    // Fills it again up to pagineLibere pages left (after the test put its
    // own files there).
    void Riempi(int pagineLibere = 0);
    // The files that fill it (so that a test can tell them from its own).
    static bool Riempimento(const QString &nome) { return nome.startsWith(QLatin1String("riempimento-")); }

private:
    struct Isolamento
    {
        Isolamento() { Isola(); }
    };
    QString m_cartella;
    bool m_montato = false;
    int m_riempimenti = 0;
};

// A folder of the test's own that refuses every change (EROFS), whoever the
// test runs as: the folder as it is, files included, bound read-only onto
// itself in the test process's mount namespace (DiscoPieno::Isola) for as
// long as the object lives. Pronto() is false where it cannot be done.
class CartellaSolaLettura
{
public:
    explicit CartellaSolaLettura(const QString &cartella);
    ~CartellaSolaLettura();
    CartellaSolaLettura(const CartellaSolaLettura &) = delete;
    CartellaSolaLettura &operator=(const CartellaSolaLettura &) = delete;

    [[nodiscard]] bool Pronto() const { return m_montata; }

private:
    QString m_cartella;
    bool m_montata = false;
};

class DiscoPieno::Applicazione : private DiscoPieno::Isolamento, public QApplication
{
public:
    Applicazione(int &argc, char **argv) : QApplication(argc, argv) {}
};
