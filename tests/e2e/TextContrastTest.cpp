#include "app/Program.h"
#include "app/WindowRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/SceneUI.h"
#include "game/flow/ShopPanel.h"
#include "game/content/PlayerSkin.h"
#include "engine/render/Camera.h"
#include "game/maker/MyPoliciesHandler.h"
#include "game/panels/ResourceHandler.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Large display text: the contrast the accessibility guidelines ask of large text.
constexpr double LEAST_CONTRAST = 3.0;
// A channel within this of the label's own colour counts as drawn in it.
constexpr double SAME_COLOUR = 0.1;
// Frames until the boot scene has gone and the first level is shown.
constexpr int64_t LEVEL_SHOWN = 10;
// Share of the label's rectangle that its glyphs (or its outline) must cover at least.
constexpr double LEAST_SHARE = 0.01;

double Channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(double r, double g, double b)
{
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}

double Luminance(engine::Color color)
{
    return Luminance(color.r, color.g, color.b);
}

double Ratio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Measured
{
    // Against the median of what lies under the text; with an outline that is drawn, the better of that and the
    // text against its own outline.
    double contrast = 0.0;
    double plainContrast = 0.0;
    // Shares of the rectangle drawn in the label's colour and in its outline's.
    double glyphShare = 0.0;
    double outlineShare = 0.0;
};

bool Near(const uint8_t* pixel, engine::Color color)
{
    return std::abs(pixel[0] / 255.0 - color.r) < SAME_COLOUR && std::abs(pixel[1] / 255.0 - color.g) < SAME_COLOUR &&
           std::abs(pixel[2] / 255.0 - color.b) < SAME_COLOUR;
}

// The text's colour against the median luminance of the pixels under its rectangle, from the drawn view.
Measured Measure(const engine::ImageRgba& view, const engine::Rect& rect, const engine::Label& label)
{
    const engine::Color text = label.GetColor();
    const engine::Color outline = label.OutlineColor();
    const int x0 = std::clamp(static_cast<int>(rect.min.x), 0, view.width);
    const int x1 = std::clamp(static_cast<int>(rect.max.x), 0, view.width);
    const int y0 = std::clamp(static_cast<int>(rect.min.y), 0, view.height);
    const int y1 = std::clamp(static_cast<int>(rect.max.y), 0, view.height);
    std::vector<double> luminances;
    int glyph = 0;
    int edge = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // The rectangle counts from the bottom, the view's rows from the top.
            const uint8_t* pixel = view.At(x, view.height - 1 - y);
            luminances.push_back(Luminance(pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0));
            glyph += Near(pixel, text) ? 1 : 0;
            edge += outline.a >= 0.5f && Near(pixel, outline) ? 1 : 0;
        }
    Measured measured;
    if (luminances.empty())
        return measured;
    std::nth_element(luminances.begin(), luminances.begin() + luminances.size() / 2, luminances.end());
    const double background = luminances[luminances.size() / 2];
    measured.glyphShare = static_cast<double>(glyph) / luminances.size();
    measured.outlineShare = static_cast<double>(edge) / luminances.size();
    measured.plainContrast = Ratio(Luminance(text), background);
    measured.contrast = measured.plainContrast;
    if (measured.outlineShare >= LEAST_SHARE)
        measured.contrast = std::max(measured.contrast, Ratio(Luminance(text), Luminance(outline)));
    return measured;
}

// How opaque the label is drawn: its canvas shown, times the groups above it.
float DrawnAlpha(const engine::Label& label)
{
    const engine::Canvas* canvas = label.GetTransform().GetGameObject().GetComponent<engine::Canvas>();
    float alpha = label.GetColor().a;
    for (const engine::Transform* at = &label.GetTransform(); at; at = at->Parent()) {
        if (!at->GetGameObject().ActiveInHierarchy())
            return 0.0f;
        if (const auto* group = at->GetGameObject().GetComponent<engine::CanvasGroup>())
            alpha *= group->Alpha();
        if (!canvas)
            canvas = at->GetGameObject().GetComponent<engine::Canvas>();
    }
    return canvas && canvas->IsVisible() ? alpha : 0.0f;
}

engine::Label* FindLabel(const std::string& pathEnd)
{
    for (engine::Label* label : engine::FindObjectsOfType<engine::Label>()) {
        const std::string path = label->GetGameObject().Path();
        if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
            return label;
    }
    return nullptr;
}

