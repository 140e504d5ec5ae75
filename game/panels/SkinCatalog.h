#pragma once

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace UI {

// A mesh a skin adds under one bone of the character's rig.
struct SkinPart
{
    std::string Bone;
    engine::PrimitiveMesh Mesh = engine::PrimitiveMesh::Cube;
    glm::vec3 Position{0.0f};
    glm::vec3 Scale{1.0f};
    engine::Color Color = engine::Color::White();
};

struct Skin
{
    std::string Name;
    // "color" or "accessory", as reported when it is bought.
    std::string Type;
    int Price = 0;
    // Slot name to colour; slots a skin leaves out keep the starting skin's colour.
    std::map<std::string, engine::Color> Colors;
    std::vector<SkinPart> Parts;
};

// The looks on sale, in shop order; the first is free, owned and worn from the start.
class SkinCatalog
{
public:
    static constexpr const char* ASSET = "skins/Skins.json";

    // The shipped list, read once. A broken asset throws AssetError naming the file and the path.
    static const SkinCatalog& Shipped();
    static SkinCatalog Read(const engine::Json& json, const std::string& file);

    const std::vector<Skin>& Skins() const { return _skins; }
    const Skin& Start() const { return _skins.front(); }
    const Skin* Find(std::string_view name) const;
    // Slot name to the rig paths (below the rig's root) of the renderers it colours.
    const std::map<std::string, std::vector<std::string>>& Slots() const { return _slots; }

private:
    std::vector<Skin> _skins;
    std::map<std::string, std::vector<std::string>> _slots;
};

} // namespace UI
