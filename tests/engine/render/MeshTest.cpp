/*
 * Checks the geometry of the built-in meshes: winding, closed surfaces, bounding radius and fewer
 * triangles in coarser details. SHAPES lists each shape once with its expected values, and
 * Shapes() multiplies the rows by the three details. PrimitiveMeshTest runs on all of them and
 * ClosedMeshTest on the closed ones.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

using engine::Mesh;
using engine::PrimitiveMesh;

struct Shape
{
    PrimitiveMesh mesh;
    const char* name;
    float boundingRadius;
    bool closed;
    engine::MeshDetail detail = engine::MeshDetail::Fine;
};

// The radii are distances from the origin to the farthest vertex. A unit cube gives sqrt(3 * 0.25)
// = 0.866, a cylinder of radius 0.5 and half height 1 gives sqrt(0.25 + 1) = 1.118, and a plane
// reaching 5 each way gives sqrt(50) = 7.07.
const Shape SHAPES[] = {
    {PrimitiveMesh::Cube, "Cube", std::sqrt(0.75f), true},
    {PrimitiveMesh::Sphere, "Sphere", 0.5f, true},
    {PrimitiveMesh::Capsule, "Capsule", 1.0f, true},
    {PrimitiveMesh::Cylinder, "Cylinder", std::sqrt(1.25f), true},
    {PrimitiveMesh::Disc, "Disc", 0.5f, true},
    {PrimitiveMesh::Plane, "Plane", std::sqrt(50.0f), false},
    {PrimitiveMesh::Quad, "Quad", std::sqrt(0.5f), false},
    {PrimitiveMesh::Torus, "Torus", 0.5f, true},
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape>
{
};

using Corner = std::tuple<long, long, long>;

// Rounds a position to steps of 0.0001, so vertices that share a place but differ in normal, as at
// a cube's corner, count as one. 0.5 becomes 5000.
Corner Key(glm::vec3 position)
{
    return {std::lround(position.x * 1e4f), std::lround(position.y * 1e4f), std::lround(position.z * 1e4f)};
}

TEST_P(PrimitiveMeshTest, TrianglesFaceTheWayTheirNormalsPoint)
{
    const Mesh& mesh = Mesh::Primitive(GetParam().mesh, GetParam().detail);
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    for (size_t i = 0; i < indices.size(); i += 3) {
        // Checked before the lookups below, which have no bounds check of their own.
        ASSERT_LT(std::max({indices[i], indices[i + 1], indices[i + 2]}), vertices.size());
        const glm::vec3 a = vertices[indices[i]].position;
        const glm::vec3 b = vertices[indices[i + 1]].position;
        const glm::vec3 c = vertices[indices[i + 2]].position;
        // The cross product is as long as twice the triangle's area, and its direction follows the
        // order of the corners. A positive dot product with a corner's normal means both look to
        // the same side.
        const glm::vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-8f) << "triangle " << i / 3 << " has no area";
        for (size_t k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(face, vertices[indices[i + k]].normal), 0.0f)
                << "triangle " << i / 3 << " winds inwards";
    }
}

// A type of its own, so that it can be instantiated with fewer shapes than its base.
class ClosedMeshTest : public PrimitiveMeshTest
{
};

TEST_P(ClosedMeshTest, HasNoHoles)
{
    const Mesh& mesh = Mesh::Primitive(GetParam().mesh, GetParam().detail);
    // Every edge of a closed surface is walked once in each direction.
    std::map<std::pair<Corner, Corner>, int> edges;
    const auto& indices = mesh.Indices();
    for (size_t i = 0; i < indices.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) {
            const Corner from = Key(mesh.Vertices()[indices[i + k]].position);
            // The remainder closes the loop: the edges run 0 to 1, 1 to 2 and 2 to 0.
            const Corner to = Key(mesh.Vertices()[indices[i + (k + 1) % 3]].position);
            ++edges[{from, to}];
        }
    // An edge at a hole is walked one way and has no entry for the other, which counts as 0 and
    // differs from its own count. The check with count() comes first because at() throws on a
    // missing key.
    for (const auto& [edge, count] : edges)
        ASSERT_EQ(edges.count({edge.second, edge.first}) ? edges.at({edge.second, edge.first}) : 0, count)
            << GetParam().name << " has an edge without its twin";
}

TEST_P(PrimitiveMeshTest, BoundingRadiusHoldsTheShape)
{
    EXPECT_NEAR(Mesh::Primitive(GetParam().mesh, GetParam().detail).BoundingRadius(), GetParam().boundingRadius, 1e-4f);
}

// Every shape in every detail; `closedOnly` keeps the closed ones.
std::vector<Shape> Shapes(bool closedOnly)
{
    std::vector<Shape> result;
    for (engine::MeshDetail detail : {engine::MeshDetail::Fine, engine::MeshDetail::Coarse, engine::MeshDetail::Shadow})
        for (Shape shape : SHAPES)
            if (shape.closed || !closedOnly) {
                shape.detail = detail;
                result.push_back(shape);
            }
    return result;
}

std::string CaseName(const ::testing::TestParamInfo<Shape>& info)
{
    // Indexed by the enum's value, so the order must match MeshDetail. The detail is part of the
    // name because each shape occurs three times and test names must differ, as in CubeFine and
    // CubeCoarse.
    static const char* const DETAILS[] = {"Fine", "Coarse", "Shadow"};
    return std::string(info.param.name) + DETAILS[static_cast<int>(info.param.detail)];
}

INSTANTIATE_TEST_SUITE_P(AllShapes, PrimitiveMeshTest, ::testing::ValuesIn(Shapes(false)), CaseName);
INSTANTIATE_TEST_SUITE_P(ClosedShapes, ClosedMeshTest, ::testing::ValuesIn(Shapes(true)), CaseName);

TEST(PrimitiveMeshDetailTest, CoarserDetailsHaveFewerTriangles)
{
    for (PrimitiveMesh shape : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                PrimitiveMesh::Disc, PrimitiveMesh::Torus}) {
        // Index counts stand for triangle counts, at three indices a triangle.
        const size_t fine = Mesh::Primitive(shape, engine::MeshDetail::Fine).Indices().size();
        const size_t coarse = Mesh::Primitive(shape, engine::MeshDetail::Coarse).Indices().size();
        const size_t shadow = Mesh::Primitive(shape, engine::MeshDetail::Shadow).Indices().size();
        EXPECT_LT(coarse, fine);
        EXPECT_LT(shadow, coarse);
    }
}

} // namespace
