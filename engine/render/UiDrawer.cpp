/*
 * Draws the interface, the pause screen and the overlay notes as textured, tinted triangles
 * through one shader. Each draw call turns its content into vertices, batched by texture, then
 * Flush sends the queue with a single transform and empties it, so content for two transforms
 * cannot share a queue. Within a queue, later triangles cover earlier ones. Sprites, shape masks,
 * the rounded-corner disc and glyphs are made on first use and kept, the glyphs in one shared
 * atlas that is emptied when full. A current GL context is needed from construction to
 * destruction.
 */
#include "engine/render/UiDrawer.h"

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Shaders.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {
constexpr int ATLAS_SIZE = 2048;
// The greatest height of a rounded-rectangle mask; TextureFor derives the width from it and the
// rectangle's proportions.
constexpr int SHAPE_HEIGHT = 96;
constexpr int ROUND_SHAPE_SIZE = 128;
constexpr int DISC_SIZE = 128;
constexpr int MIN_PIXEL_SIZE = 4;
// Text larger than this on screen is rasterised at this size and stretched by AddGlyphs.
constexpr int MAX_PIXEL_SIZE = 256;

#ifdef __EMSCRIPTEN__
// WebGL 2 has no texture swizzle: a coverage mask is stored as white pixels with the mask as alpha.
constexpr bool MASKS_AS_RGBA = true;
#else
constexpr bool MASKS_AS_RGBA = false;
#endif

// Fills all four channels with 255, then overwrites only the alpha byte of each pixel. A null mask
// gives alpha 0 throughout, so a texture made without pixels starts fully transparent.
std::vector<unsigned char> MaskAsRgba(const unsigned char* mask, size_t count)
{
    std::vector<unsigned char> rgba(count * 4, 255);
    for (size_t i = 0; i < count; ++i)
        rgba[i * 4 + 3] = mask ? mask[i] : 0;
    return rgba;
}

// Writes a coverage mask into a region of the bound mask texture.
void UploadMask(int x, int y, int width, int height, const unsigned char* mask)
{
    if (MASKS_AS_RGBA) {
        const std::vector<unsigned char> rgba = MaskAsRgba(mask, static_cast<size_t>(width) * height);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return;
    }
    // The rows are tightly packed bytes, so the caller must have set GL_UNPACK_ALIGNMENT to 1.
    // With GL's default of 4, a mask 5 pixels wide would be read as if its rows were 8 bytes long,
    // and come out skewed.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, mask);
}

// Leaves the new texture bound, which DiscMask relies on when it adds mipmaps. With alphaOnly,
// `pixels` holds one byte a pixel, otherwise four. Null pixels are accepted and reserve storage
// only.
GLuint MakeTexture(int width, int height, bool alphaOnly, const void* pixels)
{
    if (alphaOnly && MASKS_AS_RGBA) {
        const std::vector<unsigned char> rgba =
            MaskAsRgba(static_cast<const unsigned char*>(pixels), static_cast<size_t>(width) * height);
        // The expanded mask is an ordinary RGBA image, so the second call passes false and takes
        // the plain path, without swizzle.
        return MakeTexture(width, height, false, rgba.data());
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, width, height, 0, alphaOnly ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (alphaOnly) {
        // Coverage masks: white with the mask as alpha, tinted by the vertex colour.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    return texture;
}

// Even-odd test: counts the edges crossed by a ray from the point towards +x, and an odd count
// means inside. An empty outline gives false, since the loop body never runs.
bool InsidePolygon(const std::vector<glm::vec2>& outline, glm::vec2 point)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[j];
        // The first condition holds only when the edge's ends lie on different sides of the
        // point's height. That also means a.y and b.y differ, so the division after it cannot be
        // by zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<char32_t> Codepoints(std::string_view text)
{
    std::vector<char32_t> result;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence's length: 0xE2 is 1110 0010, so shifted
        // right by 4 it is 0xE and the length is 3. A continuation byte in this place matches no
        // pattern and gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // A sequence cut off by the end of the text is caught here, before the loop below would
        // read past it. Only one byte is skipped, so decoding picks up again at the next byte.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            result.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload bits, and each further byte adds six. For E2 82
        // AC the lead gives 2, then 0x82, then 0x20AC, the euro sign.
        char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        result.push_back(codepoint);
        i += static_cast<size_t>(length);
    }
    return result;
}

glm::vec3 Apply(const glm::mat4& matrix, glm::vec2 point)
{
    return glm::vec3(matrix * glm::vec4(point, 0.0f, 1.0f));
}

// One line of text set along a baseline from x = 0, kerned; returns its width.
float LayOutLine(Font& font, std::string_view text, float pixelSize, std::vector<std::pair<int, glm::vec2>>& glyphs)
{
    float pen = 0.0f;
    // No glyph precedes the first one, so the negative value skips kerning for it.
    int previous = -1;
    for (char32_t codepoint : Codepoints(text)) {
        const GlyphMetrics metrics = font.Glyph(codepoint, pixelSize);
        if (previous >= 0)
            pen += font.Kerning(previous, metrics.glyphIndex, pixelSize);
        // The pen is stored after kerning but before the advance, so each origin is where its own
        // glyph starts. Glyphs are appended; the list is not cleared first.
        glyphs.emplace_back(metrics.glyphIndex, glm::vec2(pen, 0.0f));
        pen += metrics.advance;
        previous = metrics.glyphIndex;
    }
    return pen;
}
} // namespace

UiDrawer::UiDrawer()
{
    _program = std::make_unique<GlProgram>("ui", shaders::UI_VERTEX, shaders::UI_FRAGMENT);
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_buffer);
    // The attribute pointers below record the buffer bound at this moment in the vertex array.
    // Flush refills that same buffer, so the layout is set up only once. Locations 0, 1 and 2
    // match those declared in UI_VERTEX.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    // One white texel lets plain coloured shapes use the same shader as sprites: the texture's
    // colour times the vertex colour is then the vertex colour itself.
    _white = MakeTexture(1, 1, false, white);
    // The storage is created without contents; ClearAtlas then zeroes it and sets the shelf's
    // starting point.
    _atlas = MakeTexture(ATLAS_SIZE, ATLAS_SIZE, true, nullptr);
    ClearAtlas();
}

