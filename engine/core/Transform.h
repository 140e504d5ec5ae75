#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

template <class C> class Fields;

enum class Space
{
    Self,
    World
};

// Position, rotation and scale in a hierarchy. +z is forward, +x right, +y up; Euler angles are degrees
// applied in Z, X, Y order; positive angles turn clockwise looking along the axis (the left-handed convention).
class Transform : public Component
{
public:
    ~Transform() override;
    template <class C> static void Reflect(Fields<C>& fields)
    {
        fields.Field("_localPosition", &Transform::_localPosition)
            .Field("_localRotation", &Transform::_localRotation)
            .Field("_localScale", &Transform::_localScale);
    }

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 scale);
    glm::vec3 LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    void SetForward(glm::vec3 forward);

    void Translate(glm::vec3 offset, Space space = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void LookAt(glm::vec3 point, glm::vec3 up = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, glm::vec3 up = glm::vec3(0, 1, 0)) { LookAt(target.Position(), up); }
    glm::vec3 TransformPoint(glm::vec3 point) const { return glm::vec3(LocalToWorld() * glm::vec4(point, 1)); }
    glm::vec3 InverseTransformPoint(glm::vec3 point) const;
    glm::vec3 TransformDirection(glm::vec3 direction) const { return Rotation() * direction; }
    glm::vec3 InverseTransformDirection(glm::vec3 direction) const { return glm::inverse(Rotation()) * direction; }
    glm::mat4 LocalToWorld() const;
    // The inverse of LocalToWorld, kept until this transform or a parent changes.
    glm::mat4 WorldToLocal() const;
    glm::mat4 LocalMatrix() const;

    Transform* Parent() const { return _parent; }
    // Reparents; with keepWorld the world position, rotation and scale stay as they were.
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const { return _children.at(index); }
    const std::vector<Transform*>& Children() const { return _children; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    Transform* Find(std::string_view path) const;
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    // Raised on the transform whose own values changed, e.g. so physics can follow game-code moves.
    uint64_t Version() const { return _version; }
    // Raised whenever any transform gains a parent or changes it, in any runtime: caches of what a subtree holds
    // compare it to know they may be stale.
    static uint64_t HierarchyGeneration();
    static void RaiseHierarchyGeneration();

    static glm::quat QuatFromEuler(glm::vec3 degrees);
    static glm::vec3 EulerFromQuat(glm::quat rotation);
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0));

    // Reflected fields were written straight into the members (loading, copying): cached world values are stale.
    void FieldsWritten() { Touch(); }

private:
    friend class GameObject;
    friend class Runtime;
    void Touch();
    // The world matrix and rotation, computed once per version: a change here or above raises the version.
    void RefreshWorld() const;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _version = 1;
    mutable uint64_t _worldVersion = 0;
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint64_t _inverseVersion = 0;
    mutable glm::mat4 _worldToLocal{1.0f};
};

} // namespace engine
