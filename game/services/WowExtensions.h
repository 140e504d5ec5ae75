#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <vector>

namespace Extensions {

// Small vector, orientation, distance, random and scene-object helpers. Positions are world positions; the ground
// plane is XZ with Y up.
class WowExtensions
{
public:
    // ---- Plane projections ----
    static glm::vec2 ToXZVector2(glm::vec3 v) { return {v.x, v.z}; }
    static glm::vec3 ToXZVector3(glm::vec2 v) { return {v.x, 0.0f, v.y}; }
    static glm::vec3 ToXZVector3(glm::ivec2 p) { return {static_cast<float>(p.x), 0.0f, static_cast<float>(p.y)}; }
    static glm::vec3 XZOnly(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

    // ---- Numbers and signs ----
    // 0 counts as negative.
    static int Sign(float f) { return f > 0.0f ? 1 : -1; }
    static int Sign(bool b) { return b ? 1 : -1; }
    static int ToInt(bool b) { return b ? 1 : 0; }

    // ---- Random values ----
    // In [r.x, r.y] with includeMax, else in [r.x, r.y - 1]; r.x when the range is empty.
    static int RandomValue(glm::ivec2 r, bool includeMax);
    // In [r.x, r.y], both ends included.
    static float RandomValue(glm::vec2 r);
    // A uniformly chosen element; the empty value (and no draw) for a missing or empty list.
    template <class T> static T GetRandomElement(const std::vector<T>* list);
    template <class T> static T GetRandomElement(const std::vector<T>& list) { return GetRandomElement(&list); }
    // The centre moved by a uniform offset in the borderX x borderZ area around it; X is drawn before Z.
    static glm::vec3 GenerateRandomPosition(glm::vec3 centre, float borderX, float borderZ);

    // ---- Area and distance ----
    // Whether p lies in the borderX x borderZ area around the centre; Y is ignored and edges count as inside.
    static bool IsIntersection(glm::vec3 p, glm::vec3 centre, float borderX, float borderZ);
    static float DistanceTo(const engine::Transform& a, const engine::Transform& b);
    static float DistanceTo(const engine::Transform& a, glm::vec3 b);
    static float SqrDistanceTo(const engine::Component& a, const engine::Transform& b);
    static float SqrDistanceTo(const engine::Component& a, glm::vec3 b);
    static float SqrDistanceTo(glm::vec3 a, const engine::Transform& b);
    static float SqrDistanceTo(glm::vec3 a, glm::vec3 b);

    // ---- Closest element ----
    // The transform of the element closest to the target (3D); of equally close elements the last one wins.
    // Null for an empty sequence.
    template <class T> static engine::Transform* GetClosestPoint(const std::vector<T*>& items, glm::vec3 target);
    template <class T>
    static engine::Transform* GetClosestPoint(const std::vector<T*>& items, const engine::Transform& target)
    {
        return GetClosestPoint(items, target.Position());
    }
    // The element itself, by the same rule.
    template <class T> static T* GetClosestObject(const std::vector<T*>& items, const engine::Transform& target);

    // ---- Orientation ----
    // Forward along the direction, world up as up; the neutral rotation for a zero direction.
    static glm::quat LookRotation(glm::vec3 direction);
    // Turns at once to face the target level with itself.
    static void HorizontalLookAt(engine::Transform& self, glm::vec3 target);
    static void HorizontalLookAt(engine::Transform& self, const engine::Transform& target)
    {
        HorizontalLookAt(self, target.Position());
    }
    // Turns part of the way (frame time x rotationSpeed, at most all of it) toward facing the target level.
    static void HorizontalSoftLookAt(engine::Transform& self, glm::vec3 target, float rotationSpeed);
    static void HorizontalSoftLookAt(engine::Transform& self, const engine::Transform& target, float rotationSpeed)
    {
        HorizontalSoftLookAt(self, target.Position(), rotationSpeed);
    }
    // Turns part of the way toward facing the target in 3D, then drops any roll (local Z angle).
    static void SoftLookAt(engine::Transform& self, glm::vec3 target, float rotationSpeed);
    static void SoftLookAt(engine::Transform& self, const engine::Transform& target, float rotationSpeed)
    {
        SoftLookAt(self, target.Position(), rotationSpeed);
    }

    // ---- Object state and children ----
    static void Activate(engine::Component& component) { Activate(component.GetGameObject()); }
    static void Activate(engine::GameObject& object) { object.SetActive(true); }
    static void Deactivate(engine::Component& component) { Deactivate(component.GetGameObject()); }
    static void Deactivate(engine::GameObject& object) { object.SetActive(false); }
    // Kills the children's tweens without completing them and destroys every direct child: at once (last child
    // first) or at the end of the frame.
    static void DestroyChildren(engine::Transform& parent, bool immediate);
    // Whether the pointer's position is over any interface element, pressed or not.
    static bool IsClickingOnUI();

    // ---- Fluent conditionals: each returns its value ----
    template <class T> static T& With(T& value, const std::function<void(T&)>& action)
    {
        if (action)
            action(value);
        return value;
    }
    template <class T> static T& With(T& value, const std::function<void(T&)>& action, bool condition)
    {
        if (action && condition)
            action(value);
        return value;
    }
    // The condition is evaluated even when there is no action.
    template <class T>
    static T& With(T& value, const std::function<void(T&)>& action, const std::function<bool()>& condition)
    {
        const bool passed = condition && condition();
        if (action && passed)
            action(value);
        return value;
    }

private:
    // Normalised linear interpolation, the shorter way round.
    static glm::quat Nlerp(glm::quat from, glm::quat to, float t);
    static engine::Transform& TransformOf(const engine::Component& component) { return component.GetTransform(); }
    static engine::Transform& TransformOf(const engine::Transform& transform)
    {
        return const_cast<engine::Transform&>(transform);
    }
};

template <class T> T WowExtensions::GetRandomElement(const std::vector<T>* list)
{
    if (!list || list->empty())
        return T{};
    return (*list)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
}

template <class T> T* WowExtensions::GetClosestObject(const std::vector<T*>& items, const engine::Transform& target)
{
    if (items.empty())
        return nullptr;
    T* best = items.front();
    for (size_t i = 1; i < items.size(); ++i) {
        T* next = items[i];
        const glm::vec3 goal = target.Position();
        if (!(SqrDistanceTo(TransformOf(*best).Position(), goal) < SqrDistanceTo(TransformOf(*next).Position(), goal)))
            best = next;
    }
    return best;
}

template <class T> engine::Transform* WowExtensions::GetClosestPoint(const std::vector<T*>& items, glm::vec3 target)
{
    if (items.empty())
        return nullptr;
    T* best = items.front();
    for (size_t i = 1; i < items.size(); ++i) {
        T* next = items[i];
        if (!(SqrDistanceTo(TransformOf(*best).Position(), target) <
              SqrDistanceTo(TransformOf(*next).Position(), target)))
            best = next;
    }
    return &TransformOf(*best);
}

} // namespace Extensions
