#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <string>
#include <vector>

namespace engine {

class Font;

enum class TextAlignment
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

template <> struct EnumNames<TextAlignment>
{
    static constexpr std::pair<const char*, TextAlignment> names[] = {
        {"TopLeft", TextAlignment::TopLeft},        {"Top", TextAlignment::Top},
        {"TopRight", TextAlignment::TopRight},      {"Left", TextAlignment::Left},
        {"Center", TextAlignment::Center},          {"Right", TextAlignment::Right},
        {"BottomLeft", TextAlignment::BottomLeft},  {"Bottom", TextAlignment::Bottom},
        {"BottomRight", TextAlignment::BottomRight}};
};

// One visible glyph of a laid-out label, in the label's local space (canvas units, y up). `origin` is the pen
// position on the baseline; `box` the ink box. Draw it from Font::Rasterize(glyphIndex, size in pixels).
struct PlacedGlyph
{
    char32_t codepoint = 0;
    int glyphIndex = 0;
    glm::vec2 origin{0.0f};
    Rect box;
};

// A text in the rectangle: UTF-8, a font size in canvas units (the em size), an alignment, and word wrapping at the
// rectangle's width (a word longer than a line is broken). Text that does not fit overflows; nothing is shrunk.
// The text it wakes with and every change of it write a `label` trace line.
class Label : public Graphic
{
public:
    static void Reflect(Fields<Label>& fields);

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);
    bool Wrapping() const { return _wrapping; }
    void SetWrapping(bool wrapping);
    // The family named for this label; empty for the default (Font::DefaultFamily()).
    const std::string& FontFamily() const { return _font; }
    void SetFontFamily(std::string family);
    Font& GetFont() const;
    // A soft copy of the text drawn just below and right of it, so light text reads over a light scene;
    // fully transparent (the default) draws none.
    Color ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Color color) { _shadowColor = color; }
    // How far the shadow falls, as a fraction of the font size.
    static constexpr float SHADOW_OFFSET = 0.06f;
    // A hard edge of this colour around every glyph, so the text reads over any scene; fully transparent (the
    // default) draws none.
    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color color) { _outlineColor = color; }
    // The edge's width, as a fraction of the font size.
    static constexpr float OUTLINE_WIDTH = 0.045f;

    // Laid out again only when the text, the font, the size, the alignment, the wrapping or the rectangle changed.
    const std::vector<PlacedGlyph>& Glyphs() const;
    int LineCount() const;
    // The widest line and the height of all lines.
    glm::vec2 TextSize() const;

    GraphicKind Kind() const override { return GraphicKind::Label; }
    void Awake() override;

private:
    // The inputs it was built from, and the result.
    struct LayoutCache
    {
        bool built = false;
        std::string text;
        float fontSize = 0.0f;
        TextAlignment alignment = TextAlignment::TopLeft;
        bool wrapping = true;
        std::string family;
        glm::vec2 rectSize{0.0f};
        std::vector<PlacedGlyph> glyphs;
        int lines = 0;
        glm::vec2 size{0.0f};
    };
    const LayoutCache& Layout() const;
    void BuildLayout(const engine::Rect& bounds, LayoutCache& cache) const;

    std::string _text;
    float _fontSize = 36.0f;
    TextAlignment _alignment = TextAlignment::TopLeft;
    bool _wrapping = true;
    std::string _font;
    Color _shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color _outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    mutable LayoutCache _layout;
};

} // namespace engine
