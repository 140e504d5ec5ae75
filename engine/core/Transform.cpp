/*
 * Stores position, rotation and scale relative to the parent and derives world values from them on
 * demand. Changes end in Touch, which raises the version of the whole subtree; the cached world
 * matrix, rotation and inverse are recomputed when their own version lags behind. World setters
 * convert into the parent's space and then use the local setters. SetParent relinks the hierarchy,
 * informs the runtime and can restore the world pose.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

Transform::~Transform() = default;

// Descends to all children because their cached matrices contain this one, and RefreshWorld
// compares just its own version, without asking the parent.
void Transform::Touch()
{
    ++_version;
    for (Transform* child : _children)
        child->Touch();
}

void Transform::SetLocalPosition(glm::vec3 position)
{
    _localPosition = position;
    Touch();
}

void Transform::SetLocalRotation(glm::quat rotation)
{
    _localRotation = glm::normalize(rotation);
    Touch();
}

void Transform::SetLocalScale(glm::vec3 scale)
{
    _localScale = scale;
    Touch();
}

// Scale acts first, then rotation, then translation: with position (1,0,0), no rotation and scale
// 2, the point (1,0,0) lands at (3,0,0).
glm::mat4 Transform::LocalMatrix() const
{
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation);
    return glm::scale(matrix, _localScale);
}

void Transform::RefreshWorld() const
{
    if (_worldVersion == _version)
        return;
    if (_parent) {
        _parent->RefreshWorld();
        _localToWorld = _parent->_localToWorld * LocalMatrix();
        // Combined apart from the matrix, so that scale never leaks into the rotation.
        _rotation = _parent->_rotation * _localRotation;
    } else {
        _localToWorld = LocalMatrix();
        _rotation = _localRotation;
    }
    _worldVersion = _version;
}

glm::mat4 Transform::LocalToWorld() const
{
    RefreshWorld();
    return _localToWorld;
}

glm::vec3 Transform::Position() const
{
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(glm::vec3 position)
{
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const
{
    RefreshWorld();
    return _rotation;
}

void Transform::SetRotation(glm::quat rotation)
{
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate below a rotated
// child of an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const
{
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::mat4 Transform::WorldToLocal() const
{
    RefreshWorld();
    // Has its own version, so that reading LocalToWorld alone never pays for an inversion.
    if (_inverseVersion != _version) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseVersion = _version;
    }
    return _worldToLocal;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const
{
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}

void Transform::SetForward(glm::vec3 forward)
{
    // Compares the squared length: a vector shorter than about 1e-6 has no usable direction, and
    // normalizing zero would give NaN.
    if (glm::dot(forward, forward) < 1e-12f)
        return;
    SetRotation(LookRotation(forward));
}

void Transform::Translate(glm::vec3 offset, Space space)
{
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space)
{
    const glm::quat delta = QuatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::LookAt(glm::vec3 point, glm::vec3 up)
{
    const glm::vec3 direction = point - Position();
    if (glm::dot(direction, direction) < 1e-12f)
        return;
    SetRotation(LookRotation(direction, up));
}

glm::quat Transform::LookRotation(glm::vec3 forward, glm::vec3 up)
{
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    // An up parallel to forward leaves no sideways axis, so another helper is taken. With both
    // (0,1,0), the helper is (1,0,0), giving x = (0,0,1) and y = (1,0,0).
    if (glm::dot(x, x) < 1e-12f)
        x = glm::cross(std::abs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat Transform::QuatFromEuler(glm::vec3 degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::EulerFromQuat(glm::quat rotation)
{
    // m = Ry * Rx * Rz; glm matrices are column-major: m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the value slightly past 1, where asin returns NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Near 90 degrees of pitch, y and z turn about the same axis, so y takes the whole turn: (90,
    // 30, 10) comes back as about (90, 20, 0).
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float degrees = glm::degrees(radians);
        degrees = std::fmod(degrees, 360.0f);
        if (degrees < 0.0f)
            degrees += 360.0f;
        // Keeps a tiny negative angle from showing as nearly 360: -0.0001 becomes 359.9999, then
        // 0.
        if (degrees >= 359.9995f)
            degrees = 0.0f;
        return degrees;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

namespace {
std::atomic<uint64_t> g_hierarchyGeneration{1};
} // namespace

uint64_t Transform::HierarchyGeneration()
{
    return g_hierarchyGeneration.load(std::memory_order_relaxed);
}

void Transform::RaiseHierarchyGeneration()
{
    g_hierarchyGeneration.fetch_add(1, std::memory_order_relaxed);
}

void Transform::SetParent(Transform* parent, bool keepWorld)
{
    if (parent == _parent)
        return;
    // A cycle would make the recursion in Touch and the walk in Root endless.
    if (parent && (parent == this || parent->IsChildOf(*this)))
        return;
    // Read before relinking, since world values depend on the current parent.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    if (_parent)
        std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent)
        _parent->_children.push_back(this);
    RaiseHierarchyGeneration();
    GameObject& object = GetGameObject();
    Runtime::Current().OnReparented(object);
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 becomes 0.5. The member is written directly; the
        // Touch below covers it, and also the new parent when keepWorld is false.
        _localScale = scale / parentScale;
    }
    Touch();
    object.RefreshActiveState();
}

size_t Transform::SiblingIndex() const
{
    if (!_parent)
        return 0;
    auto found = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<size_t>(found - _parent->_children.begin());
}

void Transform::SetSiblingIndex(size_t index)
{
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    // The index counts after removal and is clamped: in A, B, C, moving A to 1 gives B, A, C, and
    // to 9 gives B, C, A.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

// Follows names separated by slashes, taking the first live match at each level without
// backtracking to a later sibling of the same name. An empty path returns this transform, a
// missing name null.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : node->_children)
            if (child->IsAlive() && child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

Transform& Transform::Root()
{
    Transform* node = this;
    while (node->_parent)
        node = node->_parent;
    return *node;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* node = this; node; node = node->_parent)
        if (node == &ancestor)
            return true;
    return false;
}

} // namespace engine
