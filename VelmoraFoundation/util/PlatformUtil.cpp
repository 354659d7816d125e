/*
 * Derives density from the screen's dpi, with 160 as scale 1 (320 dpi gives 2.0), and forwards the
 * VPN and network questions.
 */
#include "VelmoraFoundation/util/PlatformUtil.h"

#include "engine/input/Screen.h"
#include "sdk/DeviceStandIn.h"

namespace VelmoraFoundation::PlatformUtil {

float GetDeviceScale() { return engine::Screen::dpi() / 160.0f; }
int getDpi() { return int(engine::Screen::dpi()); }
bool IsVpnActive() { return sdk::DeviceStandIn::IsVpnActive(); }
bool IsInternetReachable() { return sdk::DeviceStandIn::IsReachable(); }

}  // namespace VelmoraFoundation::PlatformUtil
