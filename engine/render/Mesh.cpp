/*
 * Builds each primitive shape at each detail level on the first call of Primitive and hands out
 * references into that one table. Build picks the shape's Add methods, which append to the mesh's
 * vertex and index lists, and then lets Finish measure the result. The surface methods note the
 * vertex count before adding and offset their indices by it, so several surfaces can be joined in
 * one mesh. Triangles are wound so that cross(b - a, c - a) points along the surface normal; a new
 * shape has to keep to this.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <array>

namespace engine {

namespace {
constexpr float RADIUS = 0.5f;
// Major plus minor is 0.5, so the torus reaches as far out as RADIUS.
constexpr float TORUS_MAJOR = 0.4f;
constexpr float TORUS_MINOR = 0.1f;

// The point on the unit circle at an angle. Profiles read it as (radius, height), turns about the
// y axis as (x, z).
glm::vec2 Arc(float degrees)
{
    const float radians = glm::radians(degrees);
    return {std::cos(radians), std::sin(radians)};
}
} // namespace

const Mesh& Mesh::Primitive(PrimitiveMesh shape, MeshDetail detail)
{
    // A function static is initialised once, even with several threads calling, and the references
    // stay valid until the program ends. The loop casts 0 to SHAPE_COUNT - 1 to PrimitiveMesh, so
    // the enum's values must run from 0 without gaps.
    static const std::array<std::array<Mesh, SHAPE_COUNT>, DETAIL_COUNT> meshes = [] {
        // Segments around, rings from pole to pole, sides of a torus tube; per detail.
        const std::array<Tessellation, DETAIL_COUNT> tessellations = {{{16, 10, 8}, {8, 6, 5}, {6, 4, 4}}};
        std::array<std::array<Mesh, SHAPE_COUNT>, DETAIL_COUNT> built;
        for (size_t detail = 0; detail < DETAIL_COUNT; ++detail)
            for (size_t i = 0; i < SHAPE_COUNT; ++i)
                built[detail][i] = Build(static_cast<PrimitiveMesh>(i), tessellations[detail]);
        return built;
    }();
    // The `at` calls throw std::out_of_range for an enum value outside the table.
    return meshes.at(static_cast<size_t>(detail)).at(static_cast<size_t>(shape));
}

Mesh Mesh::Build(PrimitiveMesh shape, Tessellation tessellation)
{
    const int segments = tessellation.segments;
    const int rings = tessellation.rings;
    Mesh mesh;
    mesh._shape = shape;
    std::vector<glm::vec2> profile;
    std::vector<glm::vec2> normals;
    switch (shape) {
    case PrimitiveMesh::Cube:
        mesh.AddBox();
        break;
    case PrimitiveMesh::Sphere:
        // Goes from the south pole at -90 degrees to the north pole at 90. On a unit circle the
        // direction is also the normal. With 10 rings and 16 segments this gives 11 rows of 17
        // vertices.
        for (int ring = 0; ring <= rings; ++ring) {
            const glm::vec2 direction = Arc(-90.0f + 180.0f * static_cast<float>(ring) / rings);
            profile.push_back(direction * RADIUS);
            normals.push_back(direction);
        }
        mesh.AddLatheSurface(profile, normals, segments);
        break;
    case PrimitiveMesh::Capsule:
        // Two hemispheres 1 apart; the repeated equator rows make the straight middle.
        for (int half = 0; half < 2; ++half)
            for (int ring = 0; ring <= rings / 2; ++ring) {
                // With 10 rings, half 0 covers -90 to 0 degrees in 6 rows and half 1 covers 0 to
                // 90 in 6 more. Shifted by 0.5 down and up, they span heights -1 to 1. The
                // division needs at least 2 rings.
                const glm::vec2 direction =
                    Arc(-90.0f + 90.0f * static_cast<float>(half * rings / 2 + ring) / (rings / 2));
                profile.push_back(direction * RADIUS + glm::vec2(0.0f, half == 0 ? -0.5f : 0.5f));
                normals.push_back(direction);
            }
        mesh.AddLatheSurface(profile, normals, segments);
        break;
    case PrimitiveMesh::Cylinder:
        // The wall and the caps have separate vertices at the rim, since their normals differ
        // there and the edge must stay sharp.
        mesh.AddLatheSurface({{RADIUS, -1.0f}, {RADIUS, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.0f}}, segments);
        mesh.AddCap(1.0f, RADIUS, true, segments);
        mesh.AddCap(-1.0f, RADIUS, false, segments);
        break;
    case PrimitiveMesh::Disc:
        // Seen from both sides: saw blades and markers stand upright as often as they lie flat.
        mesh.AddCap(0.0f, RADIUS, true, segments * 2);
        mesh.AddCap(0.0f, RADIUS, false, segments * 2);
        break;
    case PrimitiveMesh::Plane:
        mesh.AddFlatGrid(10.0f, {0.0f, 1.0f, 0.0f});
        break;
    case PrimitiveMesh::Quad:
        mesh.AddFlatGrid(1.0f, {0.0f, 0.0f, -1.0f});
        break;
    case PrimitiveMesh::Torus:
        mesh.AddTorus(TORUS_MAJOR, TORUS_MINOR, segments * 2, tessellation.torusSides);
        break;
    }
    mesh.Finish();
    return mesh;
}

// The normal may have any length except zero, which cannot be normalized.
void Mesh::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv)
{
    _vertices.push_back({position, glm::normalize(normal), uv});
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    _indices.insert(_indices.end(), {a, b, c});
}

// Takes the corners in order around the edge and splits along a-c, so both triangles keep the
// quad's winding.
void Mesh::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void Mesh::AddBox()
{
    // Each face: normal n and two edges u, v with cross(u, v) == n.
    const std::array<std::array<glm::vec3, 3>, 6> faces = {{
        {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)},
    }};
    for (const auto& [normal, u, v] : faces) {
        // Faces share no vertices: each needs its own normal and its own full 0 to 1 texture
        // square, which makes 24 vertices for the box.
        const auto first = static_cast<uint32_t>(_vertices.size());
        AddVertex(0.5f * (normal - u - v), normal, {0, 0});
        AddVertex(0.5f * (normal + u - v), normal, {1, 0});
        AddVertex(0.5f * (normal + u + v), normal, {1, 1});
        AddVertex(0.5f * (normal - u + v), normal, {0, 1});
        AddQuad(first, first + 1, first + 2, first + 3);
    }
}

void Mesh::AddLatheSurface(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments)
{
    // Rows follow the profile (radius, height) upwards; columns turn about +y, from +x towards +z.
    const auto first = static_cast<uint32_t>(_vertices.size());
    // One column more than there are segments: the last lies on the first in space but has texture
    // u = 1 instead of 0, so the texture does not run backwards across the seam.
    const auto columns = static_cast<uint32_t>(segments + 1);
    for (size_t row = 0; row < profile.size(); ++row)
        for (int column = 0; column <= segments; ++column) {
            const glm::vec2 around = Arc(360.0f * static_cast<float>(column) / static_cast<float>(segments));
            const glm::vec2 point = profile[row];
            const glm::vec2 normal = normals[row];
            // Texture v advances evenly per row, not by height: in a capsule of 12 rows the
            // straight middle gets only 5/11 to 6/11. The profile needs at least two rows, or this
            // divides by zero.
            AddVertex({point.x * around.x, point.y, point.x * around.y},
                      {normal.x * around.x, normal.y, normal.x * around.y},
                      {static_cast<float>(column) / static_cast<float>(segments),
                       static_cast<float>(row) / static_cast<float>(profile.size() - 1)});
        }
    for (uint32_t row = 0; row + 1 < profile.size(); ++row)
        for (uint32_t column = 0; column < static_cast<uint32_t>(segments); ++column) {
            // a and d lie on this row, b and c above them on the next. When the upper row is a
            // pole b and c coincide, and when the lower one is, a and d do.
            const uint32_t a = first + row * columns + column;
            const uint32_t b = a + columns;
            const uint32_t c = b + 1;
            const uint32_t d = a + 1;
            // Rows of radius 0 are poles: one of the two triangles would have no area.
            if (profile[row + 1].x > 0.0f)
                AddTriangle(a, b, c);
            if (profile[row].x > 0.0f)
                AddTriangle(a, c, d);
        }
}

// A fan around a centre vertex. Columns turn from +x towards +z, which is clockwise seen from
// above, so the upward cap swaps the two rim vertices to face +y.
void Mesh::AddCap(float y, float radius, bool up, int segments)
{
    const glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<uint32_t>(_vertices.size());
    AddVertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    for (int column = 0; column <= segments; ++column) {
        const glm::vec2 around = Arc(360.0f * static_cast<float>(column) / static_cast<float>(segments));
        AddVertex({radius * around.x, y, radius * around.y}, normal, 0.5f + 0.5f * around);
    }
    for (uint32_t column = 0; column < static_cast<uint32_t>(segments); ++column) {
        const uint32_t current = centre + 1 + column;
        if (up)
            AddTriangle(centre, current + 1, current);
        else
            AddTriangle(centre, current, current + 1);
    }
}

// Sweeps a circle of radius `minor` along a circle of radius `major` lying flat around the y axis.
// The first row and column are repeated at 360 degrees so texture coordinates can end at 1 in both
// directions.
void Mesh::AddTorus(float major, float minor, int segments, int sides)
{
    const auto first = static_cast<uint32_t>(_vertices.size());
    const auto columns = static_cast<uint32_t>(sides + 1);
    for (int segment = 0; segment <= segments; ++segment) {
        const glm::vec2 around = Arc(360.0f * static_cast<float>(segment) / static_cast<float>(segments));
        for (int side = 0; side <= sides; ++side) {
            const glm::vec2 tube = Arc(360.0f * static_cast<float>(side) / static_cast<float>(sides));
            const glm::vec3 normal(tube.x * around.x, tube.y, tube.x * around.y);
            AddVertex(major * glm::vec3(around.x, 0.0f, around.y) + minor * normal, normal,
                      {static_cast<float>(segment) / static_cast<float>(segments),
                       static_cast<float>(side) / static_cast<float>(sides)});
        }
    }
    for (uint32_t segment = 0; segment < static_cast<uint32_t>(segments); ++segment)
        for (uint32_t side = 0; side < static_cast<uint32_t>(sides); ++side) {
            const uint32_t a = first + segment * columns + side;
            AddQuad(a, a + 1, a + 1 + columns, a + columns);
        }
}

// Adds a single quad whatever the size. The normal should be a unit vector along an axis: then u
// is perpendicular to it and cross(u, v) equals the normal. For the plane's +y, u is +z and v is
// +x.
void Mesh::AddFlatGrid(float size, glm::vec3 normal)
{
    const glm::vec3 u = normal.y != 0.0f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(u, normal) * -1.0f;
    const float half = size * 0.5f;
    const auto first = static_cast<uint32_t>(_vertices.size());
    AddVertex(half * (-u - v), normal, {0, 0});
    AddVertex(half * (u - v), normal, {0, 1});
    AddVertex(half * (u + v), normal, {1, 1});
    AddVertex(half * (-u + v), normal, {1, 0});
    AddQuad(first, first + 1, first + 2, first + 3);
}

// Must run after the last vertex is added. The radius is measured from the origin, not from the
// middle of the vertices: about 0.87 for the cube and 7.07 for the plane of size 10.
void Mesh::Finish()
{
    for (const MeshVertex& vertex : _vertices)
        _boundingRadius = std::max(_boundingRadius, glm::length(vertex.position));
}

} // namespace engine
