#pragma once
// Counts the main thread's heap allocations while armed (global operator new is replaced for
// this test binary), keeping the call stacks of the first few sites. Allocations made inside
// the GL driver (a frame of its libraries on the stack) are counted apart: they are the driver's.
#include <cstdint>
#include <string>

namespace alloctest {

// From now on, on this thread.
void Arm();
void Disarm();

uint64_t EngineAllocations();
uint64_t DriverAllocations();
// Per site of the engine's allocations (the first few): how many, and the call stack, one
// frame a line.
std::string Sites();

}  // namespace alloctest