UiDrawer::~UiDrawer()
{
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vao);
    glDeleteTextures(1, &_white);
    glDeleteTextures(1, &_atlas);
    if (_disc)
        glDeleteTextures(1, &_disc);
    for (const auto& [key, texture] : _shapes)
        glDeleteTextures(1, &texture);
    // A sprite that could not be read is stored with the name of _white, already deleted above. GL
    // ignores names that no longer exist, so the repeat has no effect.
    for (const auto& [key, texture] : _sprites)
        glDeleteTextures(1, &texture);
}

// Empties the texture, the glyph map and the shelf together, because a map entry kept from before
// would point at texels that are blank or belong to a new glyph. The shelf starts at 1, 1, which
// leaves an empty border for linear filtering.
void UiDrawer::ClearAtlas()
{
    std::vector<unsigned char> zero(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadMask(0, 0, ATLAS_SIZE, ATLAS_SIZE, zero.data());
    _glyphs.clear();
    _shelf = {1, 1};
    _shelfHeight = 0;
}

void UiDrawer::DrawWorld(const UiDrawList& list, const glm::mat4& viewProjection, glm::ivec2 viewSize)
{
    if (list.world.empty())
        return;
    for (const UiDrawItem& item : list.world)
        AddItem(item, viewProjection, viewSize, true);
    glEnable(GL_DEPTH_TEST);
    // World items are tested against the scene's depth but do not write their own. Nearer objects
    // hide them, while overlapping items blend in list order instead of cutting each other out.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    Flush(viewProjection);
    // Writing is switched on again because the mask also governs depth clears: left off, a later
    // clear of the depth buffer would do nothing.
    glDepthMask(GL_TRUE);
}

void UiDrawer::DrawScreen(const UiDrawList& list, glm::ivec2 viewSize)
{
    if (list.screen.empty())
        return;
    // The list's own size sets the units of the projection, which stretches them over the
    // viewport. Without a positive width there, one unit is one pixel of the view.
    const glm::vec2 size = list.screenSize.x > 0.0f ? list.screenSize : glm::vec2(viewSize);
    for (const UiDrawItem& item : list.screen)
        AddItem(item, glm::mat4(1.0f), viewSize, false);
    glDisable(GL_DEPTH_TEST);
    // The origin is the bottom left corner with y upwards. The wide depth range keeps items from
    // being clipped when their transforms give them a z other than 0.
    Flush(glm::ortho(0.0f, size.x, 0.0f, size.y, -10000.0f, 10000.0f));
}

void UiDrawer::AddRectangle(glm::vec2 min, glm::vec2 max, glm::vec4 colour)
{
    // The texture coordinates make no difference with the single white texel; they only complete
    // the vertex.
    const Vertex corners[4] = {{{min.x, min.y, 0}, {0, 0}, colour},
                               {{max.x, min.y, 0}, {1, 0}, colour},
                               {{max.x, max.y, 0}, {1, 1}, colour},
                               {{min.x, max.y, 0}, {0, 1}, colour}};
    AddTriangle(_white, corners[0], corners[1], corners[2]);
    AddTriangle(_white, corners[0], corners[2], corners[3]);
}

void UiDrawer::AddCentredLine(std::string_view text, float pixelSize, glm::vec2 centre, glm::vec4 colour)
{
    Font& font = Font::Get();
    std::vector<std::pair<int, glm::vec2>> glyphs;
    const float pen = LayOutLine(font, text, pixelSize, glyphs);
    // The line starts half its width left of the centre, with its baseline 0.35 of the text size
    // below it, which sets the capitals roughly in the middle. Rounding puts glyph texels on whole
    // pixels: with centre 540, 1000, a width of 301 and size 120, the start is 390, 958.
    const glm::mat4 place = glm::translate(
        glm::mat4(1.0f), glm::vec3(std::round(centre.x - pen * 0.5f), std::round(centre.y - pixelSize * 0.35f), 0));
    AddGlyphs(font, glyphs, pixelSize, pixelSize, place, colour);
}

// `centre` is in target pixels but `size` is in units, which the matrix scales by `unit`. On a
// target 540 pixels wide `unit` is 0.5, so a plate of 760 by 200 covers 380 by 100 pixels. The
// item has no graphic, so it goes straight to AddRoundedRect, which reads only the rectangle,
// matrix and colour.
void UiDrawer::AddPlate(glm::vec2 centre, glm::vec2 size, float unit, Color colour)
{
    // Laid out in the interface's units (1080 across), so its corners round as the game's own plates do.
    UiDrawItem item;
    item.rect = Rect{-size * 0.5f, size * 0.5f};
    item.localToWorld = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f)), glm::vec3(unit, unit, 1.0f));
    item.color = colour;
    AddRoundedRect(item, Rect{{0.0f, 0.0f}, {1.0f, 1.0f}});
}

