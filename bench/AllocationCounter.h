#pragma once
// Counts heap allocations made by this process (global operator new is replaced once, in
// AllocationCounter.cpp, for the whole benchmark binary).
#include <cstdint>

namespace bench {
uint64_t Allocations();
}
