#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Sprite.h"
#include "game/panels/ResourceType.h"

namespace UI {

// What the interface shows of one resource; kept as a small asset of its own (a prefab with only this component).
class ResourceData : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<ResourceData>& f);

    Enums::ResourceType Type() const { return _type; }
    int Price() const { return _price; }
    const engine::Sprite& ResourceIcon() const { return _resourceIcon; }
    engine::PrimitiveMesh ResourceMesh() const { return _resourceMesh; }

private:
    Enums::ResourceType _type = Enums::ResourceType::Money;
    int _price = 0;
    engine::Sprite _resourceIcon;
    engine::PrimitiveMesh _resourceMesh = engine::PrimitiveMesh::Cylinder;
};

} // namespace UI
