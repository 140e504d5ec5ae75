#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/flow/LevelProgress.h"
#include "game/maker/ILevelStartSource.h"

#include <string>

namespace Unit {
class PlayerUnit;
}

namespace Infrastructure {

// The root of one playable level. It tells the level manager when it is ready, starts the run on request, and
// turns the player's finish into a win and the player's death into a loss one second later.
class Level : public engine::Behaviour, public Brackenfly::Scripts::MyAnalytics::ILevelStartSource
{
public:
    static constexpr double LOSE_DELAY = 1.0;
    static constexpr float PROGRESS_MAX = 100.0f;

    static void Reflect(engine::Fields<Level>& f);

    // Raised on the level's first frame.
    engine::Event<> OnLevelLoaded;
    engine::Event<> OnLevelCompleted;
    // Raised LOSE_DELAY seconds after the player's death.
    engine::Event<> OnLevelLosing;
    // Raised when the first tap starts the run.
    engine::Event<> OnLevelStarted;
    // The player's way from the start to the finish, 0 to PROGRESS_MAX, raised while the run goes on.
    engine::Event<LevelProgress> OnProgressUpdated;

    engine::Event<>& LevelStartedEvent() override { return OnLevelStarted; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnDisable() override;

    // Starts the run; the main controller calls it on the first tap.
    void StartGameProcess();
    // False until StartGameProcess; never false again on the same level.
    bool LevelStarted() const { return _levelStarted; }
    Unit::PlayerUnit* Player() const { return _player.Get(); }
    const LevelProgress& CurrentProgress() const { return _levelProgress; }

private:
    // The music of this level: the boss track where a boss waits.
    std::string MusicTrack() const;
    void OnWin();
    void OnLose();
    engine::Routine LoseAfterDelay();
    void UpdateProgress();

    engine::Ref<Unit::PlayerUnit> _player;
    // The finish the progress is measured against; without it no progress is reported.
    engine::Ref<engine::Transform> _finish;
    LevelProgress _levelProgress;
    bool _levelStarted = false;
    bool _finished = false;
    glm::vec3 _startPosition{0.0f};
};

} // namespace Infrastructure
