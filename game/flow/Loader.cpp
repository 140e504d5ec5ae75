/*
 * Requests scene 1 in Single mode, which replaces the boot scene.
 */
#include "game/flow/Loader.h"

#include "engine/assets/SceneManager.h"

namespace Infrastructure {

void Loader::Start()
{
    engine::SceneManager::LoadScene(GAME_SCENE_BUILD_INDEX, engine::LoadSceneMode::Single);
}

} // namespace Infrastructure
