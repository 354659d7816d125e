/*
 * Builds the item's model with its own fill materials and animates their threshold together with a
 * percentage label. ShowProgress chooses the container, rebuilds the model only if the item has
 * changed, then runs two tweens in a row: the container pops in, and the fill sweeps.
 * CreateProgressObject measures the range that SetFillRate later turns into a threshold, so it has
 * to run first. Both tweens carry the manager as their target, which lets a new show stop the one
 * before it.
 */
#include "game/ui/ProgressManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameLib/GameObjectExtension.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(ProgressManager);

namespace {
const engine::Vector3 GUN_ROTATION{68, -230, -90};
const engine::Vector3 SCANNER_ROTATION{0, 180, 0};
const engine::Vector3 RAISED_GUN_POSITION{0, -0.33f, 0.5f};  // guns 2 and 4
const engine::Vector3 SCANNER_POSITION{0, -0.25f, 0};

void Empty(engine::Transform* parent) {
    if (!parent) return;
    for (const auto& child : parent->gameObject()->children()) engine::Destroy(child.get());
}
}  // namespace

void ProgressManager::SerializeFields(engine::Archive& a) {
    a.Field("root", root);
    a.Field("gunContainer", gunContainer);
    a.Field("scannerContainer", scannerContainer);
    a.Field("stageCamera", stageCamera);
    a.Field("defaultMaterial", defaultMaterial);
}

void ProgressManager::Awake() {
    if (engine::GameObject* stage = root.Get()) stage->SetActive(false);
    // Whatever the scene holds under the containers is removed, or it would stand beside the model
    // built later.
    Empty(gunContainer.Get());
    Empty(scannerContainer.Get());
}

engine::RenderTexture* ProgressManager::previewTexture() const {
    engine::Camera* camera = stageCamera.Get();
    return camera ? camera->targetTexture.Get() : nullptr;
}

bool ProgressManager::IsOnDisplay(const ConfigGun& item) const {
    return _hasItem && configGun.isGun == item.isGun && configGun.index == item.index &&
           configGun.model.path == item.model.path;
}

// Progress runs from the high end of the range to the low end: with _min -1 and _size 4, progress
// 0 gives 3, 0.5 gives 1 and 1 gives -1.
void ProgressManager::SetFillRate(float progress) {
    float rate = _max - _size * progress;
    for (const auto& material : _materials) material->SetFloat("_FillRate", rate);
}

void ProgressManager::ShowProgress(const ConfigGun& item, float progressValue, engine::Text* label,
                                   std::function<void()> onFillComplete) {
    engine::Transform* chosen = item.isGun ? gunContainer.Get() : scannerContainer.Get();
    engine::Transform* other = item.isGun ? scannerContainer.Get() : gunContainer.Get();
    if (other) other->gameObject()->SetActive(false);
    container = chosen;
    if (chosen) {
        chosen->gameObject()->SetActive(true);
        chosen->SetRotation(engine::Quaternion(1, 0, 0, 0));
    }
    if (engine::GameObject* stage = root.Get()) stage->SetActive(true);
    if (!IsOnDisplay(item)) CreateProgressObject(item);

    // A value of 0.67 starts at about 0.33; a value of a third or less starts at 0 instead of
    // going negative.
    const float from = std::max(0.0f, progressValue - PREVIOUS_THIRD);
    SetFillRate(from);
    // Stops the pop or sweep of an earlier show. It has to come before the new tweens are made,
    // since they carry the same target.
    engine::TweenManager::Current()->Kill(this);
    if (!chosen) return;
    chosen->SetLocalScale(engine::Vector3(0));
    // The manager and the label may be gone before the tweens end, so the callbacks hold
    // references and check them each time.
    engine::Ref<ProgressManager> self = this;
    engine::Ref<engine::Text> text = label;
    auto fill = [self, from, progressValue, text, done = std::move(onFillComplete)] {
        ProgressManager* manager = self.Get();
        if (!manager) return;
        // The fraction of the sweep done, so the last step lands on progressValue exactly.
        auto t = std::make_shared<float>(0.0f);
        auto step = [self, from, progressValue, text, t] {
            ProgressManager* m = self.Get();
            if (!m) return;
            // Going from 0.25 to 0.75, half the sweep gives 0.5 and the label reads 50%. The label
            // rounds down, so 0.667 reads 66%.
            float v = *t >= 1 ? progressValue : from + (progressValue - from) * *t;
            m->SetFillRate(v);
            if (engine::Text* shown = text.Get()) shown->text = std::to_string(int(std::floor(v * 100))) + "%";
        };
        step();  // the label shows where the sweep starts while it waits
        // The tween writes through a bare pointer; the copies of `step` in its callbacks share
        // ownership of the float and keep it alive.
        engine::Tweens::To(t.get(), 1.0f, FILL_DURATION, manager)
            .SetEase(engine::Ease::Linear)
            .SetDelay(FILL_DELAY)
            .SetUpdate(true)
            .OnUpdate(step)
            .OnComplete([step, done] {
                // The final value is applied before the caller's callback, which therefore finds
                // the fill and the label finished.
                step();
                if (done) done();
            });
    };
    engine::Tweens::Scale(chosen, 1.0f, POP_DURATION).SetUpdate(true).SetTarget(this).OnComplete(fill);
}

