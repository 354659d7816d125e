/*
 * Paints a face by swapping textures in two materials that each component owns. Init or Init2
 * picks the starting eye and mouth, and SetUp installs the materials and remembers both textures
 * as the resting look. Update then runs two independent timers, one for blinking and one for
 * talking, which alternate between the resting texture and a closed eye or open mouth. Only Init
 * binds a character, and Update does nothing without one, so a face made by Init2 alone stays
 * still.
 */
#include "game/characters/FaceControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"  // SkinnedMeshRenderer.h needs the complete type
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterBody.h"
#include "game/core/ConfigManager.h"

REGISTER_COMPONENT(FaceControl);

namespace {
using Expression = FaceControl::FacialExpressions;

// Member pointers rather than textures, so the table is constant while each component looks the
// pair up in its own configFaces.
struct ExpressionFace {
    ConfigFaces::TextureRef ConfigFaces::*eye;
    ConfigFaces::TextureRef ConfigFaces::*mouth;
};

// By FacialExpressions value.
constexpr ExpressionFace EXPRESSIONS[] = {
    {&ConfigFaces::MatEyeWorried, &ConfigFaces::MatMouthFrown},   // Frowning
    {&ConfigFaces::MatEyeOpen2, &ConfigFaces::MatMouthGrin},      // Grin
    {&ConfigFaces::MatEyeShocked, &ConfigFaces::MatMouthFrown},   // Shock
    {&ConfigFaces::MatEyeOpen2, &ConfigFaces::MatMouthSmile},     // Smile
    {&ConfigFaces::MatEyeSmugCat, &ConfigFaces::MatMouthFrown},   // Smug
    {&ConfigFaces::MatEyeWorried, &ConfigFaces::MatMouthFrown},   // Worried
    {&ConfigFaces::MatEyeZapped, &ConfigFaces::MatMouthFrown},    // Zapped
};

// The closed eye stands for the whole set: a configuration without it counts as unset and is
// replaced entirely by ConfigManager's.
bool IsSet(const ConfigFaces& faces) { return faces.MatEyeClosed.Get() != nullptr; }

float Draw(engine::Vector2 range) { return engine::Random::Range(range.x, range.y); }
}  // namespace

// Defined here, where engine::Material is complete, because the header only forward-declares it
// and destroying the unique_ptr array needs the full type.
FaceControl::FaceControl() = default;
FaceControl::~FaceControl() = default;

void FaceControl::SerializeFields(engine::Archive& a) {
    a.Field("configFaces", configFaces);
    a.Field("blinkRange", blinkRange);
    a.Field("blinkTime", blinkTime);
    a.Field("talkingRange", talkingRange);
}

FaceControl::FacialExpressions FaceControl::expression() const {
    const Character* owner = _character.Get();
    return owner ? owner->startExpression : Expression::Smile;
}

void FaceControl::Init(Character* character) {
    if (!IsSet(configFaces)) configFaces = ConfigManager::I()->configFaces;
    _character = character;
    CharacterBody* outside = character ? character->myOutside.Get() : nullptr;
    auto* mesh = outside ? outside->GetComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    int index = int(character ? character->startExpression : Expression::Frowning);
    // A value outside the table, such as 7, still gets its face materials but no textures of its
    // own.
    if (index < 0 || index >= int(std::size(EXPRESSIONS))) {
        SetUp(mesh, nullptr, nullptr);
        return;
    }
    const ExpressionFace& face = EXPRESSIONS[index];
    SetUp(mesh, (configFaces.*face.eye).Get(), (configFaces.*face.mouth).Get());
}

void FaceControl::Init2(CharacterBody* body) {
    if (!IsSet(configFaces)) configFaces = ConfigManager::I()->configFaces;
    auto* mesh = body ? body->GetComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    SetUp(mesh, configFaces.MatEyeOpen2.Get(), configFaces.MatMouthSmile.Get());
}

