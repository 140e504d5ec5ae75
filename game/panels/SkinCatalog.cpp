/*
 * Turns the skins JSON into a checked catalog. Read takes the slot table first, because each
 * skin's colours are checked against it, then the skins in file order with their parts, and last
 * the rules for the list as a whole. The scopes opened on the way add the current key or index to
 * the context that reports a failure. Shipped keeps one catalog for the whole run, so references
 * taken from it stay valid.
 */
#include "game/panels/SkinCatalog.h"

#include "engine/assets/Assets.h"

#include <set>

namespace UI {

namespace {

// Only a missing key gives the fallback; a key that is present but malformed, such as an array of
// two numbers, fails.
glm::vec3 ReadVector(const engine::Json& json, const char* key, glm::vec3 fallback, engine::ReadContext& context)
{
    if (!json.contains(key))
        return fallback;
    const engine::ReadContext::Scope scope(context, key);
    const engine::Json& value = json.at(key);
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        context.Fail("expected three numbers");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

engine::PrimitiveMesh ReadMesh(const engine::Json& json, engine::ReadContext& context)
{
    const engine::ReadContext::Scope scope(context, "mesh");
    const std::string name = json.value("mesh", "");
    for (const auto& [meshName, mesh] : engine::EnumNames<engine::PrimitiveMesh>::names)
        if (name == meshName)
            return mesh;
    // Fail must not return here, since no mesh follows it.
    context.Fail("unknown mesh \"" + name + "\"");
}

SkinPart ReadPart(const engine::Json& json, engine::ReadContext& context)
{
    SkinPart part;
    part.Bone = json.value("bone", "");
    if (part.Bone.empty())
        context.Fail("a part needs a bone");
    part.Mesh = ReadMesh(json, context);
    // The part's own defaults serve as fallbacks: position 0 and scale 1 when the keys are left
    // out.
    part.Position = ReadVector(json, "position", part.Position, context);
    part.Scale = ReadVector(json, "scale", part.Scale, context);
    // Opened last because it lasts to the end of the function and should cover the colour alone.
    const engine::ReadContext::Scope scope(context, "color");
    engine::Serializer<engine::Color>::Read(json.value("color", engine::Json("#FFFFFF")), part.Color, context);
    return part;
}

Skin ReadSkin(const engine::Json& json, const std::map<std::string, std::vector<std::string>>& slots,
              engine::ReadContext& context)
{
    Skin skin;
    skin.Name = json.value("name", "");
    skin.Type = json.value("type", "");
    // The default of -1 makes a missing price fail the same check as a negative one, while 0 stays
    // valid for a free skin.
    skin.Price = json.value("price", -1);
    if (skin.Name.empty())
        context.Fail("a skin needs a name");
    if (skin.Type != "color" && skin.Type != "accessory")
        context.Fail("type must be \"color\" or \"accessory\"");
    if (skin.Price < 0)
        context.Fail("price must be a whole number from 0");
    // Held in a local because items() refers to the object while the loop runs.
    const engine::Json colors = json.value("colors", engine::Json::object());
    for (const auto& [slot, value] : colors.items()) {
        const engine::ReadContext::Scope scope(context, "colors/" + slot);
        if (!slots.contains(slot))
            context.Fail("unknown slot");
        engine::Serializer<engine::Color>::Read(value, skin.Colors[slot], context);
    }
    const engine::Json parts = json.value("parts", engine::Json::array());
    for (size_t i = 0; i < parts.size(); ++i) {
        const engine::ReadContext::Scope scope(context, "parts/" + std::to_string(i));
        skin.Parts.push_back(ReadPart(parts[i], context));
    }
    return skin;
}

} // namespace

const SkinCatalog& SkinCatalog::Shipped()
{
    // If Read throws, the static stays uninitialised and the next call tries again.
    static const SkinCatalog catalog = Read(engine::Assets::ReadJson(ASSET), ASSET);
    return catalog;
}

SkinCatalog SkinCatalog::Read(const engine::Json& json, const std::string& file)
{
    engine::ReadContext context(file);
    SkinCatalog catalog;
    const engine::Json slots = json.value("slots", engine::Json::object());
    for (const auto& [slot, paths] : slots.items())
        catalog._slots[slot] = paths.get<std::vector<std::string>>();
    const engine::Json skins = json.value("skins", engine::Json::array());
    std::set<std::string> names;
    for (size_t i = 0; i < skins.size(); ++i) {
        const engine::ReadContext::Scope scope(context, "skins/" + std::to_string(i));
        Skin skin = ReadSkin(skins[i], catalog._slots, context);
        // Names must be unique because Find returns the first match and would never reach a second
        // one.
        if (!names.insert(skin.Name).second)
            context.Fail("a second skin named \"" + skin.Name + "\"");
        catalog._skins.push_back(std::move(skin));
    }
    // Has to come before Start(), which takes the front of the list and needs at least one skin.
    if (catalog._skins.empty())
        context.Fail("no skins");
    if (catalog.Start().Price != 0)
        context.Fail("the first skin is the starting one and costs nothing");
    return catalog;
}

// The pointer leads into the catalog's own list, so it is good only while that catalog lives; null
// means no skin has the name.
const Skin* SkinCatalog::Find(std::string_view name) const
{
    for (const Skin& skin : _skins)
        if (skin.Name == name)
            return &skin;
    return nullptr;
}

} // namespace UI
