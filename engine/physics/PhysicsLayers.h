#pragma once

#include "engine/core/Reflection.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Layer names and which layers meet, from assets/config/PhysicsLayers.json:
//   {"_layers": ["Default", "Player", ...], "_ignoredPairs": [["Coin", "Coin"], ...]}
// Every pair of layers meets unless it is listed; pairs that never meet are never tested by the physics world.
// Without the file there is one layer, "Default", meeting itself.
class PhysicsLayers
{
public:
    static constexpr const char* CONFIG_NAME = "PhysicsLayers";
    static constexpr int MAX_LAYERS = 32;
    static constexpr uint32_t ALL = 0xFFFFFFFFu;

    static void Reflect(Fields<PhysicsLayers>& fields)
    {
        fields.Field("_layers", &PhysicsLayers::_layers).Field("_ignoredPairs", &PhysicsLayers::_ignoredPairs);
    }

    // Layers made in code (tests, tools); throws AssetError like a bad file would.
    static PhysicsLayers Make(std::vector<std::string> names, std::vector<std::vector<std::string>> ignoredPairs);
    // Checks names and pairs and builds the matrix; `file` names the source in errors.
    void Validate(const std::string& file);

    // Index of a layer by name, or -1.
    int IndexOf(std::string_view name) const;
    const std::vector<std::string>& Names() const { return _layers; }
    // Bit mask of the layers that meet layer `index`.
    uint32_t CollisionMask(int index) const;
    bool Collide(int first, int second) const { return (CollisionMask(first) >> second) & 1u; }
    // Mask of the named layers (unknown names are left out), for queries.
    uint32_t MaskOf(std::initializer_list<std::string_view> names) const;

private:
    std::vector<std::string> _layers{"Default"};
    std::vector<std::vector<std::string>> _ignoredPairs;
    std::vector<uint32_t> _masks;
};

} // namespace engine
