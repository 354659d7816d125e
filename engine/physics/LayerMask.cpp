/*
 * Keeps the one global table of 32 layer names and converts between names, layer numbers and bit
 * masks, in code and in files. Lookups, renames and resets go through Names(), which takes no
 * lock. An empty string marks an unnamed layer, so NameToLayer refuses to look it up, and
 * SetLayerName depends on that when clearing a name. GetMask logs an unknown name and goes on,
 * while Read reports it as a failure.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/serial/Archive.h"

namespace engine {
namespace {
// Must list the same layers as BuiltInNames; layer 3 is in neither.
constexpr uint32_t BUILT_IN_LAYERS = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4) | (1u << 5);

std::array<std::string, LayerMask::LAYER_COUNT> BuiltInNames() {
    std::array<std::string, LayerMask::LAYER_COUNT> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
    // Filled at first use, so static initialisers elsewhere can call in.
    static std::array<std::string, LayerMask::LAYER_COUNT> names = BuiltInNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
        if (names[layer] == name) return layer;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Error("LayerMask.LayerToName: layer {} is outside 0..31", layer);
        return none;
    }
    // The reference points into the table, so a later rename changes the text behind it.
    return Names()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("LayerMask.GetMask: no layer is named '{}'", name);
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33.
        mask |= 1u << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Error("LayerMask.SetLayerName: layer {} is outside 0..31", layer);
        return false;
    }
    auto& names = Names();
    if (BUILT_IN_LAYERS & (1u << layer)) {
        Log::Error("LayerMask.SetLayerName: layer {} is the built-in layer '{}' and keeps its name", layer,
                   names[layer]);
        return false;
    }
    int holder = NameToLayer(name);
    // A layer may be given its own name again, and an empty name finds no holder, so several
    // layers can be cleared.
    if (holder >= 0 && holder != layer) {
        Log::Error("LayerMask.SetLayerName: '{}' already names layer {}; layer {} keeps '{}'", name, holder, layer,
                   names[layer]);
        return false;
    }
    names[layer] = std::move(name);
    return true;
}

void LayerMask::ResetLayerNames() { Names() = BuiltInNames(); }

void Serializer<LayerMask, void>::Read(Archive& a, const Json& j, LayerMask& mask) {
    if (j.is_number_integer()) {
        // Signed -1 and unsigned 4294967295 both mean every layer.
        bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= UINT32_MAX
                                           : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= UINT32_MAX;
        // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would
        // become -1 and pass for every layer.
        a.Expect(fits, "a layer mask that fits in 32 bits");
        mask.value = uint32_t(j.get<int64_t>());
        return;
    }
    a.Expect(j.is_array(), "a layer mask (an integer bit set or an array of layer names)");
    uint32_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        Archive::PathScope scope(a, i);
        a.Expect(j[i].is_string(), "a layer name");
        const std::string& name = j[i].get_ref<const std::string&>();
        int layer = LayerMask::NameToLayer(name);
        if (layer < 0) a.Fail("no layer is named '" + name + "'");
        // This counts on Fail not returning, as a shift by -1 is undefined.
        bits |= 1u << layer;
    }
    mask.value = bits;
}

// Names are not kept: a mask read from ["Default", "Water"] is written as 1 + 16 = 17.
void Serializer<LayerMask, void>::Write(Archive&, Json& j, const LayerMask& mask) { j = mask.value; }

}  // namespace engine
