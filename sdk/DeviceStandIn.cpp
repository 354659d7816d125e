/*
 * Answers questions about the device: VPN, reachability, platform level and notification
 * permission. The first two take a boolean from the "device" settings section if there is one and
 * otherwise scan the network interfaces with getifaddrs. The permission prefers what was set at
 * run time, then the setting, then false. A mutex guards the cached section, and an atomic holds
 * the run-time grant.
 */
#include "sdk/DeviceStandIn.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <mutex>
#include <string_view>

#include "sdk/SdkConfig.h"

namespace sdk::DeviceStandIn {
namespace {
std::atomic<int> g_permissionGranted{-1};  // -1: as the settings say

// Any up interface whose name passes `select`.
template <class Select>
bool AnyUpInterface(Select select) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next)
        found = it->ifa_name && (it->ifa_flags & IFF_UP) && select(std::string_view(it->ifa_name), it->ifa_flags);
    freeifaddrs(list);
    return found;
}

// The section is copied once per settings change: the game probes every few seconds, and an
// idle frame allocates nothing.
std::optional<bool> Forced(const char* key) {
    static std::mutex mutex;
    // Starts at the largest value so that the first call finds a mismatch and loads the section.
    static uint64_t generation = ~uint64_t(0);
    static Json device;
    std::lock_guard lock(mutex);
    if (generation != SdkConfig::Generation()) {
        device = SdkConfig::Section("device");
        generation = SdkConfig::Generation();
    }
    auto it = device.find(key);
    // A missing key, null or a non-boolean such as 1 means no override, so the caller probes or
    // uses its default.
    if (it == device.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}
}  // namespace

bool IsVpnActive() {
    if (auto forced = Forced("vpn")) return *forced;
    return AnyUpInterface([](std::string_view name, unsigned) {
        return name.starts_with("tun") || name.starts_with("wg") || name.starts_with("ppp");
    });
}

bool IsReachable() {
    if (auto forced = Forced("reachable")) return *forced;
    return AnyUpInterface([](std::string_view, unsigned flags) { return !(flags & IFF_LOOPBACK); });
}

int PlatformLevel() {
    Json device = SdkConfig::Section("device");
    auto it = device.find("sdkInt");
    return it != device.end() && it->is_number_integer() ? it->get<int>() : 33;
}

bool IsNotificationPermissionGranted() {
    // Read once, so both tests see the same value.
    int granted = g_permissionGranted;
    if (granted >= 0) return granted == 1;
    return Forced("notificationPermissionGranted").value_or(false);
}

void SetNotificationPermissionGranted(bool granted) { g_permissionGranted = granted ? 1 : 0; }

}  // namespace sdk::DeviceStandIn
