// The image decoder: any bytes either decode to a picture no larger than MAX_IMAGE_SIDE a side, its pixels all
// there, or are refused with a reason.
#include "engine/render/ImageFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string reason;
    const engine::ImageRgba image = engine::DecodePng(std::span(data, size), &reason);
    if (image.Empty()) {
        if (reason.empty() || !image.pixels.empty())
            std::abort();
        return 0;
    }
    if (image.width > engine::MAX_IMAGE_SIDE || image.height > engine::MAX_IMAGE_SIDE ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        std::abort();
    // Touch the last pixel: the buffer is as long as it claims.
    volatile uint8_t last = image.At(image.width - 1, image.height - 1)[3];
    (void)last;
    return 0;
}
