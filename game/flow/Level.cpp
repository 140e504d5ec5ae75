/*
 * Carries one level from loading to its result and keeps sound and progress in step. Start hooks
 * the player's finish and death events, StartGameProcess opens the run, and Update measures
 * progress until OnWin or OnLose sets _finished. A win is announced at once, a loss through a
 * delayed routine.
 */
#include "game/flow/Level.h"

#include "engine/core/Runtime.h"
#include "game/content/BossFinale.h"
#include "game/flow/Statistics.h"
#include "game/panels/SwipeHint.h"
#include "game/services/MySound.h"
#include "game/units/PlayerUnit.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Infrastructure {

void Level::Reflect(engine::Fields<Level>& f)
{
    f.Field("_player", &Level::_player).Field("_finish", &Level::_finish);
}

void Level::Start()
{
    // Listeners run before the rest of Start, so inside this event the start position is not yet
    // taken and the player's events are not yet hooked.
    OnLevelLoaded.Invoke();
    MySound::PlayMusic(MusicTrack());
    _levelProgress = LevelProgress(0.0f, 0.0f, PROGRESS_MAX);
    Unit::PlayerUnit& player = *_player;
    _startPosition = player.GetTransform().Position();
    player.OnFinishEvent += engine::Bind(this, &Level::OnWin);
    player.OnDieEvent += engine::Bind(this, &Level::OnLose);
}

std::string Level::MusicTrack() const
{
    if (engine::FindObjectOfType<Gameplay::BossFinale>())
        return "music_boss";
    // The other levels take turns with the two run tracks.
    return Statistics::CurrentLevelIndex() % 2 == 0 ? "music_run" : "music_stroll";
}

void Level::OnDestroy()
{
    Unit::PlayerUnit* player = _player.Get();
    // Start requires a player, but by teardown the reference may be empty, and then there is
    // nothing to unhook.
    if (!player)
        return;
    player->OnFinishEvent -= engine::Bind(this, &Level::OnWin);
    player->OnDieEvent -= engine::Bind(this, &Level::OnLose);
}

void Level::OnDisable()
{
    // A level replaced mid-run (restart) takes its run loop with it.
    if (_levelStarted && !_finished)
        MySound::StopRunLoop();
}

void Level::StartGameProcess()
{
    // Set before the event, so listeners already see LevelStarted() as true, though the player has
    // not been told to run yet.
    _levelStarted = true;
    OnLevelStarted.Invoke();
    _player->StartRun();
    MySound::StartRunLoop();
}

void Level::Update()
{
    if (!_levelStarted || _finished)
        return;
    UpdateProgress();
}

void Level::UpdateProgress()
{
    const Unit::PlayerUnit* player = _player.Get();
    const engine::Transform* finish = _finish.Get();
    if (!player || !finish)
        return;
    const glm::vec3 track = finish->Position() - _startPosition;
    const float length = glm::dot(track, track);
    // A finish placed exactly on the start would make the division below one by zero.
    if (length <= 0.0f)
        return;
    // Projects the player onto the straight line from start to finish; length is the squared
    // distance, so the quotient is already a fraction. With the finish 50 ahead, a player 20 ahead
    // and 3 aside gives 1000 / 2500 = 0.4, reported as 40.
    const float along = glm::dot(player->GetTransform().Position() - _startPosition, track) / length;
    const float value = std::clamp(along, 0.0f, 1.0f) * PROGRESS_MAX;
    // Clamped values repeat exactly, so a player who stays behind the start or past the finish
    // raises no further updates.
    if (value == _levelProgress.CurrentValue)
        return;
    _levelProgress.CurrentValue = value;
    // Past the finish line nothing is left to steer: the lesson ends here, not with the level's window.
    if (value >= PROGRESS_MAX)
        UI::SwipeHint::Stop();
    OnProgressUpdated.Invoke(_levelProgress);
}

void Level::OnWin()
{
    // Ends the progress updates and keeps OnDisable from stopping the run loop a second time.
    _finished = true;
    MySound::StopRunLoop();
    MySound::Play(MySoundTypes::Win);
    OnLevelCompleted.Invoke();
}

void Level::OnLose()
{
    // Set now, not after the delay, so no progress is reported while the loss is pending.
    _finished = true;
    UI::SwipeHint::Stop();
    MySound::StopRunLoop();
    StartCoroutine(LoseAfterDelay());
}

engine::Routine Level::LoseAfterDelay()
{
    co_await engine::WaitForSeconds{LOSE_DELAY};
    // Heard with the loss itself, apart from the hit that caused it.
    MySound::Play(MySoundTypes::Lose);
    OnLevelLosing.Invoke();
}

} // namespace Infrastructure
