/*
 * Checks the layer names and ignored pairs and turns them into one 32-bit mask per layer, where
 * bit n means the layer meets layer n. Validate must run before the masks are used: until then
 * CollisionMask returns 0. Lookups by name are linear searches.
 */
#include "engine/physics/PhysicsLayers.h"

#include <algorithm>

namespace engine {

PhysicsLayers PhysicsLayers::Make(std::vector<std::string> names, std::vector<std::vector<std::string>> ignoredPairs)
{
    PhysicsLayers layers;
    layers._layers = std::move(names);
    layers._ignoredPairs = std::move(ignoredPairs);
    layers.Validate("(made in code)");
    return layers;
}

void PhysicsLayers::Validate(const std::string& file)
{
    if (_layers.empty())
        throw AssetError(file, "/_layers", "at least one layer is needed");
    if (_layers.size() > static_cast<size_t>(MAX_LAYERS))
        throw AssetError(file, "/_layers", "at most 32 layers are possible");
    for (size_t i = 0; i < _layers.size(); ++i) {
        const std::string path = "/_layers/" + std::to_string(i);
        if (_layers[i].empty())
            throw AssetError(file, path, "a layer needs a name");
        // Only earlier entries are searched, so the later duplicate is the one reported: A, B, A
        // fails at index 2.
        if (std::find(_layers.begin(), _layers.begin() + static_cast<std::ptrdiff_t>(i), _layers[i]) !=
            _layers.begin() + static_cast<std::ptrdiff_t>(i))
            throw AssetError(file, path, "layer \"" + _layers[i] + "\" is listed twice");
    }
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. Three layers give
    // binary 111.
    const uint32_t all = _layers.size() == 32 ? ALL : ((1u << _layers.size()) - 1u);
    _masks.assign(_layers.size(), all);
    for (size_t p = 0; p < _ignoredPairs.size(); ++p) {
        const std::vector<std::string>& pair = _ignoredPairs[p];
        const std::string path = "/_ignoredPairs/" + std::to_string(p);
        if (pair.size() != 2)
            throw AssetError(file, path, "a pair names exactly two layers");
        const int first = IndexOf(pair[0]);
        const int second = IndexOf(pair[1]);
        if (first < 0 || second < 0)
            throw AssetError(file, path, "unknown layer \"" + (first < 0 ? pair[0] : pair[1]) + "\"");
        // Cleared on both sides to keep the matrix symmetric. Ignoring layers 0 and 2 of three
        // leaves 011 for layer 0 and 110 for layer 2. A layer paired with itself loses its own
        // bit, and a repeated pair changes nothing.
        _masks[static_cast<size_t>(first)] &= ~(1u << second);
        _masks[static_cast<size_t>(second)] &= ~(1u << first);
    }
}

int PhysicsLayers::IndexOf(std::string_view name) const
{
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i] == name)
            return static_cast<int>(i);
    return -1;
}

uint32_t PhysicsLayers::CollisionMask(int index) const
{
    // An index of -1 from a failed IndexOf lands here and meets nothing.
    if (index < 0 || static_cast<size_t>(index) >= _masks.size())
        return 0;
    return _masks[static_cast<size_t>(index)];
}

uint32_t PhysicsLayers::MaskOf(std::initializer_list<std::string_view> names) const
{
    uint32_t mask = 0;
    for (std::string_view name : names)
        if (const int index = IndexOf(name); index >= 0)
            mask |= 1u << index;
    return mask;
}

} // namespace engine
