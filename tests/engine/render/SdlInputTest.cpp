/*
 * Checks the path a pointer takes from window events to game input. A ViewMapping turns window
 * points into view pixels counted from the bottom left, SdlInput collects mouse and finger events
 * through that mapping, and the outcome is read from Input after a context.Frame(). The
 * parameterised tests fix the arithmetic of the mapping and the letterbox; the fixture tests feed
 * event sequences and look at what the game sees. Presses that ask to pause or resume are taken
 * out of that path and are read from SdlInput instead.
 */
#include "support/SceneTestContext.h"

#include "engine/platform/Input.h"
#include "engine/platform/PauseButton.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::Input;
using engine::PointerPhase;
using engine::SdlInput;
using engine::ViewMapping;

// Window::FitView fills the view's origin and size through its reference parameters. The window is
// measured in points and the drawable in pixels, so the two sizes differ on a high-density
// display.
ViewMapping MappingFor(glm::ivec2 window, glm::ivec2 drawable)
{
    ViewMapping mapping;
    mapping.windowSize = window;
    mapping.drawableSize = drawable;
    engine::Window::FitView(drawable, mapping.viewOrigin, mapping.viewSize);
    return mapping;
}

struct MappingCase
{
    const char* name;
    glm::ivec2 window;
    glm::ivec2 drawable;
    // In window points from the top left; it may lie outside the window, as it does during a drag.
    glm::vec2 point;
    // In view pixels from the bottom left. The flip maps pixel rows, not edges: on a view 1280
    // high, row 0 becomes 1279 and row 1279 becomes 0.
    glm::vec2 expected;
};

class ViewMappingTest : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P(ViewMappingTest, WindowPointsBecomeViewPixelsFromTheBottomLeft)
{
    const MappingCase& test = GetParam();
    const glm::vec2 view = MappingFor(test.window, test.drawable).ToView(test.point);
    EXPECT_NEAR(view.x, test.expected.x, 1e-3f);
    EXPECT_NEAR(view.y, test.expected.y, 1e-3f);
}

