/*
 * Turns a label's text into placed glyphs: the UTF-8 is decoded, each codepoint measured, the
 * glyphs broken into lines, and the lines set from the top down by the alignment. This happens on
 * demand, when Glyphs, LineCount or TextSize reads the layout. The setters only store their
 * values, so several changes in a row cost one layout at the next read.
 */
#include "engine/ui/Label.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <limits>

namespace engine {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;

// Invalid bytes read as U+FFFD, one per byte.
std::vector<char32_t> DecodeUtf8(const std::string& text)
{
    std::vector<char32_t> codepoints;
    codepoints.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; a stray continuation byte or any
        // other pattern gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // A sequence cut off by the end of the text is caught here, before the loop below would
        // read past it.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            codepoints.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        // Bytes E2 82 AC start as 0x2, become 0x82, then 0x20AC.
        char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so a good character after it survives: C3 41 reads as
        // U+FFFD and then "A".
        if (!valid) {
            codepoints.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        codepoints.push_back(codepoint);
        i += static_cast<size_t>(length);
    }
    return codepoints;
}

// A half-open range of glyph indices, with its width including kerning.
struct Line
{
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
};

struct Measured
{
    char32_t codepoint;
    GlyphMetrics metrics;
};

// Kerning counts only between glyphs inside the range, so a line's first glyph is not kerned
// against the line before. BuildLayout moves its pen by the same sums; the two must agree or
// aligned lines would sit off their place.
float Width(const std::vector<Measured>& glyphs, size_t begin, size_t end, const Font& font, float size)
{
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        if (i > begin)
            width += font.Kerning(glyphs[i - 1].metrics.glyphIndex, glyphs[i].metrics.glyphIndex, size);
        width += glyphs[i].metrics.advance;
    }
    return width;
}

// Lines end at newlines and, when wrapping, at the last space that keeps the line within `maxWidth`; a word
// wider than a line is broken between letters. Spaces at a wrap belong to neither line.
std::vector<Line> BreakLines(const std::vector<Measured>& glyphs, float maxWidth, const Font& font, float size)
{
    std::vector<Line> lines;
    size_t begin = 0;
    size_t lastSpace = std::numeric_limits<size_t>::max();
    // The extra step at the end closes the last line. Empty text therefore gives one empty line,
    // and a trailing newline adds one.
    for (size_t i = 0; i <= glyphs.size(); ++i) {
        if (i == glyphs.size() || glyphs[i].codepoint == U'\n') {
            lines.push_back({begin, i, Width(glyphs, begin, i, font, size)});
            begin = i + 1;
            lastSpace = std::numeric_limits<size_t>::max();
            continue;
        }
        // A space never causes a wrap itself; it may hang past the width until a later letter does
        // not fit.
        if (glyphs[i].codepoint == U' ') {
            lastSpace = i;
            continue;
        }
        // A line takes its first glyph even when that alone is too wide. Without this the loop
        // would add empty lines at the same glyph for ever.
        if (i == begin || Width(glyphs, begin, i + 1, font, size) <= maxWidth)
            continue;
        // With room for four equal glyphs, "ab cd" overflows at index 4 with the last space at 2,
        // so the line is 0 to 2 and the next begins at 3. "abcde" has no space and breaks before
        // "e".
        const bool atSpace = lastSpace != std::numeric_limits<size_t>::max() && lastSpace > begin;
        size_t end = atSpace ? lastSpace : i;
        size_t next = atSpace ? lastSpace + 1 : i;
        // Drops the rest of a run of spaces, as the break is at the last of them.
        while (end > begin && glyphs[end - 1].codepoint == U' ')
            --end;
        lines.push_back({begin, end, Width(glyphs, begin, end, font, size)});
        begin = next;
        lastSpace = std::numeric_limits<size_t>::max();
        // The loop's increment brings i back to the new line's start, so the glyphs carried over
        // are measured again.
        i = begin - 1;
    }
    return lines;
}

// The part of the free width that goes to the left of a line.
float HorizontalShare(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Top:
    case TextAlignment::Center:
    case TextAlignment::Bottom:
        return 0.5f;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}

// 0 for the top, 0.5 for the middle, 1 for the bottom.
float VerticalShare(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left:
    case TextAlignment::Center:
    case TextAlignment::Right:
        return 0.5f;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}
} // namespace

void Label::Reflect(Fields<Label>& fields)
{
    fields.Base<Graphic>()
        .Field("_text", &Label::_text)
        .Field("_fontSize", &Label::_fontSize)
        .Field("_alignment", &Label::_alignment)
        .Field("_wrapping", &Label::_wrapping)
        .Field("_font", &Label::_font)
        .Field("_shadowColor", &Label::_shadowColor)
        .Field("_outlineColor", &Label::_outlineColor);
}

