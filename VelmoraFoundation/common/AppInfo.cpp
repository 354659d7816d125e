/*
 * Holds two process-wide strings and returns them by reference, so a later Set also changes what a
 * kept reference reads.
 */
#include "VelmoraFoundation/common/AppInfo.h"

namespace VelmoraFoundation::AppInfo {
namespace {
std::string g_identifier = "com.kitbay.xenoscan";
std::string g_version = "0.1.0";
}  // namespace

const std::string& Identifier() { return g_identifier; }
const std::string& Version() { return g_version; }
void Set(std::string identifier, std::string version) {
    g_identifier = std::move(identifier);
    g_version = std::move(version);
}

}  // namespace VelmoraFoundation::AppInfo
