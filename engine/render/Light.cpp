/*
 * A light joins the current renderer's list when enabled and leaves it when disabled, and Main
 * reads the front of that list.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::Reflect(Fields<Light>& fields)
{
    fields.Field("_color", &Light::_color)
        .Field("_intensity", &Light::_intensity)
        .Field("_shadows", &Light::_shadows)
        .Field("_shadowStrength", &Light::_shadowStrength);
}

Light* Light::Main()
{
    Renderer* renderer = Renderer::Find();
    if (!renderer || renderer->Lights().Empty())
        return nullptr;
    return renderer->Lights().Items().front();
}

glm::vec3 Light::Direction() const
{
    return GetTransform().Forward();
}

void Light::OnEnable()
{
    Renderer::Current().Lights().Add(*this);
}

// Uses Find rather than Current and skips the removal when there is no renderer left to hold the
// list.
void Light::OnDisable()
{
    if (Renderer* renderer = Renderer::Find())
        renderer->Lights().Remove(*this);
}

} // namespace engine
