#pragma once
// A data object loaded by path from Resources (configuration assets, materials, clips):
// its fields are read through the same visitor as components.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SerializeFields.h"

namespace engine {

class Archive;
template <class T>
class AssetRef;

class Asset : public Object {
public:
    // Subclasses declare theirs with SERIALIZE_FIELDS, which reads the base's fields first.
    using SerializedType = Asset;
    virtual void Serialize(Archive& archive) {}
    // Called once after the fields were read (derived data, validation).
    virtual void OnLoaded() {}
    // The resource path it was loaded from ("Configs/LevelList"), empty if made in code.
    const std::string& resourcePath() const { return _resourcePath; }
    // Path fields (AssetRef) holding it now: Resources::UnloadUnusedAssets frees a loaded
    // asset that such fields held and none holds any more, as they load it again on use.
    int pathHolders() const { return _pathHolders; }

private:
    friend class Resources;
    template <class T>
    friend class AssetRef;
    std::string _resourcePath;
    bool _fromFile = false;            // read from a resource file, so it can be read again
    mutable bool _heldByPath = false;  // a path field has held it
    mutable int _pathHolders = 0;
};

}  // namespace engine
