#pragma once

// The one runtime of a loader fuzz target, with every engine and game type registered and the log quiet.
#include "engine/assets/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/flow/GameTypes.h"

#include <cstddef>

namespace fuzz {

inline engine::Runtime& TheRuntime()
{
    // Kept to the end of the process: destroyed at exit it would outlive the statics it uses.
    static engine::Runtime* runtime = [] {
        engine::Log::EnableConsole(false);
        engine::Assets::SetRoot(TOBBLE_FUZZ_ASSETS);
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        return new engine::Runtime();
    }();
    return *runtime;
}

// Objects alive in the runtime: a failed load must leave none behind.
inline std::size_t ObjectCount(const engine::Runtime& runtime)
{
    std::size_t count = 0;
    runtime.ForEachObject([&](engine::GameObject&) { ++count; });
    return count;
}

} // namespace fuzz
