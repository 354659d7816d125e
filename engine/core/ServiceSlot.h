#pragma once
// Where code reaches a service owned by someone else (the ad framework's app-open ad, the
// game's analytics). Installing returns a registration; when it ends (it is a member of the
// service, so it ends with its owner) the slot falls back to its stand-in and never points at
// a destroyed service. A later install replaces an earlier one, whose registration then ends
// nothing. Main thread only.
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
struct ServiceState {
    void* service = nullptr;
    uint64_t generation = 0;
};
}  // namespace detail

class ServiceRegistration {
public:
    ServiceRegistration() = default;
    ServiceRegistration(ServiceRegistration&&) noexcept = default;  // the source is left empty
    ServiceRegistration& operator=(ServiceRegistration&& other) noexcept {
        if (this != &other) {
            End();
            _state = std::move(other._state);
            _generation = other._generation;
        }
        return *this;
    }
    ~ServiceRegistration() { End(); }

    // Uninstalls the service now, unless another has replaced it since.
    void End() {
        if (auto state = _state.lock(); state && state->generation == _generation) state->service = nullptr;
        _state.reset();
    }
    // The service is still the one installed.
    bool active() const {
        auto state = _state.lock();
        return state && state->generation == _generation && state->service;
    }

private:
    template <class I>
    friend class ServiceSlot;
    ServiceRegistration(std::weak_ptr<detail::ServiceState> state, uint64_t generation)
        : _state(std::move(state)), _generation(generation) {}

    std::weak_ptr<detail::ServiceState> _state;  // a slot that is gone ends nothing
    uint64_t _generation = 0;
};

template <class I>
class ServiceSlot {
public:
    ServiceSlot() : ServiceSlot(nullptr) {}
    explicit ServiceSlot(I* standIn) : _state(std::make_shared<detail::ServiceState>()), _standIn(standIn) {}

    [[nodiscard]] ServiceRegistration Install(I& service) {
        _state->service = static_cast<void*>(&service);
        return ServiceRegistration(_state, ++_state->generation);
    }
    // The installed service, else the stand-in (null when there is none).
    I* Get() const { return _state->service ? static_cast<I*>(_state->service) : _standIn; }
    I* operator->() const { return Get(); }

private:
    std::shared_ptr<detail::ServiceState> _state;
    I* _standIn;
};

}  // namespace engine
