#include "engine/serial/Archive.h"

namespace engine {
namespace {
std::optional<Color> ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int byte = 0;
        for (size_t d = i; d < i + 2; ++d) {
            char ch = text[d];
            int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (digit < 0) return std::nullopt;
            byte = byte * 16 + digit;
        }
        v[k] = float(byte) / 255.0f;
    }
    return Color{v[0], v[1], v[2], v[3]};
}
}  // namespace

Archive Archive::Reader(const Json& node, std::string file, ReferenceResolver* refs) {
    Archive a;
    a._reading = true;
    a._in = &node;
    a._file = std::make_shared<std::string>(std::move(file));
    a._refs = refs;
    return a;
}

Archive Archive::Writer(Json& node, ReferenceResolver* refs) {
    Archive a;
    a._out = &node;
    a._file = std::make_shared<std::string>("(writing)");
    a._refs = refs;
    return a;
}

Archive Archive::Nested(const Json& node) const {
    Archive a;
    a._reading = true;
    a._in = &node;
    a._file = _file;
    a._path = _path;
    a._refs = _refs;
    return a;
}

Archive Archive::NestedWriter(Json& node) const {
    Archive a;
    a._out = &node;
    a._file = _file;
    a._refs = _refs;
    return a;
}

std::string Archive::Path() const {
    std::string p = "$";
    for (const std::string& s : _path) {
        if (!s.empty() && s[0] != '[') p += '.';
        p += s;
    }
    return p;
}

void Archive::Fail(const std::string& message) const { throw LoadError(*_file + ": " + Path() + ": " + message); }

void Archive::Expect(bool ok, const char* what) const {
    if (!ok) Fail(std::string("expected ") + what);
}

void Serializer<Color>::Read(Archive& a, const Json& j, Color& c) {
    if (j.is_string()) {
        std::optional<Color> parsed = ParseHexColor(j.get<std::string>());
        a.Expect(parsed.has_value(), "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        c = *parsed;
        return;
    }
    a.Expect(j.is_array() && (j.size() == 3 || j.size() == 4), "a colour (text or 3-4 numbers)");
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        a.Expect(j[i].is_number(), "a number");
        v[i] = j[i].get<float>();
    }
    c = Color{v[0], v[1], v[2], v[3]};
}

}  // namespace engine
