#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// A bad asset: names the file, the JSON path inside it and the reason.
class AssetError : public std::runtime_error
{
public:
    AssetError(std::string file, std::string jsonPath, std::string reason)
        : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason), File(std::move(file)),
          JsonPath(std::move(jsonPath)), Reason(std::move(reason))
    {
    }
    std::string File;
    std::string JsonPath;
    std::string Reason;
};

// Every error found in one file, in the order met; what() lists them a line each.
class AssetErrors : public AssetError
{
public:
    explicit AssetErrors(std::vector<AssetError> errors)
        : AssetError(errors.front().File, errors.front().JsonPath, errors.front().Reason), All(std::move(errors))
    {
        for (const AssetError& error : All)
            _text += (_text.empty() ? "" : "\n") + std::string(error.what());
    }
    const char* what() const noexcept override { return _text.c_str(); }
    std::vector<AssetError> All;

private:
    std::string _text;
};

// How a reference field is written in an asset, waiting to be resolved once the whole file is built.
struct PendingReference
{
    std::string objectPath; // "Path/To/Object" from the file's root, or empty for an asset reference
    std::string componentType;
    std::string assetPath; // {"asset": "prefabs/X.json"}: a loaded prefab template
    std::string jsonPath;
    std::function<bool(Object*)> assign; // false when the target is of the wrong kind
};

// Reads field values from JSON. The asset loader supplies reference resolution.
class ReadContext
{
public:
    ReadContext(std::string file, std::vector<PendingReference>* references = nullptr)
        : _file(std::move(file)), _references(references)
    {
    }
    const std::string& File() const { return _file; }
    const std::string& JsonPath() const { return _path; }
    [[noreturn]] void Fail(const std::string& reason) const { throw AssetError(_file, _path, reason); }
    void Defer(PendingReference reference);

    // A file read with a collector goes on past a bad part, so that one load names every error of the file.
    static constexpr size_t MOST_ERRORS = 50;
    void CollectErrors(std::vector<AssetError>* errors) { _errors = errors; }
    // Runs `read`; with a collector, an AssetError it throws is kept and reading goes on (past MOST_ERRORS
    // it ends with them all).
    template <class F> void Recover(F&& read)
    {
        if (!_errors) {
            read();
            return;
        }
        try {
            read();
        } catch (const AssetErrors& errors) {
            for (const AssetError& error : errors.All)
                Keep(error);
        } catch (const AssetError& error) {
            Keep(error);
        }
    }
    // Throws what was collected, if anything.
    void ThrowCollected() const
    {
        if (_errors && !_errors->empty())
            throw AssetErrors(*_errors);
    }

    // Scoped descent into a key or index of the JSON path.
    class Scope
    {
    public:
        Scope(ReadContext& context, std::string_view key) : _context(context), _length(context._path.size())
        {
            context._path += "/";
            context._path += key;
        }
        Scope(ReadContext& context, size_t index) : Scope(context, std::to_string(index)) {}
        ~Scope() { _context._path.resize(_length); }

    private:
        ReadContext& _context;
        size_t _length;
    };

private:
    void Keep(const AssetError& error)
    {
        _errors->push_back(error);
        if (_errors->size() >= MOST_ERRORS)
            throw AssetErrors(*_errors);
    }

    std::string _file;
    std::string _path;
    std::vector<PendingReference>* _references;
    std::vector<AssetError>* _errors = nullptr;
};

// Maps originals to their copies while a hierarchy is instantiated.
class CopyContext
{
public:
    std::unordered_map<const Object*, Object*> map;
    // The copy of target if target was copied, else target itself.
    Object* Remap(Object* target) const
    {
        auto found = map.find(target);
        return found == map.end() ? target : found->second;
    }
};

struct FieldInfo
{
    std::string name;
    std::function<void(void* self, const Json& value, ReadContext& context)> read;
    std::function<void(void* destination, const void* source, const CopyContext& context)> copy;
};

struct MessageInfo
{
    std::string name;
    std::function<void(void* self)> call;
};

// The serialised fields and message handlers of one type, listed once in its static Reflect(Fields<T>&).
template <class C> class Fields
{
public:
    Fields(std::vector<FieldInfo>& fields, std::vector<MessageInfo>& messages) : _fields(fields), _messages(messages) {}

    template <class B, class F> Fields& Field(const char* name, F B::*member);
    // A function called by name, e.g. by animation clip events.
    template <class B> Fields& Message(const char* name, void (B::*method)());
    // Adds the fields and messages of a base class that has its own Reflect.
    template <class B> Fields& Base();

private:
    std::vector<FieldInfo>& _fields;
    std::vector<MessageInfo>& _messages;
};

