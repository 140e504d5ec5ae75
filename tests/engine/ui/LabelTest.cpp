/*
 * Checks what a Label lays out, traces and draws with, from plain text to broken UTF-8. Most tests
 * make a label through MakeLabel and read its placed glyphs back, grouped into lines by LinesOf or
 * merged into one box by InkBounds. Glyph positions are in the label's local space with y pointing
 * up, so they compare directly with LocalRect. The trace tests read the "label" entries of the
 * context, and the font tests ask Font for families by name, which ties them to the DejaVu fonts
 * being installed.
 */
#include "UiTestScene.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/ui/Font.h"

using namespace engine;
using namespace ui_test;

namespace {

class LabelTest : public UiTest
{
protected:
    Label& MakeLabel(glm::vec2 size, const std::string& text, TextAlignment alignment = TextAlignment::TopLeft)
    {
        Label& label = MakeElement("Text", MakeCanvas(), {100, 100}, size).AddComponent<Label>();
        // The alignment test passes the same 40 to Font::Ascent to work out its baseline, so the
        // two sizes have to change together.
        label.SetFontSize(40.0f);
        label.SetAlignment(alignment);
        label.SetText(text);
        return label;
    }

    // Lines as the baselines of the glyphs, top to bottom.
    static std::vector<std::string> LinesOf(const Label& label)
    {
        std::vector<std::string> lines;
        float baseline = 1e9f;
        for (const PlacedGlyph& glyph : label.Glyphs()) {
            // Later lines lie lower, so a drop of more than one unit starts a new line and smaller
            // differences stay on the current one. The huge starting value makes the first glyph
            // open a line, so lines.back() below is valid.
            if (glyph.origin.y < baseline - 1.0f) {
                lines.emplace_back();
                baseline = glyph.origin.y;
            }
            // Narrowing to char suits ASCII text only; the UTF-8 test compares code points itself.
            lines.back().push_back(static_cast<char>(glyph.codepoint));
        }
        return lines;
    }

    // Merges the glyph boxes into one rectangle. A label with no glyphs gives back the inside-out
    // start value, so callers need text with ink.
    static Rect InkBounds(const Label& label)
    {
        Rect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const PlacedGlyph& glyph : label.Glyphs()) {
            bounds.min = glm::min(bounds.min, glyph.box.min);
            bounds.max = glm::max(bounds.max, glyph.box.max);
        }
        return bounds;
    }
};

TEST_F(LabelTest, EachChangeOfTheTextWritesOneTraceLine)
{
    Canvas& canvas = MakeCanvas("GameWindow");
    Label& label = MakeElement("LevelText", canvas, {0, 0}, {400, 100}).AddComponent<Label>();
    label.SetText("LEVEL 1");
    // Setting the same text again must add nothing to the trace: three calls, two lines.
    label.SetText("LEVEL 1");
    label.SetText("LEVEL 2");
    const auto lines = context.TraceOf("label");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["path"], "GameWindow/LevelText");
    EXPECT_EQ(lines[0]["text"], "LEVEL 1");
    EXPECT_EQ(lines[1]["text"], "LEVEL 2");
}

TEST_F(LabelTest, AnAssetTextIsTracedWhenTheLabelWakes)
{
    const Json document = Json::parse(R"({"name": "Ui", "objects": [{"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Label", "_text": "LEVEL 1"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Label", "_text": "LATER"}]},
            {"name": "Empty", "components": [{"type": "RectTransform"}, {"type": "Label"}]}]}]})");
    std::vector<GameObject*> roots = PrefabLoader::BuildScene(document, "ui.json", context.Runtime().ActiveScene());
    auto lines = context.TraceOf("label");
    ASSERT_EQ(lines.size(), 1u) << "an inactive label and an empty one show nothing yet";
    EXPECT_EQ(lines[0]["path"], "Canvas/Title");
    EXPECT_EQ(lines[0]["text"], "LEVEL 1");

    roots.at(0)->GetTransform().Find("Hidden")->GetGameObject().SetActive(true);
    // The trace keeps its earlier entries, so the newly woken label is found at index 1 and the
    // title stays at 0.
    lines = context.TraceOf("label");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["path"], "Canvas/Hidden");
    EXPECT_EQ(lines[1]["text"], "LATER");
}

TEST_F(LabelTest, WrapsAtSpacesWithinTheWidth)
{
    Label& label = MakeLabel({260, 400}, "one two three four five");
    const std::vector<std::string> lines = LinesOf(label);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(' '), std::string::npos) << "spaces have no ink";
        joined += line;
    }
    EXPECT_EQ(joined, "onetwothreefourfive") << "no letter is lost or repeated";
    // The two counts agree because this text has no blank lines, which LinesOf cannot see.
    EXPECT_EQ(label.LineCount(), static_cast<int>(lines.size()));
    const Rect rect = RectOf(label).LocalRect();
    const Rect ink = InkBounds(label);
    EXPECT_GE(ink.min.x, rect.min.x - 1.0f);
    EXPECT_LE(ink.max.x, rect.max.x + 1.0f);

    // Same label and text with wrapping off, so both the single line and the overflow to the right
    // come from that switch alone.
    label.SetWrapping(false);
    EXPECT_EQ(label.LineCount(), 1);
    EXPECT_GT(InkBounds(label).max.x, rect.max.x) << "unwrapped text overflows";
}