struct Watched
{
    Watched(std::string end, bool first = false, int64_t from = 0)
        : pathEnd(std::move(end)), fromFirstDrawnFrame(first), notBefore(from)
    {
    }

    std::string pathEnd;
    // The first frame it is drawn at all must already show it at full colour (a fade from grey fails).
    bool fromFirstDrawnFrame = false;
    // Not measured on an earlier frame.
    int64_t notBefore = 0;
    std::optional<Measured> measured;
    int64_t frame = 0;
};

// Plays the level at `index` in an offscreen window without the bot, running `script` before each frame with the
// number of frames drawn so far, and measures each watched label on the first frame that shows it (the first
// fully opaque one, unless it must be whole from its first). False when no GL window can be opened.
bool Play(int index, const std::string& name, int64_t frames, std::vector<Watched>& watched,
          const std::function<void(int64_t)>& script)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path dataDir = testing_support::FreshTestFolder("text-contrast-" + name);
    app::Options options;
    options.quiet = true;
    options.seed = 1;
    options.assetsDir = TOBBLE_TEST_ASSETS;
    options.dataDir = dataDir.string();
    options.logFile = (dataDir / "log.txt").string();
    app::Session session(options);
    std::string error;
    EXPECT_TRUE(session.Start(error)) << error;
    engine::Prefs::SetInt("CurrentLevelNumber", index);
    // A player who has accepted the policies: their popup would cover everything.
    engine::Prefs::SetInt(Brackenfly::Scripts::PolicesPopUp::MyPoliciesHandler::PrivacyPolicyAcceptedWord, 1);
    engine::Prefs::SetInt(Brackenfly::Scripts::PolicesPopUp::MyPoliciesHandler::TermsOfServiceAcceptedWord, 1);
    app::WindowRunOptions window;
    window.size = glm::ivec2(360, 640);
    window.dataDir = dataDir;
    window.exactFrames = true;
    int64_t drawn = 0;
    const int status = app::RunWindowed(window, [&](double deltaTime) {
        if (drawn > 0) {
            // The view holds the frame just drawn, and the scene is as it was drawn.
            engine::ImageRgba view;
            for (Watched& watch : watched) {
                engine::Label* label =
                    watch.measured || drawn < std::max(watch.notBefore, LEVEL_SHOWN) ? nullptr : FindLabel(watch.pathEnd);
                const float alpha = label ? DrawnAlpha(*label) : 0.0f;
                if (!label || alpha <= (watch.fromFirstDrawnFrame ? 0.0f : 0.999f))
                    continue;
                const auto* rect = dynamic_cast<const engine::RectTransform*>(&label->GetTransform());
                const std::optional<engine::Rect> screen = rect ? rect->ScreenRect() : std::nullopt;
                if (!screen)
                    continue;
                if (view.Empty())
                    view = engine::GraphicsDevice::Active()->ReadView();
                watch.measured = Measure(view, *screen, *label);
                watch.frame = drawn;
            }
        }
        script(drawn);
        ++drawn;
        return session.Frame(deltaTime) && drawn < frames;
    });
    session.Finish();
    fs::remove_all(dataDir);
    return status == 0 || drawn > 1;
}

Infrastructure::Level& CurrentLevel()
{
    return *engine::FindObjectOfType<Infrastructure::LevelManagerController>()->Current()->CurrentLevel();
}

void Expect(const Watched& watch)
{
    ASSERT_TRUE(watch.measured) << watch.pathEnd << " was never drawn";
    const Measured& measured = *watch.measured;
    EXPECT_GE(measured.glyphShare, LEAST_SHARE)
        << watch.pathEnd << " at frame " << watch.frame << " is not drawn in its own colour";
    EXPECT_GE(measured.contrast, LEAST_CONTRAST)
        << watch.pathEnd << " at frame " << watch.frame << ": text " << measured.plainContrast
        << " against the scene, outline drawn over " << measured.outlineShare << " of it";
}

