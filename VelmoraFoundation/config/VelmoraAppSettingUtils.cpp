/*
 * Turns a secret into its stored text and back, and reads ad-unit tables from JSON. Scrambling
 * goes from UTF-8 to UTF-16, through the XOR, back to UTF-8 and into Base64; unscrambling walks
 * that path backwards with the same XOR. A conversion that fails returns nothing and its caller
 * passes that on, so a secret comes out whole or not at all.
 */
#include "VelmoraFoundation/config/VelmoraAppSettingUtils.h"

namespace VelmoraFoundation::VelmoraAppSettingUtils {

std::u16string XorEncodeString(std::u16string_view data, std::u16string_view code) {
    std::u16string out(data.size(), u'\0');
    // The code repeats along the data: with a three-unit code, data unit 4 meets code unit 4 % 3 =
    // 1. An empty code would mean modulo by zero, so both callers rule it out first.
    for (size_t i = 0; i < data.size(); ++i) out[i] = char16_t(data[i] ^ code[i % code.size()]);
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        // The lead byte tells how many continuation bytes follow: 0xC3 gives 1, 0xE2 gives 2, and
        // a stray 0x80 gives -1.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // Checking the whole sequence's length here lets the loop below index text[i + k] without
        // going past the end.
        if (extra < 0 || i + size_t(extra) >= text.size()) return std::nullopt;
        // The mask drops the length bits: for two extra bytes, 0x3F >> 2 keeps the low four. The
        // bytes 0xE2 0x82 0xAC then build 0x2, 0x82 and finally 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = text[i + k];
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t MIN_FOR[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms (0xC0 0x80 gives 0, below the two-byte minimum of 0x80), values
        // beyond Unicode's range and encoded surrogates.
        if (cp < MIN_FOR[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: 0x1F600 becomes 0xF600, then 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += size_t(extra) + 1;
    }
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
            // The ++i consumes the low half, so the loop's own step moves past the pair.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return std::nullopt;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {
constexpr const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The uint8_t cast keeps a negative char from spreading its sign into the upper bits.
        // Absent bytes stay zero, so the single byte 0x4D gives "TQ==".
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
        out.push_back(ALPHABET[(n >> 18) & 63]);
        out.push_back(ALPHABET[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? ALPHABET[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? ALPHABET[n & 63] : '=');
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        int s[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            bool last = i + 4 == text.size();
            // Padding counts only in the last group's third or fourth place, and in the third only
            // if the fourth is padding too: "TQ==" passes, "TQ=A" does not. Any other '=' reaches
            // SextetOf, which returns -1.
            if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                s[k] = 0;
                ++padding;
            } else if ((s[k] = SextetOf(c)) < 0 || padding) {
                return std::nullopt;
            }
        }
        uint32_t n = uint32_t(s[0]) << 18 | uint32_t(s[1]) << 12 | uint32_t(s[2]) << 6 | uint32_t(s[3]);
        // Each padding mark removes one output byte, so "TQ==" yields just 0x4D.
        out.push_back(char(n >> 16));
        if (padding < 2) out.push_back(char(n >> 8));
        if (padding < 1) out.push_back(char(n));
    }
    return out;
}

std::optional<std::string> ScrambleSecret(std::string_view secretUtf8, std::string_view codeUtf8) {
    auto secret = Utf8ToUtf16(secretUtf8);
    auto code = Utf8ToUtf16(codeUtf8);
    if (!secret || !code || code->empty()) return std::nullopt;
    auto scrambled = Utf16ToUtf8(XorEncodeString(*secret, *code));
    if (!scrambled) return std::nullopt;
    return Base64Encode(*scrambled);
}

std::optional<std::string> UnscrambleSecret(std::string_view stored, std::string_view codeUtf8) {
    auto bytes = Base64Decode(stored);
    if (!bytes) return std::nullopt;
    auto scrambled = Utf8ToUtf16(*bytes);
    auto code = Utf8ToUtf16(codeUtf8);
    if (!scrambled || !code || code->empty()) return std::nullopt;
    return Utf16ToUtf8(XorEncodeString(*scrambled, *code));
}

StringIdDictionary ParseAdUnitDictionary(const engine::Json& nativeAdToken) {
    StringIdDictionary dictionary;
    if (!nativeAdToken.is_object()) return dictionary;
    for (auto it = nativeAdToken.begin(); it != nativeAdToken.end(); ++it) {
        // Null becomes empty and is dropped below; other non-string values keep their JSON text,
        // so 12 is stored as "12" and true as "true".
        std::string value = it->is_string() ? it->get<std::string>() : it->is_null() ? "" : it->dump();
        if (!it.key().empty() && !value.empty()) dictionary[it.key()] = value;
    }
    return dictionary;
}

}  // namespace VelmoraFoundation::VelmoraAppSettingUtils
