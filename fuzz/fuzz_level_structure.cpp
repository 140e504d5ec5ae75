// The level and prefab loader on shaped input: a shipped level or prefab, changed where attackers aim (numbers
// made huge, non-finite or negative, children nested deep, references pointed elsewhere or removed, keys dropped),
// either builds or fails with AssetError, and a failed load leaves no object behind.
#include "engine/assets/Assets.h"
#include "engine/assets/PrefabLoader.h"
#include "fuzz/FuzzRuntime.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Base
{
    std::string file;
    engine::Json document;
};

const std::vector<Base>& Bases()
{
    static const std::vector<Base> bases = [] {
        std::vector<Base> found;
        for (const char* folder : {"levels", "prefabs"})
            for (const auto& entry :
                 std::filesystem::recursive_directory_iterator(std::filesystem::path(TOBBLE_FUZZ_ASSETS) / folder))
                if (entry.path().extension() == ".json") {
                    const std::string relative =
                        std::filesystem::relative(entry.path(), TOBBLE_FUZZ_ASSETS).generic_string();
                    found.push_back({relative, engine::Assets::ReadJson(relative)});
                }
        return found;
    }();
    return bases;
}

using fuzz::ObjectCount;
using fuzz::TheRuntime;

// Every value in the document, in a fixed order, so that a number from the input picks one.
void Collect(engine::Json& node, std::vector<engine::Json*>& out)
{
    out.push_back(&node);
    if (node.is_object() || node.is_array())
        for (auto& item : node)
            Collect(item, out);
}

// Every "ref" string of the document: candidates a reference can be pointed at.
void References(const engine::Json& node, std::vector<std::string>& out)
{
    if (node.is_object()) {
        if (auto ref = node.find("ref"); ref != node.end() && ref->is_string())
            out.push_back(ref->get<std::string>());
    }
    if (node.is_object() || node.is_array())
        for (const auto& item : node)
            References(item, out);
}

double Number(FuzzedDataProvider& input)
{
    static constexpr double NUMBERS[] = {0.0,
                                         -0.0,
                                         -1.0,
                                         1e-30,
                                         99999.0,
                                         100001.0,
                                         1e9,
                                         3e38,
                                         1e308,
                                         -1e308,
                                         std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::denorm_min()};
    if (input.ConsumeBool())
        return input.PickValueInArray(NUMBERS);
    return input.ConsumeFloatingPoint<double>();
}

void Mutate(FuzzedDataProvider& input, engine::Json& document, const std::vector<std::string>& references)
{
    std::vector<engine::Json*> nodes;
    Collect(document, nodes);
    engine::Json& node = *nodes[input.ConsumeIntegralInRange<size_t>(0, nodes.size() - 1)];
    switch (input.ConsumeIntegralInRange(0, 6)) {
    case 0:
        node = Number(input);
        break;
    case 1:
        node = input.ConsumeIntegral<int64_t>();
        break;
    case 2:
        // Drops one key, such as a reference the level needs.
        if (node.is_object() && !node.empty()) {
            auto item = node.begin();
            std::advance(item, input.ConsumeIntegralInRange<size_t>(0, node.size() - 1));
            node.erase(item.key());
        }
        break;
    case 3:
        // Points a reference at another object of the file, or at none.
        if (node.is_object() && node.contains("ref"))
            node["ref"] = references.empty() || input.ConsumeBool()
                              ? input.ConsumeRandomLengthString(64)
                              : references[input.ConsumeIntegralInRange<size_t>(0, references.size() - 1)];
        break;
    case 4: {
        // Nests the object under a chain of children, at most a few hundred deep.
        if (!node.is_object())
            break;
        const int depth = input.ConsumeIntegralInRange(1, 300);
        engine::Json chain = node;
        for (int i = 0; i < depth; ++i)
            chain = engine::Json{{"name", "Deep"}, {"children", engine::Json::array({std::move(chain)})}};
        node = std::move(chain);
        break;
    }
    case 5:
        node = input.ConsumeRandomLengthString(64);
        break;
    case 6:
        node = input.ConsumeBool() ? engine::Json::array() : engine::Json::object();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Runtime& runtime = TheRuntime();
    const std::vector<Base>& bases = Bases();
    FuzzedDataProvider input(data, size);
    const Base& base = bases[input.ConsumeIntegralInRange<size_t>(0, bases.size() - 1)];
    engine::Json document = base.document;
    std::vector<std::string> references;
    References(document, references);
    const int changes = input.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < changes && input.remaining_bytes() > 0; ++i)
        Mutate(input, document, references);

    engine::Scene& scene = runtime.CreateScene("Fuzz", -1);
    const size_t before = ObjectCount(runtime);
    try {
        // The text goes through the parser as a file's would (a cut string may not be UTF-8 any more).
        const std::string text = document.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        const engine::Json parsed = engine::Assets::ParseJson(text, base.file);
        engine::PrefabLoader::BuildScene(engine::Json{{"name", "Fuzz"}, {"objects", engine::Json::array({parsed})}},
                                         base.file, scene);
    } catch (const engine::AssetError&) {
        if (ObjectCount(runtime) != before)
            std::abort();
    }
    runtime.UnloadScene(scene);
    return 0;
}
