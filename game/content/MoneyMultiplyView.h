#pragma once

#include "engine/core/Reflection.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Label.h"
#include "game/services/Singleton.h"

namespace Gameplay {

// The big factor text of the game window: pops up with each multiplier zone the flying boss enters, replacing
// the last one, and shrinks away when the boss rests.
class MoneyMultiplyView : public Common::Singleton<MoneyMultiplyView>
{
public:
    static constexpr float SHOW_DURATION = 0.2f;
    static constexpr float HIDE_DURATION = 0.1f;
    static constexpr float HIDE_DELAY = 0.3f;

    static void Reflect(engine::Fields<MoneyMultiplyView>& f)
    {
        f.Field("_multiplyText", &MoneyMultiplyView::_multiplyText);
    }

    void Awake() override;
    void OnDestroy() override;

    // Shows "X{value}" popping up from nothing.
    void ShowMulitplyText(float multiplyValue);
    // Shrinks the text away after a short delay.
    void HideMultiplyText();
    // Hides the text at once, dropping any pop-up or shrink still running.
    void ResetText();

private:
    engine::Ref<engine::Label> _multiplyText;
    engine::Sequence _showSequence;
};

} // namespace Gameplay
