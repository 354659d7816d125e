#pragma once
// The analytics router's vocabulary: provider flags, features, and the ordered parameter
// dictionary that events carry (values keep their kinds until a provider converts them).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace VelmoraFoundation {

enum class ProviderFlags : uint32_t { None = 0, Firebase = 1, MMP = 2, ByteBrew = 4, AppMetrica = 8, All = 15 };
constexpr ProviderFlags operator|(ProviderFlags a, ProviderFlags b) { return ProviderFlags(uint32_t(a) | uint32_t(b)); }
constexpr bool HasCommonBit(ProviderFlags a, ProviderFlags b) { return (uint32_t(a) & uint32_t(b)) != 0; }

enum class AnalyticsFeature { CustomEvents = 0, AdRevenue = 1, UserProperties = 3, UserId = 4 };

// null, text, bool, 32/64-bit integer, single or double precision.
using AnalyticsValue = std::variant<std::monostate, std::string, bool, int32_t, int64_t, float, double>;

// Insertion-ordered; Set replaces a present key in place.
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;
    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<Entry> entries) : _entries(entries) {}

    void Set(std::string_view key, AnalyticsValue value) {
        for (Entry& e : _entries)
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        _entries.emplace_back(std::string(key), std::move(value));
    }
    void Reserve(size_t n) { _entries.reserve(n); }
    const AnalyticsValue* Find(std::string_view key) const {
        for (const Entry& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

// The text form of a value: booleans "True"/"False", null "".
std::string TextOf(const AnalyticsValue& value);

}  // namespace VelmoraFoundation
