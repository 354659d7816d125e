#pragma once
// Heap allocations made through operator new in this process, for the frame overlay. The
// library replaces the global operator new (one relaxed atomic add per allocation); builds under
// a sanitizer, which replaces it itself, go without.
#include <cstdint>

namespace devtools {
// Allocations so far, or -1 when this build does not count them.
int64_t HeapAllocations();
}  // namespace devtools
