#pragma once
// The cartoon face parts, drawn by code into transparent textures: eyes, noses and mouths for
// the face slots of a mannequin (Mannequin::SLOT_EYES, SLOT_NOSE, SLOT_MOUTH). Each part is
// registered once under "Textures/Face/<name>", so configuration files can name it, with a
// Transparent material under "Materials/Face/<name>" that a face slot shows. A face changes by
// putting another part's material into its slot.
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

class FaceTexture {
public:
    // Eyes and mouths are 2:1 (128 x 64), noses square (64 x 64).
    static constexpr int WIDTH = 128;
    static constexpr int HEIGHT = 64;
    static constexpr int NOSE_SIZE = 64;

    // Every part that can be drawn, eyes first, then noses, then mouths.
    static std::span<const std::string_view> Names();
    static bool Exists(std::string_view name);

    // Draws the part into a new texture that nothing else holds; null, logged, for an unknown name.
    static std::unique_ptr<engine::Texture2D> Draw(std::string_view name);

    // The registered texture and material, made on first use (and again once Resources dropped
    // them); null, logged, for an unknown name.
    static engine::Texture2D* Texture(std::string_view name);
    static engine::Material* Material(std::string_view name);
    static std::string TexturePath(std::string_view name);   // "Textures/Face/EyeOpen"
    static std::string MaterialPath(std::string_view name);  // "Materials/Face/EyeOpen"

    // Makes every part now: boot code calls it before files that name the textures are read.
    static void RegisterAll();
};
