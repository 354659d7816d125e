#pragma once
// A field naming an asset: by resource path in files ("Materials/Skin"), loaded on first use
// and again after Resources dropped it; or an asset made by code, held by a weak Ref. Cloning
// writes a code-made asset as an external reference, so a clone shares it as in Unity.
//
// Loading goes through T::FindByPath when T has one (meshes know the primitives, textures
// the PNG files), else Resources::Load<T>. A path that fails is reported once (by the loader)
// and not tried again by this field. Each field counts itself on the asset it holds, so
// Resources::UnloadUnusedAssets knows what no field holds.
#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"
#include "engine/serial/Archive.h"
#include "engine/serial/Resources.h"

namespace engine {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(T* asset) : _path(asset ? asset->resourcePath() : std::string()), _asset(asset) { Hold(); }
    explicit AssetRef(std::string path) : _path(std::move(path)) {}
    AssetRef(const AssetRef& other) : _path(other._path), _asset(other._asset), _failed(other._failed) { Hold(); }
    AssetRef(AssetRef&& other) noexcept
        : _path(std::move(other._path)), _asset(other._asset), _failed(other._failed) {
        other._asset = nullptr;  // the hold moves with it
    }
    AssetRef& operator=(AssetRef other) noexcept {
        std::swap(_path, other._path);
        std::swap(_asset, other._asset);
        std::swap(_failed, other._failed);
        return *this;
    }
    ~AssetRef() { Release(); }
    // Reuses the path's storage: swapping materials back and forth (a face blinking) allocates
    // nothing once the longest path has been held.
    AssetRef& operator=(T* asset) {
        Release();
        if (asset) _path = asset->resourcePath();
        else _path.clear();
        _asset = asset;
        _failed = false;
        Hold();
        return *this;
    }

    T* Get() const {
        if (T* live = _asset.Get()) return live;
        if (_path.empty() || _failed) return nullptr;
        T* found = Load(_path);
        _failed = found == nullptr;
        _asset = found;
        Hold();
        return found;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The resource path it names or that its asset was loaded from; empty for a code-made one.
    const std::string& path() const { return _path; }
    // The asset without loading anything.
    T* loaded() const { return _asset.Get(); }

private:
    void Hold() const {
        if (const Asset* asset = _asset.Get()) {
            ++asset->_pathHolders;
            if (!_path.empty()) asset->_heldByPath = true;
        }
    }
    void Release() const {
        if (const Asset* asset = _asset.Get()) --asset->_pathHolders;
    }

    static T* Load(std::string_view path) {
        if constexpr (requires { { T::FindByPath(path) } -> std::convertible_to<T*>; }) return T::FindByPath(path);
        else return Resources::Load<T>(path);
    }

    std::string _path;
    mutable Ref<T> _asset;
    mutable bool _failed = false;
};

// A path string, null, or {"ext": [index, generation]} for an asset made by code.
template <class T>
struct Serializer<AssetRef<T>> {
    static void Read(Archive& a, const Json& j, AssetRef<T>& ref) {
        if (j.is_null()) {
            ref = nullptr;
        } else if (j.is_string()) {
            ref = AssetRef<T>(j.get<std::string>());
        } else {
            a.Expect(j.is_object() && j.contains("ext") && j["ext"].is_array() && j["ext"].size() == 2 &&
                         j["ext"][0].is_number_unsigned() && j["ext"][1].is_number_unsigned(),
                     "a resource path");
            ref = dynamic_cast<T*>(Object::Find(ObjectId{j["ext"][0].get<uint32_t>(), j["ext"][1].get<uint32_t>()}));
        }
    }
    static void Write(Archive&, Json& j, const AssetRef<T>& ref) {
        T* asset = ref.loaded();
        if (asset && asset->resourcePath().empty()) {
            ObjectId id = static_cast<const Object*>(asset)->GetInstanceID();
            j = Json{{"ext", Json::array({id.index, id.generation})}};
        } else if (asset) {
            j = asset->resourcePath();
        } else if (!ref.path().empty()) {
            j = ref.path();
        } else {
            j = nullptr;
        }
    }
};

}  // namespace engine
