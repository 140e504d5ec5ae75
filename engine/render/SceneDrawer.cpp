/*
 * Turns the lists of enabled meshes, particles and trails into OpenGL draw calls for one frame
 * seen from the main camera. Draw fits a shadow box, culls and sorts the meshes into per-mesh
 * lists, uploads all their instances in one buffer, and then runs the passes: shadow map, opaque
 * meshes, sky, particles, trails and see-through meshes. The lists and their start offsets stay in
 * members, so collecting and uploading must come before the mesh passes. The passes also share GL
 * state: each sets just part of what it needs and leans on what an earlier one left, so reordering
 * them means checking depth, blend and cull state.
 */
#include "engine/render/SceneDrawer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PassTimer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/TrailRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

namespace engine {

namespace {
using Planes = std::array<glm::vec4, 6>;

// Takes the six clip planes straight from a view-projection matrix: a point is inside when -w <=
// x, y, z <= w, and each of those six tests is a plane made by adding or subtracting matrix rows.
// The planes come out in the space the matrix transforms from, here world space, with normals
// pointing inwards.
Planes FrustumPlanes(const glm::mat4& m)
{
    // glm indexes a matrix as m[column][row], so a row has to be gathered across the four columns.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Order: left, right, bottom, top, near, far. The near plane as row3 + row2 holds for clip
    // depth from -w to w, which is what orthoLH_NO produces in FitShadow.
    Planes planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    // Dividing by the length of the normal makes plane distances come out in world units, so they
    // can be compared with a sphere's radius. The lower limit avoids a division by zero.
    for (glm::vec4& plane : planes)
        plane /= std::max(glm::length(glm::vec3(plane)), 1e-12f);
    return planes;
}

// The sphere has its centre in xyz and its radius in w. It is rejected once it lies wholly behind
// one plane: with radius 2, a centre 1.5 behind still counts as visible and 2.5 behind does not.
// Near a frustum corner a sphere outside may still pass, which costs a draw but never loses a
// visible mesh.
bool SphereVisible(const Planes& planes, glm::vec4 sphere)
{
    for (const glm::vec4& plane : planes)
        if (glm::dot(glm::vec3(plane), glm::vec3(sphere)) + plane.w < -sphere.w)
            return false;
    return true;
}

// Ids of the material properties read for meshes and the sky, looked up by name once instead of
// once per mesh and frame.
struct PropertyIds
{
    int rimIntensity = Material::PropertyToId(Material::RIM_INTENSITY);
    int rimPower = Material::PropertyToId("_RimPower");
    int rimScale = Material::PropertyToId("_RimScale");
    int exponent = Material::PropertyToId("_Exponent");
};

const PropertyIds& Ids()
{
    // Built on the first call, so the ids are not requested while global objects are still being
    // initialised.
    static const PropertyIds ids;
    return ids;
}

glm::vec3 Rgb(Color color)
{
    return {color.r, color.g, color.b};
}

// An instance is six vec4 attributes from location 3 on: three rows of the model matrix, colour, rim, flags.
constexpr GLuint FIRST_INSTANCE_ATTRIBUTE = 3;
constexpr GLuint INSTANCE_ATTRIBUTES = 6;
// PointInstanceAttributes steps through an Instance in vec4 units, so a field added to the struct
// without raising INSTANCE_ATTRIBUTES stops the build here. Six vec4 make 96 bytes.
static_assert(sizeof(SceneDrawer::Instance) == INSTANCE_ATTRIBUTES * sizeof(glm::vec4));

// Points the bound mesh's instance attributes at the instance `offset` bytes into the bound array buffer.
void PointInstanceAttributes(size_t offset)
{
    // The pointers are stored in the bound vertex array together with the buffer bound to
    // GL_ARRAY_BUFFER at this moment, so both must be bound first. For the instance at index 10
    // the offset is 960, and attribute 5, the third row, is read from 960 + 32 = 992.
    for (GLuint i = 0; i < INSTANCE_ATTRIBUTES; ++i)
        glVertexAttribPointer(FIRST_INSTANCE_ATTRIBUTE + i, 4, GL_FLOAT, GL_FALSE, sizeof(SceneDrawer::Instance),
                              reinterpret_cast<const void*>(offset + i * sizeof(glm::vec4)));
}

// Replaces the whole content of the buffer and leaves it bound to GL_ARRAY_BUFFER.
void Upload(GLuint buffer, const void* data, size_t bytes)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphaning the store each time lets the driver keep drawing from the previous contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}
} // namespace

