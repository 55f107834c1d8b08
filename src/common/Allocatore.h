#pragma once

// How the C library hands memory back to the system. Work that opens and
// closes a compressor per file (an archive of a few thousand e-invoices)
// otherwise returns and takes again a quarter of a megabyte for every file;
// the program keeps freed memory up to a bound instead. Called once at the
// start of the program, and by the benchmarks that measure such work.
namespace Allocatore {

void Imposta();

} // namespace Allocatore
