/*
 * Binds the private fields to the names by which the engine's reflection knows them; there is no
 * other logic here.
 */
#include "game/panels/ResourceData.h"

namespace UI {

void ResourceData::Reflect(engine::Fields<ResourceData>& f)
{
    f.Field("_type", &ResourceData::_type)
        .Field("_price", &ResourceData::_price)
        .Field("_resourceIcon", &ResourceData::_resourceIcon)
        .Field("_resourceMesh", &ResourceData::_resourceMesh);
}

} // namespace UI
