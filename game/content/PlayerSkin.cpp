/*
 * Dresses a character's rig by recolouring its renderers and hanging extra coloured meshes under
 * its bones. Show does all the work: it clears the parts of the last skin, repaints the rig and
 * builds the new parts, which it keeps in _parts so that the next call can remove them. Awake
 * shows the worn skin once, and later changes arrive by name through OnWornChanged.
 */
#include "game/content/PlayerSkin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/panels/SkinWardrobe.h"

namespace Gameplay {

void PlayerSkin::Reflect(engine::Fields<PlayerSkin>&) {}

void PlayerSkin::Awake()
{
    UI::SkinWardrobe::OnWornChanged += engine::Bind(this, &PlayerSkin::OnWornChanged);
    Show(UI::SkinWardrobe::Worn(UI::SkinCatalog::Shipped()));
}

void PlayerSkin::OnDestroy()
{
    UI::SkinWardrobe::OnWornChanged -= engine::Bind(this, &PlayerSkin::OnWornChanged);
}

void PlayerSkin::OnWornChanged(const std::string& name)
{
    // A name the catalogue does not hold leaves the rig dressed as it was.
    if (const UI::Skin* skin = UI::SkinCatalog::Shipped().Find(name))
        Show(*skin);
}

void PlayerSkin::Show(const UI::Skin& skin)
{
    // A part may already be gone, for instance with its bone, so each reference is tested before
    // the destroy.
    for (const engine::Ref<engine::GameObject>& part : _parts)
        if (engine::GameObject* live = part.Get())
            engine::Object::DestroyImmediate(live);
    _parts.clear();
    // The starting skin goes on first as a base coat. If the last skin coloured two slots and this
    // one colours only the first, the second falls back to its starting colour instead of keeping
    // the old one.
    Paint(UI::SkinCatalog::Shipped().Start());
    Paint(skin);
    engine::Transform& root = GetTransform();
    for (const UI::SkinPart& part : skin.Parts) {
        engine::Transform* bone = root.Find(part.Bone);
        if (!bone) {
            // A missing bone costs only its own part; the colours and the other parts still go on.
            engine::Log::Warning("Skins: {} has no bone {} for a part of \"{}\"", GetGameObject().Path(), part.Bone,
                                 skin.Name);
            continue;
        }
        engine::GameObject& object = engine::GameObject::Create("Skin " + skin.Name, bone);
        object.GetTransform().SetLocalPosition(part.Position);
        object.GetTransform().SetLocalScale(part.Scale);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(part.Mesh);
        renderer.SetColor(part.Color);
        _parts.emplace_back(object);
    }
    _shown = skin.Name;
}

void PlayerSkin::Paint(const UI::Skin& skin)
{
    engine::Transform& root = GetTransform();
    for (const auto& [slot, color] : skin.Colors) {
        auto found = UI::SkinCatalog::Shipped().Slots().find(slot);
        if (found == UI::SkinCatalog::Shipped().Slots().end())
            continue;
        // One slot may cover several renderers. Paths that this rig lacks, or that carry no
        // renderer, are passed over silently.
        for (const std::string& path : found->second)
            if (engine::Transform* mesh = root.Find(path))
                if (auto* renderer = mesh->GetGameObject().GetComponent<engine::MeshRenderer>())
                    renderer->SetColor(color);
    }
}

} // namespace Gameplay
