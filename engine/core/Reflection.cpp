/*
 * Carries component fields between JSON, live components and their copies, using the tables of
 * functions that registration fills. ReadFields matches each JSON key to a field and runs its
 * reader, which ends in a Serializer; CopyFields runs the copiers over the same list. Failures are
 * thrown through the ReadContext, which adds the file and the JSON path reached so far. The
 * registry finds a type's table by name or by C++ type.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Color.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <charconv>

namespace engine {

// A context made without a reference list cannot resolve references later, so one met there is an
// error; Fail throws, and the push is not reached.
void ReadContext::Defer(PendingReference reference)
{
    if (!_references)
        Fail("references are not allowed here");
    _references->push_back(std::move(reference));
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const
{
    for (const FieldInfo& info : fields)
        if (info.name == field)
            return &info;
    return nullptr;
}

// Every handler of that name runs, in the order registered; a name nobody registered does nothing.
void TypeInfo::Send(Component& component, std::string_view message) const
{
    for (const MessageInfo& info : messages)
        if (info.name == message)
            info.call(self(component));
}

// Both components must be of the registered class, because the field functions cast the untyped
// pointers back to it unchecked.
void TypeInfo::CopyFields(Component& destination, const Component& source, const CopyContext& context) const
{
    void* target = self(destination);
    const void* origin = self(const_cast<Component&>(source));
    for (const FieldInfo& field : fields)
        field.copy(target, origin, context);
    // The copiers write members directly, so a transform is told once, after the last of them.
    if (isTransform)
        static_cast<Transform&>(destination).FieldsWritten();
}

void TypeInfo::ReadFields(Component& component, const Json& values, ReadContext& context) const
{
    void* target = self(component);
    for (auto& [key, value] : values.items()) {
        if (key == "type")
            continue;
        // Adds the key to the path while it is read, so an error under "speed" at the root names
        // "/speed".
        ReadContext::Scope scope(context, key);
        // Named copies: a lambda may not capture structured bindings before clang 16.
        const std::string& fieldName = key;
        const Json& fieldValue = value;
        // With an error collector a bad key is noted and the next one is read; without one the
        // first error leaves this method, skipping the transform step below.
        context.Recover([&] {
            const FieldInfo* field = FindField(fieldName);
            if (!field)
                context.Fail("unknown field of " + name);
            field->read(target, fieldValue, context);
        });
    }
    if (isTransform)
        static_cast<Transform&>(component).FieldsWritten();
}

// Built on first use, so types can register during static initialisation whatever the order of the
// source files.
ComponentRegistry& ComponentRegistry::Instance()
{
    static ComponentRegistry registry;
    return registry;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const
{
    auto found = _byName.find(std::string(name));
    return found == _byName.end() ? nullptr : found->second;
}

// Matches the exact type only: an unregistered class is not found through its registered base.
const TypeInfo* ComponentRegistry::Find(std::type_index type) const
{
    auto found = _byType.find(type);
    return found == _byType.end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> ComponentRegistry::All() const
{
    std::vector<const TypeInfo*> result;
    for (const auto& type : _types)
        result.push_back(type.get());
    return result;
}

namespace detail {
// The article is part of each phrase because callers append it straight after "got ".
std::string JsonTypeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unknown value";
    }
}
} // namespace detail

// Read into a local first, so a bad array leaves the rotation unchanged.
void Serializer<glm::quat>::Read(const Json& value, glm::quat& field, ReadContext& context)
{
    glm::vec3 degrees{0.0f};
    Serializer<glm::vec3>::Read(value, degrees, context);
    field = Transform::QuatFromEuler(degrees);
}

void Serializer<Color>::Read(const Json& value, Color& field, ReadContext& context)
{
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
        // Alpha keeps this 1 when only six digits, or three array entries, are given.
        float channels[4] = {1, 1, 1, 1};
        // Each step takes two digits after the '#'. In "#FF8000", i = 2 reads "80", which is 128,
        // and sets channel 1 to 128 / 255, about 0.502.
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            unsigned int byte = 0;
            auto [end, error] = std::from_chars(text.data() + 1 + i, text.data() + 3 + i, byte, 16);
            // Parsing stops quietly at a bad second digit: "8G" yields 8 without an error, and
            // only the end position shows it.
            if (error != std::errc() || end != text.data() + 3 + i)
                context.Fail("expected hexadecimal digits in \"" + text + "\"");
            channels[i / 2] = static_cast<float>(byte) / 255.0f;
        }
        field = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        context.Fail("expected a colour [r, g, b] or [r, g, b, a], got " + detail::JsonTypeName(value));
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        // Array channels are not limited to 0..1, so 2.5 is accepted. The field is assigned after
        // the loop, so a bad channel leaves the old colour whole.
        ReadContext::Scope scope(context, i);
        Serializer<float>::Read(value[i], channels[i], context);
    }
    field = {channels[0], channels[1], channels[2], channels[3]};
}

} // namespace engine
