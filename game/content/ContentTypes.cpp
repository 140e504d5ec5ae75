#include "game/content/ContentTypes.h"

#include "engine/core/Reflection.h"
#include "game/content/BaseFinisher.h"
#include "game/content/CameraController.h"
#include "game/content/MoneyMultiplayer.h"
#include "game/content/MoneyMultiplyView.h"
#include "game/content/MultiplierBonusPanel.h"
#include "game/content/NumberTextMultiplayer.h"
#include "game/content/TapBar.h"
#include "game/content/TapBarView.h"

namespace game {

void RegisterContentTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Gameplay::CameraController>("CameraController");
    registry.Register<Gameplay::BaseFinisher>("BaseFinisher");
    registry.Register<Gameplay::TapBar>("TapBar");
    registry.Register<Gameplay::TapBarView>("TapBarView");
    registry.Register<Gameplay::MoneyMultiplayer>("MoneyMultiplayer");
    registry.Register<Gameplay::NumberTextMultiplayer>("NumberTextMultiplayer");
    registry.Register<Gameplay::MoneyMultiplyView>("MoneyMultiplyView");
    registry.Register<Gameplay::MultiplierBonusPanel>("MultiplierBonusPanel");
}

} // namespace game