// "LEVEL n" over the sky, the victory title from the frame it appears, and "LEVEL FAILED" on the next level.
TEST(TextContrastTest, TheLevelTitleTheVictoryTitleAndTheLossTitleStandOutFromWhatIsBehindThem)
{
    std::vector<Watched> watched{{"GameWindow/LevelText"}, {"VictoryWindow/CompletedText", true},
                                 {"VictoryWindow/Reward/Amount"}, {"LosingWindow/FadedText"}};
    // Steps of the script: win at once, go on, lose the next level.
    const bool opened = Play(0, "titles", 200, watched, [](int64_t frame) {
        if (frame == 20)
            CurrentLevel().OnLevelCompleted.Invoke();
        if (frame == 80)
            engine::FindObjectOfType<UI::SceneUI>()->GetVictoryWindow().ContinueButton().OnClick.Invoke();
        if (frame == 120)
            CurrentLevel().OnLevelLosing.Invoke();
    });
    if (!opened)
        GTEST_SKIP() << "no OpenGL 3.3 window";
    for (const Watched& watch : watched)
        Expect(watch);
}

// The captive story's plea drawn over its own sky.
TEST(TextContrastTest, ThePleaReadsOverTheSky)
{
    std::vector<Watched> watched{{"BossLevelUI/Title", false, 31}};
    const bool opened = Play(7, "plea", 40, watched, [](int64_t frame) {
        // The plea shows in the finale; here its panel is shown over the opening's sky, which is the same sky.
        if (frame == 30)
            if (engine::Label* title = FindLabel("BossLevelUI/Title"))
                title->GetTransform().Parent()->GetGameObject().GetComponent<engine::CanvasGroup>()->SetAlpha(1.0f);
    });
    if (!opened)
        GTEST_SKIP() << "no OpenGL 3.3 window";
    Expect(watched[0]);
}

// The measure itself: without its outline the white "LEVEL n" does not stand out from the first level's pale sky.
TEST(TextContrastTest, WhiteTextWithoutItsOutlineIsTooFaintOverThePaleSky)
{
    std::vector<Watched> watched{{"GameWindow/LevelText", false, 16}};
    const bool opened = Play(0, "bare", 20, watched, [](int64_t frame) {
        if (frame == 15)
            if (engine::Label* level = FindLabel("GameWindow/LevelText"))
                level->SetOutlineColor(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    });
    if (!opened)
        GTEST_SKIP() << "no OpenGL 3.3 window";
    ASSERT_TRUE(watched[0].measured);
    EXPECT_GE(watched[0].measured->glyphShare, LEAST_SHARE);
    EXPECT_LT(watched[0].measured->contrast, LEAST_CONTRAST) << "white on the pale sky, with no outline";
}

// How far apart two drawn views are inside `rect` (screen pixels, origin bottom-left): the largest channel step.
int LargestStep(const engine::ImageRgba& a, const engine::ImageRgba& b, const engine::Rect& rect)
{
    int largest = 0;
    for (int y = std::max(0, static_cast<int>(rect.min.y)); y < std::min(a.height, static_cast<int>(rect.max.y)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.min.x)); x < std::min(a.width, static_cast<int>(rect.max.x)); ++x)
            for (int channel = 0; channel < 3; ++channel)
                largest = std::max(largest, std::abs(a.At(x, a.height - 1 - y)[channel] - b.At(x, b.height - 1 - y)[channel]));
    return largest;
}

bool Yellow(const engine::ImageRgba& view, glm::vec2 point)
{
    const uint8_t* pixel = view.At(static_cast<int>(point.x), view.height - 1 - static_cast<int>(point.y));
    return pixel[0] > 200 && pixel[1] > 160 && pixel[2] < 120;
}

std::optional<engine::Rect> ScreenRectOf(const engine::GameObject& object)
{
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&object.GetTransform());
    return rect ? rect->ScreenRect() : std::nullopt;
}

