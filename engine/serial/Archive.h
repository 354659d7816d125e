#pragma once
// The field visitor: a component or record lists its fields once in Serialize(Archive&),
// and the same code reads scene files, templates, configuration assets and JSON records,
// and writes them (cloning, saving). Key order is declaration order (ordered_json).
#include <nlohmann/json.hpp>
#include <functional>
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

// Resolves object references once every object of a file exists.
struct ReferenceResolver {
    // Called with the file id of a reference; `assign` gets the object (or reports a type error).
    virtual void Defer(int fileId, std::function<bool(Object*)> assign, std::string path) = 0;
    // The file id a written reference gets (0 when outside the written set: written as external).
    virtual int IdOf(const Object* object) const = 0;
    virtual ~ReferenceResolver() = default;
};

class Archive {
public:
    // Reading from `node`; `file` names the source in errors.
    static Archive Reader(const Json& node, std::string file, ReferenceResolver* refs = nullptr);
    // Writing into `node`.
    static Archive Writer(Json& node, ReferenceResolver* refs = nullptr);

    bool IsReading() const { return _reading; }

    // Reading: fills `value` when the key is present (returns true), leaves it when absent.
    // A present value of the wrong type throws LoadError. Writing: stores it, returns true.
    template <class T>
    bool Field(const char* key, T& value) {
        if (_reading) {
            ++_visited;
            auto it = _in->find(key);
            if (it == _in->end()) return false;
            PathScope scope(*this, key);
            Read(*it, value);
            return true;
        }
        Json slot;
        Write(slot, value);
        (*_out)[key] = std::move(slot);
        return true;
    }

    template <class T>
    void Read(const Json& j, T& value) {
        if constexpr (Record<T>) {
            Expect(j.is_object(), "an object");
            Archive nested = Nested(j);
            value.Serialize(nested);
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
    Archive Nested(const Json& node) const;
    Archive NestedWriter(Json& node) const;

    // Throws LoadError "file: path: expected <what>" unless `ok`.
    void Expect(bool ok, const char* what) const;
    [[noreturn]] void Fail(const std::string& message) const;
    std::string Path() const;
    const std::string& file() const { return *_file; }
    ReferenceResolver* references() const { return _refs; }
    // Number of keys of the current object the visitor asked for (unknown-key warnings).
    int visited() const { return _visited; }

    struct PathScope {
        PathScope(Archive& a, std::string segment) : _a(a) { _a._path.push_back(std::move(segment)); }
        ~PathScope() { _a._path.pop_back(); }
        Archive& _a;
    };

private:
    Archive() = default;

    bool _reading = false;
    const Json* _in = nullptr;
    Json* _out = nullptr;
    std::shared_ptr<std::string> _file;
    std::vector<std::string> _path;
    ReferenceResolver* _refs = nullptr;
    int _visited = 0;
};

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

template <class T>
struct Serializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(Archive& a, const Json& j, T& v) {
        a.Expect(j.is_number_integer() || (j.is_number_float() && j.get<double>() == double(int64_t(j.get<double>()))),
                 "an integer");
        v = T(j.get<int64_t>());
    }
    static void Write(Archive&, Json& j, T v) { j = v; }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(Archive& a, const Json& j, T& v) {
        a.Expect(j.is_number(), "a number");
        v = j.get<T>();
    }
    static void Write(Archive&, Json& j, T v) { j = v; }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(Archive& a, const Json& j, T& v) {
        a.Expect(j.is_number_integer(), "an integer (enumeration value)");
        v = T(j.get<int64_t>());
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
            a.Expect(j[i].is_number(), "a number");
            v[i] = j[i].get<float>();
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
            Archive::PathScope scope(a, "[" + std::to_string(i) + "]");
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

// Object references: the file id of an object or component in the same file (0 or null =
// none). Resolved after the whole file is read; a reference outside a cloned set is kept
// as {"ext": [index, generation]}.
template <class T>
struct Serializer<Ref<T>> {
    static void Read(Archive& a, const Json& j, Ref<T>& ref) {
        if (j.is_null()) {
            ref = nullptr;
            return;
        }
        if (j.is_object() && j.contains("ext")) {
            const Json& e = j["ext"];
            a.Expect(e.is_array() && e.size() == 2 && e[0].is_number_unsigned() && e[1].is_number_unsigned(),
                     "an external reference [index, generation]");
            ref = dynamic_cast<T*>(Object::Find(ObjectId{e[0].get<uint32_t>(), e[1].get<uint32_t>()}));
            return;
        }
        a.Expect(j.is_number_integer(), "an object reference (file id)");
        int id = j.get<int>();
        if (id == 0) {
            ref = nullptr;
            return;
        }
        a.Expect(a.references() != nullptr, "no object reference here (plain record)");
        Ref<T>* slot = &ref;
        a.references()->Defer(id, [slot](Object* o) {
            T* t = dynamic_cast<T*>(o);
            if (!t) return false;
            *slot = t;
            return true;
        }, a.Path());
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
// Parses `text` into `record`; on malformed or mistyped text logs nothing and returns the
// error message (the caller decides how loud to be). Empty optional = success.
template <Record T>
std::optional<std::string> FromJson(const std::string& text, T& record, const std::string& source = "json") {
    try {
        Json j = Json::parse(text);
        Archive a = Archive::Reader(j, source);
        a.Read(j, record);
        return std::nullopt;
    } catch (const Json::parse_error& e) {
        return source + ": malformed JSON: " + e.what();
    } catch (const LoadError& e) {
        return std::string(e.what());
    } catch (const Json::exception& e) {
        return source + ": " + e.what();
    }
}

}  // namespace engine