void UiDrawer::DrawPauseScreen(std::string_view title, std::string_view button, glm::ivec2 targetSize)
{
    // In the game's own look: the popups' dimming, the victory title's yellow on its dark plate, and a white
    // rounded plate with a green caption like CONTINUE.
    const glm::vec2 size(targetSize);
    const float unit = size.x / 1080.0f;
    // The dimming is queued first because the order of queuing is the order of drawing; the plates
    // and their text then go over it.
    AddRectangle({0, 0}, size, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    // A target 1080 pixels wide gives a title of 120 pixels, the upper limit; at 540 it is 60.
    const float titleSize = std::clamp(std::round(size.x / 9.0f), 18.0f, 120.0f);
    const glm::vec2 titleCentre(size.x * 0.5f, size.y * 0.58f);
    AddPlate(titleCentre, {760.0f, 200.0f}, unit, Color(0.06f, 0.08f, 0.2f, 0.9f));
    AddCentredLine(title, titleSize, titleCentre, glm::vec4(1.0f, 0.8f, 0.16f, 1.0f));
    // The resume plate: what a player taps (any press resumes, the plate says where).
    const glm::vec2 half(size.x * 0.25f, size.x * 0.07f);
    const glm::vec2 centre(size.x * 0.5f, size.y * 0.45f);
    // The plate is measured in pixels here, so it is divided by `unit` to cancel the scaling in
    // AddPlate. At a width of 1080 it is 540 by 151.2 pixels, and its caption is 68 pixels high.
    AddPlate(centre, half * 2.0f / unit, unit, Color(1.0f, 1.0f, 1.0f, 1.0f));
    AddCentredLine(button, std::round(half.y * 0.9f), centre, glm::vec4(0.24f, 0.75f, 0.33f, 1.0f));
    glDisable(GL_DEPTH_TEST);
    Flush(glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f));
}

