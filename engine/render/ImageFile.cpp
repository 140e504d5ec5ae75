/*
 * Turns PNG bytes into RGBA pixels, writes such pixels to disk, and remembers which files decode.
 * Decoding checks the signature, total size, chunk lengths and header dimensions before stb
 * unpacks any pixels. Failure travels as an empty image with an optional reason, and IsReadablePng
 * builds its cache on that. The cache has no lock, so its callers must not overlap across threads.
 */
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <system_error>

namespace engine {

namespace {
// stb's own words, which may be missing or empty.
std::string DecoderReason()
{
    const char* reason = stbi_failure_reason();
    return reason && *reason ? std::string("the PNG is broken (") + reason + ")" : std::string("the PNG is broken");
}
// stb sizes its buffer from a chunk's declared length before reading it: a few bytes that claim gigabytes would
// be allocated in full.
bool ChunksFit(std::span<const uint8_t> bytes)
{
    // Skips the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte checksum.
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        // Big-endian: bytes 00 00 01 02 give 258.
        const size_t length = static_cast<size_t>(bytes[at]) << 24 | static_cast<size_t>(bytes[at + 1]) << 16 |
                              static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        // Subtracting from the size avoids overflow in `at + length`. In a 33-byte input, a
        // 13-byte chunk at 8 has 17 bytes after its header, which leaves exactly 4 for the
        // checksum, so it fits and `at` moves to 33.
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4)
            return false;
        const bool end = std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND");
        at += 12 + length;
        // Bytes after the end chunk are not checked.
        if (end)
            break;
    }
    return true;
}
} // namespace

ImageRgba DecodePng(std::span<const uint8_t> bytes, std::string* reason)
{
    const auto fail = [reason](const std::string& why) {
        if (reason)
            *reason = why;
        return ImageRgba{};
    };
    static constexpr uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first so that the comparison cannot read past a short input.
    if (bytes.size() < sizeof(SIGNATURE) || !std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), bytes.begin()))
        return fail(bytes.empty() ? "the file is empty" : "not a PNG file");
    // stb takes the length as an int.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return fail("the file is too large");
    if (!ChunksFit(bytes))
        return fail("a chunk runs past the end of the file");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the header, so an oversized picture is refused before its pixels are allocated.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return fail(DecoderReason());
    if (width <= 0 || height <= 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)
        return fail(std::to_string(width) + "x" + std::to_string(height) + " pixels (at most " +
                    std::to_string(MAX_IMAGE_SIDE) + " a side)");
    ImageRgba image;
    // The final 4 asks for RGBA whatever the file stores; `channels` receives the file's own count
    // and is not used.
    unsigned char* pixels = stbi_load_from_memory(data, length, &image.width, &image.height, &channels, 4);
    if (!pixels)
        return fail(DecoderReason());
    image.pixels.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
    // The pixels were copied, and stb's buffer must go back through its own free function.
    stbi_image_free(pixels);
    return image;
}

ImageRgba LoadPng(const std::filesystem::path& path, std::string* reason)
{
    // Binary mode prevents line-ending translation, which would damage the data.
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        if (reason)
            *reason = "cannot be opened";
        return {};
    }
    // The extra parentheses stop this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return DecodePng(bytes, reason);
}

bool IsReadablePng(const std::filesystem::path& path, std::string* reason)
{
    struct Known
    {
        std::filesystem::file_time_type modified;
        std::string reason;
    };
    static std::map<std::filesystem::path, Known> known;
    std::error_code error;
    // The error_code form reports a missing file without throwing.
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path, error);
    auto found = known.find(path);
    // A file whose time cannot be read is tried again on each call; otherwise any change of time,
    // forward or back, causes a new decode.
    if (error || found == known.end() || found->second.modified != modified) {
        std::string why;
        const bool readable = !LoadPng(path, &why).Empty();
        // An empty reason stands for readable, so every failure in LoadPng and DecodePng must give
        // a non-empty one.
        found = known.insert_or_assign(path, Known{modified, readable ? std::string() : why}).first;
    }
    if (reason)
        *reason = found->second.reason;
    return found->second.reason.empty();
}

bool WritePng(const std::filesystem::path& path, const ImageRgba& image, std::string* reason)
{
    if (image.Empty()) {
        if (reason)
            *reason = "the image is empty";
        return false;
    }
    std::error_code error;
    // The error is not checked here, because a folder that could not be made shows up as a failed
    // write below.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    // The last argument is the row stride in bytes, so `pixels` must hold width * height * 4 bytes
    // without padding.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        if (reason)
            *reason = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace engine
