#pragma once

#include "shell/Avvio.h"

#include <vector>

// Every business folder, in building order, as main() hands them over.
std::vector<MainModulo::RegistrazioneCartella> CartelleProgramma();
