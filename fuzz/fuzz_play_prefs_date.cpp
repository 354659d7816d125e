// Stored date-time text (a preference a damaged or foreign store may hold): unpacked, and what
// is accepted packs back to the same value. Bad text is refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/ads/SDKPlayPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SDKPlayPrefs::DateTime value;
    if (!SDKPlayPrefs::Unpack(text, value)) return 0;
    SDKPlayPrefs::DateTime again;
    if (!SDKPlayPrefs::Unpack(SDKPlayPrefs::Pack(value), again) || !(again == value)) std::abort();
    return 0;
}
