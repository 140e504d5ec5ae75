#pragma once

#include "engine/core/Reflection.h"

#include <algorithm>
#include <map>
#include <type_traits>
#include <vector>

namespace Common {

// A dictionary that assets can hold. Serialised as two parallel lists (keys, values); after reading, entry
// _keyData[i] is set to _valueData[i] for every index both lists have, a later duplicate key overwriting an
// earlier one. Enumerates in key order, so what it writes is the same in every run.
template <class K, class V> class SerializedDictionary : public std::map<K, V>
{
public:
    using std::map<K, V>::map;

    // The lists as last serialised or read.
    std::vector<K>& KeyData() { return _keyData; }
    std::vector<V>& ValueData() { return _valueData; }
    const std::vector<K>& KeyData() const { return _keyData; }
    const std::vector<V>& ValueData() const { return _valueData; }

    // Rebuilds both lists from the dictionary.
    void OnBeforeSerialize();
    // Rebuilds the dictionary from both lists; surplus entries of the longer list are ignored.
    void OnAfterDeserialize();

private:
    std::vector<K> _keyData;
    std::vector<V> _valueData;
};

template <class K, class V> void SerializedDictionary<K, V>::OnBeforeSerialize()
{
    _keyData.clear();
    _valueData.clear();
    for (const auto& [key, value] : *this) {
        _keyData.push_back(key);
        _valueData.push_back(value);
    }
}

template <class K, class V> void SerializedDictionary<K, V>::OnAfterDeserialize()
{
    this->clear();
    const size_t count = std::min(_keyData.size(), _valueData.size());
    for (size_t i = 0; i < count; ++i)
        (*this)[_keyData[i]] = _valueData[i];
}

} // namespace Common

namespace engine {

// Assets write a dictionary as a list of {"key": k, "value": v} pairs, or, for keys that read from a JSON
// string or number, as an object {"k": v, ...}.
template <class K, class V> struct Serializer<Common::SerializedDictionary<K, V>>
{
    static void Read(const Json& value, Common::SerializedDictionary<K, V>& field, ReadContext& context)
    {
        std::vector<K>& keys = field.KeyData();
        std::vector<V>& values = field.ValueData();
        keys.clear();
        values.clear();
        if (value.is_array())
            ReadPairs(value, keys, values, context);
        else if (value.is_object())
            ReadObject(value, keys, values, context);
        else
            context.Fail("expected a list of {\"key\", \"value\"} pairs or an object, got " +
                         detail::JsonTypeName(value));
        field.OnAfterDeserialize();
    }

    static void Copy(const Common::SerializedDictionary<K, V>& source, Common::SerializedDictionary<K, V>& destination,
                     const CopyContext& context)
    {
        destination.clear();
        for (const auto& [key, item] : source) {
            K keyCopy{};
            Serializer<K>::Copy(key, keyCopy, context);
            Serializer<V>::Copy(item, destination[keyCopy], context);
        }
        destination.OnBeforeSerialize();
    }

private:
    static void ReadPairs(const Json& pairs, std::vector<K>& keys, std::vector<V>& values, ReadContext& context)
    {
        for (size_t i = 0; i < pairs.size(); ++i) {
            ReadContext::Scope scope(context, i);
            const Json& pair = pairs[i];
            if (!pair.is_object() || pair.size() != 2 || !pair.contains("key") || !pair.contains("value"))
                context.Fail("expected an object with exactly \"key\" and \"value\"");
            keys.emplace_back();
            values.emplace_back();
            {
                ReadContext::Scope keyScope(context, "key");
                Serializer<K>::Read(pair["key"], keys.back(), context);
            }
            ReadContext::Scope valueScope(context, "value");
            Serializer<V>::Read(pair["value"], values.back(), context);
        }
    }

    static void ReadObject(const Json& object, std::vector<K>& keys, std::vector<V>& values, ReadContext& context)
    {
        for (const auto& [text, item] : object.items()) {
            ReadContext::Scope scope(context, text);
            keys.emplace_back();
            Serializer<K>::Read(KeyAsJson(text, context), keys.back(), context);
            values.emplace_back();
            Serializer<V>::Read(item, values.back(), context);
        }
    }

    // Object keys are always strings; numeric, boolean and enum key types read them as the literal they spell
    // (an enum with names may also be keyed by name).
    static Json KeyAsJson(const std::string& text, ReadContext& context)
    {
        if constexpr (std::is_arithmetic_v<K> || std::is_enum_v<K>) {
            Json parsed = Json::parse(text, nullptr, false);
            if (!parsed.is_discarded() && (parsed.is_number() || parsed.is_boolean()))
                return parsed;
            if constexpr (!std::is_enum_v<K>)
                context.Fail("the key \"" + text + "\" is not a number");
        }
        (void)context;
        return Json(text);
    }
};

} // namespace engine
