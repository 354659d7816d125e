/*
 * Turns Yandex's impression JSON into a revenue figure in two steps: Parse() checks the shape and
 * keeps the text, Revenue() checks the number.
 */
#include "VelmoraFoundation/ads/networks/YandexAdImpressionData.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace VelmoraFoundation {

std::optional<YandexAdImpressionData> YandexAdImpressionData::Parse(const std::string& rawData, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(rawData, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "impression data is not a JSON object";
        return std::nullopt;
    }
    YandexAdImpressionData data;
    // A missing key is no error: the text stays empty, and Revenue() then gives nothing.
    if (auto it = doc.find("revenue_USD"); it != doc.end()) {
        if (!it->is_string()) {
            error = "\"revenue_USD\" is not a text";
            return std::nullopt;
        }
        data.revenue_USD = it->get<std::string>();
    }
    return data;
}

std::optional<double> YandexAdImpressionData::Revenue() const {
    double value = 0;
    const char* begin = revenue_USD.data();
    const char* end = begin + revenue_USD.size();
    auto [at, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    // The whole text must be read: "0.0125" passes, but "1e-3" stops at the e and is refused.
    // from_chars also takes "inf" and "nan", hence the finite test.
    if (ec != std::errc() || at != end || revenue_USD.empty()) return std::nullopt;
    if (!std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

}  // namespace VelmoraFoundation
