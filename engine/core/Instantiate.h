#pragma once

#include "engine/core/GameObject.h"

namespace engine {

// Deep copy of a hierarchy (a prefab template or a live object) under parent, or at the root of the active
// scene. References inside the copied hierarchy point to the copies; references leaving it keep their target.
// Awake and OnEnable of the whole copy run before this returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);

template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original, Transform* parent = nullptr)
{
    GameObject& copy = Instantiate(original.GetGameObject(), parent);
    return *copy.GetComponent<T>();
}

} // namespace engine
