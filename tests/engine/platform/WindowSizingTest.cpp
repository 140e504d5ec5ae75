/*
 * Checks the arithmetic that picks a window's opening size and decides which sizes are worth
 * remembering. It works on plain values, so no window or display is needed. Opening prefers an
 * asked size, then a remembered one, then the default, and fits the choice to the usable desktop;
 * an asked size beyond the drawing limit is refused with a message instead. Two parameterised
 * tables cover opening and remembering, and a last test covers the fitting step alone.
 */
#include "engine/platform/WindowSizing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::WindowSizeChoice;
using engine::WindowSizeRequest;
using engine::WindowSizing;

namespace {

struct OpenCase
{
    const char* name;
    WindowSizeRequest request;
    glm::ivec2 size;
    // True when the desktop forced a smaller size; growing a tiny request to the minimum does not
    // count.
    bool shrunk;
    // Part of the refusal; empty when the window opens.
    std::string refusal;
};

class WindowOpenSizeTest : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(WindowOpenSizeTest, OpensAtTheFittedSizeOrRefusesWithOneLine)
{
    const OpenCase& c = GetParam();
    const WindowSizeChoice choice = WindowSizing::Open(c.request);
    // A refused case checks the message alone, so the size in its table row is left empty and
    // never read.
    if (!c.refusal.empty()) {
        EXPECT_NE(choice.refusal.find(c.refusal), std::string::npos) << choice.refusal;
        // The refusal has to stay a single line.
        EXPECT_EQ(choice.refusal.find('\n'), std::string::npos);
        return;
    }
    EXPECT_EQ(choice.refusal, "");
    EXPECT_EQ(choice.size, c.size);
    EXPECT_EQ(choice.shrunk, c.shrunk);
}

// A 1920x1080 desktop with a 54-pixel panel, and a square 1920x1920 one.
constexpr glm::ivec2 WIDE_USABLE{1920, 1026};
constexpr glm::ivec2 WIDE{1920, 1080};
constexpr glm::ivec2 SQUARE{1920, 1920};

// Request values go by position: asked size, remembered size, usable desktop, whole display, and
// the driver's largest side, where 0 means unknown. As an example, 974 is 95 percent of the usable
// height 1026, rounded down. The default 720x1280 then becomes 720 * 974 / 1280 = 547.875, cut to
// 547. The limit itself is allowed: 8192 opens and 8193 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowOpenSizeTest,
    ::testing::Values(
        OpenCase{"NothingKnown", {}, {720, 1280}, false, ""},
        OpenCase{"DefaultTooTall", {{}, {}, WIDE_USABLE, WIDE, 16384}, {547, 974}, true, ""},
        OpenCase{"RememberedFits", {{}, glm::ivec2(500, 900), WIDE_USABLE, WIDE, 0}, {500, 900}, false, ""},
        OpenCase{"RememberedTooTall", {{}, glm::ivec2(1000, 1800), WIDE_USABLE, WIDE, 0}, {541, 974}, true, ""},
        // A fullscreen size remembered by an earlier run is not reopened as a window.
        OpenCase{"RememberedFullscreenSize", {{}, SQUARE, SQUARE * 95 / 100, SQUARE, 0}, {720, 1280}, false, ""},
        OpenCase{
            "AskedWins", {glm::ivec2(400, 700), glm::ivec2(500, 900), WIDE_USABLE, WIDE, 16384}, {400, 700}, false, ""},
        OpenCase{"AskedTooTall", {glm::ivec2(1080, 1920), {}, WIDE_USABLE, WIDE, 16384}, {547, 974}, true, ""},
        OpenCase{"AskedTinyGrows", {glm::ivec2(10, 10), {}, WIDE_USABLE, WIDE, 16384}, {180, 320}, false, ""},
        OpenCase{"AskedKeptWithoutDisplay", {glm::ivec2(3000, 5000), {}, {}, {}, 16384}, {3000, 5000}, false, ""},
        OpenCase{"AskedPastTheDriver",
                 {glm::ivec2(100000, 100000), {}, WIDE_USABLE, WIDE, 16384},
                 {},
                 false,
                 "--window 100000x100000 is larger than the graphics driver can draw (16384x16384 at most)"},
        OpenCase{"OneSidePastTheDriver", {glm::ivec2(720, 8193), {}, {}, {}, 8192}, {}, false, "8192x8192 at most"},
        OpenCase{"PastAnUnknownDriver",
                 {glm::ivec2(720, 9000), {}, {}, {}, 0},
                 {},
                 false,
                 "larger than a window may be here (8192x8192 at most)"},
        OpenCase{"AtTheDriverLimit", {glm::ivec2(8192, 8192), {}, {}, {}, 8192}, {8192, 8192}, false, ""},
        // Only an asked size is refused; the driver limit does not touch a remembered one.
        OpenCase{"RememberedPastTheDriver", {{}, glm::ivec2(9000, 9000), {}, {}, 8192}, {9000, 9000}, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RememberCase
{
    const char* name;
    glm::ivec2 reported;
    bool fullscreen;
    // Kept apart from fullscreen, since a maximized window may be smaller than the display and its
    // size alone would not give it away.
    bool maximized;
    std::optional<glm::ivec2> display;
    bool remembered;
};

class WindowRememberTest : public ::testing::TestWithParam<RememberCase>
{
};

TEST_P(WindowRememberTest, OnlyWindowedSizesAreRemembered)
{
    const RememberCase& c = GetParam();
    EXPECT_EQ(WindowSizing::IsWindowedSize(c.reported, c.fullscreen, c.maximized, c.display), c.remembered);
}

// A size is dropped when it covers the display on both sides, so 1920x1000 on a 1920x1920 display
// is kept although its width matches. The maximized 1920x1800 would pass that same test and is
// dropped by its flag. With no display known there is nothing to compare, and the size is kept.
INSTANTIATE_TEST_SUITE_P(Cases, WindowRememberTest,
                         ::testing::Values(RememberCase{"Resized", {600, 1000}, false, false, SQUARE, true},
                                           RememberCase{"Fullscreen", SQUARE, true, false, SQUARE, false},
                                           // Reported after F11 off, before the window manager restored it.
                                           RememberCase{"LateFullscreenSize", SQUARE, false, false, SQUARE, false},
                                           RememberCase{
                                               "LargerThanTheDisplay", {2000, 2000}, false, false, SQUARE, false},
                                           RememberCase{"FullWidthOnly", {1920, 1000}, false, false, SQUARE, true},
                                           RememberCase{"Maximized", {1920, 1800}, false, true, SQUARE, false},
                                           RememberCase{"Minimised", {0, 0}, false, false, SQUARE, false},
                                           RememberCase{"NoDisplayKnown", {1920, 1920}, false, false, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSizingTest, FittingKeepsTheShapeAndNeverShrinksBelowTheMinimum)
{
    // The height is the tighter side: 1026 / 1280 = 0.8016, and 720 times that is 577.1, cut to
    // 577.
    EXPECT_EQ(WindowSizing::FitInside({720, 1280}, {1920, 1026}), glm::ivec2(577, 1026));
    // A size that already fits is not enlarged to fill the space.
    EXPECT_EQ(WindowSizing::FitInside({720, 1280}, {2560, 1440}), glm::ivec2(720, 1280));
    // The minimum wins even where it does not fit in the space given.
    EXPECT_EQ(WindowSizing::FitInside({720, 1280}, {100, 100}), WindowSizing::MINIMUM_SIZE);
    // An empty area counts as unknown and leaves the size alone, which avoids scaling to zero.
    EXPECT_EQ(WindowSizing::FitInside({720, 1280}, {0, 0}), glm::ivec2(720, 1280));
}

} // namespace
