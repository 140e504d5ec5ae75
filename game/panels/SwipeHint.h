#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/Singleton.h"

namespace UI {

// The steering lesson: a hand glides from side to side under the player while a level runs, until the player's
// first drag ever. That drag is remembered as a saved value, so the hint never shows again. A scene without the
// hint ignores the static calls.
class SwipeHint : public Common::Singleton<SwipeHint>
{
public:
    // Saved as "BoolDataValue SwipeLearned".
    static constexpr const char* LEARNED_KEY = "SwipeLearned";
    static constexpr float FADE_OUT_DURATION = 0.25f;

    static void Reflect(engine::Fields<SwipeHint>& f)
    {
        f.Field("_hintCanvas", &SwipeHint::_hintCanvas)
            .Field("_hand", &SwipeHint::_hand)
            .Field("_from", &SwipeHint::_from)
            .Field("_to", &SwipeHint::_to)
            .Field("_showDelay", &SwipeHint::_showDelay)
            .Field("_fadeDuration", &SwipeHint::_fadeDuration)
            .Field("_glideDuration", &SwipeHint::_glideDuration)
            .Field("_delayBetweenGlides", &SwipeHint::_delayBetweenGlides)
            .Field("_dragShare", &SwipeHint::_dragShare);
    }

    // Starts the hint unless the player has dragged before; true when it started.
    static bool Show();
    // Fades the hint out (the level has ended).
    static void Stop();
    // The player has dragged at some time.
    static bool Learned();
    // Raised once, on the first drag while the hint is up.
    static engine::StaticEvent<> OnLearned;

    bool IsShowing() const { return _showing; }
    engine::Sequence HintSequence() const { return _sequence; }

    void Update() override;
    void OnDestroy() override;

private:
    void Play();
    void Hide();
    void Learn();

    engine::Ref<engine::CanvasGroup> _hintCanvas;
    engine::Ref<engine::Transform> _hand;
    engine::Ref<engine::Transform> _from;
    engine::Ref<engine::Transform> _to;
    // Seconds before the hint fades in, so that it never shares the screen with the fading tap-to-play prompt.
    float _showDelay = 0.0f;
    float _fadeDuration = 0.3f;
    float _glideDuration = 0.8f;
    float _delayBetweenGlides = 0.2f;
    // How far a held finger moves sideways, as a share of the screen width, before it counts as a drag.
    float _dragShare = 0.03f;

    engine::Sequence _sequence;
    bool _showing = false;
    float _pressX = 0.0f;
};

} // namespace UI