// What the engine knows of a component type: how to make it, its fields and its messages.
class TypeInfo
{
public:
    std::string name;
    std::type_index type = typeid(void);
    bool isTransform = false;
    std::function<std::unique_ptr<Component>()> make;
    std::function<void*(Component&)> self;    // the component as the registered class, for the field functions
    std::function<bool(const Component&)> is; // the component is of this type or derived from it
    std::vector<FieldInfo> fields;
    std::vector<MessageInfo> messages;

    const FieldInfo* FindField(std::string_view field) const;
    void Send(Component& component, std::string_view message) const;
    void CopyFields(Component& destination, const Component& source, const CopyContext& context) const;
    // Reads every key of `values` except "type"; an unknown key is an error.
    void ReadFields(Component& component, const Json& values, ReadContext& context) const;
};

// Every component type that assets can name or that Instantiate can copy.
class ComponentRegistry
{
public:
    static ComponentRegistry& Instance();

    template <class T> TypeInfo& Register(std::string name);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Of(const Component& component) const { return Find(typeid(component)); }
    std::vector<const TypeInfo*> All() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

// Value conversion between JSON and field types. Specialise for new field types.
template <class T, class Enable = void> struct Serializer;

template <class T>
concept Reflected = requires(Fields<T>& fields)
{
    T::Reflect(fields);
};

// Fields of a plain record (a tuning struct) listed by its Reflect, built once.
template <Reflected T> const std::vector<FieldInfo>& RecordFields()
{
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> list;
        std::vector<MessageInfo> messages;
        Fields<T> builder(list, messages);
        T::Reflect(builder);
        return list;
    }();
    return fields;
}

template <class C> template <class B, class F> Fields<C>& Fields<C>::Field(const char* name, F B::*member)
{
    static_assert(std::is_base_of_v<B, C>);
    FieldInfo info;
    info.name = name;
    info.read = [member](void* self, const Json& value, ReadContext& context) {
        Serializer<F>::Read(value, static_cast<C*>(self)->*member, context);
    };
    info.copy = [member](void* destination, const void* source, const CopyContext& context) {
        Serializer<F>::Copy(static_cast<const C*>(source)->*member, static_cast<C*>(destination)->*member, context);
    };
    _fields.push_back(std::move(info));
    return *this;
}

template <class C> template <class B> Fields<C>& Fields<C>::Message(const char* name, void (B::*method)())
{
    static_assert(std::is_base_of_v<B, C>);
    _messages.push_back({name, [method](void* self) { (static_cast<C*>(self)->*method)(); }});
    return *this;
}

template <class C> template <class B> Fields<C>& Fields<C>::Base()
{
    static_assert(std::is_base_of_v<B, C>);
    std::vector<FieldInfo> baseFields;
    std::vector<MessageInfo> baseMessages;
    Fields<B> builder(baseFields, baseMessages);
    B::Reflect(builder);
    for (FieldInfo& field : baseFields) {
        FieldInfo info;
        info.name = field.name;
        info.read = [read = field.read](void* self, const Json& value, ReadContext& context) {
            read(static_cast<B*>(static_cast<C*>(self)), value, context);
        };
        info.copy = [copy = field.copy](void* destination, const void* source, const CopyContext& context) {
            copy(static_cast<B*>(static_cast<C*>(destination)), static_cast<const B*>(static_cast<const C*>(source)),
                 context);
        };
        _fields.push_back(std::move(info));
    }
    for (MessageInfo& message : baseMessages)
        _messages.push_back(
            {message.name, [call = message.call](void* self) { call(static_cast<B*>(static_cast<C*>(self))); }});
    return *this;
}

template <class T> TypeInfo& ComponentRegistry::Register(std::string name)
{
    static_assert(std::is_base_of_v<Component, T>);
    if (auto found = _byType.find(typeid(T)); found != _byType.end())
        return *found->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    info->isTransform = std::is_base_of_v<Transform, T>;
    info->make = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
    info->self = [](Component& component) -> void* { return static_cast<T*>(&component); };
    info->is = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
    if constexpr (Reflected<T>) {
        Fields<T> builder(info->fields, info->messages);
        T::Reflect(builder);
    }
    TypeInfo& result = *info;
    _byName[name] = info.get();
    _byType.emplace(typeid(T), info.get());
    _types.push_back(std::move(info));
    return result;
}