void Label::Awake()
{
    Graphic::Awake();
    if (!_text.empty() && Trace::Recording())
        Trace::Write("label", {{"path", GetGameObject().Path()}, {"text", _text}});
}

void Label::SetText(std::string text)
{
    // Setting the same text again writes no trace line.
    if (text == _text)
        return;
    _text = std::move(text);
    if (Trace::Recording())
        Trace::Write("label", {{"path", GetGameObject().Path()}, {"text", _text}});
}

void Label::SetFontSize(float size)
{
    _fontSize = size;
}

void Label::SetAlignment(TextAlignment alignment)
{
    _alignment = alignment;
}

void Label::SetWrapping(bool wrapping)
{
    _wrapping = wrapping;
}

void Label::SetFontFamily(std::string family)
{
    _font = std::move(family);
}

Font& Label::GetFont() const
{
    return Font::Get(_font);
}

// Compares the inputs with those of the last build and rebuilds in place, so a reference handed
// out earlier shows the new layout. The resolved family is compared, so a label that names none
// follows a change of the default.
const Label::LayoutCache& Label::Layout() const
{
    const RectTransform* rect = Rect();
    const engine::Rect bounds = rect ? rect->LocalRect() : engine::Rect{};
    const std::string& family = _font.empty() ? Font::DefaultFamily() : _font;
    LayoutCache& cache = _layout;
    if (cache.built && cache.text == _text && cache.fontSize == _fontSize && cache.alignment == _alignment &&
        cache.wrapping == _wrapping && cache.family == family && cache.rectSize == bounds.Size())
        return cache;
    cache.built = true;
    cache.text = _text;
    cache.fontSize = _fontSize;
    cache.alignment = _alignment;
    cache.wrapping = _wrapping;
    cache.family = family;
    cache.rectSize = bounds.Size();
    BuildLayout(bounds, cache);
    return cache;
}

void Label::BuildLayout(const engine::Rect& bounds, LayoutCache& cache) const
{
    cache.glyphs.clear();
    cache.lines = 0;
    cache.size = glm::vec2(0.0f);
    const Font& font = GetFont();
    const float size = _fontSize;
    std::vector<Measured> glyphs;
    for (char32_t codepoint : DecodeUtf8(_text))
        glyphs.push_back({codepoint, font.Glyph(codepoint, size)});
    // An infinite width leaves newlines as the only breaks. A rectangle without width is treated
    // so too, or every glyph would get its own line.
    const float maxWidth = _wrapping && bounds.Width() > 0.0f ? bounds.Width() : std::numeric_limits<float>::infinity();
    const std::vector<Line> lines = BreakLines(glyphs, maxWidth, font, size);
    const float lineHeight = font.LineHeight(size);
    const float ascent = font.Ascent(size);
    const float height = ascent - font.Descent(size) + lineHeight * static_cast<float>(lines.size() - 1);
    // In a rectangle from 0 to 100, text 40 tall has its top at 100, 70 or 40. Taller text makes
    // the free height negative and overflows away from the aligned edge, or equally both ways when
    // centred.
    const float top = bounds.max.y - (bounds.Height() - height) * VerticalShare(_alignment);
    const float share = HorizontalShare(_alignment);
    float widest = 0.0f;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        widest = std::max(widest, line.width);
        glm::vec2 pen(bounds.min.x + (bounds.Width() - line.width) * share,
                      top - ascent - lineHeight * static_cast<float>(l));
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin)
                pen.x += font.Kerning(glyphs[i - 1].metrics.glyphIndex, glyphs[i].metrics.glyphIndex, size);
            const GlyphMetrics& metrics = glyphs[i].metrics;
            // Glyphs without ink, such as spaces, are not placed but still move the pen.
            if (metrics.box.Width() > 0.0f && metrics.box.Height() > 0.0f)
                cache.glyphs.push_back(
                    {glyphs[i].codepoint, metrics.glyphIndex, pen, {pen + metrics.box.min, pen + metrics.box.max}});
            pen.x += metrics.advance;
        }
    }
    cache.lines = static_cast<int>(lines.size());
    cache.size = {widest, _text.empty() ? 0.0f : height};
}

const std::vector<PlacedGlyph>& Label::Glyphs() const
{
    return Layout().glyphs;
}

int Label::LineCount() const
{
    // Empty text is laid out as one empty line, which is not counted here.
    return _text.empty() ? 0 : Layout().lines;
}

glm::vec2 Label::TextSize() const
{
    return Layout().size;
}

} // namespace engine
