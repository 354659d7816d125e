/*
 * Keeps one overlay object and switches it on and off. Show reactivates the panel that Awake
 * recorded in `s_Instance`, or builds one from a template when there is none; Hide deactivates it
 * without destroying it. A failed build leaves no panel recorded, so the next Show tries again.
 */
#include "VelmoraFoundation/ads/show/VLMAdBreakPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/serial/Archive.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT_AS(VelmoraFoundation::VLMAdBreakPanel, "VLMAdBreakPanel");

namespace VelmoraFoundation {
namespace {
engine::Ref<VLMAdBreakPanel> s_Instance;
}

void VLMAdBreakPanel::SerializeFields(engine::Archive&) {}

VLMAdBreakPanel* VLMAdBreakPanel::Instance() { return s_Instance.Get(); }

void VLMAdBreakPanel::Awake() { s_Instance = this; }

// The check keeps the end of an older panel from clearing the entry of a newer one.
void VLMAdBreakPanel::OnDestroy() {
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

void VLMAdBreakPanel::Show() {
    if (VLMAdBreakPanel* panel = Instance()) {
        panel->gameObject()->SetActive(true);
        return;
    }
    // Equal sides count as portrait: 1080 by 1080 fails the strict comparison.
    const char* path = engine::Screen::width() > engine::Screen::height() ? LANDSCAPE_PATH : PORTRAIT_PATH;
    const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
    engine::GameObject* object = prefab ? engine::Instantiate(prefab) : nullptr;
    if (!object) {
        engine::Log::Error("ad break: the overlay '{}' cannot be made", path);
        return;
    }
    if (!object->GetComponent<VLMAdBreakPanel>()) {
        engine::Log::Error("ad break: the overlay '{}' carries no VLMAdBreakPanel", path);
        engine::Destroy(object);
        return;
    }
    engine::DontDestroyOnLoad(object);
}

void VLMAdBreakPanel::Hide() {
    if (VLMAdBreakPanel* panel = Instance()) panel->gameObject()->SetActive(false);
}

}  // namespace VelmoraFoundation
