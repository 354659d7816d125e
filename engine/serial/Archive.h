#pragma once
// The field visitor: a component or record lists its fields once in Serialize(Archive&),
// and the same code reads scene files, templates, configuration assets and JSON records,
// and writes them (cloning, saving). Key order is declaration order (ordered_json).
#include <nlohmann/json.hpp>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::ordered_json;
class Archive;

// A content error: the file, the JSON path inside it, and what was wrong.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Types with `void Serialize(Archive&)` are records: nested JSON objects.
template <class T>
concept Record = requires(T& t, Archive& a) { t.Serialize(a); };

// Conversion of one value type; specialise for new value types.
template <class T, class = void>
struct Serializer;

// Looks up the objects of the file being read by their file ids. Every object of a file is
// made before any field is read, so a reference resolves at once and no pointer to the
// field being read is kept for later.
struct ReferenceResolver {
    // The object with that file id in the file being read, or null.
    virtual Object* Find(int fileId) const = 0;
    // The file id a written reference gets (0 when outside the written set: written as external).
    virtual int IdOf(const Object* object) const = 0;
    virtual ~ReferenceResolver() = default;
};

class Archive {
public:
    // Reading from `node`; `file` names the source in errors.
    static Archive Reader(const Json& node, std::string file, const ReferenceResolver* refs = nullptr);
    // Writing into `node`.
    static Archive Writer(Json& node, const ReferenceResolver* refs = nullptr);

    bool IsReading() const { return _reading; }

    // Reading: fills `value` when the key is present (returns true), leaves it when absent.
    // A present value of the wrong type or out of the field's range throws LoadError.
    // Writing: stores it, returns true.
    template <class T>
    bool Field(const char* key, T& value) {
        if (_reading) {
            const Json* item = Take(key);
            if (!item) return false;
            PathScope scope(*this, key);
            Read(*item, value);
            return true;
        }
        Json slot;
        Write(slot, value);
        (*_out)[key] = std::move(slot);
        return true;
    }

    // Reading: the raw value under key in the current object (null when absent), counted as
    // asked for; for readers that walk a structure of their own (object files).
    const Json* Member(const char* key) { return _reading ? Take(key) : nullptr; }

    template <class T>
    void Read(const Json& j, T& value) {
        if constexpr (Record<T>) {
            Expect(j.is_object(), "an object");
            Archive nested = Nested(j);
            value.Serialize(nested);
            nested.WarnUnknownKeys();
        } else {
            Serializer<T>::Read(*this, j, value);
        }
    }
    template <class T>
    void Write(Json& j, const T& value) {
        if constexpr (Record<T>) {
            j = Json::object();
            Archive nested = NestedWriter(j);
            const_cast<T&>(value).Serialize(nested);
        } else {
            Serializer<T>::Write(*this, j, value);
        }
    }

    // A reader or writer for a nested object that keeps this one's file, path and references.
    // The nested reader refers to this one's path, so it must not outlive the current scope.
    Archive Nested(const Json& node) const;
    Archive NestedWriter(Json& node) const;

    // Reading an object: logs a warning, with file and path, for each key of the object that
    // no Field asked for (a misspelt field would otherwise load silently).
    void WarnUnknownKeys() const;

    // Throws LoadError "file: path: expected <what>" unless `ok`.
    void Expect(bool ok, const char* what) const;
    [[noreturn]] void Fail(const std::string& message) const;
    // The JSON path of the value being read ("$.objects[0].components[2].speed"), built on
    // demand: readers only link their segments.
    std::string Path() const;
    const std::string& file() const { return *_file; }
    const ReferenceResolver* references() const { return _refs; }

    // One step of the path (an object key or an array index) for the lifetime of the scope.
    // The key is not copied: it must outlive the scope (a literal, or a key of the JSON).
    class PathScope {
    public:
        PathScope(Archive& a, const char* key) : _a(a), _segment{key, 0, a._top} { _a._top = &_segment; }
        PathScope(Archive& a, const std::string& key) : PathScope(a, key.c_str()) {}
        PathScope(Archive& a, std::string&&) = delete;  // would dangle
        PathScope(Archive& a, size_t index) : _a(a), _segment{nullptr, index, a._top} { _a._top = &_segment; }
        ~PathScope() { _a._top = _segment.up; }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        Archive& _a;
        struct Segment {
            const char* key;  // null: an array index
            size_t index;
            const Segment* up;
        } _segment;
        friend class Archive;
    };

private:
    Archive() = default;
    // Reading: the value under key in the current object (null when absent), marked as asked for.
    const Json* Take(const char* key);

