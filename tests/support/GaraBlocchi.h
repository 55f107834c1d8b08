#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Several processes racing for one busy lock, round after round, as the
// programs of several PCs or several runs do: children of the test program
// that, at each line they read, take the lock as their program does and note
// in a register when they hold it ("+pid" then "-pid"). The test checks that
// each hold begins after the one before has ended: never two holders.
//
//     // the child's mode:
//     return GaraBlocchi::Contendi(registro, [](const std::function<bool()> &tenuto) {
//         BloccoOccupato::Presa p = ...;       // taken as the program takes it
//         return !p.Tenuta() || tenuto();
//     });
//     // the test:
//     GaraBlocchi::Corri({"--contendi", ...}, 3, 900, fileBlocco, registro, [&] { /* the stale lock */ });
namespace GaraBlocchi {

// A lock left by a process of this host that has ended (stale at once): its
// first line intestazione, then the host, the process, the time and the
// program, each line ended by fineRiga.
QByteArray BloccoAbbandonato(const QString &intestazione, const char *fineRiga);

// The child: at each line read, giro takes the lock and, while it holds it,
// calls tenuto (which notes "+pid", waits a moment and notes "-pid"; false
// when the register cannot be written); "FATTO" after each round. 3 when the
// register cannot be written.
int Contendi(const QString &registro, const std::function<bool(const std::function<bool()> &tenuto)> &giro);

// The test: figli children (the test program with argomenti), giri rounds;
// before each, prepara leaves the lock they race for; after each, fileBlocco
// must be gone. Then the register: one hold at a time, one at least a round.
// Failures are the test's (QVERIFY).
void Corri(const QStringList &argomenti, int figli, int giri, const QString &fileBlocco, const QString &registro,
           const std::function<void()> &prepara);

} // namespace GaraBlocchi
