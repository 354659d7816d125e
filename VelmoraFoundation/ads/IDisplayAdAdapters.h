/*
 * Defines what the display managers can ask of an adapter and which events they get back. The
 * banner, MREC, native overlay and audio interfaces each extend the common adapter contract,
 * whereas the optional capabilities stand apart from it, so a concrete adapter inherits them next
 * to its format interface. Most events pass the adapter that raised them, which lets one handler
 * serve several.
 */
#pragma once
// The display formats' adapter interfaces (banner, MREC, native overlay, audio) and the
// optional banner capabilities.
#include <string>

#include "VelmoraFoundation/ads/AdAdapterEvent.h"
#include "VelmoraFoundation/ads/AdPosition.h"
#include "VelmoraFoundation/ads/IBaseAdAdapter.h"
#include "VelmoraFoundation/analytics/AdEventData.h"
#include "engine/core/MathTypes.h"

namespace engine {
// Only pointers to these are used here, so declaring them spares every includer the engine's UI
// headers.
class Canvas;
class RectTransform;
}  // namespace engine

namespace VelmoraFoundation {

// Show takes no placement, unlike the MREC and native overlay ones, so SetPlacement has to come
// first for the show's events to carry the right name.
class IBannerAdAdapter : public IBaseAdAdapter {
public:
    AdAdapterEvent<IBannerAdAdapter*> OnAdLoaded;
    AdAdapterEvent<IBannerAdAdapter*> OnAdLoadFailed;
    AdAdapterEvent<IBannerAdAdapter*> OnAdShowed;
    AdAdapterEvent<IBannerAdAdapter*, const AdEventData&> OnAdClick;

    virtual float heightInPixels() const = 0;
    virtual void Show(AdPosition position) = 0;
    virtual void Hide() = 0;
    virtual void SetPlacement(const std::string& placement) = 0;
};

// Not derived from IBannerAdAdapter, so code holding a banner has to cast across to find out
// whether it has this capability. The events still pass the banner interface, and their listeners
// need no cast back.
class ICollapsibleBanner {
public:
    virtual ~ICollapsibleBanner() = default;
    virtual void Show(AdPosition position, bool showCollapsibleBanner) = 0;
    virtual void Show(AdPosition position, bool showCollapsibleBanner, bool forceReload) = 0;
    AdAdapterEvent<IBannerAdAdapter*> OnCollapsibleShowed;
    AdAdapterEvent<IBannerAdAdapter*, const AdEventData&> OnCollapsibleClick;
};

// Lets the owner stop and restart the network's own refreshing; a banner without it offers no such
// control through these interfaces.
class IManualRefreshBanner {
public:
    virtual ~IManualRefreshBanner() = default;
    virtual void PauseAutoRefresh() = 0;
    virtual void ResumeAutoRefresh() = 0;
};

class IMrecAdAdapter : public IBaseAdAdapter {
public:
    virtual float widthInPixels() const = 0;
    virtual float heightInPixels() const = 0;
    virtual void Show(AdPosition position, const std::string& placement) = 0;
    // Takes a point in pixels instead of a named position; an adapter has to implement both
    // overloads.
    virtual void Show(AdScreenPoint position, const std::string& placement) = 0;
    virtual void Hide() = 0;

    AdAdapterEvent<IMrecAdAdapter*> OnAdLoaded;
    AdAdapterEvent<IMrecAdAdapter*> OnAdLoadFailed;
    AdAdapterEvent<IMrecAdAdapter*, const std::string&> OnAdShowed;  // placement
    AdAdapterEvent<IMrecAdAdapter*, const AdEventData&> OnAdClick;
};

class INativeOverlayAdAdapter : public IBaseAdAdapter {
public:
    AdAdapterEvent<INativeOverlayAdAdapter*> OnAdLoadFailed;
    AdAdapterEvent<INativeOverlayAdAdapter*> OnAdLoaded;
    AdAdapterEvent<INativeOverlayAdAdapter*, const std::string&> OnAdShowed;  // placement
    AdAdapterEvent<INativeOverlayAdAdapter*, const AdEventData&> OnAdClick;
    AdAdapterEvent<INativeOverlayAdAdapter*> OnAdRendered;

    virtual float heightInPixels() const = 0;
    virtual void Hide() = 0;
    virtual void Show(AdPosition position, NativeOverlaySize size, engine::Color ctaBackgroundColor,
                      engine::Color ctaTextColor, const std::string& placement) = 0;
};

// The two load events carry no adapter, so a handler that serves several must capture which one it
// was added to. There are no show or click events here.
class IAudioAdAdapter : public IBaseAdAdapter {
public:
    AdAdapterEvent<> OnAdLoaded;
    AdAdapterEvent<> OnAdLoadFailed;
    virtual bool isLoaded() const = 0;
    virtual void Load() = 0;
    virtual void Show() = 0;
};

class IIconAudioAdAdapter : public IAudioAdAdapter {
public:
    // Binds the icon to a place in the game's own UI. The pointers are raw and pass no ownership.
    virtual void LinkToRectTransform(AdPosition position, engine::RectTransform* rect, engine::Canvas* canvas) = 0;
};

// Has neither placement nor events, so whoever calls it must keep track of both the show and its
// reporting.
class INativeOverlayMediation {
public:
    virtual ~INativeOverlayMediation() = default;
    virtual void HideNativeOverlay() = 0;
    virtual void ShowNativeOverlay(AdPosition position, NativeOverlaySize size, engine::Color ctaBackgroundColor,
                                   engine::Color ctaTextColor) = 0;
};

}  // namespace VelmoraFoundation
