/*
 * Two recursive walks carry the searches: one stops at the first match, the other gathers matches
 * and skips the subtrees below them. Both test descendants and not the starting transform, and
 * both include inactive objects. The public methods supply the name test and handle a null start
 * by returning null, an empty list or 0.
 */
#include "GameLib/TransformHelper.h"

#include <cctype>
#include <functional>

namespace GameLib {
namespace {
// The cast is needed because tolower is undefined for negative values, which a signed char holds
// for non-ASCII bytes.
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// Tests a child before going into its subtree, so for A(B), C the order is A, B, C. A deep match
// under an early child therefore wins over a shallow match under a later one.
engine::Transform* FindFirst(const engine::Transform* parent, const std::function<bool(std::string_view)>& match) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (match(child->gameObject()->name)) return child;
        if (engine::Transform* deeper = FindFirst(child, match)) return deeper;
    }
    return nullptr;
}

// The caller checks parent for null; the recursion passes existing children.
void CollectStartingWith(const engine::Transform* parent, std::string_view startName,
                         std::vector<engine::Transform*>& out) {
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (TransformHelper::StartsWithIgnoreCase(child->gameObject()->name, startName))
            out.push_back(child);
        else
            CollectStartingWith(child, startName, out);
    }
}
}  // namespace

bool TransformHelper::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool TransformHelper::StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    // The size test comes first so that a short name is not cut and compared; an empty prefix
    // matches every name.
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

engine::Transform* TransformHelper::FindDeepChild(const engine::Transform* parent, std::string_view name) {
    return FindFirst(parent, [&](std::string_view n) { return EqualsIgnoreCase(n, name); });
}

engine::Transform* TransformHelper::FindDeepChildWithStartName(const engine::Transform* parent,
                                                                std::string_view startName) {
    return FindFirst(parent, [&](std::string_view n) { return StartsWithIgnoreCase(n, startName); });
}

std::vector<engine::Transform*> TransformHelper::FindDeepChildsWithStartName(const engine::Transform* parent,
                                                                            std::string_view startName) {
    std::vector<engine::Transform*> out;
    if (parent) CollectStartingWith(parent, startName, out);
    return out;
}

std::vector<engine::Transform*> TransformHelper::FindChildsSameDeep(const engine::Transform* trans,
                                                                   std::string_view startName, bool includeInactive) {
    std::vector<engine::Transform*> out;
    engine::Transform* first = FindDeepChildWithStartName(trans, startName);
    if (!first) return out;
    // Not null, since the match is a descendant of trans; it may be trans itself.
    engine::Transform* parent = first->parent();
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* sibling = parent->GetChild(i);
        const engine::GameObject* g = sibling->gameObject();
        // The first match was found ignoring case, but this test is exact. Searching "Icon" among
        // siblings "icon1" and "Icon2" finds "icon1" first, yet returns just "Icon2".
        if (g->name.starts_with(startName) && (includeInactive || g->activeSelf())) out.push_back(sibling);
    }
    return out;
}

int TransformHelper::GetChildCount(const engine::Transform* trans, bool includeInactive) {
    if (!trans) return 0;
    if (includeInactive) return trans->childCount();
    int count = 0;
    // activeSelf is the child's own flag, so children still count when an ancestor is inactive.
    for (int i = 0; i < trans->childCount(); ++i)
        if (trans->GetChild(i)->gameObject()->activeSelf()) ++count;
    return count;
}

}  // namespace GameLib
