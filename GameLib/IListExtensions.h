/*
 * Random draws use a half-open range, so the count itself can be passed as the upper bound. Picks
 * and removals throw on an empty list before drawing, while Shuffle leaves lists of zero or one
 * item untouched.
 */
#pragma once
// Random picks and checks on lists, with the engine's shared generator.
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace GameLib {

class IListExtensions {
public:
    // Fisher-Yates in place: for n from the count down to 2, swap item n - 1 with a uniform k < n.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int n = int(list.size()); n > 1; --n) {
            int k = engine::Random::Range(0, n);
            std::swap(list[size_t(k)], list[size_t(n - 1)]);
        }
    }
    // Returns a reference into the list, so the caller can change the item in place; it dangles
    // once the list reallocates or the item is erased.
    template <class T>
    static T& RandomItem(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
        return list[size_t(engine::Random::Range(0, int(list.size())))];
    }
    template <class T>
    static const T& RandomItem(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
        return list[size_t(engine::Random::Range(0, int(list.size())))];
    }
    template <class T>
    static T RemoveRandom(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
        size_t index = size_t(engine::Random::Range(0, int(list.size())));
        // The item is moved out before the erase, which shifts later items down and keeps their
        // order: removing index 1 from A, B, C leaves A, C.
        T item = std::move(list[index]);
        list.erase(list.begin() + std::ptrdiff_t(index));
        return item;
    }
    template <class T>
    static bool IsNull(const std::vector<T>* list) {
        return list == nullptr;
    }
    template <class T>
    static bool IsEmpty(const std::vector<T>& list) {
        return list.empty();
    }
    template <class T>
    static bool IsIndexOutOfList(const std::vector<T>& list, int index) {
        // The size is cast to int so that a negative index is not compared as a huge unsigned
        // number. With three items, 0 to 2 are inside and 3 is out.
        return index < 0 || index >= int(list.size());
    }
};

}  // namespace GameLib