// ---- Serializers for the field types assets use ----

namespace detail {
std::string JsonTypeName(const Json& value);
// Positions, sizes, speeds and amounts in an asset stay well inside this (the largest shipped is under 10,000):
// a larger one is a broken file and would overflow what is built from it.
constexpr double MAX_ASSET_NUMBER = 100000.0;

template <class T> void RequireNumber(const Json& value, ReadContext& context)
{
    if (!value.is_number())
        context.Fail("expected a number, got " + JsonTypeName(value));
    if constexpr (std::is_integral_v<T>) {
        const bool fits = value.is_number_unsigned() ? std::in_range<T>(value.get<uint64_t>())
                                                     : std::in_range<T>(value.get<int64_t>());
        if (!fits)
            context.Fail("the integer " + value.dump() + " is out of range");
    } else {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > MAX_ASSET_NUMBER)
            context.Fail("the number " + value.dump() + " is not finite or beyond +-100000");
    }
}
} // namespace detail

template <class T> struct Serializer<T, std::enable_if_t<std::is_arithmetic_v<T>>>
{
    static void Read(const Json& value, T& field, ReadContext& context)
    {
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean())
                context.Fail("expected true or false, got " + detail::JsonTypeName(value));
            field = value.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.is_number_integer())
                context.Fail("expected an integer, got " + detail::JsonTypeName(value));
            detail::RequireNumber<T>(value, context);
            field = value.get<T>();
        } else {
            detail::RequireNumber<T>(value, context);
            field = value.get<T>();
        }
    }
    static void Copy(const T& source, T& destination, const CopyContext&) { destination = source; }
};

template <> struct Serializer<std::string>
{
    static void Read(const Json& value, std::string& field, ReadContext& context)
    {
        if (!value.is_string())
            context.Fail("expected a string, got " + detail::JsonTypeName(value));
        field = value.get<std::string>();
    }
    static void Copy(const std::string& source, std::string& destination, const CopyContext&) { destination = source; }
};

template <int N, glm::qualifier Q> struct Serializer<glm::vec<N, float, Q>>
{
    static void Read(const Json& value, glm::vec<N, float, Q>& field, ReadContext& context)
    {
        if (!value.is_array() || value.size() != N)
            context.Fail("expected an array of " + std::to_string(N) + " numbers, got " + detail::JsonTypeName(value));
        for (int i = 0; i < N; ++i) {
            ReadContext::Scope scope(context, static_cast<size_t>(i));
            detail::RequireNumber<float>(value[static_cast<size_t>(i)], context);
            field[i] = value[static_cast<size_t>(i)].template get<float>();
        }
    }
    static void Copy(const glm::vec<N, float, Q>& source, glm::vec<N, float, Q>& destination, const CopyContext&)
    {
        destination = source;
    }
};

template <int N, glm::qualifier Q> struct Serializer<glm::vec<N, int, Q>>
{
    static void Read(const Json& value, glm::vec<N, int, Q>& field, ReadContext& context)
    {
        if (!value.is_array() || value.size() != N)
            context.Fail("expected an array of " + std::to_string(N) + " integers, got " + detail::JsonTypeName(value));
        for (int i = 0; i < N; ++i) {
            ReadContext::Scope scope(context, static_cast<size_t>(i));
            Serializer<int>::Read(value[static_cast<size_t>(i)], field[i], context);
        }
    }
    static void Copy(const glm::vec<N, int, Q>& source, glm::vec<N, int, Q>& destination, const CopyContext&)
    {
        destination = source;
    }
};

// Rotations are written as Euler degrees [x, y, z].
template <> struct Serializer<glm::quat>
{
    static void Read(const Json& value, glm::quat& field, ReadContext& context);
    static void Copy(const glm::quat& source, glm::quat& destination, const CopyContext&) { destination = source; }
};

// Enums read by name when they have EnumNames, else by number.
template <class E> struct EnumNames;
template <class E>
concept NamedEnum = requires
{
    EnumNames<E>::names;
};

