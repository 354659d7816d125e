/*
 * Opens, closes and reuses menus, with all bookkeeping in one static State reached through S().
 * Awake builds the canvas nodes and one container per layer. Push then takes a closed menu from
 * the cache, or has TryCacheUI build one from its template, and moves it to its layer's open list;
 * PopSelf moves it back or destroys it. Both lists hold Refs that can go empty when a menu is
 * destroyed elsewhere, so OpenList and CacheStack prune before handing a list out. The same object
 * runs the start-up cover, the back key and the banner layout.
 */
#include "GameLib/UIManager.h"

#include <algorithm>
#include <cmath>

#include "GameLib/SystemLoadingPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace GameLib {

REGISTER_COMPONENT_AS(UIManager, "UIManager");

struct UIManager::State {
    engine::Ref<UIManager> ins;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> uiRoot;
    engine::Ref<engine::RectTransform> adsRoot;
    engine::Ref<engine::RectTransform> layerRoots[UI_LAYER_COUNT];
    engine::Ref<SystemLoadingPopup> systemLoadingPopup;
    float screenScale = 1;
    std::map<std::string, std::vector<engine::Ref<BaseUIMenu>>> cached;
    std::vector<std::vector<engine::Ref<BaseUIMenu>>> opened;
    NoAppOpenAd noAppOpenAd;
    NoRemoteConfig noRemoteConfig;
    engine::ServiceSlot<IAppOpenAdStatus> appOpenAd{&noAppOpenAd};
    engine::ServiceSlot<IRemoteConfigStatus> remoteConfig{&noRemoteConfig};
};

UIManager::State& UIManager::S() {
    static State state;
    return state;
}

namespace {
// Canvas units that count as a ScreenScale() of 1.
constexpr float REFERENCE_HEIGHT = 1080;

// A full-screen node: anchors 0..1, zero offsets, identity pose.
engine::RectTransform* CreateFullScreen(const char* name, engine::Transform* parent) {
    engine::RectTransform* node = engine::CreateUiObject(name, parent);
    node->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    node->SetLocalScale(engine::Vector3(1));
    node->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return node;
}

// A Ref tests false once its object is gone, so dropping those lets callers dereference what
// remains without a check.
void Prune(std::vector<engine::Ref<BaseUIMenu>>& menus) {
    std::erase_if(menus, [](const engine::Ref<BaseUIMenu>& m) { return !m; });
}

// The layer a template's menu opens on, read from the template so that the instance is
// built under its own layer's container.
eUILayer TemplateLayer(const engine::Json& node) {
    // The first component with an integer _UILayer from 0 to 3 decides: 2 gives Popup, while 7 or
    // a text value is passed over and the search goes on. With no usable value the layer is Menu.
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (const engine::Json& c : *it)
            if (c.is_object() && c.contains("_UILayer") && c["_UILayer"].is_number_integer()) {
                int layer = c["_UILayer"].get<int>();
                if (layer >= 0 && layer < UI_LAYER_COUNT) return eUILayer(layer);
            }
    return eUILayer::Menu;
}
}  // namespace

std::vector<engine::Ref<BaseUIMenu>>& UIManager::OpenList(eUILayer layer) {
    State& s = S();
    // Before Awake has run the outer vector is empty, and indexing it by layer would be out of
    // range.
    if (s.opened.size() < size_t(UI_LAYER_COUNT)) s.opened.resize(UI_LAYER_COUNT);
    auto& list = s.opened[size_t(layer)];
    Prune(list);
    return list;
}

// Looking up an unknown identifier creates an empty entry. The reference survives insertions of
// other identifiers, as map nodes do not move, but not the erasing of its own entry in
// DestroyAllUICanDestroy.
std::vector<engine::Ref<BaseUIMenu>>& UIManager::CacheStack(const std::string& identifier) {
    auto& stack = S().cached[identifier];
    Prune(stack);
    return stack;
}

UIManager* UIManager::Manager() {
    if (UIManager* live = S().ins.Get()) return live;
    return I();
}

engine::Transform* UIManager::LayerRoot(eUILayer layer) {
    // The result is dropped on purpose: the call gives I() its chance to run when no manager is
    // live, before the containers are read.
    Manager();
    return S().layerRoots[int(layer)].Get();
}

