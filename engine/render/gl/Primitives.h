#pragma once
// The built-in low-poly shapes, centred on the origin, in metres. Flat-shaded: every face has
// its own vertices carrying the face normal. Not uploaded: call Mesh::Upload.
#include "engine/render/gl/Mesh.h"

namespace engine::gl {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

Mesh CreateCube();                                   // 1 m edge
Mesh CreateSphere(int segments = 16, int rings = 12);  // 1 m diameter
// 2 m tall along Y, radius 0.5: two hemispheres of `hemisphereRings` rings joined by a 1 m body.
Mesh CreateCapsule(int segments = 16, int hemisphereRings = 4);
Mesh CreateCylinder(int segments = 16);  // 2 m tall along Y, radius 0.5, capped
Mesh CreatePlane();                      // 10 x 10 m in XZ, facing +Y
Mesh CreateQuad();                       // 1 x 1 m in XY, facing -Z (toward a camera looking down +Z)
Mesh CreatePrimitive(PrimitiveType type);

}  // namespace engine::gl
