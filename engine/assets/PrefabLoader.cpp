/*
 * Builds object hierarchies from JSON, as one cached template per prefab file or as the roots of a
 * scene. Each file is built by its own FileBuild under an inert holder: objects and components are
 * made first, and references wait until the whole file exists. Only when they are resolved without
 * errors do the roots leave the holder and have their building finished. A nested prefab loads its
 * template through the same path and is copied in, with the shared build stack stopping a file
 * that contains itself. Many errors are collected on the way, so one load can report several.
 */
#include "engine/assets/PrefabLoader.h"

#include "engine/assets/Assets.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

// Parsed files by path. Map nodes do not move, so a document reference held during a build stays
// good while nested prefabs add more entries.
std::map<std::string, Json>& Documents()
{
    static std::map<std::string, Json> documents;
    // Tests rewrite fixture files between runtimes.
    static const int reset = StaticState::Register([] { documents.clear(); });
    (void)reset;
    return documents;
}

// Finished template roots by path. An entry can outlive its object, so a lookup must also test
// that the Ref is still alive.
std::map<std::string, Ref<GameObject>>& Templates()
{
    static std::map<std::string, Ref<GameObject>> templates;
    return templates;
}

// Files being built right now, to catch a prefab that contains itself.
std::vector<std::string>& BuildStack()
{
    static std::vector<std::string> stack;
    return stack;
}

// Keeps a file on the build stack for the length of a scope, so it is taken off again when the
// build throws.
class StackEntry
{
public:
    explicit StackEntry(const std::string& file) { BuildStack().push_back(file); }
    ~StackEntry() { BuildStack().pop_back(); }
};

// One file being built: its roots, the references waiting for the whole file, the JSON path for errors.
class FileBuild
{
public:
    explicit FileBuild(const std::string& file) : _references(), _context(file, &_references)
    {
        _context.CollectErrors(&_errors);
    }

    ReadContext& Context() { return _context; }
    void AddRoot(GameObject& root) { _roots.push_back(&root); }

    GameObject& BuildObject(const Json& node, Transform* parent);
    // Resolves every reference, then throws every error the file's build met.
    void ResolveReferences();

private:
    void RequireObject(const Json& node, const char* what);
    void RequireKeys(const Json& node, std::initializer_list<const char*> keys, const char* reason);
    // A missing key returns false and leaves the value alone, so the caller's default stands.
    template <class T> bool ReadOptional(const Json& node, const char* key, T& value);
    void ApplyCommonFields(const Json& node, GameObject& object);
    void ReadTransform(const Json& value, Transform& transform);
    void ReadTransformField(const std::string& key, const Json& item, Transform& transform);
    void AddComponent(const Json& entry, GameObject& object);
    void ApplyOverride(const Json& entry, GameObject& instance);
    void AddComponents(const Json& list, GameObject& object);
    void ApplyOverrides(const Json& list, GameObject& instance);
    GameObject& BuildPrefabInstance(const Json& node, Transform* parent);
    Object* FindTarget(const PendingReference& reference);
    void ResolveReference(const PendingReference& reference);

    // The context is given pointers to these two lists, so they are declared before it and a
    // FileBuild must stay where it was made.
    std::vector<PendingReference> _references;
    std::vector<AssetError> _errors;
    ReadContext _context;
    std::vector<GameObject*> _roots;
    // Number of "children" lists open in this file. A nested prefab has its own FileBuild and
    // starts again at 0.
    int _depth = 0;
};

// Building, copying and destroying a hierarchy recurse; the deepest shipped one is 8 levels.
constexpr int MAX_OBJECT_DEPTH = 40;

void FileBuild::RequireObject(const Json& node, const char* what)
{
    if (!node.is_object())
        _context.Fail(std::string("expected ") + what + " (a JSON object), got " + detail::JsonTypeName(node));
}

void FileBuild::RequireKeys(const Json& node, std::initializer_list<const char*> keys, const char* reason)
{
    // Stops at the first key that is not allowed, with that key in the error's JSON path.
    for (auto& [key, item] : node.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            ReadContext::Scope scope(_context, key);
            _context.Fail(reason);
        }
}

template <class T> bool FileBuild::ReadOptional(const Json& node, const char* key, T& value)
{
    if (!node.contains(key))
        return false;
    ReadContext::Scope scope(_context, key);
    Serializer<T>::Read(node[key], value, _context);
    return true;
}

