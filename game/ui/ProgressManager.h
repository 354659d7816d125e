#pragma once
// The unlock stage of the win popup: a model of the next gun or scanner drawn with the fill
// material by a camera that sees only its layer, into the texture the popup's preview shows.
// The threshold sweeps the model's width while a label counts the percentage up.
//
// Scene fields: "root" (the stage, hidden at creation), "gunContainer" and "scannerContainer"
// (emptied at creation), "stageCamera" (draws layer 4 into its target texture),
// "defaultMaterial" (a Fill material comparing along x with a threshold).
#include <functional>
#include <memory>
#include <vector>

#include "GameLib/SingletonMono.h"
#include "engine/core/Object.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"
#include "game/core/ConfigGun.h"

namespace engine {
class Camera;
class Renderer;
class RenderTexture;
class Text;
class Transform;
}  // namespace engine

class ProgressManager : public GameLib::SingletonMono<ProgressManager> {
public:
    static constexpr int STAGE_LAYER = 4;
    static constexpr float PREVIOUS_THIRD = 0.33333334f;
    static constexpr float POP_DURATION = 0.3f;
    static constexpr float FILL_DELAY = 0.2f;
    static constexpr float FILL_DURATION = 1.0f;

    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Transform> gunContainer;
    engine::Ref<engine::Transform> scannerContainer;
    engine::Ref<engine::Camera> stageCamera;
    engine::AssetRef<engine::Material> defaultMaterial;

    engine::Ref<engine::Transform> container;   // the one in use
    engine::Ref<engine::GameObject> cacheObject;  // the model on display
    ConfigGun configGun;                          // what it was built from

    // Shows the item's model and fills it from the previous third up to `progressValue`,
    // counting `label` up, then calls `onFillComplete`.
    void ShowProgress(const ConfigGun& item, float progressValue, engine::Text* label,
                      std::function<void()> onFillComplete);
    void CreateProgressObject(const ConfigGun& item);
    // Authoring aid: centres the first renderer's bounds on the container.
    void UpdateCenter();

    // What the stage camera draws into (null without a camera or target).
    engine::RenderTexture* previewTexture() const;
    float fillMin() const { return _min; }
    float fillMax() const { return _max; }
    float fillSize() const { return _size; }
    const std::vector<engine::Ref<engine::Renderer>>& renders() const { return _renders; }

    void Awake() override;
    SERIALIZE_FIELDS(ProgressManager, GameLib::SingletonMono<ProgressManager>);

private:
    bool IsOnDisplay(const ConfigGun& item) const;
    void SetFillRate(float progress);

    std::vector<engine::Ref<engine::Renderer>> _renders;
    // The renderers hold their materials weakly; these are the model's copies.
    std::vector<std::unique_ptr<engine::Material>> _materials;
    bool _hasItem = false;
    float _min = 0, _max = 0, _size = 0;
};
