/*
 * Gives each object a unique id and a liveness block that outlasts it while a Ref holds on, and
 * forwards destruction to the current Runtime. Null or already destroyed objects are ignored.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
uint64_t NextInstanceId()
{
    // Ids start at 1, so 0 is never given out.
    static uint64_t next = 0;
    return ++next;
}
} // namespace

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(NextInstanceId()), _liveness(std::make_shared<Liveness>())
{
    _liveness->object = this;
}

Object::~Object()
{
    _liveness->object = nullptr;
}

void Object::Destroy(Object* object)
{
    if (object && object->IsAlive())
        Runtime::Current().Destroy(*object);
}

void Object::DestroyImmediate(Object* object)
{
    if (object && object->IsAlive())
        Runtime::Current().DestroyImmediate(*object);
}

void Object::DontDestroyOnLoad(GameObject& object)
{
    Runtime::Current().MakePersistent(object);
}

} // namespace engine