// What plain objects and prefab instances share: active flag, transform, extra components and children.
void FileBuild::ApplyCommonFields(const Json& node, GameObject& object)
{
    // The true is only a placeholder: without an "active" key SetActive is not called, and a
    // prefab instance keeps the flag it was copied with.
    bool active = true;
    if (ReadOptional(node, "active", active))
        object.SetActive(active);
    if (node.contains("transform"))
        ReadTransform(node["transform"], object.GetTransform());
    // Overrides run before this node's own components and children are added, so their paths and
    // component lookups see the prefab's content and not those additions. Only prefab instances
    // get here with this key, because BuildObject rejects it on plain objects.
    if (node.contains("overrides"))
        ApplyOverrides(node["overrides"], object);
    if (node.contains("components"))
        AddComponents(node["components"], object);
    if (!node.contains("children"))
        return;
    ReadContext::Scope scope(_context, "children");
    const Json& children = node["children"];
    if (!children.is_array())
        _context.Fail("expected an array of objects, got " + detail::JsonTypeName(children));
    // A root's children are read at depth 0 and their children at depth 1, so up to 40 levels can
    // hang below a root. An empty list is accepted at any depth.
    if (!children.empty() && _depth >= MAX_OBJECT_DEPTH)
        _context.Fail("children nested more than " + std::to_string(MAX_OBJECT_DEPTH) + " deep");
    ++_depth;
    for (size_t i = 0; i < children.size(); ++i) {
        ReadContext::Scope index(_context, i);
        // A child that fails is recorded and its siblings are still built, so their errors show up
        // in the same load. ResolveReferences later throws what was recorded.
        _context.Recover([&] { BuildObject(children[i], &object.GetTransform()); });
    }
    --_depth;
}

void FileBuild::ReadTransform(const Json& value, Transform& transform)
{
    ReadContext::Scope scope(_context, "transform");
    RequireObject(value, "a transform");
    for (auto& [name, value] : value.items()) {
        ReadContext::Scope field(_context, name);
        // Named copies: a lambda may not capture structured bindings before clang 16.
        const std::string& key = name;
        const Json& item = value;
        _context.Recover([&] { ReadTransformField(key, item, transform); });
    }
}

// Each value is read into a local first, so a failed read leaves the transform's field as it was.
void FileBuild::ReadTransformField(const std::string& key, const Json& item, Transform& transform)
{
    if (key == "position") {
        glm::vec3 position{0.0f};
        Serializer<glm::vec3>::Read(item, position, _context);
        transform.SetLocalPosition(position);
    } else if (key == "rotation") {
        glm::quat rotation;
        Serializer<glm::quat>::Read(item, rotation, _context);
        transform.SetLocalRotation(rotation);
    } else if (key == "scale") {
        glm::vec3 scale{1.0f};
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (item.is_number()) {
            float uniform = 1.0f;
            Serializer<float>::Read(item, uniform, _context);
            scale = glm::vec3(uniform);
        } else
            Serializer<glm::vec3>::Read(item, scale, _context);
        transform.SetLocalScale(scale);
    } else {
        _context.Fail("unknown transform field (expected position, rotation or scale)");
    }
}

// Relies on Fail throwing: the lines after each check use what it has just established, down to
// the dereference at the end.
const TypeInfo& FindType(const Json& entry, ReadContext& context)
{
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        context.Fail("a component needs a \"type\" string");
    const std::string name = entry["type"].get<std::string>();
    const TypeInfo* type = ComponentRegistry::Instance().Find(name);
    if (!type)
        context.Fail("unknown component type \"" + name + "\"");
    return *type;
}

// The transform kind an object is made with: a RectTransform entry in its components makes a RectTransform.
const TypeInfo* TransformTypeOf(const Json& node, ReadContext& context)
{
    if (!node.contains("components"))
        return nullptr;
    const Json& list = node["components"];
    // A list of the wrong kind is not reported here; AddComponents meets it again and fails with
    // the proper message.
    if (!list.is_array())
        return nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope scope(context, "components");
        ReadContext::Scope index(context, i);
        // No Recover surrounds this scan, so a bad entry met before a transform entry gives up the
        // whole object. Entries after the first transform entry are not looked at here;
        // AddComponents reports those one by one.
        const TypeInfo& type = FindType(list[i], context);
        if (type.isTransform)
            return &type;
    }
    return nullptr;
}

void FileBuild::AddComponents(const Json& list, GameObject& object)
{
    ReadContext::Scope scope(_context, "components");
    if (!list.is_array())
        _context.Fail("expected an array of components, got " + detail::JsonTypeName(list));
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope index(_context, i);
        _context.Recover([&] { AddComponent(list[i], object); });
    }
}