bool UIManager::IsOpen(const BaseUIMenu* menu) {
    auto& list = OpenList(menu->UILayer());
    return std::any_of(list.begin(), list.end(), [&](const auto& m) { return m.Get() == menu; });
}

// Order matters here. The canvas must be stored before CanvasScale() reads it, and "Ads" must be
// cloned while "UI" is still bare, or it would carry copies of the layer containers. Being made
// second, "Ads" is the later sibling and lies above "UI".
void UIManager::Awake() {
    State& s = S();
    s.ins = this;
    s.canvas = GetComponent<engine::Canvas>();
    s.opened.assign(UI_LAYER_COUNT, {});
    engine::RectTransform* ui = CreateFullScreen("UI", transform());
    s.uiRoot = ui;
    engine::GameObject* ads = engine::Instantiate(ui->gameObject(), transform());
    ads->name = "Ads";
    s.adsRoot = engine::RectTransformOf(ads);
    // Siblings in layer order, so a higher layer always draws above a lower one.
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer) s.layerRoots[layer] = CreateFullScreen(UI_LAYER_NAMES[layer], ui);
    // A screen 2160 pixels high at canvas scale 2 has 1080 units, giving 1.0; at scale 1.5 it has
    // 1440 units, giving about 1.33. The value is taken once and does not follow later resizes.
    s.screenScale = float(engine::Screen::height()) / CanvasScale() / REFERENCE_HEIGHT;
    StartCoroutine(CRStartupCover());
}

void UIManager::OnDestroy() {
    // The menus are children of this object and go with it; so does the stack that lists them.
    State& s = S();
    // Awake lets the newest manager take over `ins`. If an older one is destroyed after that, it
    // must not wipe the lists its successor is using.
    if (s.ins.Get() != this) return;
    s.ins = nullptr;
    s.systemLoadingPopup = nullptr;
    s.cached.clear();
    s.opened.assign(UI_LAYER_COUNT, {});
}

void UIManager::SerializeFields(engine::Archive& a) {
    a.Field("loadingScreen", loadingScreen);
    a.Field("showHideBannerController", showHideBannerController);
}

// The prefix has to be stored first because Push loads through it. It is joined without a
// separator: "UI/" and "Home" load "UI/Home", but "UI" would load "UIHome".
BaseUIMenu* UIManager::Init(const std::string& dataPath, const std::string& defaultMenuIdentifier) {
    DefaultDataPath = dataPath;
    return Push(defaultMenuIdentifier);
}

// Null means either that a closed instance was already there or that building failed, so a caller
// who needs to tell them apart must look at the cache, as Push does.
BaseUIMenu* UIManager::TryCacheUI(const std::string& identifier) {
    auto& stack = CacheStack(identifier);
    if (!stack.empty()) return nullptr;
    std::string path = DefaultDataPath + identifier;
    const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
    if (!prefab) {
        engine::Log::Error("UIManager: no menu template '{}'; '{}' is not opened", path, identifier);
        return nullptr;
    }
    engine::GameObject* built = engine::Instantiate(prefab, LayerRoot(TemplateLayer(prefab->node)));
    if (!built) return nullptr;
    BaseUIMenu* menu = built->GetComponent<BaseUIMenu>();
    if (!menu) {
        engine::Log::Error("UIManager: template '{}' carries no menu component; '{}' is not opened", path, identifier);
        // Removed at once rather than at the end of the frame, so the useless instance is never
        // left standing under a layer.
        engine::DestroyImmediate(built);
        return nullptr;
    }
    // The component's own layer has the last word. It can differ from the template's reading, for
    // instance when the template has no _UILayer and TemplateLayer fell back to Menu.
    if (engine::Transform* root = LayerRoot(menu->UILayer()); root && built->transform()->parent() != root)
        built->transform()->SetParent(root, false);
    menu->UIIdentifier = identifier;
    // Cached menus are kept inactive; Push is what switches them on.
    built->SetActive(false);
    CacheStack(identifier).push_back(menu);
    return menu;
}

