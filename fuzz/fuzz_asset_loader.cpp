// The asset loader: any text given as a prefab, level or scene file either builds or fails with AssetError, and
// a failed load leaves no object behind.
#include "engine/assets/Assets.h"
#include "engine/assets/PrefabLoader.h"
#include "fuzz/FuzzRuntime.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
using fuzz::ObjectCount;
using fuzz::TheRuntime;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Runtime& runtime = TheRuntime();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Scene& scene = runtime.CreateScene("Fuzz", -1);
    const size_t before = ObjectCount(runtime);
    try {
        engine::Json document = engine::Assets::ParseJson(text, "fuzz.json");
        // A prefab or level file is one object; a scene file lists its roots.
        if (!document.is_object() || !document.contains("objects"))
            document = engine::Json{{"name", "Fuzz"}, {"objects", engine::Json::array({document})}};
        engine::PrefabLoader::BuildScene(document, "fuzz.json", scene);
    } catch (const engine::AssetError&) {
        if (ObjectCount(runtime) != before)
            std::abort();
    }
    runtime.UnloadScene(scene);
    return 0;
}
