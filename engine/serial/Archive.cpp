/*
 * Reads JSON into fields and reports errors by file and path. Each archive stands for one JSON
 * object; a nested one shares the file name and resolver but starts its own record of keys asked
 * for. Take fills that record during reading and WarnUnknownKeys compares it with the object's
 * keys, so the warning must come after the last field is read. Wrong types and ranges end in Fail,
 * which throws LoadError.
 */
#include "engine/serial/Archive.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
Archive Archive::Reader(const Json& node, std::string file, const ReferenceResolver* refs) {
    Archive a;
    a._reading = true;
    a._in = &node;
    a._file = std::make_shared<std::string>(std::move(file));
    a._refs = refs;
    return a;
}

Archive Archive::Writer(Json& node, const ReferenceResolver* refs) {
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
    // Links to the parent's path segments instead of copying them, so the parent's scopes must
    // still be alive when this reader builds a path.
    a._top = _top;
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

const Json* Archive::Take(const char* key) {
    if (!_in->is_object()) return nullptr;
    const Json::object_t& items = _in->get_ref<const Json::object_t&>();
    size_t i = 0;
    for (auto it = items.begin(); it != items.end(); ++it, ++i) {
        if (it->first != key) continue;
        // Keys are tracked by position, the first 64 without allocating. In an object of 70 keys,
        // key 66 sets _seenMore[2] of 6 entries.
        if (i < 64) {
            _seen |= uint64_t(1) << i;
        } else {
            if (_seenMore.size() < items.size() - 64) _seenMore.resize(items.size() - 64);
            _seenMore[i - 64] = true;
        }
        return &it->second;
    }
    return nullptr;
}

void Archive::WarnUnknownKeys() const {
    if (!_reading || !_in->is_object()) return;
    const Json::object_t& items = _in->get_ref<const Json::object_t&>();
    size_t i = 0;
    for (auto it = items.begin(); it != items.end(); ++it, ++i) {
        // A position past the end of _seenMore was never marked, so it counts as unseen.
        bool seen = i < 64 ? (_seen >> i) & 1 : i - 64 < _seenMore.size() && _seenMore[i - 64];
        if (!seen) Log::Warning("{}: {}.{}: unknown key (ignored)", *_file, Path(), it->first);
    }
}

std::string Archive::Path() const {
    std::vector<const PathScope::Segment*> segments;
    for (const PathScope::Segment* s = _top; s; s = s->up) segments.push_back(s);
    std::string p = "$";
    // Segments link from innermost to outermost, so they are walked backwards to print from the
    // root.
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if ((*it)->key) {
            p += '.';
            p += (*it)->key;
        } else {
            p += '[' + std::to_string((*it)->index) + ']';
        }
    }
    return p;
}

void Archive::Fail(const std::string& message) const { throw LoadError(*_file + ": " + Path() + ": " + message); }

void Archive::Expect(bool ok, const char* what) const {
    if (!ok) Fail(std::string("expected ") + what);
}

void detail::ReadInteger(Archive& a, const Json& j, int64_t lo, uint64_t hi, int64_t& asSigned, uint64_t& asUnsigned) {
    auto range = [&] { return "an integer in " + std::to_string(lo) + ".." + std::to_string(hi); };
    auto outOfRange = [&](const std::string& value) { a.Fail("expected " + range() + ", got " + value); };
    // Must come before the signed test, which also accepts unsigned numbers: 2^63 or more would
    // turn negative there.
    if (j.is_number_unsigned()) {
        asUnsigned = j.get<uint64_t>();
        if (asUnsigned > hi) outOfRange(std::to_string(asUnsigned));
        asSigned = int64_t(asUnsigned);
        return;
    }
    if (j.is_number_integer()) {
        asSigned = j.get<int64_t>();
        // The cast to unsigned is made only for positive values; -1 would otherwise compare as
        // 2^64-1 and fail the upper bound.
        if (asSigned < lo || (asSigned > 0 && uint64_t(asSigned) > hi)) outOfRange(std::to_string(asSigned));
        asUnsigned = uint64_t(asSigned);
        return;
    }
    a.Expect(j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>(), "an integer");
    // A whole float (3.0, 1e30): only converted once it is known to fit, never undefined.
    double d = j.get<double>();
    // The upper bound is exclusive because double(hi) may round up. For int64_t it is already
    // 2^63, and adding 1.0 leaves it there, so 2^63 itself is rejected.
    if (d < double(lo) || d >= double(hi) + 1.0) outOfRange(Json(d).dump());
    // Converting a negative double straight to unsigned is undefined, so it goes through int64_t
    // first.
    if (d < 0) {
        asSigned = int64_t(d);
        asUnsigned = uint64_t(asSigned);
    } else {
        asUnsigned = uint64_t(d);
        asSigned = int64_t(asUnsigned);
    }
}

double detail::ReadNumber(Archive& a, const Json& j, double limit) {
    a.Expect(j.is_number(), "a number");
    double d = j.get<double>();
    // With the largest float as limit, 1e39 fails here instead of overflowing in the caller's
    // cast.
    if (std::fabs(d) > limit) a.Fail("expected a number within +-" + Json(limit).dump() + ", got " + Json(d).dump());
    return d;
}

std::optional<Json> ParseJson(const std::string& text, const std::string& source, std::string& error) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {  // parse_error, and out_of_range for a number past a double
        error = source + ": malformed JSON: " + e.what();
        return std::nullopt;
    }
}

void Serializer<Color>::Read(Archive& a, const Json& j, Color& c) {
    if (j.is_string()) {
        std::optional<Color> parsed = Color::TryParseHex(j.get<std::string>());
        a.Expect(parsed.has_value(), "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        c = *parsed;
        return;
    }
    a.Expect(j.is_array() && (j.size() == 3 || j.size() == 4), "a colour (text or 3-4 numbers)");
    // Alpha stays 1 when only three numbers are given.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        Archive::PathScope scope(a, i);
        v[i] = float(detail::ReadNumber(a, j[i], double(std::numeric_limits<float>::max())));
    }
    // Assigned only after every channel has been read, so a failure leaves the caller's colour
    // unchanged.
    c = Color{v[0], v[1], v[2], v[3]};
}

}  // namespace engine