void UiDrawer::DrawNotes(const std::vector<std::string>& lines, glm::ivec2 targetSize)
{
    if (lines.empty())
        return;
    const glm::vec2 size(targetSize);
    Font& font = Font::Get();
    // For a target 1080 pixels high the text is 18 pixels, the line height 23 and the margin 11.
    const float pixelSize = std::clamp(std::round(size.y / 60.0f), 12.0f, 32.0f);
    const float lineHeight = std::round(pixelSize * 1.3f);
    const float margin = std::round(pixelSize * 0.6f);
    float widest = 0.0f;
    std::vector<std::vector<std::pair<int, glm::vec2>>> rows;
    for (const std::string& line : lines) {
        // All lines are laid out before anything is queued, because the box behind them needs the
        // widest one and must be drawn first. The glyphs are kept in `rows`, one entry for each
        // line, for the second pass.
        widest = std::max(widest, LayOutLine(font, line, pixelSize, rows.emplace_back()));
    }
    const float boxWidth = widest + 2.0f * margin;
    const float boxHeight = lineHeight * static_cast<float>(lines.size()) + 2.0f * margin;
    const float top = size.y - margin;
    const glm::vec4 shade(0.0f, 0.0f, 0.0f, 0.6f);
    const Vertex corners[4] = {{{margin, top - boxHeight, 0}, {0, 0}, shade},
                               {{margin + boxWidth, top - boxHeight, 0}, {1, 0}, shade},
                               {{margin + boxWidth, top, 0}, {1, 1}, shade},
                               {{margin, top, 0}, {0, 1}, shade}};
    AddTriangle(_white, corners[0], corners[1], corners[2]);
    AddTriangle(_white, corners[0], corners[2], corners[3]);
    for (size_t row = 0; row < rows.size(); ++row) {
        // Rows count down from the top of the box, and the spare line height is left below each
        // baseline. With the sizes for height 1080, the top is 1069 and the first two baselines
        // are 1040 and 1017.
        const float baseline = top - margin - lineHeight * static_cast<float>(row + 1) + (lineHeight - pixelSize);
        // One margin separates the box from the target's edge and another the text from the box's
        // edge, hence twice the margin.
        const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(2.0f * margin, std::round(baseline), 0));
        AddGlyphs(font, rows[row], pixelSize, pixelSize, place, glm::vec4(1.0f));
    }
    glDisable(GL_DEPTH_TEST);
    Flush(glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f));
}

// Sends images to AddImage as they are. Labels first need the number of pixels that one of their
// units covers, so that AddLabel can choose a glyph size. Every kind other than Image is cast to
// Label, so a new kind needs its own branch before that cast.
void UiDrawer::AddItem(const UiDrawItem& item, const glm::mat4& viewProjection, glm::ivec2 viewSize, bool world)
{
    if (!item.graphic)
        return;
    if (item.graphic->Kind() == GraphicKind::Image) {
        AddImage(static_cast<const Image&>(*item.graphic), item);
        return;
    }
    // Glyphs are rasterised at about the size they cover on screen.
    const glm::vec2 centre = item.rect.Center();
    float pixelsPerUnit = 0.0f;
    if (!world) {
        // The first two columns' lengths are the matrix's x and y scales, and their mean is used:
        // scales of 1 and 2 give 1.5.
        pixelsPerUnit =
            0.5f * (glm::length(glm::vec3(item.localToWorld[0])) + glm::length(glm::vec3(item.localToWorld[1])));
    } else {
        // The centre and a point one unit above it are projected, and their distance on screen is
        // the scale. If they land 24 pixels apart, text of font size 0.5 is rasterised at about 12
        // pixels.
        const glm::vec4 a = viewProjection * item.localToWorld * glm::vec4(centre, 0.0f, 1.0f);
        const glm::vec4 b = viewProjection * item.localToWorld * glm::vec4(centre + glm::vec2(0.0f, 1.0f), 0.0f, 1.0f);
        // A point at or behind the eye has no usable perspective division, so the whole label is
        // dropped.
        if (a.w <= 1e-6f || b.w <= 1e-6f)
            return;
        const glm::vec2 pixelsA = (glm::vec2(a) / a.w * 0.5f + 0.5f) * glm::vec2(viewSize);
        const glm::vec2 pixelsB = (glm::vec2(b) / b.w * 0.5f + 0.5f) * glm::vec2(viewSize);
        pixelsPerUnit = glm::distance(pixelsA, pixelsB);
    }
    AddLabel(static_cast<const Label&>(*item.graphic), item, pixelsPerUnit);
}

