/*
 * Finds a font file for a family name, reads it whole into memory and answers metric and bitmap
 * queries through stb_truetype. Get makes the fonts: it matches the family, loads the file and
 * caches the result under the requested name, whether or not loading worked. The measuring methods
 * convert the font's own units to the requested size through Scale. A font that did not load has
 * zero metrics and empty glyphs, so callers need not check for it first.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <unordered_map>

namespace engine {

// The parsed font and the bytes behind it. stb_truetype keeps a pointer into `data` and does not
// copy it, so the bytes must stay unchanged for as long as `info` is used. The vertical metrics
// are in unscaled font units, with the descent normally negative.
struct Font::Face
{
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool loaded = false;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

namespace {
std::string defaultFamily = Font::DEFAULT_FAMILY;
// Initialised for its side effect: it registers the reset that undoes SetDefaultFamily.
const int RESET_TOKEN = StaticState::Register([] { defaultFamily = Font::DEFAULT_FAMILY; });

// An empty file means no match. The index picks one font inside a collection file.
struct FontMatch
{
    std::filesystem::path file;
    int index = 0;
    std::string family;
};

#ifdef __EMSCRIPTEN__
// A browser has no fontconfig: the page packs one font with the assets and every family reads as it.
constexpr const char* PACKED_FONT_FILE = "/fonts/DejaVuSans.ttf";
constexpr const char* PACKED_FONT_FAMILY = "DejaVu Sans";

FontMatch MatchFamily(const std::string&)
{
    FontMatch found;
    std::error_code error;
    // The overload with an error code returns false for a missing file where the other could
    // throw.
    if (!std::filesystem::is_regular_file(PACKED_FONT_FILE, error))
        return found;
    found.file = PACKED_FONT_FILE;
    found.family = PACKED_FONT_FAMILY;
    return found;
}
#else
// fontconfig's configuration, loaded on first use and released at exit (so leak checkers stay quiet).
class FontConfiguration
{
public:
    FontConfiguration() : _config(FcInitLoadConfigAndFonts()) {}
    ~FontConfiguration()
    {
        if (_config)
            FcConfigDestroy(_config);
        // Frees the library's global state, so it comes after the configuration has been released.
        FcFini();
    }
    // A copy would destroy the same configuration twice.
    FontConfiguration(const FontConfiguration&) = delete;
    FontConfiguration& operator=(const FontConfiguration&) = delete;
    FcConfig* Get() const { return _config; }

private:
    FcConfig* _config;
};

// fontconfig's best match for a family; any installed font when the family is unknown.
FontMatch MatchFamily(const std::string& family)
{
    static const FontConfiguration configuration;
    FcConfig* config = configuration.Get();
    FontMatch found;
    if (!config)
        return found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // FcFontMatch expects a pattern with the configuration's rules and the defaults already filled
    // in, so both substitutions come first.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return found;
    // These strings belong to the match pattern, so they are copied into the result before the
    // pattern is destroyed.
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        found.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch)
        found.family = reinterpret_cast<const char*>(matchedFamily);
    FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
    FcPatternDestroy(match);
    return found;
}
#endif

std::vector<unsigned char> ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty vector, which Get treats as a font that did not
    // load.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

Font::Font(std::string family, std::filesystem::path file)
    : _family(std::move(family)), _file(std::move(file)), _face(std::make_unique<Face>())
{
}

Font::~Font() = default;

Font& Font::Get(const std::string& family)
{
    static std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
    // The empty name is resolved before the lookup, so it shares one cache entry with the default
    // family's own name.
    const std::string& wanted = family.empty() ? defaultFamily : family;
    if (auto found = fonts.find(wanted); found != fonts.end())
        return *found->second;
    const FontMatch match = MatchFamily(wanted);
    std::unique_ptr<Font> font(new Font(wanted, match.file));
    Face& face = *font->_face;
    face.data = match.file.empty() ? std::vector<unsigned char>{} : ReadFile(match.file);
    // stb_truetype is not told the buffer's length, so an empty buffer must not reach it. A
    // negative offset stands for no data or no font at that index.
    const int offset = face.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face.data.data(), match.index);
    face.loaded = offset >= 0 && stbtt_InitFont(&face.info, face.data.data(), offset) != 0;
    if (face.loaded)
        stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.lineGap);
    // The names are compared exactly, so a request that differs from the matched family only in
    // case also gets the warning.
    if (!face.loaded)
        Log::Error("No readable font for the family \"{}\" (fontconfig gave \"{}\"); text will not show", wanted,
                   match.file.string());
    else if (match.family != wanted)
        Log::Warning("Font family \"{}\" is not installed; using \"{}\"", wanted, match.family);
    // Taken before the move below empties the pointer. A failed font is cached as well, so its
    // file is not tried again and the error is not repeated.
    Font& result = *font;
    fonts.emplace(wanted, std::move(font));
    return result;
}

void Font::SetDefaultFamily(std::string family)
{
    defaultFamily = family.empty() ? std::string(DEFAULT_FAMILY) : std::move(family);
}

const std::string& Font::DefaultFamily()
{
    return defaultFamily;
}

bool Font::IsLoaded() const
{
    return _face->loaded;
}

float Font::Scale(float size) const
{
    // Pixels per font unit: with 2048 units to the em, a size of 36 gives 36 / 2048, about 0.0176.
    return _face->loaded ? stbtt_ScaleForMappingEmToPixels(&_face->info, size) : 0.0f;
}

float Font::Ascent(float size) const
{
    return static_cast<float>(_face->ascent) * Scale(size);
}

float Font::Descent(float size) const
{
    return static_cast<float>(_face->descent) * Scale(size);
}

float Font::LineHeight(float size) const
{
    // The descent is negative, so subtracting it adds its depth: ascent 1900, descent -480 and no
    // gap make 2380 units, about 41.8 at size 36 with 2048 units to the em.
    return static_cast<float>(_face->ascent - _face->descent + _face->lineGap) * Scale(size);
}

GlyphMetrics Font::Glyph(char32_t codepoint, float size) const
{
    GlyphMetrics metrics;
    if (!_face->loaded)
        return metrics;
    const float scale = Scale(size);
    // A codepoint the font lacks gives index 0, its missing-glyph shape, which is measured and
    // drawn like any other glyph.
    metrics.glyphIndex = stbtt_FindGlyphIndex(&_face->info, static_cast<int>(codepoint));
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetGlyphHMetrics(&_face->info, metrics.glyphIndex, &advance, &leftBearing);
    metrics.advance = static_cast<float>(advance) * scale;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // A glyph without an outline, such as a space, keeps its advance and the default box.
    if (stbtt_GetGlyphBox(&_face->info, metrics.glyphIndex, &x0, &y0, &x1, &y1))
        metrics.box = {glm::vec2(static_cast<float>(x0), static_cast<float>(y0)) * scale,
                       glm::vec2(static_cast<float>(x1), static_cast<float>(y1)) * scale};
    return metrics;
}

float Font::Kerning(int leftGlyph, int rightGlyph, float size) const
{
    if (!_face->loaded)
        return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_face->info, leftGlyph, rightGlyph)) * Scale(size);
}

GlyphBitmap Font::Rasterize(int glyphIndex, float pixelSize) const
{
    GlyphBitmap bitmap;
    if (!_face->loaded)
        return bitmap;
    const float scale = Scale(pixelSize);
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    // Null when the glyph has nothing to draw, and the bitmap then stays empty. Otherwise
    // stb_truetype allocates the pixels, which are copied below and must be given back with its
    // own free function.
    unsigned char* pixels = stbtt_GetGlyphBitmap(&_face->info, scale, scale, glyphIndex, &width, &height, &x, &y);
    if (!pixels)
        return bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.offset = {x, y};
    // Each side is widened before multiplying, so the product is not computed in int.
    bitmap.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    stbtt_FreeBitmap(pixels, nullptr);
    return bitmap;
}

} // namespace engine
