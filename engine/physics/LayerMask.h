#pragma once
// Layer names and layer masks. A mask is a bit set of the 32 layers (bit n = layer n); the
// named layer table is global, as Unity's Tags and Layers settings: the built-in names are
// 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI", and the game names
// its own layers at start-up (SetLayerName(12, "Hidden")).
//
// In files a mask is the bit set as an integer (-1 or 4294967295 = every layer) or an array
// of layer names (["Default", "Visible"]); it is written back as the integer.
#include <nlohmann/json_fwd.hpp>  // the Serializer below needs only the Json type's name

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Archive;
using Json = nlohmann::ordered_json;

struct LayerMask {
    static constexpr int LAYER_COUNT = 32;

    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }

    // -1 for an empty or unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or one outside 0..31.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; an unknown name is logged and adds nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    // Names a user layer (3 and 6..31); an empty name clears it. Renaming a built-in layer,
    // a layer outside 0..31 or a name another layer already has is logged and refused.
    static bool SetLayerName(int layer, std::string name);
    // Back to the built-in names only (a fresh engine, tests).
    static void ResetLayerNames();
};

// Declared here so a component with a mask field needs no more than this header and the
// Archive it already uses; the primary template lives in Archive.h.
template <class T, class>
struct Serializer;

template <>
struct Serializer<LayerMask, void> {
    static void Read(Archive& a, const Json& j, LayerMask& mask);
    static void Write(Archive& a, Json& j, const LayerMask& mask);
};

}  // namespace engine
