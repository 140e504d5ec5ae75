#include "app/Program.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PauseButton.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ShopPanel.h"
#include "game/maker/MyPoliciesHandler.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int FRAMES = 30;

struct Portrait
{
    const char* name;
    int width;
    int height;
};

// The laid-out screen rectangle of the first object whose path ends with `pathEnd` (and holds `within`).
std::optional<engine::Rect> ScreenRectOf(const std::string& pathEnd, const std::string& within = "")
{
    for (engine::RectTransform* rect : engine::FindObjectsOfType<engine::RectTransform>()) {
        const std::string path = rect->GetGameObject().Path();
        if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0 &&
            path.find(within) != std::string::npos)
            return rect->ScreenRect();
    }
    return std::nullopt;
}

// Pixels between two rectangles (the larger of the gaps across and along); negative when they overlap.
float Gap(const engine::Rect& a, const engine::Rect& b)
{
    const float across = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
    const float along = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
    return std::max(across, along);
}

// A headless game on a screen of `size`, its window offering the pause button, after the level has been shown.
class OfferedPauseButton
{
public:
    OfferedPauseButton(const Portrait& size, bool policiesAccepted, bool wideLayout = false)
    {
        _dataDir = testing_support::FreshTestFolder(std::string("pause-layout-") + size.name);
        app::Options options;
        options.headless = true;
        options.quiet = true;
        options.seed = 1;
        options.windowWidth = size.width;
        options.windowHeight = size.height;
        options.assetsDir = TOBBLE_TEST_ASSETS;
        options.dataDir = _dataDir.string();
        options.logFile = (_dataDir / "log.txt").string();
        // The advertising formats lay the portrait interface out across their width, as a video run does.
        engine::Canvas::SetWideScreenLayout(wideLayout);
        _session.emplace(options);
        std::string error;
        EXPECT_TRUE(_session->Start(error)) << error;
        using Brackenfly::Scripts::PolicesPopUp::MyPoliciesHandler;
        if (policiesAccepted) {
            engine::Prefs::SetInt(MyPoliciesHandler::PrivacyPolicyAcceptedWord, 1);
            engine::Prefs::SetInt(MyPoliciesHandler::TermsOfServiceAcceptedWord, 1);
        }
        engine::PauseButton::SetOffered(true);
        Run(FRAMES);
    }
    void Run(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            _session->Frame(1.0 / 60.0);
    }
    ~OfferedPauseButton()
    {
        engine::PauseButton::SetOffered(false);
        engine::Canvas::SetWideScreenLayout(false);
        _session->Finish();
        _session.reset();
        fs::remove_all(_dataDir);
    }

private:
    fs::path _dataDir;
    std::optional<app::Session> _session;
};

class PauseButtonLayoutTest : public ::testing::TestWithParam<Portrait>
{
};

