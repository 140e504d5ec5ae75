#pragma once

#include "engine/core/Reflection.h"

#include <initializer_list>
#include <string>

namespace engine::animation_assets {

// Small checked readers for the animation file formats; each failure names the JSON path held by the context.

// The value is an object whose keys are all among `allowed`.
void RequireObject(const Json& value, ReadContext& context, std::initializer_list<const char*> allowed);
const Json& RequireKey(const Json& object, const char* key, ReadContext& context);
const Json& RequireArray(const Json& value, ReadContext& context);
float ReadNumber(const Json& value, ReadContext& context);
bool ReadBool(const Json& value, ReadContext& context);
std::string ReadString(const Json& value, ReadContext& context);

} // namespace engine::animation_assets
