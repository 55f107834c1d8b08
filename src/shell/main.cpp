/*
 * Passes the command line to MainModulo::Main and returns its result as exit code.
 */
#include "shell/Avvio.h"

int main(int argc, char *argv[])
{
    return MainModulo::Main(argc, argv);
}
