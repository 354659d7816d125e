#pragma once
// Helpers of the settings asset: the secret's scramble and its stored form, and the JSON object
// → dictionary reading of ad-unit tables.
#include <optional>
#include <string>
#include <string_view>

#include "VelmoraFoundation/config/StringIdDictionary.h"
#include "engine/serial/Archive.h"

namespace VelmoraFoundation::VelmoraAppSettingUtils {

// Unit i of the result is unit i of `data` XOR unit (i mod key length) of `code`, over UTF-16
// code units; applying it twice with the same code gives `data` back. `code` must not be empty.
std::u16string XorEncodeString(std::u16string_view data, std::u16string_view code);

// The stored form: Base64 of the UTF-8 of the scrambled text. Nothing when the scrambled text
// has no UTF-8 form (a lone surrogate), so a secret is never stored damaged.
std::optional<std::string> ScrambleSecret(std::string_view secretUtf8, std::string_view codeUtf8);
// Back from the stored form; nothing on bad Base64, bad UTF-8 or an empty code.
std::optional<std::string> UnscrambleSecret(std::string_view stored, std::string_view codeUtf8);

// Name → value text of every property of a JSON object whose name and value text are both
// non-empty, in order; anything else gives an empty dictionary.
StringIdDictionary ParseAdUnitDictionary(const engine::Json& nativeAdToken);

// Strict conversions (nothing on malformed input).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace VelmoraFoundation::VelmoraAppSettingUtils
