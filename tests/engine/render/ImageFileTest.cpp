/*
 * Checks that damaged or oversized PNG data is refused with an empty image and a reason, and that
 * a real sprite decodes in full. The refusals form a parameterised table whose bytes come from
 * literals, a built header or fixture files.
 */
#include "engine/render/ImageFile.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the whole file in binary mode; a file that cannot be opened gives an empty vector, not an
// error.
std::vector<uint8_t> Bytes(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Fixture(const char* name)
{
    return Bytes(std::filesystem::path(TOBBLE_TEST_FIXTURES) / "fuzz/png_file" / name);
}

// A PNG signature and a header chunk claiming `width` x `height`, with no image data after it.
std::vector<uint8_t> HeaderOnly(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores integers with the highest byte first, so 100000 is written as 00 01 86 A0.
    for (uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(side >> shift));
    // Five bytes complete the 13 bytes of header data after the two 4-byte sides, and the other
    // four fill the place of the chunk's checksum.
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

struct BrokenImage
{
    const char* name;
    std::vector<uint8_t> bytes;
    // Only a part of the expected message, searched for within the full reason.
    const char* reason;
};

class BrokenPngTest : public ::testing::TestWithParam<BrokenImage>
{
};

TEST_P(BrokenPngTest, IsRefusedWithAReason)
{
    std::string reason;
    const engine::ImageRgba image = engine::DecodePng(GetParam().bytes, &reason);
    EXPECT_TRUE(image.Empty());
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
}

// The "huge" image is only 2 pixels high, so it is refused for the length of one side and not for
// its area.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPngTest,
    ::testing::Values(BrokenImage{"empty", {}, "empty"}, BrokenImage{"text", {'n', 'o', 't', ' ', 'P', 'N', 'G'}, "not a PNG"},
                      BrokenImage{"huge", HeaderOnly(100000, 2), "100000x2 pixels (at most 8192 a side)"},
                      BrokenImage{"headerOnly", HeaderOnly(4, 4), "the PNG is broken"},
                      // Found by the fuzzer: stb gives no words for the first and would allocate 2 GB for the
                      // second.
                      BrokenImage{"truncatedData", Fixture("truncated-image-data.png"), "a chunk runs past the end"},
                      BrokenImage{"chunkClaimsGigabytes", Fixture("chunk-claims-gigabytes.png"),
                                  "a chunk runs past the end"}),
    [](const auto& info) { return info.param.name; });

TEST(ImageFileTest, AShippedSpriteDecodesWholly)
{
    std::string reason;
    const engine::ImageRgba image =
        engine::LoadPng(std::filesystem::path(TOBBLE_TEST_ASSETS) / "ui/settings/SoundOn.png", &reason);
    ASSERT_FALSE(image.Empty()) << reason;
    // Four bytes per pixel; the cast comes first so that the product is computed in size_t.
    EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height * 4);
}

} // namespace
