#include "common/Allocatore.h"

#include <malloc.h>

namespace Allocatore {

void Imposta()
{
    // Freed memory at the top of the heap is kept up to 256 MB; blocks up to
    // 64 MB come from the heap rather than from a mapping of their own.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
}

} // namespace Allocatore
