/*
 * Marks its object once, in Awake, as surviving scene loads.
 */
#include "game/services/PersistAcrossScenes.h"

#include "engine/core/GameObject.h"

namespace Common {

void PersistAcrossScenes::Awake()
{
    engine::Object::DontDestroyOnLoad(GetGameObject());
}

} // namespace Common