    bool _reading = false;
    const Json* _in = nullptr;
    Json* _out = nullptr;
    std::shared_ptr<std::string> _file;
    const PathScope::Segment* _top = nullptr;
    const ReferenceResolver* _refs = nullptr;
    // Which keys of the current object were asked for, by position (bit i: key i; past 64 in
    // _seenMore).
    uint64_t _seen = 0;
    std::vector<bool> _seenMore;
};

// Reads a JSON number into an arithmetic type, failing (with the path) unless the value fits.
namespace detail {
void ReadInteger(Archive& a, const Json& j, int64_t lo, uint64_t hi, int64_t& asSigned, uint64_t& asUnsigned);
double ReadNumber(Archive& a, const Json& j, double limit);
}  // namespace detail

// ---- value types -------------------------------------------------------------------------

template <>
struct Serializer<bool> {
    static void Read(Archive& a, const Json& j, bool& v) {
        // Booleans are often stored as 0/1 integers.
        a.Expect(j.is_boolean() || j.is_number_integer(), "a boolean");
        v = j.is_boolean() ? j.get<bool>() : j.get<int64_t>() != 0;
    }
    static void Write(Archive&, Json& j, bool v) { j = v; }
};

// Integers must fit the field: 3000000000 is not an int, and 1e30 is not an integer at all.
template <class T>
struct Serializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(Archive& a, const Json& j, T& v) {
        int64_t s = 0;
        uint64_t u = 0;
        detail::ReadInteger(a, j, int64_t(std::numeric_limits<T>::min()), uint64_t(std::numeric_limits<T>::max()), s, u);
        v = std::is_signed_v<T> ? T(s) : T(u);
    }
    static void Write(Archive&, Json& j, T v) { j = v; }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(Archive& a, const Json& j, T& v) { v = T(detail::ReadNumber(a, j, double(std::numeric_limits<T>::max()))); }
    static void Write(Archive&, Json& j, T v) { j = v; }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(Archive& a, const Json& j, T& v) {
        std::underlying_type_t<T> raw{};
        Serializer<std::underlying_type_t<T>>::Read(a, j, raw);
        v = T(raw);
    }
    static void Write(Archive&, Json& j, T v) { j = int64_t(v); }
};

template <>
struct Serializer<std::string> {
    static void Read(Archive& a, const Json& j, std::string& v) {
        a.Expect(j.is_string(), "a string");
        v = j.get<std::string>();
    }
    static void Write(Archive&, Json& j, const std::string& v) { j = v; }
};

template <int N>
struct FloatArray {
    static void Read(Archive& a, const Json& j, float* v) {
        a.Expect(j.is_array() && j.size() == N, N == 2 ? "an array of 2 numbers" : N == 3 ? "an array of 3 numbers" : "an array of 4 numbers");
        for (int i = 0; i < N; ++i) {
            Archive::PathScope scope(a, size_t(i));
            v[i] = float(detail::ReadNumber(a, j[i], double(std::numeric_limits<float>::max())));
        }
    }
    static void Write(Json& j, const float* v) {
        j = Json::array();
        for (int i = 0; i < N; ++i) j.push_back(v[i]);
    }
};

template <>
struct Serializer<Vector2> {
    static void Read(Archive& a, const Json& j, Vector2& v) { FloatArray<2>::Read(a, j, &v.x); }
    static void Write(Archive&, Json& j, const Vector2& v) { FloatArray<2>::Write(j, &v.x); }
};
template <>
struct Serializer<Vector3> {
    static void Read(Archive& a, const Json& j, Vector3& v) { FloatArray<3>::Read(a, j, &v.x); }
    static void Write(Archive&, Json& j, const Vector3& v) { FloatArray<3>::Write(j, &v.x); }
};
template <>
struct Serializer<Vector4> {
    static void Read(Archive& a, const Json& j, Vector4& v) { FloatArray<4>::Read(a, j, &v.x); }
    static void Write(Archive&, Json& j, const Vector4& v) { FloatArray<4>::Write(j, &v.x); }
};
// Quaternions are written x, y, z, w.
template <>
struct Serializer<Quaternion> {
    static void Read(Archive& a, const Json& j, Quaternion& q) {
        float v[4];
        FloatArray<4>::Read(a, j, v);
        q = Quaternion(v[3], v[0], v[1], v[2]);
    }
    static void Write(Archive&, Json& j, const Quaternion& q) {
        float v[4] = {q.x, q.y, q.z, q.w};
        FloatArray<4>::Write(j, v);
    }
};
// Colours are "#RRGGBB"/"#RRGGBBAA" text or [r, g, b, a] in 0..1.
template <>
struct Serializer<Color> {
    static void Read(Archive& a, const Json& j, Color& c);
    static void Write(Archive&, Json& j, const Color& c) { FloatArray<4>::Write(j, &c.r); }
};