TEST_F(LabelTest, AWordLongerThanALineIsBroken)
{
    // With no space to wrap at, the line has to be cut between letters to stay within 100 units.
    Label& label = MakeLabel({100, 400}, "abcdefghijkl");
    EXPECT_GT(label.LineCount(), 1);
    EXPECT_LE(InkBounds(label).max.x, RectOf(label).LocalRect().max.x + 1.0f);
}

TEST_F(LabelTest, NewlinesStartLines)
{
    Label& label = MakeLabel({1000, 400}, "top\nmiddle\n\nlast");
    // The blank third line counts here but places no glyph, so LinesOf below finds only three.
    EXPECT_EQ(label.LineCount(), 4);
    EXPECT_EQ(LinesOf(label), (std::vector<std::string>{"top", "middle", "last"}));
}

TEST_F(LabelTest, AlignmentPlacesTheTextInTheRectangle)
{
    struct Case
    {
        TextAlignment alignment;
        float horizontal; // where the text's middle sits, as a share of the width
        float vertical;   // where the block's middle sits, as a share of the height
    };
    const Case cases[] = {
        {TextAlignment::TopLeft, 0.0f, 1.0f},  {TextAlignment::Top, 0.5f, 1.0f},
        {TextAlignment::TopRight, 1.0f, 1.0f}, {TextAlignment::Center, 0.5f, 0.5f},
        {TextAlignment::Right, 1.0f, 0.5f},    {TextAlignment::BottomLeft, 0.0f, 0.0f},
        {TextAlignment::Bottom, 0.5f, 0.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.alignment));
        Label& label = MakeLabel({600, 300}, "Hello", test.alignment);
        const Rect rect = RectOf(label).LocalRect();
        const Rect ink = InkBounds(label);
        const glm::vec2 size = label.TextSize();
        // The text block (advance width by line height) is where the alignment puts it.
        const float left = rect.min.x + (rect.Width() - size.x) * test.horizontal;
        EXPECT_NEAR(label.Glyphs().front().origin.x, left, 0.01f);
        // The vertical share counts from the bottom, so its complement is the part of the free
        // height left above the block. At 1 the block touches the upper edge; at 0 the whole free
        // height lies above it.
        const float top = rect.max.y - (rect.Height() - size.y) * (1.0f - test.vertical);
        const Font& font = label.GetFont();
        // A glyph's origin sits on the baseline, one ascent below the top of the block.
        EXPECT_NEAR(label.Glyphs().front().origin.y, top - font.Ascent(40.0f), 0.01f);
        EXPECT_GE(ink.min.y, rect.min.y - 1.0f);
        EXPECT_LE(ink.max.y, rect.max.y + 1.0f);
    }
}

TEST_F(LabelTest, FontsComeFromFontconfig)
{
    Font& font = Font::Get();
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.Family(), "DejaVu Sans");
    EXPECT_NE(font.File().filename().string().find("DejaVuSans"), std::string::npos) << font.File();
    EXPECT_GT(font.Ascent(40.0f), 0.0f);
    // Descent is measured from the baseline with y up, so it is negative.
    EXPECT_LT(font.Descent(40.0f), 0.0f);
    const GlyphMetrics glyph = font.Glyph(U'A', 40.0f);
    // Rasterize takes the font's glyph index, not the character, so the metrics have to be fetched
    // first.
    const GlyphBitmap bitmap = font.Rasterize(glyph.glyphIndex, 40.0f);
    EXPECT_GT(bitmap.width, 10);
    EXPECT_GT(bitmap.height, 10);
    // Needs at least one pixel above half strength, so a bitmap of the right size but blank fails.
    EXPECT_NE(std::count_if(bitmap.pixels.begin(), bitmap.pixels.end(), [](unsigned char p) { return p > 128; }), 0);

    Font& missing = Font::Get("No Such Family Anywhere");
    EXPECT_TRUE(missing.IsLoaded()) << "an unknown family falls back to an installed font";
    EXPECT_TRUE(context.LogContains("\"No Such Family Anywhere\" is not installed"));
}

TEST_F(LabelTest, ANamedDefaultFamilyIsUsedByLabelsWithoutOne)
{
    Font::SetDefaultFamily("DejaVu Sans Mono");
    Label& label = MakeLabel({1000, 100}, "iiii");
    // Compares addresses: asking for the same family again has to give the same Font object.
    EXPECT_EQ(&label.GetFont(), &Font::Get("DejaVu Sans Mono"));
    const float monoWidth = label.TextSize().x;
    label.SetFontFamily("DejaVu Sans");
    EXPECT_LT(label.TextSize().x, monoWidth) << "narrow letters are narrower in the proportional font";
}

TEST_F(LabelTest, InvalidUtf8ShowsReplacementGlyphs)
{
    // The byte ff can never occur in UTF-8, while c3 a9 encodes U+00E9. One bad byte gives one
    // replacement character, and decoding picks up again at the next byte.
    Label& label = MakeLabel({1000, 100}, std::string("a\xff") + "\xc3\xa9");
    std::vector<char32_t> codepoints;
    for (const PlacedGlyph& glyph : label.Glyphs())
        codepoints.push_back(glyph.codepoint);
    EXPECT_EQ(codepoints, (std::vector<char32_t>{U'a', 0xFFFD, U'\u00e9'}));
}

} // namespace
