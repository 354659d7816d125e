#pragma once
// Device utilities: screen density, the VPN probe and network reachability (the device's
// native helper; on the desktop the device stand-in).
namespace VelmoraFoundation::PlatformUtil {

inline constexpr const char* PLATFORM_UTIL_CLASS_NAME = "com.kitbay.tessoro.pluvo.PlatformUtil";
inline constexpr const char* IS_VPN_ACTIVE_METHOD_NAME = "isVpnActive";

// Dots per inch / 160: density-independent units to pixels.
float GetDeviceScale();
int getDpi();
bool IsVpnActive();
bool IsInternetReachable();

}  // namespace VelmoraFoundation::PlatformUtil
