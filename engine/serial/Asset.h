#pragma once
// A data object loaded by path from Resources (configuration assets, materials, clips):
// its fields are read through the same visitor as components.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SerializeFields.h"

namespace engine {

class Archive;

class Asset : public Object {
public:
    // Subclasses declare theirs with SERIALIZE_FIELDS, which reads the base's fields first.
    using SerializedType = Asset;
    virtual void Serialize(Archive& archive) {}
    // Called once after the fields were read (derived data, validation).
    virtual void OnLoaded() {}
    // The resource path it was loaded from ("Configs/LevelList"), empty if made in code.
    const std::string& resourcePath() const { return _resourcePath; }

private:
    friend class Resources;
    std::string _resourcePath;
};

}  // namespace engine
