/*
 * Makes the level content components known to the engine's registry by pairing each class with a
 * text name. RegisterContentTypes holds no state; what it adds goes to the shared registry
 * instance. Each name repeats the class name without its namespace, so names must stay distinct
 * across Gameplay and CollectMechanics. The includes supply the full class definitions that the
 * Register template is instantiated with.
 */
#include "game/content/ContentTypes.h"

#include "engine/core/Reflection.h"
#include "game/content/BaseFinisher.h"
#include "game/content/BossFinisher.h"
#include "game/content/CameraController.h"
#include "game/content/Chain.h"
#include "game/content/CoinItem.h"
#include "game/content/CollectableVFX.h"
#include "game/content/Collector.h"
#include "game/content/FlirtingSerane.h"
#include "game/content/BossLook.h"
#include "game/content/HitFeedback.h"
#include "game/content/ItemParticle.h"
#include "game/content/LevelTextColorizer.h"
#include "game/content/MoneyMultiplayer.h"
#include "game/content/MoneyMultiplyView.h"
#include "game/content/MultiplierBonusPanel.h"
#include "game/content/MyLightningSettings.h"
#include "game/content/NumberTextMultiplayer.h"
#include "game/content/PlayerAura.h"
#include "game/content/PlayerHighlighter.h"
#include "game/content/PlayerSkin.h"
#include "game/content/PlayerTrail.h"
#include "game/content/PlotScript1.h"
#include "game/content/PlotScript2.h"
#include "game/content/PlotScript3.h"
#include "game/content/PowerUnit.h"
#include "game/content/Rope.h"
#include "game/content/RopePart.h"
#include "game/content/SawBlade.h"
#include "game/content/SawObstacle.h"
#include "game/content/Sawtooth.h"
#include "game/content/Serane.h"
#include "game/content/TapBar.h"
#include "game/content/TapBarView.h"
#include "game/content/TobbleItem.h"

namespace game {

// The function keeps no flag of its own, so a second call hands the same pairs to the registry
// again. A new component needs both its include above and a line here.
void RegisterContentTypes()
{
    // Held by reference, so the lines below fill the shared instance.
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Gameplay::CameraController>("CameraController");
    registry.Register<Gameplay::BossLook>("BossLook");
    registry.Register<Gameplay::HitFeedback>("HitFeedback");
    registry.Register<Gameplay::BaseFinisher>("BaseFinisher");
    registry.Register<Gameplay::BossFinisher>("BossFinisher");
    // The name leaves out CollectMechanics, so a Gameplay class also called Collector could not be
    // told apart by name.
    registry.Register<CollectMechanics::Collector>("Collector");
    registry.Register<CollectMechanics::CoinItem>("CoinItem");
    registry.Register<CollectMechanics::TobbleItem>("TobbleItem");
    registry.Register<CollectMechanics::CollectableVFX>("CollectableVFX");
    registry.Register<CollectMechanics::ItemParticle>("ItemParticle");
    registry.Register<Gameplay::SawObstacle>("SawObstacle");
    registry.Register<Gameplay::SawBlade>("SawBlade");
    registry.Register<Gameplay::Chain>("Chain");
    registry.Register<Gameplay::Sawtooth>("Sawtooth");
    registry.Register<Gameplay::Rope>("Rope");
    registry.Register<Gameplay::RopePart>("RopePart");
    registry.Register<Gameplay::PlayerHighlighter>("PlayerHighlighter");
    registry.Register<Gameplay::PlayerSkin>("PlayerSkin");
    registry.Register<Gameplay::PlayerAura>("PlayerAura");
    registry.Register<Gameplay::PlayerTrail>("PlayerTrail");
    // LevelTextColorizer derives from a Singleton template over itself; the concrete class is
    // registered, not that base.
    registry.Register<Gameplay::LevelTextColorizer>("LevelTextColorizer");
    registry.Register<Gameplay::MyLightningSettings>("MyLightningSettings");
    registry.Register<Gameplay::TapBar>("TapBar");
    registry.Register<Gameplay::TapBarView>("TapBarView");
    registry.Register<Gameplay::MoneyMultiplayer>("MoneyMultiplayer");
    registry.Register<Gameplay::NumberTextMultiplayer>("NumberTextMultiplayer");
    registry.Register<Gameplay::MoneyMultiplyView>("MoneyMultiplyView");
    // Its ranges are plain MultiplierBonusData values held in the panel's list, not components, so
    // they have no line of their own.
    registry.Register<Gameplay::MultiplierBonusPanel>("MultiplierBonusPanel");
    registry.Register<Gameplay::PowerUnit>("PowerUnit");
    registry.Register<Gameplay::Serane>("Serane");
    registry.Register<Gameplay::FlirtingSerane>("FlirtingSerane");
    registry.Register<Gameplay::PlotScript1>("PlotScript1");
    registry.Register<Gameplay::PlotScript2>("PlotScript2");
    registry.Register<Gameplay::PlotScript3>("PlotScript3");
}

} // namespace game
