/*
 * Holds the material slots, the list of enabled renderers and the mesh draw building that concrete
 * renderers share. OnEnable() and OnDisable() keep the list that allRenderers() hands out, and
 * RenderFrame() stores the drawable size before passing control to the pipeline. Slots refer to
 * shared materials until material() or materials() swaps in a copy owned by this renderer.
 * AddMeshDraws() then turns the slots into draw items, one for each slot.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/serial/Archive.h"

namespace engine {
namespace {
// A static inside a function is built on first call, so the list exists however early a renderer
// registers.
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

glm::ivec2& ScreenSize() {
    static glm::ivec2 size{540, 960};
    return size;
}

// What an empty or failed material slot draws with; never destroyed.
Material* ErrorMaterial() {
    static Material* error = [] {
        auto* m = new Material("Unlit");
        m->SetColor(Color{1, 0, 1, 1});
        return m;
    }();
    return error;
}
}  // namespace

Renderer::~Renderer() { Unregister(); }

void Renderer::RenderFrame(glm::ivec2 drawableSize) {
    // Stored before drawing, so code that asks for screenSize() during the frame already gets the
    // new size.
    ScreenSize() = drawableSize;
    RenderPipeline::Render(drawableSize);
}

glm::ivec2 Renderer::screenSize() { return ScreenSize(); }

void Renderer::SetScreenSize(glm::ivec2 size) { ScreenSize() = size; }

const std::vector<Renderer*>& Renderer::allRenderers() { return Registry(); }

void Renderer::OnEnable() {
    if (_registered) return;
    Registry().push_back(this);
    _registered = true;
}

void Renderer::OnDisable() { Unregister(); }

void Renderer::Unregister() {
    // The destructor also comes here after OnDisable(). Without this test, find() would return
    // end() the second time, and erasing end() is undefined.
    if (!_registered) return;
    auto& list = Registry();
    list.erase(std::find(list.begin(), list.end(), this));
    _registered = false;
}

Material* Renderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials[0].Get(); }

void Renderer::SetSharedMaterial(Material* material) {
    if (_materials.empty()) _materials.emplace_back();
    _materials[0] = material;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (const auto& m : _materials) out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    _materials.assign(materials.begin(), materials.end());
}

Material* Renderer::sharedMaterial(int index) const {
    return index >= 0 && index < int(_materials.size()) ? _materials[size_t(index)].Get() : nullptr;
}

void Renderer::SetSharedMaterial(int index, Material* material) {
    // A negative index is ignored. With one slot, setting index 3 grows the list to four and
    // leaves slots 1 and 2 empty.
    if (index < 0) return;
    if (index >= int(_materials.size())) _materials.resize(size_t(index) + 1);
    _materials[size_t(index)] = material;
}

// Returns the slot's material if this renderer already owns it, otherwise copies it and points the
// slot at the copy. Two slots sharing one material get two separate copies. A copy later replaced
// in its slot stays in _instances, so pointers handed out earlier hold until the renderer is
// destroyed. The index must be in range.
Material* Renderer::InstanceOf(size_t index) {
    Material* current = _materials[index].Get();
    for (const auto& own : _instances)
        if (own.get() == current) return current;
    auto copy = current ? std::make_unique<Material>(*current) : std::make_unique<Material>();
    // Marks the copy as belonging to one renderer; SerializeFields() looks for this mark when
    // reading, to decide which slots need a copy of their own.
    copy->_instance = true;
    _materials[index] = copy.get();
    _instances.push_back(std::move(copy));
    return _materials[index].Get();
}

Material* Renderer::material() {
    if (_materials.empty()) _materials.emplace_back();
    return InstanceOf(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < _materials.size(); ++i) out.push_back(InstanceOf(i));
    return out;
}

gl::Bounds Renderer::bounds() {
    if (std::optional<gl::Bounds> b = WorldBounds()) return *b;
    Vector3 p = transform()->position();
    return {p, p};
}

// Does not check the index: callers must pass one below materialCount().
Material* Renderer::DrawMaterial(int index) const {
    Material* m = _materials[size_t(index)].Get();
    return m ? m : ErrorMaterial();
}

void Renderer::AddMeshDraws(Mesh& mesh, const Matrix4x4& model, const std::vector<Matrix4x4>* bones,
                            std::vector<DrawItem>& out) {
    if (_materials.empty()) return;
    const gl::Mesh* gpu = mesh.GpuMesh();
    if (!gpu) return;
    int last = mesh.subMeshCount() - 1;
    // As in Unity, materials past the last sub-mesh draw that sub-mesh again.
    for (int i = 0; i < int(_materials.size()); ++i) {
        DrawItem& item = out.emplace_back();
        item.renderer = this;
        item.mesh = gpu;
        // With two sub-meshes and three materials, last is 1 and the items draw sub-meshes 0, 1
        // and 1.
        item.subMesh = std::min(i, last);
        item.material = DrawMaterial(i);
        item.model = model;
        item.bones = bones;
    }
}

void Renderer::SerializeFields(Archive& archive) {
    archive.Field("materials", _materials);
    archive.Field("castShadows", castShadows);
    // A clone gets its own copies of the copies its original had made for itself.
    if (archive.IsReading())
        for (size_t i = 0; i < _materials.size(); ++i)
            if (Material* m = _materials[i].loaded(); m && m->_instance) InstanceOf(i);
}

// The result is aligned to the axes, so after a rotation it can be larger than what it encloses.
// The w of each product is dropped without a divide, which suits affine matrices but not
// projections.
gl::Bounds TransformBounds(const gl::Bounds& local, const Matrix4x4& matrix) {
    gl::Bounds out;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner pick max or min for x, y and z: corner 5 (binary 101) is max.x,
        // min.y, max.z.
        Vector3 p{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                  corner & 4 ? local.max.z : local.min.z};
        Vector3 world = Vector3(matrix * Vector4(p, 1.0f));
        // Starts from a real corner, so whatever a default Bounds holds cannot widen the box.
        if (corner == 0) out = {world, world};
        out.min = glm::min(out.min, world);
        out.max = glm::max(out.max, world);
    }
    return out;
}

}  // namespace engine
