#pragma once

#include "engine/render/GlProgram.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Renderer;

// Draws the 3D part of a frame into the bound framebuffer: sky, shadowed lit and unlit meshes (instanced by
// mesh), particles, trails and see-through meshes last, far to near.
class SceneDrawer
{
public:
    static constexpr int SHADOW_MAP_SIZE = 1024;
    // Shadows are drawn this far in front of the camera.
    static constexpr float SHADOW_DISTANCE = 25.0f;
    // Round meshes smaller than this on screen (radius in pixels) are drawn coarse; shadows use the coarsest.
    static constexpr float FINE_MESH_PIXELS = 40.0f;
    static constexpr size_t MESH_SLOTS = Mesh::SHAPE_COUNT * Mesh::DETAIL_COUNT;

    SceneDrawer();
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // The side of the shadow map in texels; SHADOW_MAP_SIZE until set.
    void SetShadowMapSize(int size);
    // The least detail, for a scene drawn at a fraction of its pixels: no shadow map, and round meshes under
    // LEAST_MESH_PIXELS on screen drawn with the shadows' coarsest shapes (each small triangle costs a software
    // rasteriser more than its pixels).
    void SetLeastDetail(bool least) { _leastDetail = least; }
    static constexpr float LEAST_MESH_PIXELS = 16.0f;
    // Draws what the main camera sees into the framebuffer bound now, `size` pixels large.
    void Draw(Renderer& renderer, glm::ivec2 size);
    // The camera transform and projection used for the last Draw (world canvases are drawn with them).
    const glm::mat4& ViewProjection() const { return _viewProjection; }
    bool HasCamera() const { return _hasCamera; }
    // Meshes drawn in the last frame after culling, and their triangles with those of the shadow pass.
    int DrawnInstances() const { return _drawnInstances; }
    int64_t DrawnTriangles() const { return _drawnTriangles; }

    struct Instance
    {
        glm::vec4 row0{1, 0, 0, 0};
        glm::vec4 row1{0, 1, 0, 0};
        glm::vec4 row2{0, 0, 1, 0};
        glm::vec4 color{1.0f};
        glm::vec4 rim{0.0f, 0.0f, 0.0f, 1.0f};
        glm::vec4 flags{1.0f, 1.0f, 1.0f, 0.0f};
    };

private:
    struct GpuMesh
    {
        unsigned int vao = 0;
        unsigned int vertices = 0;
        unsigned int indices = 0;
        int indexCount = 0;
    };
    struct Transparent
    {
        float distance = 0.0f;
        size_t slot = 0;
        Instance instance;
    };

    void Collect(Renderer& renderer, const glm::mat4& viewProjection, const glm::mat4& lightViewProjection,
                 glm::vec3 cameraPosition, bool shadows);
    void DrawShadows(const glm::mat4& lightViewProjection);
    void DrawSky(const Camera& camera, const glm::mat4& viewProjection);
    void DrawOpaque(const Camera& camera, const glm::mat4& lightViewProjection);
    void DrawTransparent();
    void DrawParticles(Renderer& renderer, const Camera& camera);
    void DrawTrails(Renderer& renderer, const Camera& camera);
    void SetMeshUniforms(GlProgram& program, const Camera& camera, const glm::mat4& lightViewProjection);
    // A mesh slot is a shape in one detail: detail * SHAPE_COUNT + shape.
    static size_t Slot(PrimitiveMesh shape, MeshDetail detail);
    using Group = std::array<std::vector<Instance>, MESH_SLOTS>;
    // Every instance of the frame goes into one buffer in one upload (a browser's GL pays for each upload);
    // each draw points the instance attributes at its part of it.
    void UploadInstances();
    void DrawGroup(const Group& group, const std::array<size_t, MESH_SLOTS>& firsts);
    void DrawInstances(size_t slot, size_t first, size_t count);
    glm::mat4 FitShadow(const Camera& camera, glm::vec3 lightDirection, float aspect) const;

    // The mesh program in four builds: bit 0 with the rim light, bit 1 with the shadow lookup.
    static constexpr size_t RIM_LIGHT = 1;
    static constexpr size_t SHADOWED = 2;
    std::array<std::unique_ptr<GlProgram>, 4> _meshPrograms;
    std::unique_ptr<GlProgram> _shadowProgram;
    std::unique_ptr<GlProgram> _skyProgram;
    std::unique_ptr<GlProgram> _particleProgram;
    std::unique_ptr<GlProgram> _colorProgram;
    std::array<GpuMesh, MESH_SLOTS> _meshes{};
    unsigned int _instanceBuffer = 0;
    unsigned int _emptyVao = 0;
    int _shadowMapSize = SHADOW_MAP_SIZE;
    bool _leastDetail = false;
    unsigned int _shadowTexture = 0;
    unsigned int _shadowFramebuffer = 0;
    unsigned int _particleVao = 0;
    unsigned int _particleCorners = 0;
    unsigned int _particleBuffer = 0;
    unsigned int _trailVao = 0;
    unsigned int _trailBuffer = 0;

    // Opaque meshes by the build that draws them (the shadowed ones without shadows when no map is drawn).
    std::array<Group, 4> _opaque;
    Group _casters;
    std::vector<Transparent> _transparent;
    // Where each group's lists and the see-through meshes (far to near) start in the frame's instances.
    std::array<std::array<size_t, MESH_SLOTS>, 4> _opaqueFirst{};
    std::array<size_t, MESH_SLOTS> _castersFirst{};
    size_t _transparentFirst = 0;
    std::vector<Instance> _frameInstances;
    std::vector<float> _streamData;
    glm::mat4 _viewProjection{1.0f};
    glm::vec3 _cameraPosition{0.0f};
    bool _hasCamera = false;
    bool _shadowsDrawn = false;
    int _drawnInstances = 0;
    int64_t _drawnTriangles = 0;
    float _aspect = 1.0f;
    // Pixels covered by one world unit at a distance of one unit.
    float _pixelsPerUnit = 1.0f;
};

} // namespace engine
