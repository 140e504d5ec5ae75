// The --input reader: any text is either read or refused with ScriptedInputError, and what is read is in frame order.
#include "engine/platform/ScriptedInput.h"

#include <cstdint>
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
    } catch (const engine::ScriptedInputError&) {
    }
    return 0;
}