// Builds the programs, vertex arrays, buffers and shadow framebuffer that Draw reuses each frame.
// It needs a current GL context, and it leaves framebuffer 0 and no vertex array bound.
SceneDrawer::SceneDrawer()
{
    const std::string instanced = shaders::INSTANCE_TRANSFORM;
    // The index is the bit set of features: build 0 has neither define, 1 the rim light, 2 the
    // shadows and 3 both. The defines go in front of the fragment source only, so the four builds
    // share one vertex source.
    for (size_t build = 0; build < _meshPrograms.size(); ++build) {
        const std::string defines = std::string(build & RIM_LIGHT ? "#define RIM_LIGHT\n" : "") +
                                    (build & SHADOWED ? "#define SHADOWS\n" : "");
        _meshPrograms[build] = std::make_unique<GlProgram>("mesh", instanced + shaders::MESH_VERTEX,
                                                           defines + shaders::MESH_FRAGMENT);
    }
    _shadowProgram =
        std::make_unique<GlProgram>("shadow", instanced + shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT);
    _skyProgram = std::make_unique<GlProgram>("sky", shaders::SKY_VERTEX, shaders::SKY_FRAGMENT);
    _particleProgram = std::make_unique<GlProgram>("particle", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT);
    _colorProgram = std::make_unique<GlProgram>("color", shaders::COLOR_VERTEX, shaders::COLOR_FRAGMENT);

    glGenBuffers(1, &_instanceBuffer);
    for (size_t i = 0; i < _meshes.size(); ++i) {
        // Undoes Slot(): the remainder is the shape and the quotient the detail. If there were 6
        // shapes, slot 8 would be shape 2 in detail 1. The two formulas must change together.
        const Mesh& mesh = Mesh::Primitive(static_cast<PrimitiveMesh>(i % Mesh::SHAPE_COUNT),
                                           static_cast<MeshDetail>(i / Mesh::SHAPE_COUNT));
        GpuMesh& gpu = _meshes[i];
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                     mesh.Vertices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &gpu.indices);
        // The index buffer binding is part of the vertex array's state, so it has to be made while
        // this vertex array is bound; DrawInstances then binds only the vertex array to get its
        // indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                     mesh.Indices().data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<int>(mesh.Indices().size());
        // From here the attribute pointers refer to the shared instance buffer instead of this
        // mesh's vertices. It has no storage yet; UploadInstances gives it some before anything is
        // drawn.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        for (GLuint i = 0; i < INSTANCE_ATTRIBUTES; ++i) {
            glEnableVertexAttribArray(FIRST_INSTANCE_ATTRIBUTE + i);
            // A divisor of 1 advances the attribute once per instance rather than once per vertex.
            glVertexAttribDivisor(FIRST_INSTANCE_ATTRIBUTE + i, 1);
        }
        PointInstanceAttributes(0);
    }

    // The sky is drawn without vertex attributes, but a core profile still wants a vertex array
    // bound for a draw.
    glGenVertexArrays(1, &_emptyVao);

    // A unit square around the origin, its corners in triangle strip order; each particle is an
    // instance of it.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &_particleVao);
    glBindVertexArray(_particleVao);
    glGenBuffers(1, &_particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, _particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &_particleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    // A particle is 8 floats: position and size at location 1, colour at location 2. DrawParticles
    // writes them in this order and divides by 8 to count them.
    for (GLuint location = 1; location <= 2; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>((location - 1) * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }

    glGenVertexArrays(1, &_trailVao);
    glBindVertexArray(_trailVao);
    glGenBuffers(1, &_trailBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _trailBuffer);
    glEnableVertexAttribArray(0);
    // A trail vertex is 7 floats, position then colour, and advances per vertex since trails are
    // not instanced.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    // Null data only reserves the storage; DrawShadows clears it before use.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowMapSize, _shadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sample returns the result of testing a reference depth against the
    // stored one, and linear filtering can blend neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth only, so colour drawing and reading are switched off for it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Deletes the GL names made in the constructor, so the context must still be current. The programs
// are held by unique_ptr and go after this body.
SceneDrawer::~SceneDrawer()
{
    for (GpuMesh& gpu : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }
    const GLuint buffers[] = {_instanceBuffer, _particleCorners, _particleBuffer, _trailBuffer};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {_emptyVao, _particleVao, _trailVao};
    glDeleteVertexArrays(3, arrays);
    glDeleteFramebuffers(1, &_shadowFramebuffer);
    glDeleteTextures(1, &_shadowTexture);
}

// Draws one frame into whatever framebuffer is bound on entry. The matrices and pixel scale are
// set first because Collect and the passes read them from members.
void SceneDrawer::Draw(Renderer& renderer, glm::ivec2 size)
{
    _drawnInstances = 0;
    _drawnTriangles = 0;
    Camera* camera = Camera::Main();
    _hasCamera = camera != nullptr;
    glViewport(0, 0, size.x, size.y);
    // glClear obeys the depth mask, so depth writing must be on for the clear to reach the depth
    // buffer.
    glDepthMask(GL_TRUE);
    // Without a main camera the frame is just black. The view-projection matrix keeps its previous
    // value, so HasCamera tells whether it belongs to this frame.
    if (!camera) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    _aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    // The visible height at distance 1 is 2 * tan(fov / 2). With 1080 pixels and 60 degrees that
    // is 1080 / 1.1547, about 935 pixels per unit.
    _pixelsPerUnit = static_cast<float>(size.y) / (2.0f * std::tan(glm::radians(camera->FieldOfViewFor(_aspect)) * 0.5f));
    _viewProjection = camera->ProjectionMatrix(_aspect) * camera->ViewMatrix();
    _cameraPosition = camera->GetTransform().Position();

    const Light* light = Light::Main();
    // A shadow strength of zero would change nothing on screen, so it skips the pass as well.
    const bool shadows = !_leastDetail && light && light->Shadows() && light->ShadowStrength() > 0.0f;
    // The identity matrix stands in when there is no light; shadows is false then, so Collect does
    // not test casters against it.
    const glm::mat4 lightViewProjection = light ? FitShadow(*camera, light->Direction(), _aspect) : glm::mat4(1.0f);
    Collect(renderer, _viewProjection, lightViewProjection, _cameraPosition, shadows);
    UploadInstances();
    PassTimer::Mark("collect and cull");

    // The caller's framebuffer need not be 0, so its name is read before DrawShadows binds its own
    // and is put back afterwards, along with the viewport.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Without a caster in the light's box the map would stay clear: the pass is skipped and nothing is shadowed.
    _shadowsDrawn = shadows && std::any_of(_casters.begin(), _casters.end(),
                                           [](const std::vector<Instance>& list) { return !list.empty(); });
    if (_shadowsDrawn)
        DrawShadows(lightViewProjection);
    PassTimer::Mark("shadow map");
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, size.x, size.y);

    // The sky is drawn wherever the depth stays clear, so with it every pixel is written and only depth needs
    // clearing (a software driver spends as long on a colour clear as on a pass).
    const bool sky = camera->ClearFlags() == CameraClearFlags::Skybox;
    const Color background = camera->BackgroundColor();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PassTimer::Mark("clear");
    DrawOpaque(*camera, lightViewProjection);
    PassTimer::Mark("opaque meshes");
    // After the opaque meshes, so the sky is shaded only where nothing covers it.
    if (sky)
        DrawSky(*camera, _viewProjection);
    PassTimer::Mark("sky");
    DrawParticles(renderer, *camera);
    PassTimer::Mark("particles");
    DrawTrails(renderer, *camera);
    PassTimer::Mark("trails");
    DrawTransparent();
    PassTimer::Mark("transparent meshes");
    glBindVertexArray(0);
}

// Reallocates the storage under the same texture name, so the shadow framebuffer's attachment
// needs no change. Sizes below 1 become 1, and an unchanged size returns early to spare the
// reallocation.
void SceneDrawer::SetShadowMapSize(int size)
{
    size = std::max(size, 1);
    if (size == _shadowMapSize)
        return;
    _shadowMapSize = size;
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Returns the matrix from world space to the shadow map's clip space. The box encloses the eight
// corners of the view from the near plane to SHADOW_DISTANCE, or to the far plane if that is
// nearer.
glm::mat4 SceneDrawer::FitShadow(const Camera& camera, glm::vec3 lightDirection, float aspect) const
{
    // The up vector must not be parallel to the light's direction. Within about 8 degrees of
    // vertical (y beyond 0.99 for a unit direction) z is used instead of y.
    const glm::quat lightRotation = Transform::LookRotation(
        lightDirection, std::abs(lightDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
    // Only a rotation: leaving out the camera's position ties light space to the world origin,
    // which is what makes the snapping to whole texels below hold still.
    const glm::mat4 lightView = glm::mat4_cast(glm::inverse(lightRotation));
    // The box around the near part of the view, as the light sees it.
    const Transform& view = camera.GetTransform();
    const float tanHalf = std::tan(glm::radians(camera.FieldOfViewFor(aspect)) * 0.5f);
    // Starts inside out, so the first corner sets both limits.
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(-std::numeric_limits<float>::max());
    for (float distance : {camera.NearClipPlane(), std::min(camera.FarClipPlane(), SHADOW_DISTANCE)})
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f}) {
                // Half the view's height at a distance is tanHalf * distance, and half its width
                // is that times the aspect. At 25 units and 60 degrees the half height is about
                // 14.4.
                const glm::vec3 corner = view.Position() + view.Forward() * distance +
                                         view.Right() * (x * tanHalf * aspect * distance) +
                                         view.Up() * (y * tanHalf * distance);
                const glm::vec3 local(lightView * glm::vec4(corner, 1.0f));
                low = glm::min(low, local);
                high = glm::max(high, local);
            }
    // Whole units of size and whole texels of position keep shadow edges still while the camera only moves.
    const glm::vec2 size = glm::ceil(glm::vec2(high - low)) + 1.0f;
    // A box 30.2 wide becomes 31 + 1 = 32, so with 1024 texels each covers 0.03125. A low edge at
    // 5.04 then snaps down to texel 161, at 5.03125. The added unit makes up for that shift, so
    // the far edge still covers the view.
    const glm::vec2 texel = size / static_cast<float>(_shadowMapSize);
    const glm::vec2 origin = glm::floor(glm::vec2(low) / texel) * texel;
    // Casters a little towards the light from the view still throw shadows into it (things up to about 20 tall).
    const float reach = 20.0f;
    // Light space looks along +z, so a smaller z is closer to the light, and subtracting the reach
    // moves the near plane towards it.
    const glm::mat4 projection =
        glm::orthoLH_NO(origin.x, origin.x + size.x, origin.y, origin.y + size.y, low.z - reach, high.z);
    return projection * lightView;
}

// Sorts the meshes into the lists the passes draw from. One mesh may land in a view list and in
// the casters, or in the casters alone when it is off screen but its shadow may fall into view.
void SceneDrawer::Collect(Renderer& renderer, const glm::mat4& viewProjection, const glm::mat4& lightViewProjection,
                          glm::vec3 cameraPosition, bool shadows)
{
    // Clearing keeps each vector's capacity, so a steady scene settles into frames without new
    // allocations here.
    for (Group& group : _opaque)
        for (auto& list : group)
            list.clear();
    for (auto& list : _casters)
        list.clear();
    _transparent.clear();
    const Planes view = FrustumPlanes(viewProjection);
    const Planes light = FrustumPlanes(lightViewProjection);
    const PropertyIds& ids = Ids();
    for (MeshRenderer* meshRenderer : renderer.MeshRenderers().Items()) {
        const glm::vec4 bounds = meshRenderer->WorldBounds();
        // A radius of zero or less means there is nothing to draw.
        if (bounds.w <= 0.0f)
            continue;
        const bool visible = SphereVisible(view, bounds);
        const bool caster = shadows && meshRenderer->CastShadows() && SphereVisible(light, bounds);
        if (!visible && !caster)
            continue;
        const Material& material = *meshRenderer->SharedMaterial();
        // The sky has its own pass, which takes its material from RenderSettings, so meshes with a
        // sky material are left out.
        if (material.Shader() == ShaderKind::Sky)
            continue;
        Instance instance;
        const glm::mat4& model = meshRenderer->WorldMatrix();
        // Stores the upper three rows of the matrix. The fourth row of an affine matrix is always
        // 0, 0, 0, 1 and need not be sent.
        instance.row0 = glm::vec4(model[0][0], model[1][0], model[2][0], model[3][0]);
        instance.row1 = glm::vec4(model[0][1], model[1][1], model[2][1], model[3][1]);
        instance.row2 = glm::vec4(model[0][2], model[1][2], model[2][2], model[3][2]);
        instance.color = material.GetColor().ToVec4();
        const bool lit = material.Shader() == ShaderKind::Lit;
        // Unlit meshes keep the default black rim, which also sends them to the builds without rim
        // light. The colour is multiplied by intensity and scale here, and the power in w is kept
        // at 0.01 or above.
        if (lit) {
            const float rim = material.GetFloat(ids.rimIntensity) * material.GetFloat(ids.rimScale);
            instance.rim =
                glm::vec4(Rgb(material.GetColor("_RimColor")) * rim, std::max(material.GetFloat(ids.rimPower), 0.01f));
        }
        // The flags are lit, receives shadows, and handedness: -1 for a mirrored matrix, such as a
        // scale of (-1, 1, 1), whose determinant is negative. The fourth is unused and stays 0.
        instance.flags = {lit ? 1.0f : 0.0f, meshRenderer->ReceiveShadows() ? 1.0f : 0.0f,
                          glm::determinant(glm::mat3(model)) < 0.0f ? -1.0f : 1.0f, 0.0f};
        const float distance = glm::distance(glm::vec3(bounds), cameraPosition);
        // The radius on screen in pixels. At 935 pixels per unit, a radius of 0.5 covers about 47
        // pixels at distance 10 (fine), 23 at 20 (coarse) and 16 at 30, just under the limit where
        // least detail takes the shadow shape. The lower limit on the distance covers a camera at
        // the mesh's centre.
        const float pixels = bounds.w * _pixelsPerUnit / std::max(distance, 1e-3f);
        const MeshDetail detail = pixels >= FINE_MESH_PIXELS                   ? MeshDetail::Fine
                                  : !_leastDetail || pixels >= LEAST_MESH_PIXELS ? MeshDetail::Coarse
                                                                                : MeshDetail::Shadow;
        const size_t slot = Slot(meshRenderer->GetMesh(), detail);
        // An alpha a hair below 1 still counts as opaque, so rounding does not push a solid mesh
        // into the blended pass.
        const bool seeThrough = instance.color.w < 0.999f;
        // Counts what the camera sees; a mesh that only casts a shadow is not included.
        _drawnInstances += visible ? 1 : 0;
        // The opaque lists are indexed by the same bits as the programs: a rim that is not black
        // sets bit 0 and receiving shadows sets bit 1. See-through meshes go to one list because
        // they are drawn by distance instead.
        if (visible && seeThrough)
            _transparent.push_back({distance, slot, instance});
        else if (visible)
            _opaque[(glm::vec3(instance.rim) != glm::vec3(0.0f) ? RIM_LIGHT : 0) |
                    (meshRenderer->ReceiveShadows() ? SHADOWED : 0)][slot]
                .push_back(instance);
        // See-through meshes cast no shadow. The shadow pass uses the coarsest shape whatever
        // detail was chosen for the view.
        if (caster && !seeThrough)
            _casters[Slot(meshRenderer->GetMesh(), MeshDetail::Shadow)].push_back(instance);
    }
}

size_t SceneDrawer::Slot(PrimitiveMesh shape, MeshDetail detail)
{
    return static_cast<size_t>(detail) * Mesh::SHAPE_COUNT + static_cast<size_t>(shape);
}

// Lays out the buffer as casters, then the four opaque groups, then the see-through meshes, and
// records where each list starts. It must run after Collect and before any mesh is drawn.
void SceneDrawer::UploadInstances()
{
    _frameInstances.clear();
    auto append = [this](const Group& group, std::array<size_t, MESH_SLOTS>& firsts) {
        for (size_t slot = 0; slot < group.size(); ++slot) {
            // Starts count instances, not bytes. Lists of 3, 0 and 2 at the front start at 0, 3
            // and 3; the empty one is harmless because DrawInstances skips a count of 0.
            firsts[slot] = _frameInstances.size();
            _frameInstances.insert(_frameInstances.end(), group[slot].begin(), group[slot].end());
        }
    };
    append(_casters, _castersFirst);
    for (size_t build = 0; build < _opaque.size(); ++build)
        append(_opaque[build], _opaqueFirst[build]);
    // Sorting has to come before the copy below, since DrawTransparent takes item i to be instance
    // _transparentFirst + i. The stable sort keeps equal distances in list order, so their order
    // does not change at random between frames.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    _transparentFirst = _frameInstances.size();
    for (const Transparent& item : _transparent)
        _frameInstances.push_back(item.instance);
    if (!_frameInstances.empty())
        Upload(_instanceBuffer, _frameInstances.data(), _frameInstances.size() * sizeof(Instance));
}

void SceneDrawer::DrawGroup(const Group& group, const std::array<size_t, MESH_SLOTS>& firsts)
{
    for (size_t slot = 0; slot < group.size(); ++slot)
        DrawInstances(slot, firsts[slot], group[slot].size());
}

// Draws count copies of one mesh, starting at instance first of the frame's buffer.
void SceneDrawer::DrawInstances(size_t slot, size_t first, size_t count)
{
    if (count == 0)
        return;
    const GpuMesh& gpu = _meshes[slot];
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const size_t offset = first * sizeof(Instance);
    // The start is applied by moving the attribute pointers, so the draw call needs no base
    // instance. The vertex array keeps the pointers from its last draw, which is why they are set
    // each time.
    PointInstanceAttributes(offset);
    // Widened before multiplying, so large scenes do not overflow an int. The shadow pass comes
    // through here too and is counted.
    _drawnTriangles += static_cast<int64_t>(gpu.indexCount / 3) * static_cast<int64_t>(count);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

// Fills the shadow map with the depth of the casters as the light sees them. It leaves its own
// framebuffer and viewport set; Draw restores both.
void SceneDrawer::DrawShadows(const glm::mat4& lightViewProjection)
{
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, _shadowMapSize, _shadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both sides cast, so flat planes and quads throw shadows too.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more so on steep slopes, so that lit
    // surfaces do not shadow themselves in speckles. It is switched off again below because the
    // state would shift the depth of later passes.
    glPolygonOffset(2.0f, 4.0f);
    _shadowProgram->Use();
    _shadowProgram->Set("uLightViewProjection", lightViewProjection);
    DrawGroup(_casters, _castersFirst);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneDrawer::DrawSky(const Camera& camera, const glm::mat4& viewProjection)
{
    const std::shared_ptr<Material> sky = RenderSettings::SkyMaterial();
    // The sky lies on the far plane: it passes only where the depth is still clear.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth equals that of the far plane, so GL_LESS would reject the whole sky.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _skyProgram->Use();
    _skyProgram->Set("uInverseViewProjection", glm::inverse(viewProjection));
    _skyProgram->Set("uCameraPosition", camera.GetTransform().Position());
    _skyProgram->Set("uTop", Rgb(sky->GetColor("_TopColor")));
    _skyProgram->Set("uHorizon", Rgb(sky->GetColor("_HorizonColor")));
    _skyProgram->Set("uBottom", Rgb(sky->GetColor("_BottomColor")));
    // Keeps the exponent above zero when the material sets none or a negative one.
    _skyProgram->Set("uExponent", std::max(sky->GetFloat(Ids().exponent), 0.01f));
    glBindVertexArray(_emptyVao);
    // One triangle with no vertex data behind it; the vertex shader has to make the positions
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Particles, trails and see-through meshes do not set the depth function themselves, so it
    // must go back to GL_LESS here.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Makes the program current and sets everything that is the same for all its instances. Uniform
// values stay with their program, so each build in use needs its own call per frame.
void SceneDrawer::SetMeshUniforms(GlProgram& program, const Camera& camera, const glm::mat4& lightViewProjection)
{
    const Light* light = Light::Main();
    program.Use();
    program.Set("uViewProjection", _viewProjection);
    program.Set("uLightViewProjection", lightViewProjection);
    program.Set("uCameraPosition", camera.GetTransform().Position());
    // Without a light the direction is straight up and the colour black, which leaves the ambient
    // colour as the only light passed in.
    program.Set("uToLight", light ? -light->Direction() : glm::vec3(0.0f, 1.0f, 0.0f));
    program.Set("uLightColor", light ? Rgb(light->GetColor()) * light->Intensity() : glm::vec3(0.0f));
    program.Set("uAmbient", Rgb(RenderSettings::AmbientColor()));
    // _shadowsDrawn is true only when Draw found a light, so the pointer is not null when it is
    // read here.
    program.Set("uShadowStrength", _shadowsDrawn ? light->ShadowStrength() : 0.0f);
    program.Set("uShadowMap", 0);
    // Fog is packed as start, end and an on/off switch of 1 or 0.
    program.Set("uFog", glm::vec3(RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(),
                                        RenderSettings::Fog() ? 1.0f : 0.0f));
    program.Set("uFogColor", Rgb(RenderSettings::FogColor()));
    // Unit 0 matches the value given to uShadowMap. The texture is bound even when no map was
    // drawn this frame.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
}

// Draws the four opaque groups, then prepares the program that DrawTransparent uses later.
void SceneDrawer::DrawOpaque(const Camera& camera, const glm::mat4& lightViewProjection)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Triangles wind so that cross(b - a, c - a) points out; through a left-handed projection that is clockwise.
    glEnable(GL_CULL_FACE);
    // Culling face and winding stay set for DrawTransparent, which only switches culling back on.
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Without a shadow map the shadow bit is masked out of the program index, so group 3 is drawn
    // with program 1 and group 2 with program 0. The lists themselves stay as Collect filled them.
    const size_t shadowed = _shadowsDrawn ? SHADOWED : 0;
    for (size_t build = 0; build < _opaque.size(); ++build) {
        // An empty group would still cost a program switch and a full set of uniforms.
        const bool empty = std::all_of(_opaque[build].begin(), _opaque[build].end(),
                                       [](const std::vector<Instance>& list) { return list.empty(); });
        if (empty)
            continue;
        SetMeshUniforms(*_meshPrograms[build & (RIM_LIGHT | shadowed)], camera, lightViewProjection);
        DrawGroup(_opaque[build], _opaqueFirst[build]);
    }
    // See-through meshes are few: they take the build with everything.
    SetMeshUniforms(*_meshPrograms[RIM_LIGHT | shadowed], camera, lightViewProjection);
}

// Draws the see-through meshes far to near, blended over everything else. The depth test is still
// on from the earlier passes, so opaque meshes hide them, but they write no depth and do not hide
// each other.
void SceneDrawer::DrawTransparent()
{
    if (_transparent.empty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    // Has to pick the same build as the last lines of DrawOpaque, which set its uniforms; here it
    // is only made current.
    _meshPrograms[RIM_LIGHT | (_shadowsDrawn ? SHADOWED : 0)]->Use();
    size_t first = 0;
    // Joins neighbours with the same mesh into one draw. Slots 4, 4, 7, 4 give three draws of 2, 1
    // and 1 instances; gathering all of slot 4 would break the far to near order. The extra step
    // at i == size closes the last run.
    for (size_t i = 1; i <= _transparent.size(); ++i)
        if (i == _transparent.size() || _transparent[i].slot != _transparent[first].slot) {
            DrawInstances(_transparent[first].slot, _transparentFirst + first, i - first);
            first = i;
        }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Gathers the particles of all systems into one instanced draw per blend mode, ordinary blending
// first and additive second. Particles are not sorted by distance.
void SceneDrawer::DrawParticles(Renderer& renderer, const Camera& camera)
{
    const Transform& view = camera.GetTransform();
    for (int pass = 0; pass < 2; ++pass) {
        const bool additive = pass == 1;
        _streamData.clear();
        for (ParticleSystem* system : renderer.ParticleSystems().Items()) {
            if (system->Additive() != additive || system->ParticleCount() == 0)
                continue;
            // Particles simulated in local space are moved to world space here; the others already
            // are. Only the position goes through the matrix.
            const glm::mat4 toWorld =
                system->SimulatesInWorldSpace() ? glm::mat4(1.0f) : system->GetTransform().LocalToWorld();
            for (const Particle& particle : system->Particles()) {
                const glm::vec3 position = glm::vec3(toWorld * glm::vec4(particle.position, 1.0f));
                const Color color = system->ColorOf(particle);
                _streamData.insert(_streamData.end(), {position.x, position.y, position.z, system->SizeOf(particle),
                                                       color.r, color.g, color.b, color.a});
            }
        }
        if (_streamData.empty())
            continue;
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Additive particles add their colour to what is there, so the order among them does not
        // matter.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        _particleProgram->Use();
        _particleProgram->Set("uViewProjection", _viewProjection);
        // The camera's own axes let the shader spread each square so that it faces the view.
        _particleProgram->Set("uCameraRight", view.Right());
        _particleProgram->Set("uCameraUp", view.Up());
        glBindVertexArray(_particleVao);
        Upload(_particleBuffer, _streamData.data(), _streamData.size() * sizeof(float));
        // Four corners per particle, eight floats per instance: 24 floats are 3 particles.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_streamData.size() / 8));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Builds a ribbon along each trail, turned towards the camera, and draws all trails at once. The
// scratch buffer is shared with the particles, whose data has been uploaded by now.
void SceneDrawer::DrawTrails(Renderer& renderer, const Camera& camera)
{
    _streamData.clear();
    const glm::vec3 eye = camera.GetTransform().Position();
    for (TrailRenderer* trail : renderer.Trails().Items()) {
        const auto& points = trail->Points();
        // A ribbon needs at least one segment, and the trail's time is a divisor below.
        if (points.size() < 2 || trail->Time() <= 0.0f)
            continue;
        // Points run from oldest to newest, and age is measured from the newest point rather than
        // from the clock.
        const double newest = points.back().time;
        auto edge = [&](size_t i, glm::vec3& left, glm::vec3& right, Color& color) {
            // The direction at a point runs from its previous to its next neighbour, which smooths
            // the bends; at either end the point itself takes the place of the missing neighbour.
            const glm::vec3 before = points[i > 0 ? i - 1 : i].position;
            const glm::vec3 after = points[i + 1 < points.size() ? i + 1 : i].position;
            const glm::vec3 along = after - before;
            // Perpendicular both to the trail and to the line to the eye, so the ribbon shows its
            // full width to the camera. Where the trail points straight at the eye, or points
            // coincide, the product vanishes and the width falls to zero instead of dividing by
            // zero.
            glm::vec3 side = glm::cross(along, eye - points[i].position);
            const float length = glm::length(side);
            side = length > 1e-6f ? side / length : glm::vec3(0.0f);
            // 0 at the newest point, 1 at the oldest.
            const float age = std::clamp(static_cast<float>((newest - points[i].time) / trail->Time()), 0.0f, 1.0f);
            // With width 1, end width 0 and a time of 2 seconds, a point 0.5 seconds older than
            // the newest has age 0.25 and width 0.75.
            const float width = trail->Width() + (trail->EndWidth() - trail->Width()) * age;
            color = Color::Lerp(trail->StartColor(), trail->EndColor(), age);
            left = points[i].position - side * (width * 0.5f);
            right = points[i].position + side * (width * 0.5f);
        };
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            glm::vec3 a0, a1, b0, b1;
            Color ca, cb;
            // The end of one segment and the start of the next come from the same calculation, so
            // they meet without a gap.
            edge(i, a0, a1, ca);
            edge(i + 1, b0, b1, cb);
            // Two separate triangles per segment rather than a strip, so that different trails can
            // share one draw without being joined. Three points give 2 segments and 12 vertices.
            const std::array<std::pair<glm::vec3, Color>, 6> corners = {
                {{a0, ca}, {a1, ca}, {b1, cb}, {a0, ca}, {b1, cb}, {b0, cb}}};
            for (const auto& [position, color] : corners)
                _streamData.insert(_streamData.end(),
                                   {position.x, position.y, position.z, color.r, color.g, color.b, color.a});
        }
    }
    if (_streamData.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // A ribbon is flat and its winding depends on the side it is seen from, so neither side may be
    // culled.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _colorProgram->Use();
    _colorProgram->Set("uViewProjection", _viewProjection);
    glBindVertexArray(_trailVao);
    Upload(_trailBuffer, _streamData.data(), _streamData.size() * sizeof(float));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_streamData.size() / 7));
    // Leaves depth writing on and blending off, as the other blended passes do, so that a later
    // clear or opaque draw works as expected.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace engine
