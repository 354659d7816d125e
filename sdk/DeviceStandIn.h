#pragma once
// The device as the framework's native helpers see it. On Linux a VPN is an up tun*, wg* or
// ppp* interface and the network is reachable while a non-loopback interface is up; the
// "device" settings section can force either ("vpn", "reachable": true/false; null probes)
// and gives the Android platform level ("sdkInt") and the notification permission
// ("notificationPermissionGranted").
namespace sdk::DeviceStandIn {

bool IsVpnActive();
bool IsReachable();
int PlatformLevel();
bool IsNotificationPermissionGranted();
void SetNotificationPermissionGranted(bool granted);

}  // namespace sdk::DeviceStandIn
