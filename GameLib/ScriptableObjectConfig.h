#pragma once
// Configuration asset loaded on first use from "Configs/" + the type's short name and cached;
// a destroyed (unloaded) asset is loaded again on the next access.
#include <string>

#include "GameLib/TypeName.h"
#include "engine/core/Log.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Resources.h"

namespace GameLib {

template <class T>
class ScriptableObjectConfig : public engine::Asset {
public:
    static T* E() {
        if (T* cached = _cache.Get()) return cached;
        std::string path = "Configs/" + SimpleTypeName<T>();
        T* loaded = engine::Resources::Load<T>(path);
        if (!loaded) {
            engine::Log::Error("Resources/{} cannot found ", path);
            return nullptr;
        }
        engine::Log::Info("Load resources/{} Success", path);
        _cache = loaded;
        return loaded;
    }

private:
    static inline engine::Ref<T> _cache;
};

}  // namespace GameLib
