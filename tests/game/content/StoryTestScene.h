#pragma once

#include "support/CarefulPath.h"
#include "support/FlowTestScene.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/render/VirtualCamera.h"
#include "game/content/TapBar.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/LevelTemplatesContainer.h"
#include "game/flow/SceneUI.h"
#include "game/units/BossUnit.h"
#include "game/units/Bubble.h"
#include "game/units/PlayerUnit.h"

#include <functional>
#include <string>
#include <vector>

namespace story_test {

using testing_support::EventTimes;

constexpr glm::vec2 ANYWHERE{540.0f, 1100.0f};

// One moment of a story timeline: `what` must not have happened a frame and a half before `time` (seconds from
// the level's first frame) and must have happened a frame and a half after it.
struct Moment
{
    double time;
    const char* what;
    std::function<bool()> happened;
};

// The shipped game scene started on one story level of the project's list, stopped on the level's first frame.
class StoryTest : public flow_test::FlowTest
{
protected:
    static constexpr double FRAME = testing_support::SceneTestContext::FRAME;

    // Index of the template named `levelName` in the project's list, -1 when it is not there.
    static int LevelIndex(const std::string& levelName)
    {
        const auto& levels = engine::ConfigAssets::Get<Infrastructure::LevelTemplatesContainer>().Levels();
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i] && levels[i]->GetGameObject().Name() == levelName)
                return static_cast<int>(i);
        return -1;
    }

    // Loads the game scene over the stored index of `levelName` and runs up to and including the level's first
    // frame; `start` is that frame's time.
    void Launch(const std::string& levelName)
    {
        const int index = LevelIndex(levelName);
        ASSERT_GE(index, 0) << levelName << " is not in the level list";
        engine::Prefs::SetInt("CurrentLevelNumber", index);
        engine::SceneManager::LoadSceneNow(1);
        ui = engine::FindObjectOfType<UI::SceneUI>();
        controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
        for (int frame = 0; frame < 10 && !CurrentLevel(); ++frame)
            context.Frame();
        ASSERT_NE(CurrentLevel(), nullptr);
        ASSERT_EQ(CurrentLevel()->GetGameObject().Name(), levelName);
        // The level was built during this frame; its components first run in the next one.
        context.Frame();
        start = engine::Time::CurrentTime();
    }

    Infrastructure::Level* CurrentLevel() const
    {
        Infrastructure::LevelManagerBase* manager = controller ? controller->Current() : nullptr;
        return manager ? manager->CurrentLevel() : nullptr;
    }
    engine::Transform& LevelRoot() const { return CurrentLevel()->GetTransform(); }
    engine::GameObject& Find(const std::string& path) const
    {
        engine::Transform* found = LevelRoot().Find(path);
        if (!found)
            throw std::runtime_error("no " + path + " in the level");
        return found->GetGameObject();
    }
    template <class T> T& Get(const std::string& path) const { return *Find(path).GetComponent<T>(); }
    Unit::PlayerUnit& Player() const { return *CurrentLevel()->Player(); }
    bool ShotEnabled(const std::string& shot) const
    {
        return Get<engine::VirtualCamera>("CameraRig/" + shot).IsEnabled();
    }
    UI::GameWindow& Window() const { return ui->GetGameWindow(); }
    bool TapToPlayWaits() const { return Window().GetActionToPlay().GetGameObject().ActiveInHierarchy(); }
    // The bubble graphic's scale along x: 0 hidden, its authored value fully shown.
    static float BubbleScale(const Unit::Bubble& bubble)
    {
        return bubble.GetTransform().Find("Graphic")->LocalScale().x;
    }
    static bool BubbleFull(const Unit::Bubble& bubble)
    {
        return BubbleScale(bubble) >= bubble.DefaultScale().x * 0.999f;
    }

    double Elapsed() const { return engine::Time::CurrentTime() - start; }
    void RunTo(double secondsFromStart)
    {
        while (Elapsed() < secondsFromStart - 1e-9)
            context.Frame();
    }

    // Checks every moment a frame and a half either side of its time; moments at time 0 only after it.
    void ExpectTimeline(std::vector<Moment> moments)
    {
        std::vector<std::pair<double, size_t>> checks;
        for (size_t i = 0; i < moments.size(); ++i) {
            if (moments[i].time > 0.0)
                checks.emplace_back(moments[i].time - 1.5 * FRAME, i);
            checks.emplace_back(moments[i].time + 1.5 * FRAME, i);
        }
        std::stable_sort(checks.begin(), checks.end());
        for (const auto& [at, index] : checks) {
            RunTo(at);
            const Moment& moment = moments[index];
            const bool before = at < moment.time;
            EXPECT_EQ(moment.happened(), !before)
                << moment.what << (before ? " already at " : " not yet at ") << Elapsed() << " s";
        }
    }

    // Runs until the victory or the losing window shows, at most `seconds`; true for a victory.
    bool RunToResult(double seconds)
    {
        for (double end = engine::Time::CurrentTime() + seconds; engine::Time::CurrentTime() < end;) {
            context.Frame();
            if (ui->GetVictoryWindow().IsShown())
                return true;
            if (ui->GetLosingWindow().IsShown())
                return false;
        }
        ADD_FAILURE() << "no result within " << seconds << " s";
        return false;
    }

    // Drags `lane` lanes sideways (-1 left, +1 right) from where the player runs.
    void DragLanes(int lane)
    {
        const glm::vec2 from(540.0f, 600.0f);
        engine::Input::QueuePointer(engine::PointerPhase::Down, from);
        context.Frame();
        for (int i = 1; i <= 10; ++i) {
            engine::Input::QueuePointer(engine::PointerPhase::Move, from + glm::vec2(50.0f * float(i * lane), 0.0f));
            context.Frame();
        }
        engine::Input::QueuePointer(engine::PointerPhase::Up, from + glm::vec2(500.0f * float(lane), 0.0f));
    }

    // Plays the level along its careful path from the tap-to-play prompt to the boss and taps the contest won;
    // returns once the knocked-out boss is in the air, false when the run never got that far.
    bool WinTheContest(Unit::BossUnit& boss)
    {
        for (int frame = 0; frame < 60 * 10 && !TapToPlayWaits(); ++frame)
            context.Frame();
        Tap(ANYWHERE);
        testing_support::CarefulPathDrags::Start(CurrentLevel()->GetGameObject().Name());
        auto& tapBar = *CurrentLevel()->GetComponentInChildren<Gameplay::TapBar>();
        for (int frame = 0; frame < 60 * 60 && !tapBar.IsStartTapping() && Player().IsAlive(); ++frame)
            context.Frame();
        for (int taps = 0; taps < 30 && tapBar.IsStartTapping(); ++taps)
            Tap(ANYWHERE);
        return !boss.IsAlive() && Player().IsAlive();
    }
    // Runs until the boss's ragdoll comes to rest, at most `seconds`; the time of the rest, -1 when it never came.
    double RunToBossRest(Unit::BossUnit& boss, double seconds = 20.0)
    {
        EventTimes rested(boss.OnStopMovingEvent);
        for (double end = engine::Time::CurrentTime() + seconds;
             rested.Count() == 0 && engine::Time::CurrentTime() < end;)
            context.Frame();
        return rested.First();
    }

    void TearDown() override { ExpectNoErrors(); }

    UI::SceneUI* ui = nullptr;
    Infrastructure::LevelManagerController* controller = nullptr;
    double start = 0.0;
};

} // namespace story_test
