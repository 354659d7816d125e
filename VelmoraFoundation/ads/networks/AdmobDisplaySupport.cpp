/*
 * Builds request ids from two random 64-bit words, overwriting the bits that UUID version 4 fixes.
 */
#include "VelmoraFoundation/ads/networks/AdmobDisplaySupport.h"

#include <cstdio>
#include <random>

namespace VelmoraFoundation::AdmobDisplaySupport {

std::string NewUuid() {
    // One generator per thread, so callers on different threads share no state and need no lock.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    uint64_t a = random(), b = random();
    a = (a & ~0xF000ULL) | 0x4000ULL;                          // version 4
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b.
    b = (b & ~(0xC000ULL << 48)) | (0x8000ULL << 48);           // variant 1
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(a >> 32), unsigned((a >> 16) & 0xFFFF),
                  unsigned(a & 0xFFFF), unsigned(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    return text;
}

}  // namespace VelmoraFoundation::AdmobDisplaySupport
