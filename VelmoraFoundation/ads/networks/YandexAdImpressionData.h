#pragma once
// What Yandex's impression data (JSON text from the network) carries.
#include <optional>
#include <string>

namespace VelmoraFoundation {

struct YandexAdImpressionData {
    std::string revenue_USD;

    // Reads the impression's JSON text; nothing (with `error` saying why) when it is not a
    // JSON object or "revenue_USD" is present but not a text.
    static std::optional<YandexAdImpressionData> Parse(const std::string& rawData, std::string& error);
    // The revenue in USD when "revenue_USD" is a finite, non-negative decimal number.
    std::optional<double> Revenue() const;
};

}  // namespace VelmoraFoundation
