#pragma once

// The program's start and its shell windows.
namespace MainModulo {

// Registers the shell's own windows (frmAbout, frmProprieta) in the window registry.
void RegistraFinestreShell();

// Runs the program: the start-up sequence, then the event loop until the
// program ends. Returns the process's exit code.
int Main(int argc, char **argv);

} // namespace MainModulo
