/*
 * Lets the first instance survive scene loads and destroys the game object of a later one.
 */
#include "game/maker/SceneKeepAlive.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"

namespace Brackenfly::Scripts::Settings {

namespace {
engine::Ref<SceneKeepAlive>& Instance()
{
    static engine::Ref<SceneKeepAlive> instance;
    // A static initializer runs once, so the reset is registered on the first call only.
    static const int resetToken = engine::StaticState::Register([] { instance.Reset(); });
    (void)resetToken;
    return instance;
}
} // namespace

void SceneKeepAlive::Awake()
{
    if (Instance()) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    Instance().Reset(this);
    engine::Object::DontDestroyOnLoad(GetGameObject());
}

} // namespace Brackenfly::Scripts::Settings
