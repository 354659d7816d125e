#include "engine/serial/Archive.h"

namespace engine {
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
        std::optional<Color> parsed = Color::TryParseHex(j.get<std::string>());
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
