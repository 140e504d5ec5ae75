#pragma once

#include "engine/core/InlineFunction.h"

#include <glm/vec3.hpp>

namespace engine {

// What tweens hold: callbacks and getters/setters made at every coin, hit and popup, kept off the heap.
using TweenCallback = InlineFunction<void()>;
using FloatGetter = InlineFunction<float()>;
using FloatSetter = InlineFunction<void(float)>;
using VectorGetter = InlineFunction<glm::vec3()>;
using VectorSetter = InlineFunction<void(glm::vec3)>;

} // namespace engine
