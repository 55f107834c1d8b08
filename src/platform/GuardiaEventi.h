#pragma once

#include <QString>

#include <functional>
#include <optional>

// No exception leaves an event handler of a window: the handler runs its work
// through Esegui, and whatever the work throws is shown as a message and goes
// no further.
namespace GuardiaEventi {

// How a failure of the work is shown.
struct Modo
{
    Modo(const QString &titoloMessaggio = QString(), bool numeroInTesto = false,
         std::optional<int> numeroDiAvviso = std::nullopt)
        : titolo(titoloMessaggio), conNumero(numeroInTesto), numeroAvviso(numeroDiAvviso)
    {
    }

    // The message's title; empty: the program's own.
    QString titolo;
    // An Errore shows "Errore <number>" on a line above its description
    // (an error without a number shows the description alone).
    bool conNumero = false;
    // An Errore of this number is a refusal the user can act on: shown with
    // the exclamation mark instead of as a fault.
    std::optional<int> numeroAvviso;
};

// Runs the work; true when it ended without throwing. An Errore shows its
// description, any other exception its text, as a critical message.
bool Esegui(const std::function<void()> &lavoro, const Modo &modo = {});

} // namespace GuardiaEventi