// Replaces the model on display and measures its fill range. ShowProgress must have set
// `container` by then, since the model is parented to it. The item is recorded before its model
// loads, so IsOnDisplay matches it even if the load fails.
void ProgressManager::CreateProgressObject(const ConfigGun& item) {
    if (engine::GameObject* previous = cacheObject.Get()) engine::Destroy(previous);
    cacheObject = nullptr;
    _renders.clear();
    _materials.clear();
    _min = _max = _size = 0;
    configGun = item;
    _hasItem = true;

    if (engine::Transform* guns = gunContainer.Get()) {
        // As authored: the scanner's offset lands on the gun container, which the next gun keeps.
        if (!item.isGun) guns->SetLocalPosition(SCANNER_POSITION);
        else if (item.index == 2 || item.index == 4) guns->SetLocalPosition(RAISED_GUN_POSITION);
    }

    engine::GameObject* model = item.model.Instantiate();
    if (!model) {
        engine::Log::Error("ProgressManager: item {} has no model '{}'", item.index, item.model.path);
        return;
    }
    engine::Material* source = defaultMaterial.Get();
    for (engine::MeshRenderer* renderer : model->GetComponentsInChildren<engine::MeshRenderer>()) {
        // Each renderer gets its own copy, so writing the threshold leaves the shared default
        // material untouched.
        auto copy = source ? std::make_unique<engine::Material>(*source) : std::make_unique<engine::Material>("Fill");
        // All slots of a renderer point to the same copy: three slots hold one pointer three
        // times, and a renderer reporting none still gets one.
        renderer->SetSharedMaterials(std::vector<engine::Material*>(std::max(1, renderer->materialCount()), copy.get()));
        _renders.emplace_back(renderer);
        _materials.push_back(std::move(copy));
    }
    if (_renders.empty()) {
        // The fill range comes from the first renderer: nothing to show, the label still counts.
        engine::Log::Warning("ProgressManager: the model '{}' has no mesh renderer; no stage model", item.model.path);
        engine::Destroy(model);
        return;
    }

    // The model is measured while it has no parent and no rotation, so world x is the model's own
    // x. Parenting or turning it first would let the container's scale and the display angle
    // change the extent.
    engine::Transform* t = model->transform();
    t->SetLocalPosition(engine::Vector3(0));
    t->SetRotation(engine::Quaternion(1, 0, 0, 0));
    t->SetLocalScale(engine::Vector3(1));
    engine::Renderer* first = _renders.front().Get();
    engine::gl::Bounds bounds = first->bounds();
    _min = bounds.min.x - first->transform()->position().x;
    _size = bounds.Size().x;
    _max = _min + _size;
    // Every part gets the first renderer's range, so a model of several parts shares one threshold
    // scale.
    for (const auto& material : _materials) {
        material->SetFloat("_Min", _min);
        material->SetFloat("_Max", _max);
    }

    t->SetParent(container.Get(), false);
    t->SetLocalPosition(engine::Vector3(0));
    t->SetLocalEulerAngles(item.isGun ? GUN_ROTATION : SCANNER_ROTATION);
    GameLib::GameObjectExtension::SetLayerRecursively(model, STAGE_LAYER);
    cacheObject = model;
}

// Shifts the model by the gap between the container and the bounds' centre: with the container at
// x 1 and the centre at 3, it moves by -2.
void ProgressManager::UpdateCenter() {
    engine::Transform* parent = container.Get();
    engine::GameObject* model = cacheObject.Get();
    engine::Renderer* first = _renders.empty() ? nullptr : _renders.front().Get();
    if (!parent || !model || !first) return;
    engine::Vector3 offset = parent->position() - first->bounds().Center();
    model->transform()->SetPosition(model->transform()->position() + offset);
}
