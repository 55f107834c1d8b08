#pragma once

#include <QString>

#include <functional>

class QWidget;

// Registers the lookup (F4) list windows in the program's window registry:
// registra is called once per window with its name ("frmTipoCassaF4" ...)
// and a factory that makes a new window for an owner. The shell passes its
// registry at start-up:
//
//   RegistraFinestreF4([](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
//       RegistroFinestre::Registra(nome, std::move(fabbrica));
//   });
using RegistrazioneFinestra =
    std::function<void(const QString &nome, std::function<QWidget *(QWidget *proprietario)> fabbrica)>;
void RegistraFinestreF4(const RegistrazioneFinestra &registra);

// A new lookup window of that name for the owner; nullptr for a name that is
// not a lookup window.
QWidget *NuovaFinestraF4(const QString &nome, QWidget *proprietario);
