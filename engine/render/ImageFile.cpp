/*
 * Converts between PNG files and in-memory RGBA pictures through stb, handing failures back as an
 * empty image or false, with the reason written if the caller passed a string.
 */
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <system_error>

namespace engine {

ImageRgba LoadPng(const std::filesystem::path& path, std::string* reason)
{
    ImageRgba image;
    int channels = 0;
    // The final 4 makes stb expand the file to RGBA whatever `channels` reports, so the buffer
    // holds width * height * 4 bytes.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) {
        if (reason)
            *reason = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return {};
    }
    image.pixels.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

bool WritePng(const std::filesystem::path& path, const ImageRgba& image, std::string* reason)
{
    if (image.Empty()) {
        if (reason)
            *reason = "the image is empty";
        return false;
    }
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    // The last argument is the row stride: rows are packed without padding.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        if (reason)
            *reason = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace engine
