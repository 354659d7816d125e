// Yandex's impression data, JSON text from the network: read, and its revenue taken only when
// it is a finite, non-negative number. Bad data is an error, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "VelmoraFoundation/ads/networks/YandexAdImpressionData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto impression =
        VelmoraFoundation::YandexAdImpressionData::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!impression) {
        if (error.empty()) std::abort();  // a refusal says why
        return 0;
    }
    if (auto revenue = impression->Revenue(); revenue && (!std::isfinite(*revenue) || *revenue < 0)) std::abort();
    return 0;
}