// With HighDpi the point (180, 320) doubles to pixel (360, 640), and 1279 - 640 gives y 639.
// Points in the bar or outside the window are not clamped: 100 - 656 gives x -556, and 1279 - 1400
// gives y -121.
INSTANTIATE_TEST_SUITE_P(
    Windows, ViewMappingTest,
    ::testing::Values(MappingCase{"PortraitTopLeft", {720, 1280}, {720, 1280}, {0, 0}, {0, 1279}},
                      MappingCase{"PortraitBottomRight", {720, 1280}, {720, 1280}, {719, 1279}, {719, 0}},
                      // 1920 x 1080: a 608-wide view centred from x = 656.
                      MappingCase{"LetterboxedLeftEdge", {1920, 1080}, {1920, 1080}, {656, 1079}, {0, 0}},
                      MappingCase{"LetterboxedBar", {1920, 1080}, {1920, 1080}, {100, 540}, {-556, 539}},
                      MappingCase{"HighDpi", {360, 640}, {720, 1280}, {180, 320}, {360, 639}},
                      MappingCase{"Outside", {720, 1280}, {720, 1280}, {-40, 1400}, {-40, -121}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FitCase
{
    const char* name;
    glm::ivec2 drawable;
    glm::ivec2 origin;
    glm::ivec2 size;
};

class FitViewTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitViewTest, ThePortraitViewIsLetterboxedOnlyOnWideDrawables)
{
    glm::ivec2 origin;
    glm::ivec2 size;
    engine::Window::FitView(GetParam().drawable, origin, size);
    EXPECT_EQ(origin, GetParam().origin);
    EXPECT_EQ(size, GetParam().size);
}

// A drawable wider than 9:16 keeps its height: 1080 * 9 / 16 = 607.5 becomes 608, and (1920 - 608)
// / 2 = 656 is left of it. For the square, 562.5 becomes 563 and the bar of 218.5 is cut to 218. A
// narrower drawable is filled completely, and an empty one still gets a view of 1 x 1.
INSTANTIATE_TEST_SUITE_P(Drawables, FitViewTest,
                         ::testing::Values(FitCase{"Portrait", {720, 1280}, {0, 0}, {720, 1280}},
                                           FitCase{"Landscape", {1920, 1080}, {656, 0}, {608, 1080}},
                                           FitCase{"Square", {1000, 1000}, {218, 0}, {563, 1000}},
                                           FitCase{"NarrowerThanAPhone", {500, 1280}, {0, 0}, {500, 1280}},
                                           FitCase{"Minimised", {0, 0}, {0, 0}, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Height is the limit in the first case: 1026 / 1280 is about 0.80, and 720 times that gives 577.
// In the second the size already fits and is not enlarged.
TEST(WindowFitTest, ADefaultSizeTooTallForTheDisplayShrinksKeepingItsShape)
{
    EXPECT_EQ(engine::WindowSizing::FitInside({720, 1280}, {1920, 1026}), glm::ivec2(577, 1026));
    EXPECT_EQ(engine::WindowSizing::FitInside({720, 1280}, {2560, 1440}), glm::ivec2(720, 1280));
}

// The view fills the whole window here, so a window point (x, y) is read back as (x, 1279 - y).
class SdlInputTest : public ::testing::Test
{
protected:
    testing_support::SceneTestContext context;
    SdlInput input;

    void SetUp() override { input.SetMapping(MappingFor({720, 1280}, {720, 1280})); }
};

TEST_F(SdlInputTest, ADragThatLeavesTheWindowEndsWhereItIsReleased)
{
    input.OnMouseButton(true, {100, 1180});
    context.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 99));

    // Left of the window: the position must come through negative, not clamped to the edge.
    input.OnMouseMotion({-60, 900});
    context.Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(-60, 379));

    input.OnMouseButton(false, {-80, 850});
    context.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(-80, 429));
}

TEST_F(SdlInputTest, LosingFocusMidDragReleasesThePointerWhereItWas)
{
    input.OnMouseButton(true, {300, 600});
    input.OnMouseMotion({320, 610});
    context.Frame();
    // No position is passed, so the release happens at the last motion: 1279 - 610 = 669.
    input.ReleaseAll();
    context.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(320, 669));
    // The real release that follows later is not a second one.
    input.OnMouseButton(false, {320, 610});
    context.Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, WhilePressesAreHeldBackAPressOnlyAsksToResume)
{
    input.SetHoldingBackPresses(true);
    input.OnMouseButton(true, {300, 600});
    // Holding back ends while the button is still down. The motion and the release belong to the
    // swallowed press, so the game must not see a release without a press.
    input.SetHoldingBackPresses(false);
    input.OnMouseMotion({310, 600});
    input.OnMouseButton(false, {310, 600});
    context.Frame();
    EXPECT_TRUE(input.TakeResumeRequest());
    EXPECT_FALSE(input.TakeResumeRequest());
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    input.OnMouseButton(true, {300, 600});
    context.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(SdlInputTest, TheFirstFingerIsThePrimaryPointerInViewPixels)
{
    input.SetMapping(MappingFor({1920, 1080}, {1920, 1080}));
    // Finger positions are fractions of the window: 0.5 of 1920 is 960, less the bar of 656 gives
    // x 304.
    input.OnFinger(7, PointerPhase::Down, {0.5f, 0.5f});
    input.OnFinger(8, PointerPhase::Down, {0.6f, 0.5f});
    context.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_NEAR(Input::MousePosition().x, 960.0f - 656.0f, 1e-3f);

    // Lifting the second finger leaves the press alone; it ends with the finger that began it.
    input.OnFinger(8, PointerPhase::Up, {0.6f, 0.5f});
    context.Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    input.OnFinger(7, PointerPhase::Up, {0.5f, 0.4f});
    context.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

struct PauseButtonCase
{
    const char* name;
    bool shown;
    // Where the interface reports it: false when a popup covers it (no area).
    bool placed;
    bool finger;
    glm::vec2 windowPoint; // on 720 x 1280, origin top-left
    bool pauses;
};

class PauseButtonPressTest : public SdlInputTest, public ::testing::WithParamInterface<PauseButtonCase>
{
};

TEST_P(PauseButtonPressTest, APressOnTheShownButtonOnlyAsksToPause)
{
    const PauseButtonCase& test = GetParam();
    // The square a layout would report on a 720 x 1280 view: x 147..240, y 36..129 from the top.
    engine::PauseButton::SetOffered(test.shown);
    // The area is in view pixels from the bottom: 1280 - 129 = 1151 and 1280 - 36 = 1244. The
    // window point (190, 80) lands at y 1199, inside; (190, 160) lands at 1119, under the lower
    // edge.
    engine::PauseButton::SetArea(test.placed ? std::optional(engine::PauseButton{{147, 1151}, {240, 1244}})
                                             : std::nullopt);
    if (test.finger) {
        const glm::vec2 normalised = test.windowPoint / glm::vec2(720.0f, 1280.0f);
        input.OnFinger(3, PointerPhase::Down, normalised);
        input.OnFinger(3, PointerPhase::Up, normalised);
    } else {
        input.OnMouseButton(true, test.windowPoint);
        input.OnMouseButton(false, test.windowPoint);
    }
    context.Frame();
    EXPECT_EQ(input.TakePauseRequest(), test.pauses);
    EXPECT_FALSE(input.TakePauseRequest()) << "reading it clears it";
    EXPECT_EQ(Input::GetMouseButtonDown(0), !test.pauses) << "a pausing press never reaches the game";
    EXPECT_FALSE(input.TakeResumeRequest());
    // Offer and area are static state that outlives the test, so both are reset for the next one.
    engine::PauseButton::SetOffered(false);
    engine::PauseButton::SetArea(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PauseButtonPressTest,
    ::testing::Values(PauseButtonCase{"MouseOnTheButton", true, true, false, {190, 80}, true},
                      PauseButtonCase{"FingerOnTheButton", true, true, true, {190, 80}, true},
                      PauseButtonCase{"ButtonHidden", false, true, false, {190, 80}, false},
                      PauseButtonCase{"CoveredByAPopup", true, false, true, {190, 80}, false},
                      PauseButtonCase{"BesideTheButton", true, true, false, {300, 80}, false},
                      PauseButtonCase{"BelowTheButton", true, true, true, {190, 160}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
