#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

// Project-wide configuration records, one JSON file per type: assets/config/<T::CONFIG_NAME>.json.
// T is a plain record with a Reflect and `static constexpr const char* CONFIG_NAME`. References in it may only
// name assets ({"asset": "levels/Level1.json"}).
class ConfigAssets
{
public:
    template <class T> static const T& Get()
    {
        auto& cache = Cache();
        auto found = cache.find(typeid(T));
        if (found != cache.end())
            return *static_cast<const T*>(found->second.get());
        auto value = std::make_shared<T>(Load<T>());
        const T& result = *value;
        cache[typeid(T)] = std::move(value);
        return result;
    }
    // Replaces the record (tests, tools).
    template <class T> static void Set(T value) { Cache()[typeid(T)] = std::make_shared<T>(std::move(value)); }
    static void Clear() { Cache().clear(); }
    // Reads a record from a document of its file's form (a tool's edited copy of the file); AssetError names `path`.
    template <class T> static T Parse(const Json& document, const std::string& path)
    {
        T value{};
        std::vector<PendingReference> references;
        ReadContext context(path, &references);
        Serializer<T>::Read(document, value, context);
        ResolveAssetReferences(path, references);
        return value;
    }

private:
    template <class T> static T Load()
    {
        const std::string path = std::string("config/") + T::CONFIG_NAME + ".json";
        if (!Assets::Exists(path))
            return T{};
        return Parse<T>(Assets::ReadJson(path), path);
    }
    static void ResolveAssetReferences(const std::string& path, std::vector<PendingReference>& references);
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Cache();
};

} // namespace engine
