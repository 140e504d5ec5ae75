#pragma once

#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The built-in shapes. Sizes follow the usual primitives: a unit cube, spheres and discs of radius 0.5,
// capsules and cylinders 2 tall along y, a 10 x 10 ground plane facing up and a unit quad facing -z.
enum class PrimitiveMesh
{
    Cube,
    Sphere,
    Capsule,
    Cylinder,
    Disc,
    Plane,
    Quad,
    Torus
};

template <> struct EnumNames<PrimitiveMesh>
{
    static constexpr std::pair<const char*, PrimitiveMesh> names[] = {
        {"Cube", PrimitiveMesh::Cube},         {"Sphere", PrimitiveMesh::Sphere}, {"Capsule", PrimitiveMesh::Capsule},
        {"Cylinder", PrimitiveMesh::Cylinder}, {"Disc", PrimitiveMesh::Disc},     {"Plane", PrimitiveMesh::Plane},
        {"Quad", PrimitiveMesh::Quad},         {"Torus", PrimitiveMesh::Torus}};
};

// Round shapes come in three tessellations: fine for what is near, coarse for what is small on screen, and the
// coarsest for shadow casting. Boxes and flat shapes are the same in all.
enum class MeshDetail
{
    Fine,
    Coarse,
    Shadow
};

struct MeshVertex
{
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// Triangles with outward normals: for each triangle (a, b, c), cross(b - a, c - a) points out of the surface.
class Mesh
{
public:
    static constexpr size_t SHAPE_COUNT = 8;
    static constexpr size_t DETAIL_COUNT = 3;

    // The shared, immutable mesh of a built-in shape.
    static const Mesh& Primitive(PrimitiveMesh shape, MeshDetail detail = MeshDetail::Fine);

    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    PrimitiveMesh Shape() const { return _shape; }
    // Radius of a sphere about the local origin that holds every vertex.
    float BoundingRadius() const { return _boundingRadius; }

private:
    struct Tessellation
    {
        int segments;
        int rings;
        int torusSides;
    };
    static Mesh Build(PrimitiveMesh shape, Tessellation tessellation);
    void AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    void AddBox();
    void AddLatheSurface(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments);
    void AddCap(float y, float radius, bool up, int segments);
    void AddTorus(float major, float minor, int segments, int sides);
    void AddFlatGrid(float size, glm::vec3 normal);
    void Finish();

    PrimitiveMesh _shape = PrimitiveMesh::Cube;
    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
    float _boundingRadius = 0.0f;
};

} // namespace engine
