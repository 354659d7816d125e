#pragma once
// The menu stack: per UI layer, the ordered list of open menus (oldest first, topmost last);
// menus are built on demand from the templates DefaultDataPath + identifier and kept, closed,
// for reuse. The stack is process-wide; it lives on the object that carries the UI canvas.
#include <map>
#include <string>
#include <vector>

#include "GameLib/BaseUIMenu.h"
#include "GameLib/MenuParams.h"
#include "GameLib/SingletonMono.h"
#include "GameLib/StartupServices.h"
#include "GameLib/eUILayer.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/ServiceSlot.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace GameLib {

class UIManager : public SingletonMono<UIManager> {
public:
    static constexpr float BACK_KEY_REPEAT = 0.15f;  // seconds between back actions while held
    static constexpr float STARTUP_WAIT_LIMIT = 5;   // seconds the cover waits for each service

    static inline std::string DefaultDataPath;
    static inline engine::Event<BaseUIMenu*> EventOnMenuPushed;
    static inline engine::Event<BaseUIMenu*> EventOnMenuPopped;

    // Settings of the scene.
    engine::Ref<engine::GameObject> loadingScreen;             // the start-up cover
    engine::Ref<engine::GameObject> showHideBannerController;  // the banner controller's object
    float mLastBackeyTime = -1;

    // Stores the template path prefix and opens the default menu.
    static BaseUIMenu* Init(const std::string& dataPath, const std::string& defaultMenuIdentifier);
    // Opens a menu: a closed instance of the template if one is cached, else a new one. It never
    // checks whether that menu is already open (a second instance is then built).
    static BaseUIMenu* Push(const std::string& identifier, const MenuParams& initParams = {});
    // Closes `menu` (back into the cache, or destroyed). True also when its layer has no open
    // menu at all; false when the menu is not open.
    static bool PopSelf(BaseUIMenu* menu, bool destroy);
    // Closes the first open menu with that identifier (layers ascending, oldest first).
    static bool Pop(const std::string& identifier);
    // Pop() of the topmost menu of the layer.
    static void PopTop(eUILayer layer);
    // Pop() of every open menu of the layer, topmost first.
    static void PopAllLayer(eUILayer layer);
    static bool IsPopupShown();
    // The topmost menu of the highest non-empty layer at or below `topLayer`.
    static BaseUIMenu* GetCurrentMenu(eUILayer topLayer);
    static BaseUIMenu* GetCurrentMenuByLayer(eUILayer layer);
    static BaseUIMenu* IsSpecificUIShown(const std::string& identifier);
    static int GetUIStackCount(eUILayer layer);
    // The open menu, else a closed cached one, else (when autoCreated) a new closed one.
    static BaseUIMenu* GetMenu(const std::string& identifier, bool autoCreated);
    // Makes sure a closed instance is cached; the new instance, or null when one was there.
    static BaseUIMenu* TryCacheUI(const std::string& identifier);
    // Registers a menu placed in a scene as closed (identifier defaults to its object's name).
    static void AddUIToCache(BaseUIMenu* menu);
    // Destroys the closed instances whose CanDestroy is set.
    static void DestroyAllUICanDestroy();

    static void SetRenderCamera(engine::Camera* camera);
    // A full-screen blocker "SystemLoadingPopup" under the canvas, made on first use; while it
    // is shown the back key is ignored.
    static void ShowSystemLoadingPopup(bool show);
    static bool IsSystemLoadingScreenShowing();
    // Leaves a strip of `height` pixels for the banner at the top or the bottom: the "UI" node
    // (or one layer container) is inset by it and "Ads" is fitted to the strip.
    static void SetAdsBannerSize(bool top, int height);
    static void SetAdsBannerSize(bool top, int height, eUILayer layer);
    static void SetAdsBannerSizeByRatio(bool top, float ratioByWidth);
    static void SetBannerBackgroundColor(engine::Color color);
    static void SetBannerBackgroundSprite(const std::string& sprite);

    static engine::Canvas* UICanvas();
    static engine::RectTransform* UIRectTrans();
    static engine::RectTransform* AdsRectTrans();
    // Canvas pixel height / canvas scale / 1080.
    static float ScreenScale();

    // Installs what the start-up cover waits on for as long as the registration lives (the
    // service keeps it, so it ends with its owner); the stand-ins serve before and after.
    [[nodiscard]] static engine::ServiceRegistration SetAppOpenAd(IAppOpenAdStatus& appOpenAd);
    [[nodiscard]] static engine::ServiceRegistration SetRemoteConfig(IRemoteConfigStatus& remoteConfig);

    // Hides the banner controller's object, waits two frames and shows it again.
    void RefreshBanner();
    // The app-open controller reported its ad closed (or that none was shown).
    void OpenScene();
    void HideLoadingScene();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    SERIALIZE_FIELDS(UIManager, SingletonMono<UIManager>);

private:
    struct State;
    static State& S();
    // The open list of a layer without menus destroyed behind the manager's back.
    static std::vector<engine::Ref<BaseUIMenu>>& OpenList(eUILayer layer);
    static std::vector<engine::Ref<BaseUIMenu>>& CacheStack(const std::string& identifier);
    static UIManager* Manager();
    static engine::Transform* LayerRoot(eUILayer layer);
    static bool IsOpen(const BaseUIMenu* menu);
    static float CanvasScale();
    static void FitAdsStrip(bool top, float units);

    engine::Routine CRStartupCover();
    engine::Routine CRRefreshBanner();
};

}  // namespace GameLib
