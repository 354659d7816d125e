#pragma once
// What a camera pass tells the renderers, and what they hand back to be sorted and drawn.
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

namespace gl {
class Mesh;
}
class Material;
class Renderer;
struct ShaderProgram;

struct CameraView {
    Vector3 position{0.0f};
    Vector3 forward{0, 0, 1};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    bool orthographic = false;
    Matrix4x4 viewProjection{1.0f};
};

struct DrawItem {
    Renderer* renderer = nullptr;
    const gl::Mesh* mesh = nullptr;
    int subMesh = 0;  // -1: the index range below
    uint32_t firstIndex = 0, indexCount = 0;
    bool crowd = false;  // CrowdBatch's: no material, its textures instead
    Material* material = nullptr;
    Matrix4x4 model{1.0f};
    // Skinned draws: one matrix per bone, already in world space (model is unused).
    const std::vector<Matrix4x4>* bones = nullptr;
    // Filled by the pass.
    ShaderProgram* program = nullptr;
    int queue = 0;
    float distance = 0;     // for the order by distance
    uint32_t sequence = 0;  // the order collected, the last tie-break
};

}  // namespace engine
