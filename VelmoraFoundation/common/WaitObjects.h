#pragma once
// The framework's shared waits for routines. The engine's waits are plain values that live in
// the waiting routine's frame, so sharing them needs no cache: the same length gives an equal
// wait, and nothing is allocated per wait.
#include "engine/core/Routine.h"

namespace VelmoraFoundation::WaitObjects {

inline constexpr engine::RealSeconds RealtimeWait0_1{0.1f}, RealtimeWait0_3{0.3f}, RealtimeWait0_5{0.5f},
    RealtimeWait1{1.0f}, RealtimeWait1_5{1.5f}, RealtimeWait2{2.0f}, RealtimeWait3{3.0f}, RealtimeWait45{45.0f};
inline constexpr engine::Seconds Wait0_1{0.1f}, Wait0_3{0.3f}, Wait0_5{0.5f}, Wait1{1.0f}, Wait1_5{1.5f},
    Wait2{2.0f}, Wait3{3.0f};
inline constexpr engine::RealSeconds WaitForOneSecond = RealtimeWait1;
inline constexpr engine::RealSeconds WaitFor45Seconds = RealtimeWait45;

// Game-time waits stop while the time scale is 0; real-time waits ignore it.
constexpr engine::Seconds GetWait(float seconds) { return engine::Seconds{seconds}; }
constexpr engine::RealSeconds GetRealtimeWait(float seconds) { return engine::RealSeconds{seconds}; }

}  // namespace VelmoraFoundation::WaitObjects
