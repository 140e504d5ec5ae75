#pragma once

#include "support/FlowTestScene.h"
#include "support/TestPaths.h"

#include "engine/assets/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/SceneUI.h"
#include "game/units/PlayerUnit.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The shipped game scene for the game loop's tests, with the first level's careful path to play through it.
namespace game_loop_test {

using namespace flow_test;
using Infrastructure::Level;

// Screen points of the game scene's controls on the 1080 x 1920 screen.
constexpr glm::vec2 ANYWHERE{540.0f, 1100.0f};
constexpr glm::vec2 RESULT_BUTTON{540.0f, 360.0f};
constexpr glm::vec2 RESTART_IN_GAME{110.0f, 1810.0f};
constexpr glm::vec2 SETTINGS_IN_GAME{970.0f, 1810.0f};

// The game scene as it ships, with the level templates of the project.
class GameLoopTest : public FlowTest
{
protected:
    GameLoopTest()
    {
        engine::SceneManager::LoadSceneNow(1);
        context.Frames(2);
        ui = engine::FindObjectOfType<UI::SceneUI>();
        controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    }

    Level* CurrentLevel() const { return controller->Current()->CurrentLevel(); }
    Unit::PlayerUnit& Player() const { return *CurrentLevel()->Player(); }
    std::string LevelName() const { return CurrentLevel()->GetGameObject().Name(); }
    bool Shown(const UI::CanvasBasedWindow& window) const
    {
        return window.IsShown() && window.GetComponent<engine::Canvas>()->IsEnabled();
    }
    std::string LevelText() const { return ui->GetGameWindow().CurrentLevelText().Text(); }

    // Taps to play and then drags as the first level's careful path does (the script kept beside the end-to-end
    // tests, whose frames count from the program's start: its tap to play is pressed on frame 30).
    void StartCarefulRun()
    {
        std::ifstream file(std::filesystem::path(TOBBLE_TEST_ASSETS).parent_path() / "tests/e2e/paths/Level1.txt");
        for (std::string line; std::getline(file, line);) {
            std::istringstream fields(line);
            ScriptEvent event;
            std::string phase;
            if (line.starts_with("#") || !(fields >> event.frame >> phase >> event.position.x >> event.position.y))
                continue;
            event.phase = phase == "down" ? engine::PointerPhase::Down
                          : phase == "up" ? engine::PointerPhase::Up
                                          : engine::PointerPhase::Move;
            _script.push_back(event);
        }
        ASSERT_FALSE(_script.empty());
        for (_scriptFrame = 30; _scriptFrame <= 32;)
            Step();
        ASSERT_TRUE(CurrentLevel()->LevelStarted());
    }

    // One frame, with the scripted pointer events due in it.
    void Step()
    {
        for (const ScriptEvent& event : _script)
            if (event.frame == _scriptFrame)
                engine::Input::QueuePointer(event.phase, event.position * _scriptScale);
        ++_scriptFrame;
        context.Frame();
    }

    void RunFor(double seconds)
    {
        for (double end = engine::Time::CurrentTime() + seconds; engine::Time::CurrentTime() < end;)
            Step();
    }

    float FinishDistance() const { return CurrentLevel()->GetTransform().Find("Finisher/FinishPoint")->Position().z; }

    // Runs until the level is won, at most `seconds`.
    bool RunToVictory(double seconds)
    {
        for (double end = engine::Time::CurrentTime() + seconds; engine::Time::CurrentTime() < end;) {
            Step();
            if (ui->GetVictoryWindow().IsShown())
                return true;
        }
        return false;
    }

    engine::CameraBrain& Brain() const { return *engine::FindObjectOfType<engine::CameraBrain>(); }
    std::string LiveShot() const
    {
        const engine::VirtualCamera* live = Brain().LiveCamera();
        return live ? live->GetGameObject().Name() : "";
    }
    // Whether the player's feet, middle and head all land on the screen in front of the game's camera.
    bool PlayerOnScreen() const
    {
        const engine::Camera& camera = *Brain().GetComponent<engine::Camera>();
        for (float height : {0.0f, 0.9f, 1.8f}) {
            const glm::vec3 screen =
                camera.WorldToScreenPoint(Player().GetTransform().Position() + glm::vec3(0, height, 0));
            if (screen.z <= camera.NearClipPlane() || screen.x < 0.0f || screen.y < 0.0f ||
                screen.x > static_cast<float>(engine::Screen::Width()) ||
                screen.y > static_cast<float>(engine::Screen::Height()))
                return false;
        }
        return true;
    }

    void TearDown() override { ExpectNoErrors(); }

    struct ScriptEvent
    {
        int frame = 0;
        engine::PointerPhase phase = engine::PointerPhase::Move;
        glm::vec2 position{0.0f};
    };
    std::vector<ScriptEvent> _script;
    int _scriptFrame = 0;
    // The script's points were taken on the 1080 x 1920 screen; another screen stretches them to its own size.
    glm::vec2 _scriptScale{1.0f};

    UI::SceneUI* ui = nullptr;
    Infrastructure::LevelManagerController* controller = nullptr;
};

} // namespace game_loop_test