// Returns null only when no closed instance exists and none could be built. Cached instances are
// reused last in, first out.
BaseUIMenu* UIManager::Push(const std::string& identifier, const MenuParams& initParams) {
    TryCacheUI(identifier);
    auto& stack = CacheStack(identifier);
    if (stack.empty()) return nullptr;
    BaseUIMenu* menu = stack.back().Get();
    // Taken off the cache before any popup or menu code runs, so a nested Push of the same
    // identifier cannot receive this instance too.
    stack.pop_back();
    // A new screen on the Menu layer closes the popups that belonged to the previous one; pushing
    // to any other layer leaves them open.
    if (menu->UILayer() == eUILayer::Menu && IsPopupShown()) PopAllLayer(eUILayer::Popup);
    menu->gameObject()->SetActive(true);
    // Listed as open before Init, so queries such as IsSpecificUIShown already find the menu from
    // inside its own Init.
    OpenList(menu->UILayer()).push_back(menu);
    menu->Init(initParams);
    menu->ResetActiveTime();
    menu->transform()->SetAsLastSibling();
    EventOnMenuPushed.Invoke(menu);
    return menu;
}

// The menu leaves the open list before it is deactivated and before the event, so listeners see
// the stack without it. An empty layer returns true with no event and no change to the menu.
bool UIManager::PopSelf(BaseUIMenu* menu, bool destroy) {
    if (!menu) return false;
    auto& list = OpenList(menu->UILayer());
    if (list.empty()) return true;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& m) { return m.Get() == menu; });
    if (it == list.end()) return false;
    list.erase(it);
    if (destroy) {
        // Destruction waits for the end of the frame, so the pointer passed to EventOnMenuPopped
        // below is still usable by listeners.
        engine::Destroy(menu->gameObject());
    } else {
        menu->gameObject()->SetActive(false);
        CacheStack(menu->UIIdentifier).push_back(menu);
    }
    EventOnMenuPopped.Invoke(menu);
    return true;
}

bool UIManager::Pop(const std::string& identifier) {
    BaseUIMenu* menu = IsSpecificUIShown(identifier);
    return menu ? PopSelf(menu, false) : false;
}

void UIManager::PopTop(eUILayer layer) {
    if (BaseUIMenu* menu = GetCurrentMenuByLayer(layer)) menu->Pop();
}

void UIManager::PopAllLayer(eUILayer layer) {
    // Each Pop() can edit the live list, so the loop walks a copy. Its Refs come back null for
    // menus destroyed along the way, and menus opened during the loop are not in the copy and stay
    // open.
    std::vector<engine::Ref<BaseUIMenu>> copy = OpenList(layer);
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (BaseUIMenu* menu = it->Get()) menu->Pop();
}

bool UIManager::IsPopupShown() { return !OpenList(eUILayer::Popup).empty(); }

BaseUIMenu* UIManager::GetCurrentMenu(eUILayer topLayer) {
    for (int layer = int(topLayer); layer >= 0; --layer)
        if (BaseUIMenu* menu = GetCurrentMenuByLayer(eUILayer(layer))) return menu;
    return nullptr;
}

BaseUIMenu* UIManager::GetCurrentMenuByLayer(eUILayer layer) {
    auto& list = OpenList(layer);
    return list.empty() ? nullptr : list.back().Get();
}

BaseUIMenu* UIManager::IsSpecificUIShown(const std::string& identifier) {
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer)
        for (const auto& m : OpenList(eUILayer(layer)))
            if (m->UIIdentifier == identifier) return m.Get();
    return nullptr;
}

int UIManager::GetUIStackCount(eUILayer layer) { return int(OpenList(layer).size()); }

// A closed menu handed out here stays inactive and in the cache, so a later Push of the identifier
// can still open that same instance.
BaseUIMenu* UIManager::GetMenu(const std::string& identifier, bool autoCreated) {
    if (BaseUIMenu* open = IsSpecificUIShown(identifier)) return open;
    if (auto& stack = CacheStack(identifier); !stack.empty()) return stack.back().Get();
    return autoCreated ? TryCacheUI(identifier) : nullptr;
}

// The menu goes to the back of the stack and is therefore the next one Push takes for its
// identifier.
void UIManager::AddUIToCache(BaseUIMenu* menu) {
    if (!menu) return;
    if (menu->UIIdentifier.empty()) menu->UIIdentifier = menu->gameObject()->name;
    CacheStack(menu->UIIdentifier).push_back(menu);
    menu->gameObject()->SetActive(false);
}

