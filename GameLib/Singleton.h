#pragma once
// Plain-object singleton: one T, made with its parameterless constructor on first use and
// kept for the rest of the process.
namespace GameLib {

template <class T>
class Singleton {
public:
    static T& instance() {
        static T single;
        return single;
    }
    static T& I() { return instance(); }

protected:
    Singleton() = default;
};

}  // namespace GameLib
