#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// What a pointer handler is told. Positions are screen pixels, origin bottom-left. The objects are valid during
// the call only.
struct PointerEventData
{
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    // The topmost interface element under the pointer now, and the one that was hit when the press began.
    GameObject* hitObject = nullptr;
    GameObject* pressObject = nullptr;
};

// Components that react to the pointer implement these. The event system calls them on the element hit by the
// pointer, or on its nearest ancestor that has a handler of the kind, for enabled components on active objects.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void HandlePointerDown(const PointerEventData& data) = 0;
};

// Sent, on release, to the object that received the press, wherever the pointer is then.
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void HandlePointerUp(const PointerEventData& data) = 0;
};

// A press and a release on the same element.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void HandlePointerClick(const PointerEventData& data) = 0;
};

// The pointer came over the element or one of its children.
class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void HandlePointerEnter(const PointerEventData& data) = 0;
};

// The pointer left the element and its children, pressed or not.
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void HandlePointerExit(const PointerEventData& data) = 0;
};

} // namespace engine