void FileBuild::AddComponent(const Json& entry, GameObject& object)
{
    const TypeInfo& type = FindType(entry, _context);
    // A transform entry adds nothing; it fills the transform the object already has. For a plain
    // object TransformTypeOf has chosen that kind from the first such entry. A prefab instance
    // brings its transform from the template, so an entry of another kind fails here.
    if (type.isTransform) {
        if (!type.is(object.GetTransform()))
            _context.Fail("the transform of an object is made with it and cannot be replaced by " + type.name);
        type.ReadFields(object.GetTransform(), entry, _context);
        return;
    }
    Component& component = object.AddComponentInstance(type.make());
    type.ReadFields(component, entry, _context);
}

// Makes one object and, through ApplyCommonFields, everything below it. A "prefab" key sends the
// node to BuildPrefabInstance, which accepts a different set of keys.
GameObject& FileBuild::BuildObject(const Json& node, Transform* parent)
{
    RequireObject(node, "an object");
    if (node.contains("prefab"))
        return BuildPrefabInstance(node, parent);
    RequireKeys(node, {"name", "active", "transform", "components", "children"}, "unknown object field");
    std::string name = "GameObject";
    ReadOptional(node, "name", name);
    // The kind must be known now, because the transform is handed over when the object is created
    // and cannot be swapped later.
    const TypeInfo* transformType = TransformTypeOf(node, _context);
    std::unique_ptr<Transform> transform;
    if (transformType)
        transform.reset(static_cast<Transform*>(transformType->make().release()));
    else
        transform = std::make_unique<Transform>();
    GameObject& object = Runtime::Current().NewGameObject(std::move(name), parent, std::move(transform));
    ApplyCommonFields(node, object);
    return object;
}

// Copies the prefab's template under the parent and applies the node's changes to the copy, so the
// shared template stays as its file describes it.
GameObject& FileBuild::BuildPrefabInstance(const Json& node, Transform* parent)
{
    RequireKeys(node, {"prefab", "name", "active", "transform", "overrides", "components", "children"},
                "unknown prefab instance field");
    std::string path;
    ReadOptional(node, "prefab", path);
    // Must come before LoadTemplate, which stores a template only once it is complete and so would
    // build the same file again without end. With A being built and B inside it, the stack is A,
    // B; a node in B that names A fails here.
    if (std::find(BuildStack().begin(), BuildStack().end(), path) != BuildStack().end()) {
        ReadContext::Scope scope(_context, "prefab");
        _context.Fail("the prefab \"" + path + "\" contains itself");
    }
    GameObject* instance = nullptr;
    // The nested file reports its errors under its own name. They are wrapped so that the message
    // also points to the "prefab" key in this file.
    try {
        instance = &engine::Instantiate(PrefabLoader::LoadTemplate(path), parent);
    } catch (const AssetError& error) {
        ReadContext::Scope scope(_context, "prefab");
        _context.Fail("in the prefab \"" + path + "\": " + error.what());
    }
    std::string name;
    if (ReadOptional(node, "name", name))
        instance->SetName(std::move(name));
    ApplyCommonFields(node, *instance);
    return *instance;
}

void FileBuild::ApplyOverrides(const Json& list, GameObject& instance)
{
    ReadContext::Scope scope(_context, "overrides");
    if (!list.is_array())
        _context.Fail("expected an array of overrides, got " + detail::JsonTypeName(list));
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope index(_context, i);
        _context.Recover([&] { ApplyOverride(list[i], instance); });
    }
}

