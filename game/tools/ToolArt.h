#pragma once
// The tools' art, made by code and registered under resource paths that the tool templates
// name: one mesh per gun and scanner model ("Meshes/Tools/Gun3", "Meshes/Tools/Scanner3"),
// each scanner's screen mask ("Textures/Tools/ScannerMask3"), and the beam's stripes and
// noise ("Textures/Tools/Beam", "Textures/Tools/BeamNoise").
#include <memory>
#include <string>

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

class ToolArt {
public:
    static constexpr int MODEL_COUNT = 8;  // per kind, one per catalogue entry
    static constexpr float DISPLAY_SCALE = 4;
    static constexpr int MASK_SIZE = 128;

    enum class Kind { Gun, Scanner };

    static std::string MeshPath(Kind kind, int variant);
    static std::string MaskPath(int variant);

    // Registers everything not registered yet (again after Resources dropped it).
    static void RegisterAll();

    static std::unique_ptr<engine::Mesh> BuildGun(int variant);
    // The gun as the unlock stage shows it: centred, lying along +x (the barrel's +z turned
    // onto it) and DISPLAY_SCALE times larger, at the scanners' size, so the fill sweeps its
    // length.
    static std::unique_ptr<engine::Mesh> BuildGunDisplay(int variant);
    static std::string GunDisplayMeshPath(int variant);
    static std::unique_ptr<engine::Mesh> BuildScanner(int variant);
    // White where the screen shows, transparent outside, a soft one-texel edge.
    static std::unique_ptr<engine::Texture2D> DrawMask(int variant);
    static std::unique_ptr<engine::Texture2D> DrawBeam();
    static std::unique_ptr<engine::Texture2D> DrawBeamNoise();
};
