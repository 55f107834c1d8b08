#pragma once

#include <QString>

#include <functional>

class QWidget;

// The window registry's entry: registra is called once per window with its
// name ("frmGruppi" ...) and a factory that makes a new window for an owner.
// The shell passes its registry at start-up:
//
//   RegistraClienti([](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
//       RegistroFinestre::Registra(nome, std::move(fabbrica));
//   });
using RegistrazioneFinestra =
    std::function<void(const QString &nome, std::function<QWidget *(QWidget *proprietario)> fabbrica)>;

// The factory of window class W: a new W for the owner.
template <class W> QWidget *NuovaFinestra(QWidget *proprietario)
{
    return new W(proprietario);
}

// Registers window class W under nome.
template <class W> void RegistraFinestra(const RegistrazioneFinestra &registra, const QString &nome)
{
    registra(nome, &NuovaFinestra<W>);
}
