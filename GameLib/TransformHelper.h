#pragma once
// Name searches below a transform. Names compare ignoring ASCII letter case unless noted;
// searches are depth first: each child's subtree before the next child.
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace GameLib {

class TransformHelper {
public:
    // The first descendant whose name equals `name`; null when none.
    static engine::Transform* FindDeepChild(const engine::Transform* parent, std::string_view name);
    static engine::Transform* FindDeepChildLower(const engine::Transform* parent, std::string_view name) {
        return FindDeepChild(parent, name);
    }
    // The first descendant whose name starts with `startName`.
    static engine::Transform* FindDeepChildWithStartName(const engine::Transform* parent, std::string_view startName);
    // Every descendant whose name starts with `startName`; a match's own subtree is not searched.
    static std::vector<engine::Transform*> FindDeepChildsWithStartName(const engine::Transform* parent,
                                                                      std::string_view startName);
    // The first descendant starting with `startName`, then those children of its parent whose
    // names start with `startName` (case-sensitive); inactive ones only when asked.
    static std::vector<engine::Transform*> FindChildsSameDeep(const engine::Transform* trans,
                                                             std::string_view startName, bool includeInactive);
    static int GetChildCount(const engine::Transform* trans, bool includeInactive);

    // Each direct child's T (first depth only), for the children that have one.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenFD(const engine::Transform* trans) {
        std::vector<T*> out;
        if (!trans) return out;
        for (int i = 0; i < trans->childCount(); ++i)
            if (T* t = trans->GetChild(i)->gameObject()->GetComponent<T>()) out.push_back(t);
        return out;
    }

    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    static bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
};

}  // namespace GameLib
