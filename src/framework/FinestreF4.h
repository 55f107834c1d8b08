#pragma once

#include "framework/RegistraFinestra.h"

#include <QString>

#include <functional>

class QWidget;

// Registers the lookup (F4) list windows in the program's window registry
// (framework/RegistraFinestra.h).
void RegistraFinestreF4(const RegistrazioneFinestra &registra);

// A new lookup window of that name for the owner; nullptr for a name that is
// not a lookup window.
QWidget *NuovaFinestraF4(const QString &nome, QWidget *proprietario);
