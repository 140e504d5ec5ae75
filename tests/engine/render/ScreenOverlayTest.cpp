#include "engine/render/ScreenOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ScreenOverlay;
using Lines = std::vector<std::string>;

namespace {

// The player's notice and a tool's key list share the corner: neither removes the other, the notice comes first.
TEST(ScreenOverlayTest, TheNoticeStandsAboveTheToolLinesAndOutlivesThem)
{
    ScreenOverlay::Clear();
    ScreenOverlay::SetNotice({});
    ScreenOverlay::SetLines({"1 slow", "2 fast"});
    ScreenOverlay::SetNotice({"Progress is not being saved."});
    EXPECT_TRUE(ScreenOverlay::HasNotice());
    EXPECT_EQ(ScreenOverlay::Lines(), (Lines{"Progress is not being saved.", "1 slow", "2 fast"}));
    ScreenOverlay::Clear();
    EXPECT_EQ(ScreenOverlay::Lines(), (Lines{"Progress is not being saved."}));
    ScreenOverlay::SetLines({"M money"});
    ScreenOverlay::SetNotice({});
    EXPECT_FALSE(ScreenOverlay::HasNotice());
    EXPECT_EQ(ScreenOverlay::Lines(), (Lines{"M money"}));
    ScreenOverlay::Clear();
}

} // namespace