void UiDrawer::AddImage(const Image& image, const UiDrawItem& item)
{
    // The fan's points are fractions of the item's rectangle, from which both positions and
    // texture coordinates are taken. An image with nothing filled has fewer than three points and
    // draws nothing.
    const std::vector<glm::vec2> fan = image.FillFan();
    if (fan.size() < 3)
        return;
    // Outside a radial fill, the fan's bounding box stands for the visible part, and
    // AddRoundedRect can clip to it. A radial fill cuts the shape at an angle, so it goes through
    // the fan with a mask of the entire shape.
    const bool strip = image.Type() == ImageType::Simple || image.GetFillMethod() != FillMethod::Radial360;
    if (image.GetSprite().Shape() == SpriteShape::RoundedRect && strip) {
        Rect visible{fan[0], fan[0]};
        for (glm::vec2 point : fan)
            visible = {glm::min(visible.min, point), glm::max(visible.max, point)};
        AddRoundedRect(item, visible);
        return;
    }
    const unsigned int texture = TextureFor(image.GetSprite(), item.rect.Size());
    const glm::vec4 color = item.color.ToVec4();
    auto vertex = [&](glm::vec2 uv) {
        return Vertex{Apply(item.localToWorld, item.rect.min + uv * item.rect.Size()), uv, color};
    };
    const Vertex first = vertex(fan[0]);
    // Every triangle shares the first point, so n points make n - 2 triangles.
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        AddTriangle(texture, first, vertex(fan[i]), vertex(fan[i + 1]));
}

