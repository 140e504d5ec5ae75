/*
 * Recolours enemy power labels against the player's power. Labels are gathered as they announce
 * themselves, and each change of the player's power runs SetColor over the whole list.
 */
#include "game/content/LevelTextColorizer.h"

namespace Gameplay {

void LevelTextColorizer::Reflect(engine::Fields<LevelTextColorizer>& f)
{
    f.Field("_highLevelTextColor", &LevelTextColorizer::_highLevelTextColor)
        .Field("_lowLevelTextColor", &LevelTextColorizer::_lowLevelTextColor)
        .Field("_player", &LevelTextColorizer::_player);
}

void LevelTextColorizer::Awake()
{
    Singleton::Awake();
    UI::EnemyPowerView::OnColorizerSubscribe += engine::Bind(this, &LevelTextColorizer::AddView);
}

Unit::Power* LevelTextColorizer::PlayerPower() const
{
    Unit::PlayerUnit* player = _player.Get();
    if (!player)
        return nullptr;
    // The unit's own handler comes first, with the component on its object as fallback. Start and
    // OnDestroy both resolve the power here, so that the handler is removed from where it was
    // added.
    Unit::Power* power = player->PowerHandler();
    return power ? power : player->GetComponent<Unit::Power>();
}

void LevelTextColorizer::Start()
{
    if (Unit::Power* power = PlayerPower())
        power->OnPowerValueChangedEvent += engine::Bind(this, &LevelTextColorizer::SetColor);
}

void LevelTextColorizer::OnDestroy()
{
    Singleton::OnDestroy();
    UI::EnemyPowerView::OnColorizerSubscribe -= engine::Bind(this, &LevelTextColorizer::AddView);
    // The player may outlive this level's colouring (a level replaced in place): leave no handler behind.
    if (Unit::Power* power = PlayerPower())
        power->OnPowerValueChangedEvent -= engine::Bind(this, &LevelTextColorizer::SetColor);
    _enemyPowerViews.clear();
}

void LevelTextColorizer::AddView(UI::EnemyPowerView& enemyPowerView)
{
    _enemyPowerViews.emplace_back(&enemyPowerView);
}

void LevelTextColorizer::SetColor()
{
    Unit::Power* playerPower = PlayerPower();
    if (!playerPower)
        return;
    const float power = playerPower->CurrentPowerValue();
    for (const engine::Ref<UI::EnemyPowerView>& view : _enemyPowerViews) {
        UI::EnemyPowerView* live = view.Get();
        // Labels are not taken off the list when their enemy goes, so dead references and labels
        // without a power are skipped.
        if (!live || !live->Power())
            continue;
        // With a player power of 12, an enemy of 12 gets the low colour and one of 13 the high
        // colour.
        const bool playerWins = power >= live->Power()->CurrentPowerValue();
        live->ShowComparison(playerWins, playerWins ? _lowLevelTextColor : _highLevelTextColor);
    }
}

} // namespace Gameplay