// The button is where presses pause, inside the screen, and clear of the top row's other controls and of the
// progress bar under them, at every portrait shape.
TEST_P(PauseButtonLayoutTest, TheButtonStaysClearOfTheProgressBarTheGearAndTheOtherTopControls)
{
    const Portrait& size = GetParam();
    OfferedPauseButton game(size, true);
    const std::optional<engine::Rect> button = ScreenRectOf("GameWindow/PauseButton");
    ASSERT_TRUE(button);
    const std::optional<engine::PauseButton> area = engine::PauseButton::Area();
    ASSERT_TRUE(area) << "nothing covers it, so it takes presses";
    EXPECT_EQ(area->min, button->min);
    EXPECT_EQ(area->max, button->max);
    EXPECT_GE(button->min.x, 0.0f);
    EXPECT_GE(button->min.y, 0.0f);
    EXPECT_LE(button->max.x, static_cast<float>(size.width));
    EXPECT_LE(button->max.y, static_cast<float>(size.height));
    // Clear by at least a hundredth of the width: touching counts as crowding.
    const float least = static_cast<float>(size.width) * 0.01f;
    for (const char* other : {"GameWindow/ProgressBar", "GameWindow/SettingsButton", "GameWindow/RestartButton",
                              "GameWindow/LevelText", "/Background"}) {
        // The money counter's plate is the one background of the counter's elements.
        const std::optional<engine::Rect> rect = ScreenRectOf(other, std::string(other) == "/Background" ? "MoneyCounter/Elements/" : "");
        ASSERT_TRUE(rect) << other;
        EXPECT_GE(Gap(*button, *rect), least) << other << " on " << size.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Portraits, PauseButtonLayoutTest,
                         ::testing::Values(Portrait{"Small", 360, 640}, Portrait{"Phone", 390, 844},
                                           Portrait{"Hd", 720, 1280}, Portrait{"FullHd", 1080, 1920},
                                           Portrait{"Tablet", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under the first run's policies popup the button is drawn beneath its dimming and a press there is the popup's.
TEST(PauseButtonCoverTest, APopupOverTheButtonTakesItsPresses)
{
    OfferedPauseButton game({"Popup", 360, 640}, false);
    const std::optional<engine::Rect> button = ScreenRectOf("GameWindow/PauseButton");
    ASSERT_TRUE(button);
    EXPECT_FALSE(engine::PauseButton::Area()) << "the popup's dimming lies over it";
    EXPECT_FALSE(engine::PauseButton::Hit(button->Center()));
}

class MoneyCounterFitTest : public ::testing::TestWithParam<Portrait>
{
};

// The counter's number stays on one line inside its plate, right of the coin, in every advertising format: a
// rich shoot's "4502" once broke in two in the 16:9 one.
TEST_P(MoneyCounterFitTest, ARichBalanceStaysOnOneLineInsideThePlate)
{
    const Portrait& size = GetParam();
    OfferedPauseButton game(size, true, true);
    engine::Label* count = nullptr;
    for (engine::Label* label : engine::FindObjectsOfType<engine::Label>())
        if (label->GetGameObject().Path().find("MoneyCounter/Elements/") != std::string::npos &&
            label->GetGameObject().Name() == "Count")
            count = label;
    ASSERT_TRUE(count);
    const std::optional<engine::Rect> plate = ScreenRectOf("/Background", "MoneyCounter/Elements/");
    const std::optional<engine::Rect> coin = ScreenRectOf("/Icon", "MoneyCounter/Elements/");
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&count->GetTransform());
    ASSERT_TRUE(plate && coin && rect && rect->ScreenRect());
    const engine::Rect box = *rect->ScreenRect();
    const float pixelsPerUnit = box.Width() / rect->LocalRect().Width();
    for (const char* balance : {"4502", "45020"}) {
        count->SetText(balance);
        EXPECT_EQ(count->LineCount(), 1) << balance << " on " << size.name;
        const float half = count->TextSize().x * 0.5f * pixelsPerUnit;
        EXPECT_GE(box.Center().x - half, coin->max.x) << balance << " runs into the coin on " << size.name;
        EXPECT_LE(box.Center().x + half, plate->max.x) << balance << " leaves the plate on " << size.name;
    }
}

INSTANTIATE_TEST_SUITE_P(AdFormats, MoneyCounterFitTest,
                         ::testing::Values(Portrait{"Portrait9x16", 1080, 1920}, Portrait{"Square", 1080, 1080},
                                           Portrait{"Landscape16x9", 1920, 1080}, Portrait{"Portrait4x5", 1080, 1350}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a tall phone the canvas is narrower than the shop's grid of five columns: every cell stays on the sheet.
TEST(ShopGridFitTest, EveryCellStaysOnTheSheetOfATallPhone)
{
    OfferedPauseButton game({"TallPhone", 390, 844}, true);
    auto* shop = engine::FindObjectOfType<UI::ShopPanel>();
    ASSERT_TRUE(shop);
    shop->Open();
    game.Run(20);
    const std::optional<engine::Rect> sheet = ScreenRectOf("ShopPanel/Sheet");
    ASSERT_TRUE(sheet);
    ASSERT_FALSE(shop->Cells().empty());
    for (const auto& cell : shop->Cells()) {
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&cell->GetTransform());
        const std::optional<engine::Rect> screen = rect ? rect->ScreenRect() : std::nullopt;
        ASSERT_TRUE(screen);
        EXPECT_GE(screen->min.x, sheet->min.x) << cell->GetGameObject().Path();
        EXPECT_LE(screen->max.x, sheet->max.x) << cell->GetGameObject().Path();
    }
}

} // namespace
