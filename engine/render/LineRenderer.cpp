/*
 * Turns a list of points into a camera-facing ribbon. WorldPoints() resolves space and looping for
 * both the bounds and the drawing; CollectDraws() then rebuilds the vertices for the given view,
 * uploads them and adds one draw item. The mesh object lives in a GPU slot and is reused between
 * calls, but its contents are made anew each time because they depend on the camera.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(LineRenderer);

namespace {
Material* DefaultLineMaterial() {
    static Material* material = new Material("Transparent");  // never destroyed
    return material;
}
}  // namespace

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < int(positions.size())) positions[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < int(positions.size()) ? positions[size_t(index)] : Vector3(0.0f);
}

// Returns either nothing or at least two points, which callers rely on. A loop of 3 positions
// gives 4 points, the last equal to the first.
std::vector<Vector3> LineRenderer::WorldPoints() const {
    std::vector<Vector3> points;
    if (positions.size() < 2) return points;
    points.reserve(positions.size() + 1);
    for (const Vector3& p : positions) points.push_back(useWorldSpace ? p : transform()->TransformPoint(p));
    if (loop) points.push_back(points.front());
    return points;
}

std::optional<gl::Bounds> LineRenderer::WorldBounds() {
    std::vector<Vector3> points = WorldPoints();
    if (points.empty()) return std::nullopt;
    gl::Bounds b = gl::Bounds::FromPoints(points);
    // The ribbon can turn any way around the line, so the box grows on every axis by half the
    // wider end; abs() keeps a negative width from shrinking it.
    float half = std::max(std::abs(startWidth), std::abs(endWidth)) * 0.5f;
    b.min -= Vector3(half);
    b.max += Vector3(half);
    return b;
}

// Needs GpuContext::Check() to hold, as the slot may have to make its mesh.
void LineRenderer::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
    std::vector<Vector3> points = WorldPoints();
    if (points.empty()) return;
    gl::Mesh* mesh = _gpu.get();
    if (!mesh) {
        mesh = &_gpu.Make();
        mesh->name = "line on " + name();
    }
    mesh->positions.clear();
    mesh->uvs.clear();
    mesh->colors.clear();
    mesh->indices.clear();
    size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        // n is at least 2 here, so the division is defined; 3 points give t = 0, 0.5 and 1,
        // whatever their spacing.
        float t = float(i) / float(n - 1);
        // Inner points use the direction from the previous to the next point, the two ends their
        // single neighbour.
        Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        Vector3 toCamera = view.orthographic ? -view.forward : view.position - points[i];
        // Across the line and across the view: the ribbon shows its face to the camera.
        Vector3 side = glm::cross(tangent, toCamera);
        // The cross product vanishes when neighbours coincide or the line points at the camera;
        // the view's up then stands in, avoiding a division by zero.
        float length = glm::length(side);
        side = length > 1e-8f ? side / length : view.up;
        side *= (startWidth + (endWidth - startWidth) * t) * 0.5f;
        Color c = Color::Lerp(startColor, endColor, t);
        mesh->positions.push_back(points[i] - side);
        mesh->positions.push_back(points[i] + side);
        mesh->uvs.push_back({t, 0});
        mesh->uvs.push_back({t, 1});
        mesh->colors.insert(mesh->colors.end(), 2, glm::vec4(c.r, c.g, c.b, c.a));
        if (i + 1 < n) {
            // Each point adds two vertices, so segment i starts at 2i: segment 1 uses vertices 2
            // to 5, as triangles 2, 4, 5 and 2, 5, 3.
            uint32_t k = uint32_t(2 * i);
            mesh->indices.insert(mesh->indices.end(), {k, k + 2, k + 3, k, k + 3, k + 1});
        }
    }
    if (!mesh->Upload()) return;
    DrawItem& item = out.emplace_back();
    item.renderer = this;
    item.mesh = mesh;
    item.material = materialCount() > 0 ? DrawMaterial(0) : DefaultLineMaterial();
}

void LineRenderer::SerializeFields(Archive& archive) {
    archive.Field("positions", positions);
    archive.Field("startWidth", startWidth);
    archive.Field("endWidth", endWidth);
    archive.Field("startColor", startColor);
    archive.Field("endColor", endColor);
    archive.Field("useWorldSpace", useWorldSpace);
    archive.Field("loop", loop);
}

}  // namespace engine
