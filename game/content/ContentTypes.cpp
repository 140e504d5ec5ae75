#include "game/content/ContentTypes.h"

#include "engine/core/Reflection.h"
#include "game/content/BaseFinisher.h"
#include "game/content/CameraController.h"
#include "game/content/LevelTextColorizer.h"
#include "game/content/MyLightningSettings.h"
#include "game/content/PlayerAura.h"
#include "game/content/PlayerHighlighter.h"
#include "game/content/PlayerTrail.h"

namespace game {

void RegisterContentTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Gameplay::CameraController>("CameraController");
    registry.Register<Gameplay::BaseFinisher>("BaseFinisher");
    registry.Register<Gameplay::PlayerHighlighter>("PlayerHighlighter");
    registry.Register<Gameplay::PlayerAura>("PlayerAura");
    registry.Register<Gameplay::PlayerTrail>("PlayerTrail");
    registry.Register<Gameplay::LevelTextColorizer>("LevelTextColorizer");
    registry.Register<Gameplay::MyLightningSettings>("MyLightningSettings");
}

} // namespace game
