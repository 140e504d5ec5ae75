#pragma once

#include "engine/ui/Rect.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Horizontal metrics and ink box of one glyph at a font size, in the size's units (canvas units for labels).
// The box is relative to the pen position on the baseline, y up.
struct GlyphMetrics
{
    int glyphIndex = 0;
    float advance = 0.0f;
    Rect box;
};

// A glyph's coverage bitmap, one byte a pixel, rows top to bottom. `offset` is the top-left pixel's position from
// the pen on the baseline, in pixels, x right and y down (so a glyph above the baseline has a negative y).
struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    glm::ivec2 offset{0};
    std::vector<unsigned char> pixels;
};

// A TrueType font found through fontconfig and read with stb_truetype. Labels measure with it; the renderer
// rasterises glyphs from it into its atlas. Fonts load once per family and stay for the life of the program.
// Sizes are em sizes: a size of 36 makes the font's em square 36 units tall.
class Font
{
public:
    static constexpr const char* DEFAULT_FAMILY = "DejaVu Sans";

    // The font for a family name; "" means the default family. An unknown family falls back to fontconfig's
    // best match (logged once); a font that cannot be read measures every glyph as empty (logged once).
    static Font& Get(const std::string& family = {});
    // The family labels use when they name none. Reset to DejaVu Sans for every new runtime.
    static void SetDefaultFamily(std::string family);
    static const std::string& DefaultFamily();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Family() const { return _family; }
    const std::filesystem::path& File() const { return _file; }
    bool IsLoaded() const;

    // Above the baseline (positive), below it (negative), and baseline to baseline.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;
    GlyphMetrics Glyph(char32_t codepoint, float size) const;
    float Kerning(int leftGlyph, int rightGlyph, float size) const;
    GlyphBitmap Rasterize(int glyphIndex, float pixelSize) const;

private:
    struct Face;
    Font(std::string family, std::filesystem::path file);
    float Scale(float size) const;

    std::string _family;
    std::filesystem::path _file;
    std::unique_ptr<Face> _face;
};

} // namespace engine