// One entry can switch an object on or off, add components to it and change fields of one
// component, in that order. "component" is read only when "fields" is present.
void FileBuild::ApplyOverride(const Json& entry, GameObject& instance)
{
    RequireObject(entry, "an override");
    RequireKeys(entry, {"path", "active", "component", "fields", "components"},
                "unknown override field (expected path, active, component, fields, components)");
    std::string path;
    ReadOptional(entry, "path", path);
    Transform* target = instance.GetTransform().Find(path);
    if (!target)
        _context.Fail("the prefab has no object at \"" + path + "\"");
    bool active = true;
    if (ReadOptional(entry, "active", active))
        target->GetGameObject().SetActive(active);
    // Extra components for an object deep inside the prefab, such as a marker on one bone of a rig.
    if (entry.contains("components"))
        AddComponents(entry["components"], target->GetGameObject());
    if (!entry.contains("fields"))
        return;
    if (!entry.contains("component") || !entry["component"].is_string())
        _context.Fail("an override with fields needs a \"component\" type name");
    const std::string typeName = entry["component"].get<std::string>();
    const TypeInfo* type = ComponentRegistry::Instance().Find(typeName);
    if (!type)
        _context.Fail("unknown component type \"" + typeName + "\"");
    Component* component = nullptr;
    // With several components of the type, the first one in the object's list takes the fields.
    for (Component* candidate : target->GetGameObject().Components())
        if (type->is(*candidate)) {
            component = candidate;
            break;
        }
    if (!component)
        _context.Fail("the object at \"" + path + "\" has no " + typeName);
    ReadContext::Scope field(_context, "fields");
    RequireObject(entry["fields"], "the fields to override");
    type->ReadFields(*component, entry["fields"], _context);
}

// Finds what a reference names: the template root for an asset path, otherwise an object or
// component among this file's roots. An unknown object path gives null, which ResolveReference
// turns into an error; a missing component throws here, where its type name is at hand.
Object* FileBuild::FindTarget(const PendingReference& reference)
{
    if (!reference.assetPath.empty())
        return &PrefabLoader::LoadTemplate(reference.assetPath);
    const std::string& path = reference.objectPath;
    const size_t slash = path.find('/');
    // The first part names a root and the rest is searched below it: "Player/Hips/Spine" looks for
    // "Hips/Spine" under the root "Player". Without a slash the whole path is the root's name. If
    // roots share a name, the first one added is used.
    const std::string rootName = path.substr(0, slash);
    Transform* node = nullptr;
    for (GameObject* root : _roots)
        if (root->Name() == rootName) {
            node = &root->GetTransform();
            break;
        }
    if (node && slash != std::string::npos)
        node = node->Find(std::string_view(path).substr(slash + 1));
    if (!node)
        return nullptr;
    if (reference.componentType.empty())
        return &node->GetGameObject();
    const TypeInfo* type = ComponentRegistry::Instance().Find(reference.componentType);
    if (!type)
        throw AssetError(_context.File(), reference.jsonPath,
                         "unknown component type \"" + reference.componentType + "\"");
    for (Component* component : node->GetGameObject().Components())
        if (type->is(*component))
            return component;
    throw AssetError(_context.File(), reference.jsonPath,
                     "the object at \"" + path + "\" has no " + reference.componentType);
}

void FileBuild::ResolveReferences()
{
    // A referenced asset is loaded by a FileBuild of its own, so this list does not grow while it
    // is walked.
    for (const PendingReference& reference : _references)
        _context.Recover([&] { ResolveReference(reference); });
    // Also throws the errors recorded while the objects were built, so callers must get past this
    // point before they release any root.
    _context.ThrowCollected();
}

void FileBuild::ResolveReference(const PendingReference& reference)
{
    Object* target = nullptr;
    try {
        target = FindTarget(reference);
    } catch (const AssetError& error) {
        // An error about this file already carries its JSON path and passes unchanged. One from
        // another file is wrapped, to show which reference led there.
        if (error.File == _context.File())
            throw;
        throw AssetError(_context.File(), reference.jsonPath,
                         std::string("in the referenced asset: ") + error.what());
    }
    const std::string shown = reference.assetPath.empty() ? reference.objectPath : reference.assetPath;
    if (!target)
        throw AssetError(_context.File(), reference.jsonPath, "no object at \"" + shown + "\"");
    // The field's own assign decides whether the target fits, and false means it is of the wrong
    // kind.
    if (!reference.assign(target))
        throw AssetError(_context.File(), reference.jsonPath,
                         "\"" + shown + "\" is not of the kind this field refers to");
}

// A temporary inert parent: objects built under it get no callbacks, and on failure it goes with everything.
class BuildHolder
{
public:
    BuildHolder() : _holder(&GameObject::Create("(loading)")) { Runtime::Current().BeginBuilding(*_holder); }
    ~BuildHolder()
    {
        // A failed build still has its objects under the holder, and they are destroyed with it.
        // Released roots are no longer below it and live on.
        if (GameObject* holder = _holder.Get())
            Runtime::Current().DestroyImmediate(*holder);
    }
    Transform& Parent() { return _holder->GetTransform(); }

