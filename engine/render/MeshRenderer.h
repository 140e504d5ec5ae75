#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/TweenTargets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

// Draws a built-in mesh with a material. The renderer starts with the shared material of its shader and colour;
// GetMaterial (and the float properties) give it a copy of its own first, so effects on one renderer never
// show on another.
class MeshRenderer : public Behaviour, public IFloatProperties
{
public:
    static void Reflect(Fields<MeshRenderer>& fields);

    PrimitiveMesh GetMesh() const { return _mesh; }
    void SetMesh(PrimitiveMesh mesh) { _mesh = mesh; }

    // The material drawn now; may be shared with other renderers.
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material, copied from the shared one on first use.
    Material& GetMaterial();
    // Makes `material` this renderer's own (it is not copied again).
    void SetMaterial(std::shared_ptr<Material> material);
    bool HasOwnMaterial() const { return _ownsMaterial; }

    Color GetColor() const { return _color; }
    void SetColor(Color color);

    float GetFloat(std::string_view property) const override;
    void SetFloat(std::string_view property, float value) override;

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    bool ReceiveShadows() const { return _receiveShadows; }

    // Recomputed only when the transform or an ancestor changed.
    const glm::mat4& WorldMatrix();
    // A change applied after the transform's, in world space, to what is drawn only: physics, picking and every
    // rule still see the transform (a giant drawn over a body of normal size). The identity clears it.
    void SetDrawnChange(const glm::mat4& change);
    // World-space bounding sphere (centre, radius).
    glm::vec4 WorldBounds();

    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshMatrices();

    PrimitiveMesh _mesh = PrimitiveMesh::Cube;
    ShaderKind _material = ShaderKind::Lit;
    Color _color = Color::White();
    bool _castShadows = true;
    bool _receiveShadows = true;

    // Chosen lazily from the fields while shared, so it is kept up to date even from const reads.
    mutable std::shared_ptr<Material> _current;
    bool _ownsMaterial = false;
    uint64_t _matrixVersion = 0;
    bool _matricesValid = false;
    glm::mat4 _world{1.0f};
    float _maxScale = 1.0f;
    glm::mat4 _drawnChange{1.0f};
    bool _hasDrawnChange = false;
};

} // namespace engine
