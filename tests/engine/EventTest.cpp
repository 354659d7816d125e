/*
 * Checks what happens when handlers change or destroy the very list that is calling them. One test
 * edits an event from inside its own handler; the other deletes the owner of an event or callback
 * list halfway through a call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Event.h"
#include "engine/ui/CallbackList.h"

using namespace engine;

TEST(Event, SnapshotRulesForHandlersAddedAndRemovedDuringACall) {
    Event<int> e;
    std::vector<std::string> seen;
    // Declared before the first handler because that lambda captures it by reference; the handle
    // is filled in further down, before Invoke runs.
    EventHandle second;
    e.Add([&](int v) {
        seen.push_back("first " + std::to_string(v));
        e.Remove(second);
        e.Add([&](int) { seen.push_back("late"); });
    });
    second = e.Add([&](int) { seen.push_back("second"); });
    e.Invoke(1);
    // The removed handler is skipped at once, while the added one waits for the next call.
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1"}));
    e.Invoke(2);
    EXPECT_EQ(seen.back(), "late");
}

TEST(Event, AHandlerThatDestroysTheListsOwnerEndsTheCall) {
    struct Owner {
        Event<> changed;
        CallbackList<> clicked;
    };
    for (bool callbackList : {false, true}) {
        auto owner = std::make_unique<Owner>();
        int later = 0;
        auto destroy = [&] { owner.reset(); };
        auto count = [&] { ++later; };
        if (callbackList) {
            owner->clicked.AddListener(destroy);
            owner->clicked.AddListener(count);
            owner->clicked.Invoke();
        } else {
            owner->changed.Add(destroy);
            owner->changed.Add(count);
            owner->changed.Invoke();
        }
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(later, 0) << (callbackList ? "callback list" : "event") << ": nothing runs on a destroyed owner";
    }
}
