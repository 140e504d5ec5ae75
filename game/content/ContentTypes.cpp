#include "game/content/ContentTypes.h"

#include "engine/core/Reflection.h"
#include "game/content/BaseFinisher.h"
#include "game/content/CameraController.h"
#include "game/content/Chain.h"
#include "game/content/Rope.h"
#include "game/content/RopePart.h"
#include "game/content/SawObstacle.h"
#include "game/content/Sawtooth.h"

namespace game {

void RegisterContentTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Gameplay::CameraController>("CameraController");
    registry.Register<Gameplay::BaseFinisher>("BaseFinisher");
    registry.Register<Gameplay::SawObstacle>("SawObstacle");
    registry.Register<Gameplay::Chain>("Chain");
    registry.Register<Gameplay::Sawtooth>("Sawtooth");
    registry.Register<Gameplay::Rope>("Rope");
    registry.Register<Gameplay::RopePart>("RopePart");
}

} // namespace game