// Survivors are collected in a fresh list per identifier, and identifiers left with none are
// erased; erase() supplies the next iterator. IsOpen touches just the open lists, so the iteration
// over the cache stays valid.
void UIManager::DestroyAllUICanDestroy() {
    auto& cached = S().cached;
    for (auto it = cached.begin(); it != cached.end();) {
        std::vector<engine::Ref<BaseUIMenu>> kept;
        for (const auto& ref : it->second) {
            BaseUIMenu* menu = ref.Get();
            if (!menu) continue;
            if (!menu->CanDestroy() || IsOpen(menu)) {
                engine::Log::Info("UIManager: keeping '{}'", it->first);
                kept.push_back(menu);
            } else {
                engine::Destroy(menu->gameObject());
            }
        }
        it->second = std::move(kept);
        it = it->second.empty() ? cached.erase(it) : std::next(it);
    }
}

engine::ServiceRegistration UIManager::SetAppOpenAd(IAppOpenAdStatus& appOpenAd) {
    return S().appOpenAd.Install(appOpenAd);
}

engine::ServiceRegistration UIManager::SetRemoteConfig(IRemoteConfigStatus& remoteConfig) {
    return S().remoteConfig.Install(remoteConfig);
}

// Both waits measure from the same start, so the limit covers them together: an ad loaded after 4
// seconds leaves the config about 1 second. The slots are read anew each frame, so a service
// installed during the wait is noticed. When time runs out the flow goes on regardless.
engine::Routine UIManager::CRStartupCover() {
    float start = engine::Time::realtimeSinceStartup();
    auto withinLimit = [start] { return engine::Time::realtimeSinceStartup() - start < STARTUP_WAIT_LIMIT; };
    if (engine::GameObject* cover = loadingScreen.Get()) {
        cover->transform()->SetAsLastSibling();
        cover->SetActive(true);
    }
    while (!S().appOpenAd->IsAdLoaded() && withinLimit()) co_await engine::NextFrame{};
    while (!S().remoteConfig->IsFetched() && withinLimit()) co_await engine::NextFrame{};
    // The callback may come after this manager has been destroyed; the Ref then resolves to null
    // and nothing is opened.
    engine::Ref<UIManager> self = this;
    S().appOpenAd->ShowIfAvailable([self] {
        if (UIManager* manager = self.Get()) manager->OpenScene();
    });
}

void UIManager::OpenScene() {
    engine::Log::Info("Closed app open ad");
    HideLoadingScene();
}

void UIManager::HideLoadingScene() {
    if (engine::GameObject* cover = loadingScreen.Get()) cover->SetActive(false);
    if (engine::GameObject* banner = showHideBannerController.Get()) banner->SetActive(true);
}

void UIManager::RefreshBanner() { StartCoroutine(CRRefreshBanner()); }

// The Ref is resolved again after the two frames because the banner object may have been destroyed
// in between.
engine::Routine UIManager::CRRefreshBanner() {
    if (engine::GameObject* banner = showHideBannerController.Get()) banner->SetActive(false);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (engine::GameObject* banner = showHideBannerController.Get()) banner->SetActive(true);
}

void UIManager::Update() {
    // Runs ahead of the early return, so the top menu's active time keeps counting under the
    // loading popup and without focus.
    if (BaseUIMenu* menu = GetCurrentMenuByLayer(eUILayer::Menu)) menu->UpdateActiveTime(engine::Time::unscaledDeltaTime());
    if (IsSystemLoadingScreenShowing() || !engine::AppLifecycle::hasFocus()) return;
    // While the back key is held, act at most once per repeat interval.
    float now = engine::Time::unscaledTime();
    if (engine::Input::GetKey(engine::KeyCode::Escape) && now > mLastBackeyTime) {
        // Despite its name the field holds the earliest time of the next action. A press at 10.00
        // sets 10.15, so the key does nothing at 10.10 even if released and pressed again. The
        // initial -1 lets the first press through.
        mLastBackeyTime = now + BACK_KEY_REPEAT;
        if (BaseUIMenu* menu = GetCurrentMenu(eUILayer::Top)) menu->HandleSafeChoice();
    }
}

// ---- canvas and banner --------------------------------------------------------------------