template <class E> struct Serializer<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static void Read(const Json& value, E& field, ReadContext& context)
    {
        if constexpr (NamedEnum<E>) {
            if (value.is_string()) {
                const std::string text = value.get<std::string>();
                for (const auto& [name, enumValue] : EnumNames<E>::names)
                    if (text == name) {
                        field = enumValue;
                        return;
                    }
                context.Fail("unknown value \"" + text + "\"");
            }
        }
        if (!value.is_number_integer())
            context.Fail("expected a name or an integer, got " + detail::JsonTypeName(value));
        field = static_cast<E>(value.get<int>());
    }
    static void Copy(const E& source, E& destination, const CopyContext&) { destination = source; }
};

template <class T> struct Serializer<std::vector<T>>
{
    static void Read(const Json& value, std::vector<T>& field, ReadContext& context)
    {
        if (!value.is_array())
            context.Fail("expected an array, got " + detail::JsonTypeName(value));
        field.clear();
        field.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            ReadContext::Scope scope(context, i);
            Serializer<T>::Read(value[i], field[i], context);
        }
    }
    static void Copy(const std::vector<T>& source, std::vector<T>& destination, const CopyContext& context)
    {
        destination.clear();
        destination.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i)
            Serializer<T>::Copy(source[i], destination[i], context);
    }
};

template <Reflected T> struct Serializer<T>
{
    static void Read(const Json& value, T& field, ReadContext& context)
    {
        if (!value.is_object())
            context.Fail("expected an object, got " + detail::JsonTypeName(value));
        const std::vector<FieldInfo>& fields = RecordFields<T>();
        for (auto& entry : value.items()) {
            // A named copy, not a structured binding: a lambda may not capture those before clang 16.
            const std::string& key = entry.key();
            ReadContext::Scope scope(context, key);
            // A named copy: lambdas may not capture structured bindings before clang 16.
            const std::string& name = key;
            context.Recover([&] {
                auto found =
                    std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == name; });
                if (found == fields.end())
                    context.Fail("unknown field");
                found->read(&field, entry.value(), context);
            });
        }
    }
    static void Copy(const T& source, T& destination, const CopyContext& context)
    {
        for (const FieldInfo& info : RecordFields<T>())
            info.copy(&destination, &source, context);
    }
};

// The object a reference resolves to, seen as a T: the object itself, its game object or a component on it.
template <class T> T* ResolveAs(Object* target)
{
    if (!target)
        return nullptr;
    if (T* direct = dynamic_cast<T*>(target))
        return direct;
    GameObject* object = dynamic_cast<GameObject*>(target);
    if (!object)
        if (auto* component = dynamic_cast<Component*>(target))
            object = &component->GetGameObject();
    if (!object)
        return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return object;
    else
        return object->GetComponent<T>();
}

// {"ref": "Path/To/Object"}, {"ref": "Path", "component": "Type"}, {"asset": "prefabs/X.json"} or null.
template <class T> struct Serializer<Ref<T>>
{
    static void Read(const Json& value, Ref<T>& field, ReadContext& context)
    {
        if (value.is_null()) {
            field.Reset();
            return;
        }
        if (!value.is_object() || (!value.contains("ref") && !value.contains("asset")))
            context.Fail("expected a reference {\"ref\": path} or {\"asset\": path}, got " +
                         detail::JsonTypeName(value));
        PendingReference reference;
        reference.jsonPath = context.JsonPath();
        for (auto& [key, item] : value.items()) {
            if (!item.is_string() || (key != "ref" && key != "component" && key != "asset"))
                context.Fail("a reference has only the string keys \"ref\", \"component\" and \"asset\"");
        }
        if (value.contains("ref"))
            reference.objectPath = value["ref"].get<std::string>();
        if (value.contains("component"))
            reference.componentType = value["component"].get<std::string>();
        if (value.contains("asset"))
            reference.assetPath = value["asset"].get<std::string>();
        reference.assign = [&field](Object* target) {
            T* resolved = ResolveAs<T>(target);
            field.Reset(resolved);
            return resolved != nullptr;
        };
        context.Defer(std::move(reference));
    }
    static void Copy(const Ref<T>& source, Ref<T>& destination, const CopyContext& context)
    {
        T* target = source.Get();
        if (!target) {
            destination.Reset();
            return;
        }
        Object* mapped = context.Remap(detail::AsObject(target));
        destination.Reset(ResolveAs<T>(mapped));
    }
};

} // namespace engine
