#include "../game/content/StoryTestScene.h"
#include "support/TestPaths.h"

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "game/content/MoneyMultiplayer.h"
#include "game/content/NumberTextMultiplayer.h"
#include "game/content/TapBar.h"
#include "game/units/Power.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

using namespace story_test;

namespace {

// Names of the shipped levels, in the list's order.
std::vector<std::string> ListedLevels()
{
    std::ifstream file(std::filesystem::path(TOBBLE_TEST_ASSETS) / "config/LevelTemplatesContainer.json");
    const nlohmann::json list = nlohmann::json::parse(file);
    std::vector<std::string> names;
    for (const nlohmann::json& level : list.at("levels"))
        names.push_back(std::filesystem::path(level.at("asset").get<std::string>()).stem().string());
    return names;
}

// What a finale shot must keep in its frame: points on characters (feet to head) or on the flying boss's spine.
struct Subject
{
    std::string what;
    engine::Transform* transform;
    std::vector<float> heights;
};

// Every finale of the shipped levels played from a set-up run: the player starts strong enough for the boss a few
// metres before the finish line, taps the contest won and watches the ending to its victory window. On every frame
// of a shot that has finished blending in, the shot's subjects project inside the screen (the boss shot keeps the
// flying boss in frame through its blend as well, to where it lands), and every multiplier label in front of the
// camera reads upright.
class FinaleShotsTest : public StoryTest, public ::testing::WithParamInterface<std::string>
{
protected:
    engine::CameraBrain& Brain()
    {
        if (!brain)
            brain = engine::FindObjectOfType<engine::CameraBrain>();
        return *brain;
    }
    engine::Transform* Optional(const std::string& path) const { return LevelRoot().Find(path); }

    std::vector<Subject> SubjectsOf(const std::string& shot) const
    {
        const std::vector<float> body{0.0f, 0.9f, 1.6f};
        const std::vector<float> upper{0.9f, 1.5f};
        std::vector<Subject> subjects;
        auto add = [&](const char* what, const std::string& path, std::vector<float> heights) {
            if (engine::Transform* transform = Optional(path))
                subjects.push_back({what, transform, std::move(heights)});
        };
        if (shot == "BossCamera")
            add("the flying boss", "Finisher/Boss/Model/Hips/Spine", {0.0f});
        if (shot == "FightCamera") {
            add("the story character", "Finisher/FlirtingSerane", upper);
            if (!Optional("Finisher/FlirtingSerane"))
                subjects.push_back({"the player", &Player().GetTransform(), body});
        }
        if (shot == "SeraneCryCamera" || shot == "SeraneCamera")
            add("the captive", "Finisher/Captive", upper);
        if (shot == "PowerCamera")
            add("the companion", "Finisher/Companion", {0.4f, 0.9f});
        if (shot == "FinalCamera") {
            subjects.push_back({"the winner", &Player().GetTransform(), body});
            add("the rescued captive", "Finisher/Captive", upper);
            add("the companion", "Finisher/Companion", {0.4f, 0.9f});
            add("the story character", "Finisher/FlirtingSerane", upper);
        }
        return subjects;
    }

    static bool OnScreen(const engine::Camera& camera, glm::vec3 world)
    {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        return screen.z > camera.NearClipPlane() && screen.x >= 0.0f && screen.y >= 0.0f &&
               screen.x <= static_cast<float>(engine::Screen::Width()) &&
               screen.y <= static_cast<float>(engine::Screen::Height());
    }

    // One frame, then the checks on what it shows.
    void Step()
    {
        context.Frame();
        ++frame;
        const engine::VirtualCamera* live = Brain().LiveCamera();
        if (!live)
            return;
        const std::string shot = live->GetGameObject().Name();
        shots.insert(shot);
        const engine::Camera& camera = *Brain().GetComponent<engine::Camera>();
        auto cached = subjects.find(shot);
        if (cached == subjects.end())
            cached = subjects.emplace(shot, SubjectsOf(shot)).first;
        if (!Brain().IsBlending() || shot == "BossCamera")
            for (const Subject& subject : cached->second)
                for (float height : subject.heights)
                    if (!OnScreen(camera, subject.transform->Position() + glm::vec3(0.0f, height, 0.0f))) {
                        failures[shot + " loses " + subject.what] = frame;
                        break;
                    }
        if (!labels)
            labels = LevelRoot().Find("Finisher")->GetComponentsInChildren<Gameplay::NumberTextMultiplayer>(true);
        for (Gameplay::NumberTextMultiplayer* label : *labels) {
            const engine::Transform& transform = label->GetTransform();
            if (!label->GetGameObject().ActiveInHierarchy() || !OnScreen(camera, transform.Position()))
                continue;
            const glm::vec3 at = camera.WorldToScreenPoint(transform.Position());
            const glm::vec3 up = camera.WorldToScreenPoint(transform.Position() + transform.TransformDirection({0, 0.5f, 0}));
            // Upright: the text's up points within 45 degrees of the screen's up (screen y grows upwards).
            if (up.y - at.y <= std::abs(up.x - at.x))
                failures[shot + " shows the label of " + label->GetTransform().Parent()->Parent()->GetGameObject().Name() +
                         " not upright"] = frame;
        }
    }

    void Tap()
    {
        engine::Input::QueuePointer(engine::PointerPhase::Down, ANYWHERE);
        Step();
        engine::Input::QueuePointer(engine::PointerPhase::Up, ANYWHERE);
        Step();
    }

    std::map<std::string, int> failures; // what went wrong, and the last frame it did
    std::set<std::string> shots;
    int frame = 0;
    std::map<std::string, std::vector<Subject>> subjects;
    engine::CameraBrain* brain = nullptr;
    std::optional<std::vector<Gameplay::NumberTextMultiplayer*>> labels;
};

TEST_P(FinaleShotsTest, EveryFinaleShotFramesItsSubjectAndItsLabelsReadUpright)
{
    Launch(GetParam());
    for (int wait = 0; wait < 60 * 10 && !TapToPlayWaits(); ++wait)
        Step(); // a story's opening
    Tap();
    ASSERT_TRUE(CurrentLevel()->LevelStarted());

    // Set up: a few metres before the finish line, with power to spare for any boss.
    Player().PowerHandler()->SetCurrentPowerValue(1.0e5f);
    const glm::vec3 at = Player().GetTransform().Position();
    Player().GetComponent<engine::Rigidbody>()->MovePosition(
        {0.0f, at.y, LevelRoot().Find("Finisher")->Position().z - 3.0f});

    auto* tapBar = CurrentLevel()->GetComponentInChildren<Gameplay::TapBar>();
    bool won = false;
    for (int step = 0; step < 60 * 40 && !won; ++step) {
        if (tapBar && tapBar->IsStartTapping())
            Tap();
        else
            Step();
        ASSERT_FALSE(ui->GetLosingWindow().IsShown()) << "lost at frame " << frame;
        won = ui->GetVictoryWindow().IsShown();
    }
    ASSERT_TRUE(won) << "no victory within 40 s of the set-up";
    EXPECT_TRUE(shots.contains("FinalCamera"));
    if (tapBar) {
        EXPECT_TRUE(shots.contains("BossCamera"));
    }
    for (const auto& [what, last] : failures)
        ADD_FAILURE() << what << " (last at frame " << last << ")";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FinaleShotsTest, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
