/*
 * Polls a list of characters once a frame after the start delay, with one shared test for dead or
 * destroyed entries behind both modes.
 */
#include "game/scripts/SAWaitForTimeOrDeath.h"

#include <algorithm>

#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(SAWaitForTimeOrDeath);

namespace {
bool Gone(const engine::Ref<Character>& entry) { return !entry || entry->isDead; }
}  // namespace

void SAWaitForTimeOrDeath::SerializeFields(engine::Archive& a) {
    a.Field("deathsToWaitFor", deathsToWaitFor);
    a.Field("isAll", isAll);
}

// all_of is true for an empty range, so an empty list counts as all dead.
bool SAWaitForTimeOrDeath::AllDead() const { return std::all_of(deathsToWaitFor.begin(), deathsToWaitFor.end(), Gone); }

bool SAWaitForTimeOrDeath::RemoveFirstDead() {
    // One entry at most goes per call: if two die together, the second run of the step ends on the
    // other.
    auto found = std::find_if(deathsToWaitFor.begin(), deathsToWaitFor.end(), Gone);
    if (found == deathsToWaitFor.end()) return false;
    deathsToWaitFor.erase(found);
    return true;
}

engine::Routine SAWaitForTimeOrDeath::RunScriptedAction(Character*) {
    co_await engine::Seconds{startDelay};
    if (isAll) {
        while (!AllDead()) co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    } else {
        while (!RemoveFirstDead()) co_await engine::NextFrame{};
    }
}
