/*
 * Copies a hierarchy in two passes beneath a temporary holder that is marked as building, so no
 * clone becomes active while half made. CloneObject first makes the objects and components and
 * records original-to-copy pairs in the context; CopyFields then fills the fields, using that map
 * to redirect references. The finished copy is moved to its real parent or scene, the holder is
 * destroyed, and FinishBuilding comes last.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"

#include <stdexcept>

namespace engine {

namespace {
struct CopyPair
{
    const Component* original;
    Component* copy;
    const TypeInfo* type;
};

// Throws for an unregistered type, so callers need no null check. Within Instantiate this ends in
// the catch block that destroys the holder.
const TypeInfo& TypeOf(const Component& component)
{
    const TypeInfo* type = ComponentRegistry::Instance().Of(component);
    if (!type)
        throw std::logic_error(std::string("Instantiate: component type is not registered: ") +
                               typeid(component).name());
    return *type;
}

GameObject& CloneObject(const GameObject& original, Transform* parent, CopyContext& context,
                        std::vector<CopyPair>& pairs)
{
    const Transform& originalTransform = original.GetTransform();
    const TypeInfo& transformType = TypeOf(originalTransform);
    std::unique_ptr<Component> made = transformType.make();
    std::unique_ptr<Transform> transform(static_cast<Transform*>(made.release()));
    GameObject& copy = Runtime::Current().NewGameObject(original.Name(), parent, std::move(transform));
    copy.SetActive(original.ActiveSelf());
    // Object and transform are mapped separately, because a field may refer to either one.
    context.map[&original] = &copy;
    context.map[&originalTransform] = &copy.GetTransform();
    pairs.push_back({&originalTransform, &copy.GetTransform(), &transformType});
    for (Component* component : original.Components()) {
        // NewGameObject has already taken the copied transform, so adding it again would give the
        // object two.
        if (component == &originalTransform)
            continue;
        const TypeInfo& type = TypeOf(*component);
        Component& added = copy.AddComponentInstance(type.make());
        context.map[component] = &added;
        pairs.push_back({component, &added, &type});
    }
    for (Transform* child : originalTransform.Children())
        if (child->IsAlive())
            CloneObject(child->GetGameObject(), &copy.GetTransform(), context, pairs);
    return copy;
}
} // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent)
{
    Runtime& runtime = Runtime::Current();
    // A parent without a scene, such as an asset object, falls back to the active scene, as does a
    // null parent.
    Scene& scene =
        parent && parent->GetGameObject().GetScene() ? *parent->GetGameObject().GetScene() : runtime.ActiveScene();
    GameObject& holder = GameObject::Create("(instantiating)");
    runtime.MoveToScene(holder, scene);
    runtime.BeginBuilding(holder);
    CopyContext context;
    std::vector<CopyPair> pairs;
    GameObject* copy = nullptr;
    try {
        copy = &CloneObject(original, &holder.GetTransform(), context, pairs);
        // Starts only when the map is complete: if the first child refers to the second, the
        // second has no copy to point to until CloneObject has finished the whole tree.
        for (const CopyPair& pair : pairs)
            pair.type->CopyFields(*pair.copy, *pair.original, context);
    } catch (...) {
        // The partial copy hangs under the holder, so it goes with it before the error reaches the
        // caller.
        runtime.DestroyImmediate(holder);
        throw;
    }
    Transform& transform = copy->GetTransform();
    // Read before the moves and written back after them, so the local values do not depend on what
    // reparenting does to them.
    const glm::vec3 position = transform.LocalPosition();
    const glm::quat rotation = transform.LocalRotation();
    const glm::vec3 scale = transform.LocalScale();
    // Detach while still inert: the copy keeps the original's local values under its new parent.
    runtime.BeginBuilding(*copy);
    transform.SetParent(parent, false);
    if (!parent)
        runtime.MoveToScene(*copy, scene);
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
    runtime.DestroyImmediate(holder);
    // Must follow the placement, so that activation sees the final parent, scene and local
    // transform.
    runtime.FinishBuilding(*copy);
    return *copy;
}

GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent)
{
    // Awake and OnEnable have already run here with the original's local values; the requested
    // world position and rotation are set afterwards.
    GameObject& copy = Instantiate(original, parent);
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation);
    return copy;
}

} // namespace engine
