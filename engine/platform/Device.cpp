/*
 * Forwards vibration and URL requests to the platform set through SetPlatform, or just logs them
 * when there is none. OpenURL runs IsWebUrl before it looks at the platform, so a bad URL is
 * refused the same way with or without a device.
 */
#include "engine/platform/Device.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

void Device::Vibrate(int milliseconds) {
    if (_platform) {
        _platform->Vibrate(milliseconds);
    } else {
        Log::Info("vibrate {} ms (no device)", milliseconds);
    }
}

bool Device::IsWebUrl(std::string_view url) {
    if (url.empty() || url.size() > MAX_URL_LENGTH) return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || c == '\\') return false;
    }
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    // The offsets are the scheme lengths; 0 means neither matched.
    size_t hostStart = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (hostStart == 0) return false;
    std::string_view authority = url.substr(hostStart);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    std::string_view host = authority.substr(authority.rfind('@') + 1);  // npos + 1 is 0: no user part
    return !host.empty() && host.front() != ':';
}

namespace {
// For the log: what the URL holds, its unprintable bytes shown as '?', cut to 200 characters.
std::string Printable(std::string_view url) {
    std::string shown(url.substr(0, 200));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return shown;
}
}  // namespace

bool Device::OpenURL(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Warning("device: refused to open '{}': only http and https URLs with a host are opened", Printable(url));
        return false;
    }
    if (_platform) return _platform->OpenURL(url);
    // Logged as it stands: IsWebUrl has already limited its length and characters.
    Log::Info("open URL {} (no device)", url);
    return false;
}

bool Device::IsHeadless() { return !_platform || _platform->IsHeadless(); }

}  // namespace engine
