/*
 * Checks the shape of parsed JSON and extracts plain values, reporting problems through the
 * caller's context so that errors carry the path to the offending value.
 */
#include "engine/animation/AssetReading.h"

#include <algorithm>
#include <cstring>

namespace engine::animation_assets {

void RequireObject(const Json& value, ReadContext& context, std::initializer_list<const char*> allowed)
{
    if (!value.is_object())
        context.Fail("expected an object, got " + detail::JsonTypeName(value));
    for (auto& [key, item] : value.items()) {
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        const bool known =
            std::any_of(allowed.begin(), allowed.end(), [&key = key](const char* name) { return key == name; });
        if (!known) {
            // Entering the key's scope first makes the reported path end at the unknown key, not
            // at its parent.
            ReadContext::Scope scope(context, key);
            context.Fail("unknown key");
        }
    }
}

const Json& RequireKey(const Json& object, const char* key, ReadContext& context)
{
    if (!object.contains(key))
        context.Fail(std::string("missing \"") + key + "\"");
    // The key must be known to exist here, as indexing a const Json does not insert a missing one.
    // The reference points into the caller's document.
    return object[key];
}

const Json& RequireArray(const Json& value, ReadContext& context)
{
    if (!value.is_array())
        context.Fail("expected an array, got " + detail::JsonTypeName(value));
    return value;
}

float ReadNumber(const Json& value, ReadContext& context)
{
    float number = 0.0f;
    Serializer<float>::Read(value, number, context);
    return number;
}

bool ReadBool(const Json& value, ReadContext& context)
{
    bool flag = false;
    Serializer<bool>::Read(value, flag, context);
    return flag;
}

std::string ReadString(const Json& value, ReadContext& context)
{
    std::string text;
    Serializer<std::string>::Read(value, text, context);
    return text;
}

} // namespace engine::animation_assets
