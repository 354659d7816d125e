// The engine demo scene's narrator: shows routines on the game and real clocks, frame by frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace {
// Two routines started together make the difference between the clocks visible: Tick logs on game
// time while Pause stops and restarts that time.
class DemoNarrator : public engine::Component {
public:
    float pauseAt = 1.0f;

    SERIALIZE_FIELDS(DemoNarrator, engine::Component) { archive.Field("pauseAt", pauseAt); }

    void Start() override {
        engine::Log::Info("[frame {}] demo: '{}' starts; {} children", engine::Time::frameCount(), gameObject()->name,
                          transform()->childCount());
        StartCoroutine(Tick());
        StartCoroutine(Pause());
    }

private:
    engine::Routine Tick() {
        // The loop has no end of its own. At scale 1 it logs about every 0.25 s; while Pause holds
        // the scale at 0 the wait makes no progress, so the lines stop.
        for (int i = 0;; ++i) {
            co_await engine::Seconds{0.25f};
            engine::Log::Info("[frame {}] game time {:.2f} s, real {:.2f} s, scale {}", engine::Time::frameCount(),
                              engine::Time::time(), engine::Time::unscaledTime(), engine::Time::timeScale());
        }
    }
    engine::Routine Pause() {
        co_await engine::Seconds{pauseAt};
        engine::Time::SetTimeScale(0);
        engine::Log::Info("[frame {}] time scale 0: game-clock waits hold, real-time waits go on",
                          engine::Time::frameCount());
        // This wait must use the real clock: with the scale at 0 a game-clock wait would not
        // finish, and the scale would stay 0.
        co_await engine::RealSeconds{0.5f};
        engine::Time::SetTimeScale(1);
        engine::Log::Info("[frame {}] time scale back to 1", engine::Time::frameCount());
    }
};
REGISTER_COMPONENT(DemoNarrator);
}  // namespace
