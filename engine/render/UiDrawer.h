#pragma once

#include "engine/core/Color.h"
#include "engine/render/GlProgram.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Sprite.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine {

class Font;
class Image;
class Label;

// Draws canvases: images (plain, built-in shapes, PNG sprites; simple or filled) and labels from a glyph atlas.
// World canvases are depth-tested against the scene; screen canvases go on top in screen pixels.
class UiDrawer
{
public:
    UiDrawer();
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    void DrawWorld(const UiDrawList& list, const glm::mat4& viewProjection, glm::ivec2 viewSize);
    void DrawScreen(const UiDrawList& list, glm::ivec2 viewSize);
    // The pause screen: the view dimmed, `title` on a plate above the middle and a rounded resume plate labelled
    // `button` under it.
    void DrawPauseScreen(std::string_view title, std::string_view button, glm::ivec2 targetSize);
    // Left-aligned lines of small text on a dimmed box in the target's top-left corner.
    void DrawNotes(const std::vector<std::string>& lines, glm::ivec2 targetSize);

private:
    struct Vertex
    {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch
    {
        unsigned int texture = 0;
        size_t first = 0;
        size_t count = 0;
    };
    struct GlyphSlot
    {
        glm::ivec2 atlas{0};
        glm::ivec2 size{0};
        glm::ivec2 offset{0};
    };

    void AddItem(const UiDrawItem& item, const glm::mat4& viewProjection, glm::ivec2 viewSize, bool world);
    void AddImage(const Image& image, const UiDrawItem& item);
    // A rounded rectangle as nine cells over one smooth disc: corners from its quarters, edges and middle from its
    // centre lines, so the corners stay sharp at any size. Only the part inside `visible` (0..1 over the rect).
    void AddRoundedRect(const UiDrawItem& item, Rect visible);
    void AddLabel(const Label& label, const UiDrawItem& item, float pixelsPerUnit);
    void AddGlyphs(Font& font, const std::vector<std::pair<int, glm::vec2>>& glyphs, float fontSize, float pixelSize,
                   const glm::mat4& localToWorld, glm::vec4 color);
    void AddTriangle(unsigned int texture, const Vertex& a, const Vertex& b, const Vertex& c);
    void AddRectangle(glm::vec2 min, glm::vec2 max, glm::vec4 colour);
    // A rounded plate of `size` interface units (`unit` pixels each) centred on `centre` (pixels).
    void AddPlate(glm::vec2 centre, glm::vec2 size, float unit, Color colour);
    // One line of white-font text of `colour`, centred on `centre`.
    void AddCentredLine(std::string_view text, float pixelSize, glm::vec2 centre, glm::vec4 colour);
    void Flush(const glm::mat4& transform);
    unsigned int TextureFor(const Sprite& sprite, glm::vec2 rectSize);
    unsigned int ShapeMask(SpriteShape shape, int width, int height);
    unsigned int DiscMask();
    const GlyphSlot* GlyphFor(Font& font, int glyphIndex, int pixelSize);
    void ClearAtlas();

    std::unique_ptr<GlProgram> _program;
    unsigned int _vao = 0;
    unsigned int _buffer = 0;
    unsigned int _white = 0;
    unsigned int _atlas = 0;
    unsigned int _disc = 0;
    glm::ivec2 _shelf{0};
    int _shelfHeight = 0;
    std::map<std::tuple<const Font*, int, int>, GlyphSlot> _glyphs;
    std::map<std::tuple<SpriteShape, int, int>, unsigned int> _shapes;
    std::map<std::string, unsigned int> _sprites;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
};

} // namespace engine
