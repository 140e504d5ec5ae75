/*
 * Keeps one loaded configuration record per C++ type and turns the asset references inside a
 * record into prefab templates. The header's Load reads the JSON and collects the references, then
 * hands them here. Get stores the record only after that succeeds, so a failed load leaves no
 * cache entry.
 */
#include "engine/assets/ConfigAssets.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/StaticState.h"

namespace engine {

std::unordered_map<std::type_index, std::shared_ptr<void>>& ConfigAssets::Cache()
{
    static std::unordered_map<std::type_index, std::shared_ptr<void>> cache;
    // Records may hold templates of the runtime that loaded them: a fresh runtime reloads them.
    static const int reset = StaticState::Register([] { cache.clear(); });
    (void)reset;
    return cache;
}

void ConfigAssets::ResolveAssetReferences(const std::string& path, std::vector<PendingReference>& references)
{
    for (PendingReference& reference : references) {
        if (reference.assetPath.empty())
            throw AssetError(path, reference.jsonPath,
                             "a configuration file can only refer to assets ({\"asset\": path})");
        GameObject* target = nullptr;
        try {
            target = &PrefabLoader::LoadTemplate(reference.assetPath);
        } catch (const AssetError& error) {
            // The new error points at the configuration field that holds the reference, and the
            // asset's own message stays inside it.
            throw AssetError(path, reference.jsonPath, std::string("in the referenced asset: ") + error.what());
        }
        if (!reference.assign(target))
            throw AssetError(path, reference.jsonPath,
                             "\"" + reference.assetPath + "\" is not of the kind this field refers to");
    }
}

} // namespace engine