// The open shop: its sheet hides the level's title behind it (the title shown or not, the sheet's pixels are the
// same), the chosen cell's frame is drawn on all four sides, and the character turns on the turntable below the
// sheet, filmed large.
TEST(TextContrastTest, TheOpenShopCoversTheLevelTitleFramesTheChosenCellAndShowsTheCharacterLarge)
{
    constexpr int64_t OPENED = 20;
    constexpr int64_t SETTLED = 60;
    std::vector<Watched> none;
    engine::ImageRgba withTitle;
    engine::ImageRgba withoutTitle;
    std::optional<engine::Rect> sheet;
    std::optional<engine::Rect> frame;
    std::optional<engine::Rect> cell;
    float titleAlpha = 0.0f;
    glm::vec3 feet{0.0f};
    glm::vec3 head{0.0f};
    bool stageShown = false;
    const bool opened = Play(0, "shop", SETTLED + 3, none, [&](int64_t frameNumber) {
        auto* shop = engine::FindObjectOfType<UI::ShopPanel>();
        engine::Label* title = FindLabel("GameWindow/LevelText");
        if (!shop || !title)
            return;
        if (frameNumber == OPENED)
            shop->Open();
        // The title is kept up (it would hide by itself later), then taken away for the second picture.
        if (frameNumber >= OPENED && frameNumber < SETTLED)
            title->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        if (frameNumber == SETTLED) {
            withTitle = engine::GraphicsDevice::Active()->ReadView();
            titleAlpha = DrawnAlpha(*title);
            title->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
            engine::GameObject* sheetObject = &shop->GetGameObject().GetTransform().Find("Sheet")->GetGameObject();
            sheet = ScreenRectOf(*sheetObject);
            const UI::ShopCell* chosen = shop->Cells().front().Get();
            frame = ScreenRectOf(chosen->GetTransform().Find("Frame")->GetGameObject());
            cell = ScreenRectOf(chosen->GetGameObject());
            stageShown = shop->Stage() && shop->Stage()->ActiveInHierarchy();
            const engine::Camera* camera = engine::Camera::Main();
            const auto* skin = engine::FindObjectOfType<Gameplay::PlayerSkin>();
            if (camera && skin) {
                feet = camera->WorldToScreenPoint(skin->GetTransform().Position());
                head = camera->WorldToScreenPoint(skin->GetTransform().Position() + glm::vec3(0.0f, 1.8f, 0.0f));
            }
        }
        if (frameNumber == SETTLED + 2)
            withoutTitle = engine::GraphicsDevice::Active()->ReadView();
    });
    if (!opened)
        GTEST_SKIP() << "no OpenGL 3.3 window";
    ASSERT_FALSE(withTitle.Empty());
    ASSERT_FALSE(withoutTitle.Empty());
    ASSERT_TRUE(sheet && frame && cell);
    ASSERT_GT(titleAlpha, 0.99f) << "the title was not up behind the sheet";
    // Inside the rounded corners, where the scene is seen past the sheet.
    const engine::Rect inside{sheet->min + 20.0f, sheet->max - 20.0f};
    EXPECT_LE(LargestStep(withTitle, withoutTitle, inside), 2) << "the level's title shows through the sheet";

    // Midway through the frame's band on each side of the chosen cell.
    const glm::vec2 centre = cell->Center();
    for (const glm::vec2 point : {glm::vec2((frame->min.x + cell->min.x) * 0.5f, centre.y),
                                  glm::vec2((frame->max.x + cell->max.x) * 0.5f, centre.y),
                                  glm::vec2(centre.x, (frame->min.y + cell->min.y) * 0.5f),
                                  glm::vec2(centre.x, (frame->max.y + cell->max.y) * 0.5f)})
        EXPECT_TRUE(Yellow(withTitle, point)) << "no frame at " << point.x << ", " << point.y;

    EXPECT_TRUE(stageShown) << "no turntable";
    // Under the sheet, and at least a fifth of the screen tall (it was a tenth on the level's own shot).
    EXPECT_LT(head.y, sheet->min.y);
    EXPECT_GT(feet.y, 0.0f);
    EXPECT_GT(head.y - feet.y, 0.2f * static_cast<float>(withTitle.height));
}

// Right after a buy the wear button takes the buy button's place: its caption reads on its plate, which is white
// while it can be pressed.
TEST(TextContrastTest, TheWearCaptionReadsOnItsPlateRightAfterABuy)
{
    constexpr int64_t OPENED = 20;
    std::vector<Watched> watched{Watched("ShopPanel/Sheet/WearButton/Caption", false, OPENED + 40)};
    const bool played = Play(0, "shop-wear", OPENED + 60, watched, [&](int64_t frameNumber) {
        auto* shop = engine::FindObjectOfType<UI::ShopPanel>();
        if (!shop || frameNumber != OPENED)
            return;
        UI::ResourceHandler::AddResource(Enums::ResourceType::Money, 500, true);
        shop->Open();
        shop->Choose(1);
        shop->Buy();
    });
    if (!played)
        GTEST_SKIP() << "no OpenGL 3.3 window";
    Expect(watched.front());
}

} // namespace