void FaceControl::SetUp(engine::SkinnedMeshRenderer* mesh, engine::Texture2D* eye, engine::Texture2D* mouth) {
    _skinnedMeshRenderer = mesh;
    if (!mesh) return;
    int count = mesh->materialCount();
    // A mesh with four materials has its face one slot later: mouth at 2 and eyes at 3. Otherwise
    // the slots are 1 and 2, so at least three materials are needed.
    if (count == 4) _faceOffset = 1;
    int mouthSlot = _faceOffset + int(FaceMaterial::Mouth);
    int eyeSlot = _faceOffset + int(FaceMaterial::Eye);
    if (count <= eyeSlot) {
        engine::Log::Warning("FaceControl on '{}': the mesh has {} materials, too few for a face at slots {} and {}",
                             gameObject()->name, count, mouthSlot, eyeSlot);
        // Forgetting the mesh turns later ChangeMaterial calls into no-ops, so blinking and
        // talking cannot touch slots that are not a face.
        _skinnedMeshRenderer = nullptr;
        return;
    }
    engine::Material* base = ConfigManager::I()->face.Get();
    for (size_t i = 0; i < _materials.size(); ++i) {
        // A copy for each face, so that changing a texture here does not change the shared base or
        // another character's expression.
        _materials[i] = base ? std::make_unique<engine::Material>(*base) : std::make_unique<engine::Material>("Transparent");
        _materials[i]->name = i == 0 ? "face1" : "face2";
    }
    // The slots must hold the new materials before ChangeMaterial runs, since it finds its
    // material through the mesh.
    mesh->SetSharedMaterial(mouthSlot, _materials[0].get());
    mesh->SetSharedMaterial(eyeSlot, _materials[1].get());
    if (eye) ChangeMaterial(FaceMaterial::Eye, eye);
    if (mouth) ChangeMaterial(FaceMaterial::Mouth, mouth);
    _initEye = eye;
    _initMouth = mouth;
}

void FaceControl::ChangeMaterial(FaceMaterial faceMaterial, engine::Texture2D* texture) {
    engine::SkinnedMeshRenderer* mesh = _skinnedMeshRenderer.Get();
    if (!mesh) return;
    if (engine::Material* material = mesh->sharedMaterial(_faceOffset + int(faceMaterial)))
        material->SetMainTexture(texture);
}

engine::Texture2D* FaceControl::Shown(FaceMaterial faceMaterial) const {
    engine::SkinnedMeshRenderer* mesh = _skinnedMeshRenderer.Get();
    if (!mesh) return nullptr;
    engine::Material* material = mesh->sharedMaterial(_faceOffset + int(faceMaterial));
    return material ? dynamic_cast<engine::Texture2D*>(material->mainTexture()) : nullptr;
}

void FaceControl::StartStopTalking(bool talk) {
    // True means that the next step of Talk shows the resting mouth. Talking therefore begins with
    // two resting waits, 0.1 to 0.4 seconds in total with the default range, before the mouth
    // first opens.
    _mouthClosed = true;
    _talking = talk;
    if (!talk)
        ChangeMaterial(FaceMaterial::Mouth, _initMouth.Get());
    else
        nextTalk = engine::Time::time() + Draw(talkingRange);
}

void FaceControl::Start() { _nextBlink = engine::Time::time() + Draw(blinkRange); }

void FaceControl::Update() {
    const Character* owner = _character.Get();
    if (!owner || owner->isAnimal) return;
    if (!IsSet(configFaces)) {
        configFaces = ConfigManager::I()->configFaces;
        return;
    }
    Blink();
    Talk();
}

void FaceControl::Blink() {
    float now = engine::Time::time();
    if (now < _nextBlink) return;
    if (_blinking) {
        ChangeMaterial(FaceMaterial::Eye, _initEye.Get());
        _blinking = false;
        _nextBlink = now + Draw(blinkRange);
    } else {
        ChangeMaterial(FaceMaterial::Eye, configFaces.MatEyeClosed.Get());
        _blinking = true;
        // Counted from the current frame, not from the missed deadline, so a long frame delays the
        // blink instead of causing a burst of catch-up changes.
        _nextBlink = now + blinkTime;
    }
}

void FaceControl::Talk() {
    if (!_talking) return;
    float now = engine::Time::time();
    if (now < nextTalk) return;
    if (_mouthClosed) {
        ChangeMaterial(FaceMaterial::Mouth, _initMouth.Get());
        _mouthClosed = false;
        nextTalk = now + Draw(talkingRange);
    } else {
        // Only Smile opens into the happy mouth; the other expressions, Grin included, use the sad
        // one.
        bool smiling = expression() == Expression::Smile;
        ChangeMaterial(FaceMaterial::Mouth, (smiling ? configFaces.MatMouthOpenHappy : configFaces.MatMouthOpenSad).Get());
        _mouthClosed = true;
        nextTalk = now + blinkTime;
    }
}
