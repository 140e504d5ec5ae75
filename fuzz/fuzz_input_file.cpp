// The --input reader: any text is either read or refused with ScriptedInputError, and what is read is in frame order.
#include "engine/platform/ScriptedInput.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::ScriptedInput input = engine::ScriptedInput::Parse(text, "fuzz.input");
        int64_t last = 0;
        for (const engine::ScriptedPointerEvent& event : input.Events()) {
            if (event.frame < last || event.frame < 1)
                std::abort();
            last = event.frame;
        }
        if (input.LastFrame() < last)
            std::abort();
        // Checksums come back in frame order, each within the file's frames.
        int64_t previous = 0;
        for (const engine::RecordedChecksum& checksum : input.Checksums()) {
            if (checksum.frame < previous || checksum.frame < 1 || checksum.frame > input.LastFrame())
                std::abort();
            previous = checksum.frame;
        }
        for (int64_t frame = 1; frame <= std::min<int64_t>(input.LastFrame(), 256); ++frame)
            if (std::optional<double> time = input.FrameTime(frame); time && !(*time >= 0.0 && *time < 1e300))
                std::abort();
    } catch (const engine::ScriptedInputError&) {
    }
    return 0;
}