// Cuts the rectangle into three by three cells and maps them onto one disc texture: each corner
// gets a quarter of the disc, and the cells between stretch its middle line. One texture thus
// serves every size and radius, and neighbouring plates fall into one batch. `visible` is in
// fractions of the rectangle.
void UiDrawer::AddRoundedRect(const UiDrawItem& item, Rect visible)
{
    const Rect rect = item.rect;
    const float radius = Sprite::CornerRadius(rect);
    if (radius <= 0.0f)
        return;
    const float xs[4] = {rect.min.x, rect.min.x + radius, rect.max.x - radius, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + radius, rect.max.y - radius, rect.max.y};
    // The repeated 0.5 gives the middle column and row a constant coordinate at the disc's centre,
    // where coverage is full.
    constexpr float UVS[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    const glm::vec2 low = rect.min + visible.min * rect.Size();
    const glm::vec2 high = rect.min + visible.max * rect.Size();
    const glm::vec4 color = item.color.ToVec4();
    const unsigned int disc = DiscMask();
    // The texture coordinate of `value` within the cell [a, b] that maps to [ua, ub].
    auto along = [](float value, float a, float b, float ua, float ub) {
        return b - a > 1e-6f ? ua + (ub - ua) * (value - a) / (b - a) : ua;
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const glm::vec2 cellMin(xs[column], ys[row]);
            const glm::vec2 cellMax(xs[column + 1], ys[row + 1]);
            // Each cell is clipped to the visible part, and its texture coordinates are clipped in
            // proportion, so a partly filled bar is cut off rather than squashed. With a width of
            // 100, radius 20 and 0.9 visible, the right column runs from 80 to 90 and u from 0.5
            // to 0.75.
            const glm::vec2 from = glm::max(cellMin, low);
            const glm::vec2 to = glm::min(cellMax, high);
            // Also skips the middle cells when the radius is half a side and they have no width or
            // height.
            if (to.x <= from.x || to.y <= from.y)
                continue;
            const glm::vec2 uvFrom(along(from.x, cellMin.x, cellMax.x, UVS[column], UVS[column + 1]),
                                   along(from.y, cellMin.y, cellMax.y, UVS[row], UVS[row + 1]));
            const glm::vec2 uvTo(along(to.x, cellMin.x, cellMax.x, UVS[column], UVS[column + 1]),
                                 along(to.y, cellMin.y, cellMax.y, UVS[row], UVS[row + 1]));
            const Vertex a{Apply(item.localToWorld, from), uvFrom, color};
            const Vertex b{Apply(item.localToWorld, {to.x, from.y}), {uvTo.x, uvFrom.y}, color};
            const Vertex c{Apply(item.localToWorld, to), uvTo, color};
            const Vertex d{Apply(item.localToWorld, {from.x, to.y}), {uvFrom.x, uvTo.y}, color};
            AddTriangle(disc, a, b, c);
            AddTriangle(disc, a, c, d);
        }
}

// Queues the shadow, then the outline, then the text itself, so that each covers the one before.
// With both effects a glyph is drawn ten times, which makes 20 triangles.
void UiDrawer::AddLabel(const Label& label, const UiDrawItem& item, float pixelsPerUnit)
{
    const float fontSize = label.FontSize();
    float pixelSize = fontSize * pixelsPerUnit;
    if (pixelSize < 1.0f)
        return;
    // World labels change size every frame as they move: steps of about 6% keep the atlas small.
    pixelSize = std::exp(std::round(std::log(pixelSize) / 0.06f) * 0.06f);
    pixelSize =
        std::clamp(std::round(pixelSize), static_cast<float>(MIN_PIXEL_SIZE), static_cast<float>(MAX_PIXEL_SIZE));
    std::vector<std::pair<int, glm::vec2>> glyphs;
    for (const PlacedGlyph& glyph : label.Glyphs())
        glyphs.emplace_back(glyph.glyphIndex, glyph.origin);
    const Color shadow = label.ShadowColor();
    if (shadow.a > 0.0f) {
        const float offset = fontSize * Label::SHADOW_OFFSET;
        const glm::mat4 below = item.localToWorld * glm::translate(glm::mat4(1.0f), glm::vec3(offset, -offset, 0.0f));
        // The item's alpha multiplies the shadow's, so the shadow fades together with its label;
        // the outline does the same.
        AddGlyphs(label.GetFont(), glyphs, fontSize, pixelSize, below,
                  glm::vec4(shadow.r, shadow.g, shadow.b, shadow.a * item.color.a));
    }
    const Color outline = label.OutlineColor();
    if (outline.a > 0.0f) {
        // Eight copies around the text, at least a pixel out, make the edge.
        const float width = std::max(fontSize * Label::OUTLINE_WIDTH, fontSize / pixelSize);
        const glm::vec4 color(outline.r, outline.g, outline.b, outline.a * item.color.a);
        for (int step = 0; step < 8; ++step) {
            const float angle = static_cast<float>(step) * glm::quarter_pi<float>();
            const glm::vec3 shift(std::cos(angle) * width, std::sin(angle) * width, 0.0f);
            AddGlyphs(label.GetFont(), glyphs, fontSize, pixelSize,
                      item.localToWorld * glm::translate(glm::mat4(1.0f), shift), color);
        }
    }
    AddGlyphs(label.GetFont(), glyphs, fontSize, pixelSize, item.localToWorld, item.color.ToVec4());
}

// Glyph origins are in the label's units, while slots are measured in raster pixels; unitsPerPixel
// converts between them. Glyphs are looked up, and if need be uploaded, while the queue is built,
// so the atlas is filled before Flush draws from it.
void UiDrawer::AddGlyphs(Font& font, const std::vector<std::pair<int, glm::vec2>>& glyphs, float fontSize,
                         float pixelSize, const glm::mat4& localToWorld, glm::vec4 color)
{
    const float unitsPerPixel = fontSize / pixelSize;
    const auto size = static_cast<int>(pixelSize);
    constexpr float ATLAS = static_cast<float>(ATLAS_SIZE);
    for (const auto& [glyphIndex, origin] : glyphs) {
        const GlyphSlot* slot = GlyphFor(font, glyphIndex, size);
        // Covers glyphs too large for the atlas, for which there is no slot, and those without
        // ink, such as a space.
        if (!slot || slot->size.x == 0 || slot->size.y == 0)
            continue;
        const float left = origin.x + static_cast<float>(slot->offset.x) * unitsPerPixel;
        const float right = left + static_cast<float>(slot->size.x) * unitsPerPixel;
        // The slot's y offset counts downwards while the label's y goes up, hence the minus. With
        // 2 units a pixel, an offset of -15 and a height of 15, a glyph on baseline 0 reaches from
        // 0 up to 30.
        const float top = origin.y - static_cast<float>(slot->offset.y) * unitsPerPixel;
        const float bottom = top - static_cast<float>(slot->size.y) * unitsPerPixel;
        const float u0 = static_cast<float>(slot->atlas.x) / ATLAS;
        const float u1 = static_cast<float>(slot->atlas.x + slot->size.x) / ATLAS;
        const float vTop = static_cast<float>(slot->atlas.y) / ATLAS;
        const float vBottom = static_cast<float>(slot->atlas.y + slot->size.y) / ATLAS;
        // The bottom corners take the larger v because the bitmap's first row, the glyph's top, is
        // stored at the smaller one.
        const Vertex a{Apply(localToWorld, {left, bottom}), {u0, vBottom}, color};
        const Vertex b{Apply(localToWorld, {right, bottom}), {u1, vBottom}, color};
        const Vertex c{Apply(localToWorld, {right, top}), {u1, vTop}, color};
        const Vertex d{Apply(localToWorld, {left, top}), {u0, vTop}, color};
        AddTriangle(_atlas, a, b, c);
        AddTriangle(_atlas, a, c, d);
    }
}

void UiDrawer::AddTriangle(unsigned int texture, const Vertex& a, const Vertex& b, const Vertex& c)
{
    // A triangle joins only the latest batch, even if an earlier one has the same texture, since
    // moving it forward would change what covers what. Two glyphs with a plate between them
    // therefore make three batches.
    if (_batches.empty() || _batches.back().texture != texture)
        _batches.push_back({texture, _vertices.size(), 0});
    _vertices.insert(_vertices.end(), {a, b, c});
    _batches.back().count += 3;
}

// Sets blending and culling itself but leaves the depth test to the caller, which must set it
// beforehand. The transform applies to everything queued since the last call.
void UiDrawer::Flush(const glm::mat4& transform)
{
    if (!_vertices.empty()) {
        // Quads may be seen from behind or be mirrored by their matrix, and culling would drop
        // those.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Colour blends as usual; the target's alpha stays opaque so screenshots are too.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _program->Use();
        _program->Set("uTransform", transform);
        _program->Set("uTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                     GL_STREAM_DRAW);
        for (const Batch& batch : _batches) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }
    // Emptied after drawing, or the next call would draw this content again under its own
    // transform.
    _vertices.clear();
    _batches.clear();
}

unsigned int UiDrawer::TextureFor(const Sprite& sprite, glm::vec2 rectSize)
{
    if (sprite.IsNone() || sprite.Shape() == SpriteShape::Square)
        return _white;
    if (sprite.IsShape()) {
        if (sprite.Shape() != SpriteShape::RoundedRect)
            return ShapeMask(sprite.Shape(), ROUND_SHAPE_SIZE, ROUND_SHAPE_SIZE);
        // Rounded corners stay round: the mask is made at the rectangle's proportions (in steps).
        const float aspect = rectSize.y > 0.0f ? rectSize.x / rectSize.y : 1.0f;
        // Steps of 8 pixels let similar proportions share a mask. 300 by 100 gives 288 by 96. At
        // an aspect of 20 the width stops at 1024, and the height, worked out from that width,
        // falls to 48, which keeps the proportions near.
        const int width = std::clamp(static_cast<int>(std::round(SHAPE_HEIGHT * aspect / 8.0f)) * 8, 16, 1024);
        const int height =
            std::clamp(static_cast<int>(std::round(width / std::max(aspect, 1e-3f) / 8.0f)) * 8, 16, SHAPE_HEIGHT);
        return ShapeMask(sprite.Shape(), width, height);
    }
    const std::string file = sprite.File().string();
    if (auto found = _sprites.find(file); found != _sprites.end())
        return found->second;
    std::string reason;
    ImageRgba image = LoadPng(sprite.File(), &reason);
    if (image.Empty()) {
        Log::Warning("Sprite {} cannot be read: {}", sprite.Name(), reason);
        // The failure is remembered as plain white, so the file is not read and the warning not
        // logged again at each draw.
        _sprites[file] = _white;
        return _white;
    }
    // Texture rows go bottom up, like the rectangle's y.
    std::vector<uint8_t> flipped(image.pixels.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.data() + static_cast<size_t>(image.height - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
    const unsigned int texture = MakeTexture(image.width, image.height, false, flipped.data());
    _sprites[file] = texture;
    return texture;
}

unsigned int UiDrawer::ShapeMask(SpriteShape shape, int width, int height)
{
    // The size is part of the key, since the same shape at other proportions needs its own mask.
    // Masks are kept until the drawer is destroyed.
    const auto key = std::make_tuple(shape, width, height);
    if (auto found = _shapes.find(key); found != _shapes.end())
        return found->second;
    const std::vector<glm::vec2> outline =
        Sprite::ShapeOutline(shape, Rect{{0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)}});
    std::vector<unsigned char> mask(static_cast<size_t>(width) * height, 0);
    if (outline.size() >= 3)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int covered = 0;
                for (int sample = 0; sample < 4; ++sample) {
                    // Four samples, at a quarter and three quarters of the pixel in each
                    // direction, soften the edge. Three of them inside give 3 * 255 / 4 = 191.
                    const glm::vec2 point(static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(sample % 2),
                                          static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(sample / 2));
                    covered += InsidePolygon(outline, point) ? 1 : 0;
                }
                mask[static_cast<size_t>(y) * width + x] = static_cast<unsigned char>(covered * 255 / 4);
            }
    const unsigned int texture = MakeTexture(width, height, true, mask.data());
    _shapes[key] = texture;
    return texture;
}

unsigned int UiDrawer::DiscMask()
{
    if (_disc)
        return _disc;
    // Coverage falls from full to none over one texel at the rim, a texel inside the edge so clamping to the
    // border never shows a seam.
    constexpr float CENTRE = DISC_SIZE * 0.5f;
    constexpr float RADIUS = CENTRE - 1.0f;
    std::vector<unsigned char> mask(static_cast<size_t>(DISC_SIZE) * DISC_SIZE);
    for (int y = 0; y < DISC_SIZE; ++y)
        for (int x = 0; x < DISC_SIZE; ++x) {
            // The half added to x and y measures from the pixel's centre. The disc's centre is 64
            // and its radius 63, so a pixel 62.9 away has coverage 0.6 and is stored as 153.
            const float distance = glm::length(glm::vec2(x, y) + 0.5f - glm::vec2(CENTRE));
            const float coverage = std::clamp(RADIUS - distance + 0.5f, 0.0f, 1.0f);
            mask[static_cast<size_t>(y) * DISC_SIZE + x] = static_cast<unsigned char>(std::lround(coverage * 255.0f));
        }
    // MakeTexture leaves this texture bound, and the mipmap and filter calls below act on it.
    _disc = MakeTexture(DISC_SIZE, DISC_SIZE, true, mask.data());
    // Small corners read the averaged levels, so their rims stay soft instead of stepping.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return _disc;
}

// Returns the glyph's place in the atlas, rasterising and uploading it on first request, or null
// if it cannot fit even an empty atlas. Use the result before the next call, which may empty the
// map it points into.
const UiDrawer::GlyphSlot* UiDrawer::GlyphFor(Font& font, int glyphIndex, int pixelSize)
{
    const auto key = std::make_tuple(&font, glyphIndex, pixelSize);
    if (auto found = _glyphs.find(key); found != _glyphs.end())
        return &found->second;
    const GlyphBitmap bitmap = font.Rasterize(glyphIndex, static_cast<float>(pixelSize));
    GlyphSlot slot;
    slot.size = {bitmap.width, bitmap.height};
    slot.offset = bitmap.offset;
    // A glyph without ink takes no atlas space, but its empty slot is still stored, so it is not
    // rasterised again.
    if (bitmap.width > 0 && bitmap.height > 0) {
        if (bitmap.width + 2 > ATLAS_SIZE || bitmap.height + 2 > ATLAS_SIZE)
            return nullptr;
        // Glyphs are packed in rows from left to right, and a new row starts below the tallest
        // glyph of the last. At x = 2000 a glyph 50 wide would need 2051 and so moves to the next
        // row.
        if (_shelf.x + bitmap.width + 1 > ATLAS_SIZE) {
            _shelf = {1, _shelf.y + _shelfHeight + 1};
            _shelfHeight = 0;
        }
        if (_shelf.y + bitmap.height + 1 > ATLAS_SIZE) {
            // Full: start again. Glyphs queued earlier in this frame may show wrongly for this one frame.
            ClearAtlas();
        }
        slot.atlas = _shelf;
        glBindTexture(GL_TEXTURE_2D, _atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        UploadMask(_shelf.x, _shelf.y, bitmap.width, bitmap.height, bitmap.pixels.data());
        // The extra texel leaves an empty gap, so linear filtering at a glyph's edge does not pick
        // up its neighbour.
        _shelf.x += bitmap.width + 1;
        _shelfHeight = std::max(_shelfHeight, bitmap.height);
    }
    return &(_glyphs[key] = slot);
}

} // namespace engine
