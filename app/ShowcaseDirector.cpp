// Drives the "Showcase" test scene: the ambient light (scenes have no field for it), the x-ray
// camera's picture and the lens that shows it over the mannequin, a mannequin cross-fading
// between states, and a spinning primitive.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/Archive.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/MannequinBuilder.h"

namespace {

// Texels per side of the square lens mask. LensMask derives the disc's centre and radius from it,
// so the outline keeps its shape when this changes.
constexpr int MASK_SIZE = 128;

// White disc with a one-texel soft edge on transparent black: the lens outline.
std::unique_ptr<engine::Texture2D> LensMask() {
    auto mask = std::make_unique<engine::Texture2D>(MASK_SIZE, MASK_SIZE);
    // The radius stops two texels short of the border: centre 64 and radius 62 at size 128, which
    // leaves the outermost texels fully transparent.
    float centre = MASK_SIZE * 0.5f, radius = centre - 2;
    for (int y = 0; y < MASK_SIZE; ++y)
        for (int x = 0; x < MASK_SIZE; ++x) {
            // Signed distance in texels from this texel's middle to the disc's edge, negative
            // inside. The alpha below is 1 up to d = -0.5, 0.5 on the edge itself and 0 from d =
            // 0.5.
            float d = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre) - radius;
            mask->SetPixel(x, y, {1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)});
        }
    // Clamping repeats the transparent border outside the 0 to 1 range; a repeating wrap would
    // show further discs there.
    mask->SetWrapMode(engine::TextureWrapMode::Clamp);
    mask->Apply();
    return mask;
}

// Awake connects the picture, Start finds the animator and the bone, Update runs the timers and
// LateUpdate places the lens. Each reference is checked before use, so a scene may leave out the
// mannequin, the spinner or the lens and keep the rest.
class ShowcaseDirector : public engine::Component {
public:
    engine::Color ambientLight = engine::Color::FromHex("#B0B0B0");
    engine::Ref<MannequinBuilder> mannequin;
    // Played in order and then from the start again. An empty list plays nothing, and a single
    // state plays without ever switching.
    std::vector<std::string> states{"Wave", "Dance"};
    float interval = 2;  // seconds in each state
    float fadeSeconds = 0.4f;
    engine::Ref<engine::Transform> spin;
    engine::Vector3 spinSpeed{0, 90, 0};  // degrees per second
    engine::Ref<engine::Camera> xrayCamera;
    // Size of the x-ray picture in pixels, cut to whole numbers in Awake. The default is half the
    // default 540 x 960 window each way.
    engine::Vector2 xraySize{270, 480};
    engine::Ref<engine::MeshRenderer> lens;
    std::string lensBone = "Spine.002";    // the lens stays over this bone of the mannequin
    engine::Vector2 lensOffset{0, 0.02f};  // in viewport units
    float lensDistance = 1;                // in front of the viewing camera

    // The quoted names are the keys used in scene data, so renaming one breaks scenes that set it.
    // The private members stay out because they are worked out at run time.
    SERIALIZE_FIELDS(ShowcaseDirector, engine::Component) {
        archive.Field("ambientLight", ambientLight);
        archive.Field("mannequin", mannequin);
        archive.Field("states", states);
        archive.Field("interval", interval);
        archive.Field("fadeSeconds", fadeSeconds);
        archive.Field("spin", spin);
        archive.Field("spinSpeed", spinSpeed);
        archive.Field("xrayCamera", xrayCamera);
        archive.Field("xraySize", xraySize);
        archive.Field("lens", lens);
        archive.Field("lensBone", lensBone);
        archive.Field("lensOffset", lensOffset);
        archive.Field("lensDistance", lensDistance);
    }

    void Awake() override {
        engine::RenderSettings::SetAmbientLight(ambientLight);
        // Resources takes ownership, and the camera and the material receive plain pointers to the
        // same texture: what one renders, the other shows.
        auto* picture = static_cast<engine::RenderTexture*>(engine::Resources::Add(
            "RenderTextures/ShowcaseXray", std::make_unique<engine::RenderTexture>(int(xraySize.x), int(xraySize.y))));
        if (engine::Camera* camera = xrayCamera.Get()) camera->targetTexture = picture;
        if (engine::MeshRenderer* renderer = lens.Get()) {
            engine::Material* material = renderer->sharedMaterial();
            if (material) {
                material->SetMainTexture(picture);
                material->SetTexture("_Mask", static_cast<engine::Texture2D*>(
                                                  engine::Resources::Add("Textures/ShowcaseLens", LensMask())));
            } else {
                engine::Log::Warning("ShowcaseDirector: the lens '{}' has no material", renderer->name());
            }
        }
    }

    void Start() override {
        if (MannequinBuilder* builder = mannequin.Get()) {
            _animator = builder->GetComponent<engine::Animator>();
            // An unknown bone name falls back to the mannequin's own transform, so the lens still
            // has something to follow.
            _lensTarget = builder->FindBone(lensBone);
            if (!_lensTarget) _lensTarget = builder->transform();
        }
        if (engine::Animator* animator = _animator.Get(); animator && !states.empty()) animator->Play(states[0]);
    }

    void Update() override {
        float dt = engine::Time::deltaTime();
        if (engine::Transform* t = spin.Get()) t->Rotate(spinSpeed * dt);
        engine::Animator* animator = _animator.Get();
        // The spin comes before this return because it must not depend on the mannequin.
        if (!animator || states.size() < 2) return;
        _clock += dt;
        if (_clock < interval) return;
        // Subtracting rather than zeroing keeps the overshoot, so switches do not drift: at 2.02 s
        // with an interval of 2, the next state starts with 0.02 s on the clock.
        _clock -= interval;
        _state = (_state + 1) % states.size();
        animator->CrossFadeInFixedTime(states[_state], fadeSeconds);
    }

    // After the animation has posed the bones: the lens follows the target on screen.
    void LateUpdate() override {
        engine::MeshRenderer* renderer = lens.Get();
        engine::Transform* target = _lensTarget.Get();
        engine::Camera* camera = engine::Camera::main();
        if (!renderer || !target || !camera) return;
        // The bone's depth is dropped and replaced by lensDistance. A bone seen at (0.5, 0.6) puts
        // the lens at (0.5, 0.62), one unit before the camera, where it covers the bone on screen.
        engine::Vector3 onScreen = camera->WorldToViewportPoint(target->position());
        renderer->transform()->SetPosition(
            camera->ViewportToWorldPoint({onScreen.x + lensOffset.x, onScreen.y + lensOffset.y, lensDistance}));
    }

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _lensTarget;
    float _clock = 0;
    // Index into states of the one playing or being faded to; 0 matches the state Start plays.
    size_t _state = 0;
};
REGISTER_COMPONENT(ShowcaseDirector);

}  // namespace
