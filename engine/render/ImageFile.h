#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// An 8-bit RGBA picture, rows from the top.
struct ImageRgba
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    // Pixel (x, y) with y counted from the top; four bytes.
    const uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// A side longer than this is a broken or hostile file, not a picture for the interface.
constexpr int MAX_IMAGE_SIDE = 8192;

// PNG files through stb_image. Load and Decode return an empty image (and the reason) when the file cannot be read,
// is not a PNG, or is larger than MAX_IMAGE_SIDE on a side.
ImageRgba LoadPng(const std::filesystem::path& path, std::string* reason = nullptr);
ImageRgba DecodePng(std::span<const uint8_t> bytes, std::string* reason = nullptr);
// Whether the file decodes as a PNG, remembered per file and modification time (the reason when it does not).
bool IsReadablePng(const std::filesystem::path& path, std::string* reason = nullptr);
// Writes the image, making its folder when needed; false (and the reason) on failure.
bool WritePng(const std::filesystem::path& path, const ImageRgba& image, std::string* reason = nullptr);

} // namespace engine
