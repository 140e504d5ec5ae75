#pragma once

#include "app/LanePlanner.h"
#include "app/Population.h"
#include "app/TrackSurvey.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

#include <glm/glm.hpp>

#include <optional>
#include <random>
#include <vector>

namespace Infrastructure {
class Level;
class LevelManagerController;
} // namespace Infrastructure
namespace UI {
class SceneUI;
}
namespace Brackenfly::Scripts::PolicesPopUp {
class MyPoliciesManager;
}
namespace Brackenfly::Scripts::RateUsPopUp {
class RateUsManager;
}
namespace Unit {
class PlayerUnit;
}
namespace Gameplay {
class TapBar;
}

namespace app {

// The bot of --autoplay: plays as a player's finger would, through scripted pointer events only. It taps to start
// a loaded level, plans the lateral path once from the level's own objects and follows it with drags, taps the tap
// bar at a human rate while a contest runs, presses Continue on the victory window and Restart on the losing
// window. The maker's pop-ups come first: it accepts the policies notice and closes the rate-us prompt.
class Autoplay : public engine::FrameSystem
{
public:
    // Frames between two presses on windows, so that window fades finish first.
    static constexpr int PRESS_INTERVAL = 30;
    // Frames between two taps in a contest: 7.5 taps a second, under a person's 8.
    static constexpr int TAP_INTERVAL = 8;
    // Largest sideways correction asked in one frame, world units.
    static constexpr float MAX_STEP = 1.0f;

    // What the bot saw and did in the level on screen.
    struct LevelRun
    {
        TrackSurvey track;
        LanePlanner::Result plan;
        // Power on reaching each enemy's sight, in track order; at the end of the run (finish zone reached).
        std::vector<float> powerAtEnemies;
        // For each enemy of the survey: whether it fought the player (knocked out, or knocked the player out).
        std::vector<bool> fought;
        std::optional<float> finishPower;
        bool playerDied = false;
        int taps = 0;
        double startTime = 0.0;
        // Set when the level reports its result.
        std::optional<bool> won;
        // Set when the finale's contest is won: nothing after it can lose the level.
        bool contestWon = false;
        // The result as soon as nothing can change it any more: a death, a plain finish reached alive, or a won
        // contest.
        std::optional<bool> Decided() const
        {
            if (won)
                return won;
            if (playerDied)
                return false;
            if (contestWon || (finishPower && track.finisherKind == "plain"))
                return true;
            return std::nullopt;
        }
        double seconds = 0.0;
    };

    void OnFrameBegin() override;

    // Off: the bot never steers and runs straight ahead (the checker's proof that a level can be lost).
    void SetSteering(bool steering) { _steering = steering; }
    // On: before each level's first tap the bot buys and wears the first skin it can pay for.
    void SetBuySkin(bool buySkin) { _buySkin = buySkin; }
    // Plays as this imperfect player instead: late, wobbly, now and then in the wrong lane, tapping at its rate.
    void SetPlayer(const PlayerTraits& traits);
    // The run of the current level, once it has started.
    const std::optional<LevelRun>& Run() const { return _run; }

private:
    std::optional<glm::vec2> ChooseTarget();
    void FindSights();
    std::optional<glm::vec2> PopUpTarget() const;
    Infrastructure::Level* CurrentLevel();
    void BeginRun(Infrastructure::Level& level);
    void WatchFights(Infrastructure::Level& level);
    void Finish(bool won);
    // True while the level runs and the bot's finger belongs to it.
    bool PlayLevel();
    void Steer(Unit::PlayerUnit& player);
    void Tap();
    float Wobble();
    void Record(Unit::PlayerUnit& player);
    void Press(glm::vec2 at);
    void Release();

    bool _steering = true;
    bool _buySkin = false;
    engine::Ref<Infrastructure::Level> _shoppedLevel;
    int64_t _lastPress = -PRESS_INTERVAL;
    bool _down = false;
    glm::vec2 _pressed{0.0f};
    engine::Ref<Infrastructure::LevelManagerController> _controller;
    engine::Ref<Brackenfly::Scripts::PolicesPopUp::MyPoliciesManager> _policies;
    engine::Ref<Brackenfly::Scripts::RateUsPopUp::RateUsManager> _rateUs;
    engine::Ref<UI::SceneUI> _sceneUi;
    int64_t _nextSightSearch = 0;
    engine::Ref<Infrastructure::Level> _level;
    engine::Ref<Unit::PlayerUnit> _player;
    std::vector<engine::Ref<Gameplay::TapBar>> _tapBars;
    std::optional<LevelRun> _run;
    size_t _nextEnemy = 0;
    std::optional<PlayerTraits> _traits;
    std::mt19937 _random;
    float _wobble = 0.0f;
    // Frame of the imperfect player's next contest tap, fractional so any rate is kept on average.
    double _nextTapFrame = 0.0;
};

} // namespace app
