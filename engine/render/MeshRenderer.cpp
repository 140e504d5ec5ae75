/*
 * Keeps two cached things in step with their sources: the material, chosen from _material and
 * _color, and the world matrix, built from the transform. While _ownsMaterial is false the
 * material may be shared, so property writes go through GetMaterial, which clones it first.
 * WorldMatrix and WorldBounds both refresh the matrix before reading it. OnEnable and OnDisable
 * put the component on the Renderer's list and take it off.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

void MeshRenderer::Reflect(Fields<MeshRenderer>& fields)
{
    fields.Field("_mesh", &MeshRenderer::_mesh)
        .Field("_material", &MeshRenderer::_material)
        .Field("_color", &MeshRenderer::_color)
        .Field("_castShadows", &MeshRenderer::_castShadows)
        .Field("_receiveShadows", &MeshRenderer::_receiveShadows);
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const
{
    // Fields written after the material was chosen (by a loader or a copy) choose it again.
    if (!_ownsMaterial && (!_current || _current->Shader() != _material || _current->GetColor() != _color))
        _current = Material::Shared(_material, _color);
    return _current;
}

// Null leaves _material and _color as they are, so the next SharedMaterial call looks one up from
// them.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    _current = std::move(material);
    _ownsMaterial = false;
    if (_current) {
        _material = _current->Shader();
        _color = _current->GetColor();
    }
}

Material& MeshRenderer::GetMaterial()
{
    if (!_ownsMaterial) {
        _current = SharedMaterial()->Clone();
        _ownsMaterial = true;
    }
    return *_current;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material)
{
    SetSharedMaterial(std::move(material));
    // Set after SetSharedMaterial, which clears the flag; null leaves the renderer on a shared
    // material.
    _ownsMaterial = _current != nullptr;
}

void MeshRenderer::SetColor(Color color)
{
    _color = color;
    if (_ownsMaterial)
        _current->SetColor(color);
    else if (!_current || _current->Shader() == _material)
        _current = Material::Shared(_material, color);
    else
        GetMaterial().SetColor(color);
}

float MeshRenderer::GetFloat(std::string_view property) const
{
    return SharedMaterial()->GetFloat(property);
}

void MeshRenderer::SetFloat(std::string_view property, float value)
{
    GetMaterial().SetFloat(property, value);
}

void MeshRenderer::RefreshMatrices()
{
    const Transform& transform = GetTransform();
    if (_matricesValid && _matrixVersion == transform.Version())
        return;
    _world = _hasDrawnChange ? _drawnChange * transform.LocalToWorld() : transform.LocalToWorld();
    // The longest axis scales the bounding sphere: axis lengths 1, 2 and 3 turn a radius of 0.5
    // into 1.5.
    _maxScale = std::max(
        {glm::length(glm::vec3(_world[0])), glm::length(glm::vec3(_world[1])), glm::length(glm::vec3(_world[2]))});
    _matrixVersion = transform.Version();
    _matricesValid = true;
}

void MeshRenderer::SetDrawnChange(const glm::mat4& change)
{
    if (change == _drawnChange)
        return;
    _drawnChange = change;
    _hasDrawnChange = change != glm::mat4(1.0f);
    // The transform's version does not move with this change, so the cached matrix has to be
    // dropped here.
    _matricesValid = false;
}

const glm::mat4& MeshRenderer::WorldMatrix()
{
    RefreshMatrices();
    return _world;
}

glm::vec4 MeshRenderer::WorldBounds()
{
    RefreshMatrices();
    return {glm::vec3(_world[3]), Mesh::Primitive(_mesh).BoundingRadius() * _maxScale};
}

void MeshRenderer::OnEnable()
{
    Renderer::Current().MeshRenderers().Add(*this);
}

void MeshRenderer::OnDisable()
{
    if (Renderer* renderer = Renderer::Find())
        renderer->MeshRenderers().Remove(*this);
}

} // namespace engine
