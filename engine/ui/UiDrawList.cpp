/*
 * Flattens canvas hierarchies into shared vertex and index arrays plus batches. AddCanvas starts
 * the walk, AddObject carries group alpha and the clip rect down to the children, and AddGraphic
 * appends one mesh and either extends the last batch or opens a new one. Since AddCanvas appends,
 * call Clear before building a new list.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// The rect's bounds in normalised device coordinates; none when a corner is behind the view
// (the mask then does not clip).
std::optional<Vector4> ClipBounds(const RectTransform& rect, const Matrix4x4& worldToClip) {
    // Starts inside out, so the first corner sets both bounds. A rotated rect yields the box
    // around it.
    Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : rect.GetWorldCorners()) {
        Vector4 clip = worldToClip * Vector4(corner, 1);
        // Dividing by a w of zero or less would give a meaningless or mirrored position.
        if (clip.w <= 0) return std::nullopt;
        Vector2 ndc = Vector2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    return Vector4(low, high);
}

// None means unbounded, so the other rect wins. Rects that do not overlap come out with min above
// max, which AddObject tests for.
std::optional<Vector4> Intersect(const std::optional<Vector4>& a, const std::optional<Vector4>& b) {
    if (!a) return b;
    if (!b) return a;
    return Vector4(glm::max(Vector2(*a), Vector2(*b)), glm::min(Vector2(a->z, a->w), Vector2(b->z, b->w)));
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// False when every vertex lies on one line (a graphic of zero width or height).
bool HasArea(const UiMesh& mesh) {
    // Needs at least one vertex; AddGraphic rules out an empty mesh first.
    Vector2 low = mesh.vertices.front().position, high = low;
    for (const UiVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    return high.x > low.x && high.y > low.y;
}
}  // namespace

void UiDrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void UiDrawList::AddCanvas(const Canvas& canvas, const Matrix4x4& worldToClip) {
    _worldToClip = worldToClip;
    const GameObject& root = *canvas.gameObject();
    // Groups above a nested canvas still fade it, while clipping starts afresh at the canvas.
    AddObject(root, root.parent() ? GroupState::At(*root.parent()) : GroupState{}, std::nullopt);
}

void UiDrawList::AddObject(const GameObject& object, const GroupState& above, const std::optional<Vector4>& clip) {
    if (!object.activeInHierarchy()) return;
    UiNode node(object);
    GroupState state = node.hasGroup ? above.Enter(object) : above;
    if (state.alpha <= 0) return;
    // Drawn before the children, so they land on top, and with the outer clip: a mask does not
    // clip its own graphic.
    if (node.graphic && node.graphic->rectTransform() && !node.hidesGraphic) AddGraphic(*node.graphic, state.alpha, clip);
    std::optional<Vector4> inner = clip;
    if (const RectTransform* rect = RectTransformOf(&object); rect && node.clipsChildren) {
        inner = Intersect(clip, ClipBounds(*rect, _worldToClip));
        if (inner && (inner->x >= inner->z || inner->y >= inner->w)) return;  // nothing shows through
    }
    for (const auto& child : object.children()) AddObject(*child, state, inner);
}

void UiDrawList::AddGraphic(const Graphic& graphic, float alpha, const std::optional<Vector4>& clip) {
    Color tint = graphic.tint();
    tint.a *= alpha;
    if (tint.a * graphic.color.a <= 0) return;  // nothing to see, so nothing to draw
    _mesh.Clear();
    graphic.PopulateMesh(_mesh);
    if (_mesh.indices.empty() || !HasArea(_mesh)) return;
    const Matrix4x4& toWorld = graphic.rectTransform()->localToWorldMatrix();
    uint32_t base = uint32_t(vertices.size());
    for (const UiVertex& v : _mesh.vertices)
        vertices.push_back({Vector3(toWorld * Vector4(v.position, 0, 1)), v.uv, Multiply(v.color, tint)});

    UiTexture texture = graphic.mainTexture();
    // Only the last batch may be joined; adding to an earlier one would change what is drawn over
    // what.
    bool open = !batches.empty() && batches.back().clip == clip;
    if (open && texture.kind == UiTexture::Kind::None && batches.back().texture.kind == UiTexture::Kind::Font) {
        texture = batches.back().texture;  // into the text's batch, on its solid block
        // Restricted to the new vertices, as those before base hold glyph UVs.
        for (size_t v = base; v < vertices.size(); ++v) vertices[v].uv = texture.font->solidUv();
    } else if (open && texture.kind == UiTexture::Kind::Font && batches.back().texture.kind == UiTexture::Kind::None) {
        batches.back().texture = texture;  // the untextured batch joins the text
        // The batch was untextured until now, so all its vertices can move to the solid block.
        for (size_t v = batches.back().vertexStart; v < base; ++v) vertices[v].uv = texture.font->solidUv();
    }
    // Must run before the indices are appended, because indexStart is their current count.
    if (!open || !(batches.back().texture == texture))
        batches.push_back({texture, base, uint32_t(indices.size()), 0, clip});
    // Mesh indices start at 0 but the vertex array is shared: with base 8, index 2 becomes 10.
    for (uint32_t i : _mesh.indices) indices.push_back(base + i);
    batches.back().indexCount += uint32_t(_mesh.indices.size());
}

}  // namespace engine
