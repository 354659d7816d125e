#pragma once
// Paces real frames: measures the time since the last frame and sleeps to honour the
// frame-rate cap. Kept apart from the engine clock, which only ever takes a dt.
#include <chrono>
#include <thread>

class FrameClock {
public:
    // Seconds since the previous call (the first call returns 1/60).
    double Tick(int targetFrameRate) {
        using namespace std::chrono;
        auto now = steady_clock::now();
        if (targetFrameRate > 0 && _started) {
            auto due = _last + duration_cast<steady_clock::duration>(duration<double>(1.0 / targetFrameRate));
            if (now < due) {
                std::this_thread::sleep_until(due);
                now = steady_clock::now();
            }
        }
        double dt = _started ? duration<double>(now - _last).count() : 1.0 / 60.0;
        _last = now;
        _started = true;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point _last;
    bool _started = false;
};
