#include "../game/flow/GameLoopScene.h"

#include "engine/ui/Canvas.h"

#include <string>

using namespace game_loop_test;

namespace {

// Each advertising format, drawn at its own shape (the video path lays the interface out for wide screens).
struct AdFormat
{
    const char* name;
    int width;
    int height;
};

class FormatFramingTest : public GameLoopTest, public ::testing::WithParamInterface<AdFormat>
{
protected:
    FormatFramingTest()
    {
        engine::Canvas::SetWideScreenLayout(true);
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        _scriptScale = glm::vec2(GetParam().width / 1080.0f, GetParam().height / 1920.0f);
        // Built again at this screen's size: the steering reads the screen's width when it wakes.
        engine::SceneManager::LoadSceneNow(1);
        context.Frames(2);
        ui = engine::FindObjectOfType<UI::SceneUI>();
        controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    }
    ~FormatFramingTest() override { engine::Canvas::SetWideScreenLayout(false); }
};

// The runner's feet, middle and head project inside the picture on every frame of the first level, through the
// blend to the final shot and the finale, in every format.
TEST_P(FormatFramingTest, TheRunnerStaysInThePictureFromTheTapToTheVictory)
{
    ASSERT_TRUE(PlayerOnScreen()) << "before the tap";
    StartCarefulRun();
    bool finalShot = false;
    int frame = 0;
    for (; frame < 60 * 60 && !ui->GetVictoryWindow().IsShown(); ++frame) {
        Step();
        finalShot = finalShot || LiveShot() == "FinalCamera";
        ASSERT_TRUE(PlayerOnScreen()) << "frame " << frame << " of the run, shot " << LiveShot();
    }
    EXPECT_TRUE(ui->GetVictoryWindow().IsShown()) << "the careful path wins in this format too";
    EXPECT_TRUE(finalShot);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatFramingTest,
                         ::testing::Values(AdFormat{"Portrait9x16", 1080, 1920}, AdFormat{"Square1x1", 1080, 1080},
                                           AdFormat{"Landscape16x9", 1920, 1080}, AdFormat{"Vertical4x5", 1080, 1350}),
                         [](const ::testing::TestParamInfo<AdFormat>& info) { return std::string(info.param.name); });

} // namespace
