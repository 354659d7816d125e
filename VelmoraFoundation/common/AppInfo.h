#pragma once
// What the framework knows of the application it runs in: its package identifier and version
// text. The program sets them at start; the defaults serve tests.
#include <string>

namespace VelmoraFoundation::AppInfo {

const std::string& Identifier();
const std::string& Version();
void Set(std::string identifier, std::string version);

}  // namespace VelmoraFoundation::AppInfo
