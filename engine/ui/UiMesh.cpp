/*
 * Appends quads and polygons to a mesh as indexed triangles, offset by the vertices already there.
 */
#include "engine/ui/UiMesh.h"

namespace engine {

void UiMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
    uint32_t first = uint32_t(vertices.size());
    vertices.push_back({min, uvMin, color});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    vertices.push_back({max, uvMax, color});
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
    // Two triangles share the lower-left to upper-right diagonal; after 4 earlier vertices the
    // indices are 4, 5, 6 and 4, 6, 7.
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void UiMesh::AddPolygon(const std::vector<UiVertex>& points) {
    if (points.size() < 3) return;
    uint32_t first = uint32_t(vertices.size());
    vertices.insert(vertices.end(), points.begin(), points.end());
    // Five points give three triangles: 0 1 2, 0 2 3 and 0 3 4.
    for (uint32_t k = 1; k + 1 < points.size(); ++k) indices.insert(indices.end(), {first, first + k, first + k + 1});
}

}  // namespace engine
