#pragma once
// A painted face on a body's skinned mesh: two material slots after `faceOffset` show a mouth
// ("face1") and eyes ("face2"). Gives the starting expression, blinks every few seconds and
// flaps the mouth while the person talks. Textures come from ConfigManager's ConfigFaces.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/core/ConfigFaces.h"

namespace engine {
class Material;
class SkinnedMeshRenderer;
class Texture2D;
}  // namespace engine
class Character;
class CharacterBody;

class FaceControl : public engine::Component {
public:
    FaceControl();
    ~FaceControl() override;

    enum class FacialExpressions { Frowning = 0, Grin = 1, Shock = 2, Smile = 3, Smug = 4, Worried = 5, Zapped = 6 };
    // Slot of a face material counted from the face offset.
    enum class FaceMaterial { Mouth = 1, Eye = 2 };

    ConfigFaces configFaces;  // ConfigManager's when unset
    engine::Vector2 blinkRange{3, 4};      // seconds between blinks
    float blinkTime = 0.1f;                // seconds the eyes stay shut, and the mouth open while talking
    engine::Vector2 talkingRange{0.05f, 0.2f};  // seconds of resting mouth between flaps
    float nextTalk = 0;

    // A character's outside body: the character's start expression; blinks and talks.
    void Init(Character* character);
    // A body without a character (a rescued person): open eyes and a smile, never changing.
    void Init2(CharacterBody* body);
    void StartStopTalking(bool talk);
    void ChangeMaterial(FaceMaterial faceMaterial, engine::Texture2D* texture);

    // The texture a face slot shows now; null without a face.
    engine::Texture2D* Shown(FaceMaterial faceMaterial) const;
    int faceOffset() const { return _faceOffset; }
    bool talking() const { return _talking; }
    bool blinking() const { return _blinking; }

    void Start() override;
    void Update() override;
    SERIALIZE_FIELDS(FaceControl, engine::Component);

private:
    void SetUp(engine::SkinnedMeshRenderer* mesh, engine::Texture2D* eye, engine::Texture2D* mouth);
    void Blink();
    void Talk();
    FacialExpressions expression() const;

    bool _mouthClosed = true;
    bool _blinking = false;
    float _nextBlink = 0;
    bool _talking = false;
    engine::Ref<Character> _character;
    engine::Ref<engine::SkinnedMeshRenderer> _skinnedMeshRenderer;
    engine::Ref<engine::Texture2D> _initEye, _initMouth;
    int _faceOffset = 0;
    std::array<std::unique_ptr<engine::Material>, 2> _materials;  // mouth, eyes: the renderer holds them weakly
};