template <class T>
struct Serializer<std::vector<T>> {
    static void Read(Archive& a, const Json& j, std::vector<T>& v) {
        a.Expect(j.is_array(), "an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            Archive::PathScope scope(a, i);
            a.Read(j[i], v[i]);
        }
    }
    static void Write(Archive& a, Json& j, const std::vector<T>& v) {
        j = Json::array();
        for (const T& item : v) {
            Json slot;
            a.Write(slot, item);
            j.push_back(std::move(slot));
        }
    }
};

// An optional value: null (or an absent key) is none.
template <class T>
struct Serializer<std::optional<T>> {
    static void Read(Archive& a, const Json& j, std::optional<T>& v) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        T value{};
        a.Read(j, value);
        v = std::move(value);
    }
    static void Write(Archive& a, Json& j, const std::optional<T>& v) {
        if (v) a.Write(j, *v);
        else j = nullptr;
    }
};

// Object references: the file id of an object or component in the same file (0 or null =
// none), resolved as it is read; a reference outside a cloned set is kept as
// {"ext": [index, generation]}.
template <class T>
struct Serializer<Ref<T>> {
    static void Read(Archive& a, const Json& j, Ref<T>& ref) {
        if (j.is_null()) {
            ref = nullptr;
            return;
        }
        if (j.is_object() && j.contains("ext")) {
            const Json& e = j["ext"];
            a.Expect(e.is_array() && e.size() == 2, "an external reference [index, generation]");
            uint32_t index = 0, generation = 0;
            a.Read(e[0], index);
            a.Read(e[1], generation);
            ref = dynamic_cast<T*>(Object::Find(ObjectId{index, generation}));
            return;
        }
        a.Expect(j.is_number_integer(), "an object reference (file id)");
        int id = 0;
        a.Read(j, id);
        if (id == 0) {
            ref = nullptr;
            return;
        }
        a.Expect(a.references() != nullptr, "no object reference here (plain record)");
        Object* object = a.references()->Find(id);
        if (!object) a.Fail("dangling reference to id " + std::to_string(id));
        T* typed = dynamic_cast<T*>(object);
        if (!typed) a.Fail("id " + std::to_string(id) + " is not of the expected type");
        ref = typed;
    }
    static void Write(Archive& a, Json& j, const Ref<T>& ref) {
        T* t = ref.Get();
        if (!t) {
            j = nullptr;
            return;
        }
        int id = a.references() ? a.references()->IdOf(t) : 0;
        if (id) {
            j = id;
        } else {
            ObjectId oid = static_cast<const Object*>(t)->GetInstanceID();
            j = Json{{"ext", Json::array({oid.index, oid.generation})}};
        }
    }
};

// Plain records to and from JSON text (save records, remote documents).
template <Record T>
std::string ToJson(const T& record, int indent = -1) {
    Json j;
    Archive a = Archive::Writer(j);
    a.Write(j, record);
    return j.dump(indent);
}
// Parses JSON text; on any error (syntax, a number past a double) returns null and sets
// `error` to "<source>: malformed JSON: <why>".
std::optional<Json> ParseJson(const std::string& text, const std::string& source, std::string& error);

// Parses `text` into `record`; on malformed, mistyped or out-of-range text returns the error
// message and logs nothing (the caller decides how loud to be); unknown keys are logged as
// warnings. Empty optional = success. `record` may be partly filled on failure: read into a
// fresh record and keep it only on success.
template <Record T>
std::optional<std::string> FromJson(const std::string& text, T& record, const std::string& source = "json") {
    std::string error;
    std::optional<Json> j = ParseJson(text, source, error);
    if (!j) return error;
    try {
        Archive a = Archive::Reader(*j, source);
        a.Read(*j, record);
        return std::nullopt;
    } catch (const LoadError& e) {
        return std::string(e.what());
    } catch (const Json::exception& e) {
        return source + ": " + e.what();
    }
}

}  // namespace engine
