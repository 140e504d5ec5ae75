#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;
class GameObject;
class Transform;

// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Liveness
{
    Object* object = nullptr;
};

// Thrown when a Ref to a destroyed (or never set) object is dereferenced.
class MissingReferenceError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// Base of everything that can be destroyed: game objects and components.
class Object
{
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    uint64_t InstanceId() const { return _instanceId; }
    bool IsAlive() const { return _liveness->object != nullptr; }
    const std::shared_ptr<Liveness>& LivenessBlock() const { return _liveness; }

    // Destroyed at the end of the frame; components first get OnDisable and OnDestroy.
    static void Destroy(Object* object);
    static void Destroy(Object& object) { Destroy(&object); }
    // Destroyed now: callbacks run at once, memory is freed at the end of the frame.
    static void DestroyImmediate(Object* object);
    // Moves a root object out of its scene so that single scene loads keep it.
    static void DontDestroyOnLoad(GameObject& object);

protected:
    friend class Runtime;
    void MarkDestroyed() { _liveness->object = nullptr; }

private:
    std::string _name;
    uint64_t _instanceId;
    std::shared_ptr<Liveness> _liveness;
};

namespace detail {
template <class T> Object* AsObject(T* pointer)
{
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<Object*>(const_cast<std::remove_const_t<T>*>(pointer));
    else
        return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(pointer));
}
} // namespace detail

// A reference to another object that reads as null once the target is destroyed.
// T may be an interface implemented by a component.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pointer) { Reset(pointer); }
    Ref(T& target) { Reset(&target); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : _pointer(other.Raw()), _liveness(other.Block())
    {
    }

    void Reset(T* pointer = nullptr)
    {
        _pointer = pointer;
        Object* object = pointer ? detail::AsObject(pointer) : nullptr;
        _liveness = object ? object->LivenessBlock() : nullptr;
    }

    // Null once the target is destroyed.
    T* Get() const { return _liveness && _liveness->object ? _pointer : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    // The stored pointer and liveness block, for conversions and copying.
    T* Raw() const { return _pointer; }
    const std::shared_ptr<Liveness>& Block() const { return _liveness; }

private:
    T& Checked() const
    {
        T* target = Get();
        if (!target)
            throw MissingReferenceError(_pointer
                                            ? "The referenced object has been destroyed but is still being accessed."
                                            : "A reference is not set but is being accessed.");
        return *target;
    }

    T* _pointer = nullptr;
    std::shared_ptr<Liveness> _liveness;
};

} // namespace engine