    // Moves a finished root out of the holder, still inert, to its place.
    void Release(GameObject& root, Transform* parent, Scene* scene)
    {
        Runtime& runtime = Runtime::Current();
        // The local values are saved and written back after the move, so the root ends up with the
        // transform it was built with, whatever the move does to it.
        const glm::vec3 position = root.GetTransform().LocalPosition();
        const glm::quat rotation = root.GetTransform().LocalRotation();
        const glm::vec3 scale = root.GetTransform().LocalScale();
        // Until now the root was inert only through the holder. It is marked itself before it
        // leaves, and the caller must end that with FinishBuilding.
        runtime.BeginBuilding(root);
        root.GetTransform().SetParent(parent, false);
        // The scene counts only for a root without a parent.
        if (!parent && scene)
            runtime.MoveToScene(root, *scene);
        root.GetTransform().SetLocalPosition(position);
        root.GetTransform().SetLocalRotation(rotation);
        root.GetTransform().SetLocalScale(scale);
    }

private:
    Ref<GameObject> _holder;
};

} // namespace

// Compares by identity over the whole cache. An object inside a template, or a copy of one, is not
// a template root and gives "".
std::string PrefabLoader::TemplateFile(const GameObject& root)
{
    for (const auto& [path, object] : Templates())
        if (object.Get() == &root)
            return path;
    return {};
}

const Json& PrefabLoader::Document(const std::string& path)
{
    auto found = Documents().find(path);
    if (found != Documents().end())
        return found->second;
    // The file is read before anything is stored, so a failed read leaves no entry and the next
    // call tries again. The returned reference holds until the cache is cleared.
    return Documents().emplace(path, Assets::ReadJson(path)).first->second;
}

void PrefabLoader::ClearCache()
{
    // Only the cache entries go; the template objects are not destroyed here. References returned
    // by Document end with this call.
    Documents().clear();
    Templates().clear();
}

// Returns the cached template while its object lives, and otherwise builds it again from the
// document.
GameObject& PrefabLoader::LoadTemplate(const std::string& path)
{
    if (auto found = Templates().find(path); found != Templates().end() && found->second)
        return *found->second;
    const Json& document = Document(path);
    // On an exception these locals go in reverse order: the build, then the holder with the
    // unfinished objects, then the stack entry.
    StackEntry entry(path);
    BuildHolder holder;
    FileBuild build(path);
    GameObject& root = build.BuildObject(document, &holder.Parent());
    build.AddRoot(root);
    build.ResolveReferences();
    holder.Release(root, nullptr, nullptr);
    Runtime::Current().MarkAsset(root);
    Runtime::Current().FinishBuilding(root);
    // Stored last, so a failed build leaves no half-made template in the cache.
    Templates()[path] = &root;
    return root;
}

GameObject& PrefabLoader::Instantiate(const std::string& path, Transform* parent)
{
    return engine::Instantiate(LoadTemplate(path), parent);
}

// Builds the scene's objects and returns the roots in file order; without an "objects" key the
// list is empty. "name" is accepted but not read here.
std::vector<GameObject*> PrefabLoader::BuildScene(const Json& document, const std::string& file, Scene& scene)
{
    FileBuild build(file);
    ReadContext& context = build.Context();
    if (!document.is_object())
        context.Fail("expected a scene object {\"name\", \"objects\"}");
    for (auto& [key, item] : document.items())
        if (key != "name" && key != "objects") {
            ReadContext::Scope scope(context, key);
            context.Fail("unknown scene field (expected name, objects)");
        }
    StackEntry entry(file);
    BuildHolder holder;
    std::vector<GameObject*> roots;
    if (document.contains("objects")) {
        ReadContext::Scope scope(context, "objects");
        const Json& objects = document["objects"];
        if (!objects.is_array())
            context.Fail("expected an array of objects, got " + detail::JsonTypeName(objects));
        for (size_t i = 0; i < objects.size(); ++i) {
            ReadContext::Scope index(context, i);
            // Not wrapped in Recover, so a root that cannot be built ends the scene load at once.
            // Errors recorded among its children wait for ResolveReferences.
            GameObject& root = build.BuildObject(objects[i], &holder.Parent());
            build.AddRoot(root);
            roots.push_back(&root);
        }
    }
    build.ResolveReferences();
    // Two passes: every root is in its final place before the first one is finished, so whatever
    // finishing sets off can already find the others there.
    for (GameObject* root : roots)
        holder.Release(*root, nullptr, &scene);
    for (GameObject* root : roots)
        Runtime::Current().FinishBuilding(*root);
    return roots;
}

} // namespace engine