float UIManager::CanvasScale() {
    engine::Canvas* canvas = S().canvas.Get();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return scale > 0 ? scale : 1.0f;
}

engine::Canvas* UIManager::UICanvas() { return S().canvas.Get(); }
engine::RectTransform* UIManager::UIRectTrans() { return S().uiRoot.Get(); }
engine::RectTransform* UIManager::AdsRectTrans() { return S().adsRoot.Get(); }
float UIManager::ScreenScale() { return S().screenScale; }

void UIManager::SetRenderCamera(engine::Camera* camera) {
    if (engine::Canvas* canvas = UICanvas()) canvas->worldCamera = camera;
}

// Anchors and pivot sit on the same edge, 1 for top and 0 for bottom, so the strip spans the full
// width and grows inwards from that edge.
void UIManager::FitAdsStrip(bool top, float units) {
    engine::RectTransform* ads = AdsRectTrans();
    if (!ads) return;
    float edge = top ? 1.0f : 0.0f;
    ads->SetLayout({0, edge}, {1, edge}, {0.5f, edge}, {0, units}, {0, 0});
}

void UIManager::SetAdsBannerSize(bool top, int height) {
    engine::RectTransform* ui = UIRectTrans();
    if (!ui) return;
    // Pixels become canvas units: 150 pixels at scale 1.5 are 100 units, so a top banner sets the
    // upper offset to -100. Both offsets are written each time, which clears the old inset when
    // the banner changes sides.
    float units = float(height) / CanvasScale();
    ui->SetOffsetMin({0, top ? 0 : units});
    ui->SetOffsetMax({0, top ? -units : 0});
    FitAdsStrip(top, units);
}

// Layer containers are children of "UI", so this inset adds to whatever the whole-UI overload has
// already applied.
void UIManager::SetAdsBannerSize(bool top, int height, eUILayer layer) {
    engine::RectTransform* container = S().layerRoots[int(layer)].Get();
    if (!container) return;
    float units = float(height) / CanvasScale();
    container->SetOffsetMin({0, top ? 0 : units});
    container->SetOffsetMax({0, top ? -units : 0});
    FitAdsStrip(top, units);
}

void UIManager::SetAdsBannerSizeByRatio(bool top, float ratioByWidth) {
    engine::RectTransform* ads = AdsRectTrans();
    if (!ads) return;
    // The ratio applies to pixels, rounded up so the strip is not too short: 500 units at scale 2
    // are 1000 pixels, and a ratio of 0.0625 gives 62.5, hence 63.
    float widthPixels = ads->rect().width * CanvasScale();
    SetAdsBannerSize(top, int(std::ceil(widthPixels * ratioByWidth)));
}

namespace {
// The Image is added on first use, so "Ads" gets one only when a colour or sprite is set.
engine::Image* BannerBackground() {
    engine::RectTransform* ads = UIManager::AdsRectTrans();
    if (!ads) return nullptr;
    engine::GameObject* g = ads->gameObject();
    engine::Image* image = g->GetComponent<engine::Image>();
    return image ? image : g->AddComponent<engine::Image>();
}
}  // namespace

void UIManager::SetBannerBackgroundColor(engine::Color color) {
    if (engine::Image* image = BannerBackground()) image->color = color;
}

void UIManager::SetBannerBackgroundSprite(const std::string& sprite) {
    if (engine::Image* image = BannerBackground()) image->sprite = sprite;
}

void UIManager::ShowSystemLoadingPopup(bool show) {
    State& s = S();
    // Also true if an earlier popup was destroyed, in which case a new one is made. It hangs
    // beside "UI" and "Ads", and moving it last on each call puts it above both.
    if (!s.systemLoadingPopup) {
        UIManager* manager = Manager();
        s.systemLoadingPopup = CreateFullScreen("SystemLoadingPopup", manager->transform())
                                   ->gameObject()
                                   ->AddComponent<SystemLoadingPopup>();
    }
    engine::GameObject* blocker = s.systemLoadingPopup->gameObject();
    blocker->transform()->SetAsLastSibling();
    blocker->SetActive(show);
}

bool UIManager::IsSystemLoadingScreenShowing() {
    SystemLoadingPopup* popup = S().systemLoadingPopup.Get();
    return popup && popup->gameObject()->activeSelf();
}

}  // namespace GameLib
