#pragma once
// What the level flow asks of a person or alien of the level scene. The character component
// implements it; the level controller gathers every implementation in the loaded scenes.
#include <any>
#include <string>
#include <vector>

namespace engine {
class Component;
}

class ILevelCharacter {
public:
    virtual ~ILevelCharacter() = default;

    // The component that carries the character (its object, transform and routines).
    virtual engine::Component& component() = 0;
    virtual bool IsEnemy() const = 0;
    virtual bool IsKing() const = 0;

    // Builds the bodies; called once at hook-up, before SetNormalMode.
    virtual void Init() = 0;
    virtual void SetNormalMode() = 0;
    virtual void SetAnim(const std::string& anim) = 0;
    virtual void LookAtPlayer() = 0;
    // A king's lines: the one parameter of the "KingTalkPopup" menu.
    virtual std::any KingTalkData() const = 0;
};

// The characters gathered when the level was hooked up that are still alive, in hook-up order.
// Kept by the level controller; the level flow reads them here, below the controller.
std::vector<ILevelCharacter*> LiveLevelCharacters();
