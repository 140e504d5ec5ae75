/*
 * Builds tweens by pairing a target with stateless read and write functions that carry its value
 * in a glm::vec4, then handing that binding to TweenEngine. Space and axis are fixed by template
 * arguments, so such functions need nothing but the object pointer. Factories that need more, such
 * as a look point, a property name or callbacks, create the tween first and then fill in its
 * TweenRecord through Find. That order works only while nothing reads the binding before the
 * factory has returned.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

namespace {

// The cast is unchecked, so a binding that uses the Transform functions must have stored a
// Transform address as its object.
Transform& AsTransform(void* object)
{
    return *static_cast<Transform*>(object);
}

// Packs a rotation as x, y, z, w, so the identity is (0, 0, 0, 1). ToQuat is the inverse, and the
// two must keep the same order.
glm::vec4 ToVec4(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}

glm::quat ToQuat(const glm::vec4& v)
{
    // The glm constructor takes w first, unlike the packed order. Passing v in its own order would
    // turn the identity into a half turn.
    return glm::quat(v.w, v.x, v.y, v.z);
}

template <bool LOCAL> glm::vec3 PositionOf(const Transform& transform)
{
    return LOCAL ? transform.LocalPosition() : transform.Position();
}

template <bool LOCAL> void SetPositionOf(Transform& transform, glm::vec3 position)
{
    if (LOCAL)
        transform.SetLocalPosition(position);
    else
        transform.SetPosition(position);
}

// The fourth component is only padding: WritePosition drops it again.
template <bool LOCAL> glm::vec4 ReadPosition(void* object, const TweenRecord&)
{
    return glm::vec4(PositionOf<LOCAL>(AsTransform(object)), 0.0f);
}

template <bool LOCAL> void WritePosition(void* object, const TweenRecord&, const glm::vec4& value)
{
    SetPositionOf<LOCAL>(AsTransform(object), glm::vec3(value));
}

// A single axis travels in x whichever axis it is, which is also where AxisTween puts the end
// value.
template <bool LOCAL, int AXIS> glm::vec4 ReadAxis(void* object, const TweenRecord&)
{
    return glm::vec4(PositionOf<LOCAL>(AsTransform(object))[AXIS], 0.0f, 0.0f, 0.0f);
}

// Only the one axis is written, so tweens of the other axes can run alongside.
template <bool LOCAL, int AXIS> void WriteAxis(void* object, const TweenRecord&, const glm::vec4& value)
{
    Transform& transform = AsTransform(object);
    // The position is read again at each write, not remembered from the start. Writing 5 to axis 0
    // of an object now at (1, 2, 3) gives (5, 2, 3), even if y and z changed since the last step.
    glm::vec3 position = PositionOf<LOCAL>(transform);
    position[AXIS] = value.x;
    SetPositionOf<LOCAL>(transform, position);
}

template <bool LOCAL> glm::vec4 ReadRotation(void* object, const TweenRecord&)
{
    const Transform& transform = AsTransform(object);
    return ToVec4(LOCAL ? transform.LocalRotation() : transform.Rotation());
}

template <bool LOCAL> void WriteRotation(void* object, const TweenRecord&, const glm::vec4& value)
{
    Transform& transform = AsTransform(object);
    if (LOCAL)
        transform.SetLocalRotation(ToQuat(value));
    else
        transform.SetRotation(ToQuat(value));
}

// Works out the end rotation of a LookAt tween from where the object stands at the time of the
// call. It needs record.from filled in first, because that is its fallback.
void AimAt(void* object, TweenRecord& record)
{
    const glm::vec3 direction = record.lookPoint - AsTransform(object).Position();
    // The test is on the squared length, so 1e-12 means closer than 1e-6 units. At that distance
    // there is no usable direction, and ending on the start rotation leaves the object unturned.
    record.to = glm::dot(direction, direction) < 1e-12f ? record.from
                                                        : ToVec4(Transform::LookRotation(direction, record.lookUp));
}

glm::vec4 ReadScale(void* object, const TweenRecord&)
{
    return glm::vec4(AsTransform(object).LocalScale(), 0.0f);
}

void WriteScale(void* object, const TweenRecord&, const glm::vec4& value)
{
    AsTransform(object).SetLocalScale(glm::vec3(value));
}

// The object pointer here is the address of the IMovePosition part, as stored by Bind. It must be
// cast back to that same interface, since other bases of the same object may lie at other
// addresses.
glm::vec4 ReadBody(void* object, const TweenRecord&)
{
    return glm::vec4(static_cast<IMovePosition*>(object)->CurrentPosition(), 0.0f);
}

void WriteBody(void* object, const TweenRecord&, const glm::vec4& value)
{
    static_cast<IMovePosition*>(object)->MovePosition(glm::vec3(value));
}

// The property name comes from the record, where FloatProperty puts it after creating the tween.
glm::vec4 ReadProperty(void* object, const TweenRecord& record)
{
    return glm::vec4(static_cast<IFloatProperties*>(object)->GetFloat(record.property), 0.0f, 0.0f, 0.0f);
}

void WriteProperty(void* object, const TweenRecord& record, const glm::vec4& value)
{
    static_cast<IFloatProperties*>(object)->SetFloat(record.property, value.x);
}

// The object pointer is ignored, since FloatTo sets none: the getter in the record reaches the
// value by itself.
glm::vec4 ReadFloat(void*, const TweenRecord& record)
{
    return glm::vec4(record.getFloat(), 0.0f, 0.0f, 0.0f);
}

void WriteFloat(void*, const TweenRecord& record, const glm::vec4& value)
{
    record.setFloat(value.x);
}

glm::vec4 ReadVector(void*, const TweenRecord& record)
{
    return glm::vec4(record.getVector(), 0.0f);
}

void WriteVector(void*, const TweenRecord& record, const glm::vec4& value)
{
    record.setVector(glm::vec3(value));
}

template <bool LOCAL> TweenBinding PositionBinding(Transform& target)
{
    TweenBinding binding;
    // The object is what the read and write functions cast back; the owner is the Object by which
    // the tween belongs to its target. For a Transform both come from the same reference.
    binding.object = &target;
    binding.owner = &target;
    binding.kind = TweenValueKind::Vector3;
    binding.read = &ReadPosition<LOCAL>;
    binding.write = &WritePosition<LOCAL>;
    return binding;
}

template <bool LOCAL, int AXIS> Tween AxisTween(Transform& target, float to, float duration)
{
    TweenBinding binding;
    binding.object = &target;
    binding.owner = &target;
    binding.kind = TweenValueKind::Float;
    binding.read = &ReadAxis<LOCAL, AXIS>;
    binding.write = &WriteAxis<LOCAL, AXIS>;
    // The end value must sit in x, to match ReadAxis and WriteAxis.
    return TweenEngine::Instance().Create(binding, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
}

template <bool LOCAL> Tween RotationTween(Transform& target, glm::quat to, float duration)
{
    TweenBinding binding;
    binding.object = &target;
    binding.owner = &target;
    binding.kind = TweenValueKind::Rotation;
    binding.read = &ReadRotation<LOCAL>;
    binding.write = &WriteRotation<LOCAL>;
    // Callers may pass a quaternion of any length, while a rotation needs unit length: w = 2 with
    // the rest zero becomes the identity. The end value is brought to length here, once, for both
    // spaces.
    return TweenEngine::Instance().Create(binding, ToVec4(glm::normalize(to)), duration);
}

} // namespace

// Common last step for bindings that need nothing from the record; the Fade and Tint templates in
// the header end here too.
Tween Tweens::Make(const TweenBinding& binding, glm::vec4 to, float duration)
{
    return TweenEngine::Instance().Create(binding, to, duration);
}

Tween Tweens::Move(Transform& target, glm::vec3 to, float duration)
{
    return Make(PositionBinding<false>(target), glm::vec4(to, 0.0f), duration);
}

Tween Tweens::MoveX(Transform& target, float to, float duration)
{
    // False selects world space and 0 the x axis; the other axis factories differ only in these
    // two arguments.
    return AxisTween<false, 0>(target, to, duration);
}

Tween Tweens::MoveY(Transform& target, float to, float duration)
{
    return AxisTween<false, 1>(target, to, duration);
}

Tween Tweens::MoveZ(Transform& target, float to, float duration)
{
    return AxisTween<false, 2>(target, to, duration);
}

Tween Tweens::LocalMove(Transform& target, glm::vec3 to, float duration)
{
    return Make(PositionBinding<true>(target), glm::vec4(to, 0.0f), duration);
}

// The end value is relative to the parent, so the path follows the parent if that moves during the
// tween.
Tween Tweens::LocalMoveX(Transform& target, float to, float duration)
{
    return AxisTween<true, 0>(target, to, duration);
}

Tween Tweens::LocalMoveY(Transform& target, float to, float duration)
{
    return AxisTween<true, 1>(target, to, duration);
}

Tween Tweens::LocalMoveZ(Transform& target, float to, float duration)
{
    return AxisTween<true, 2>(target, to, duration);
}

// The angles become a quaternion before the tween is made, so whole turns are lost: 370 degrees
// about one axis ends like 10, and 360 gives no spin.
Tween Tweens::Rotate(Transform& target, glm::vec3 toEulerDegrees, float duration)
{
    return RotationTween<false>(target, Transform::QuatFromEuler(toEulerDegrees), duration);
}

Tween Tweens::Rotate(Transform& target, glm::quat to, float duration)
{
    return RotationTween<false>(target, to, duration);
}

Tween Tweens::LocalRotate(Transform& target, glm::vec3 toEulerDegrees, float duration)
{
    return RotationTween<true>(target, Transform::QuatFromEuler(toEulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform& target, glm::quat to, float duration)
{
    return RotationTween<true>(target, to, duration);
}

Tween Tweens::LookAt(Transform& target, glm::vec3 point, float duration, glm::vec3 up)
{
    TweenBinding binding;
    binding.object = &target;
    binding.owner = &target;
    binding.kind = TweenValueKind::Rotation;
    binding.read = &ReadRotation<false>;
    binding.write = &WriteRotation<false>;
    // Only this factory sets aim. The end rotation depends on where the object is when the tween
    // starts, so it can't be computed here.
    binding.aim = &AimAt;
    TweenEngine& engine = TweenEngine::Instance();
    // The identity is a placeholder for the end value; AimAt replaces it.
    Tween tween = engine.Create(binding, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), duration);
    TweenRecord* record = engine.Find(tween);
    record->lookPoint = point;
    record->lookUp = up;
    return tween;
}

Tween Tweens::Scale(Transform& target, float to, float duration)
{
    // One number scales all three axes alike: 1.25 becomes (1.25, 1.25, 1.25).
    return Scale(target, glm::vec3(to), duration);
}

Tween Tweens::Scale(Transform& target, glm::vec3 to, float duration)
{
    TweenBinding binding;
    binding.object = &target;
    binding.owner = &target;
    binding.kind = TweenValueKind::Vector3;
    binding.read = &ReadScale;
    binding.write = &WriteScale;
    return Make(binding, glm::vec4(to, 0.0f), duration);
}

Tween Tweens::MoveBody(IMovePosition& body, glm::vec3 to, float duration)
{
    // Bind keeps the interface address as the object and finds the owning Object separately,
    // because IMovePosition is not used as an Object itself.
    TweenBinding binding = Bind(body, TweenValueKind::Vector3);
    binding.read = &ReadBody;
    binding.write = &WriteBody;
    return Make(binding, glm::vec4(to, 0.0f), duration);
}

Tween Tweens::FloatProperty(IFloatProperties& material, std::string_view property, float to, float duration)
{
    TweenBinding binding = Bind(material, TweenValueKind::Float);
    binding.read = &ReadProperty;
    binding.write = &WriteProperty;
    TweenEngine& engine = TweenEngine::Instance();
    Tween tween = engine.Create(binding, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
    // The binding has no place for the name, so it goes into the record, from where ReadProperty
    // and WriteProperty take it at each call.
    engine.Find(tween)->property.assign(property);
    return tween;
}

Tween Tweens::FloatTo(Object* target, FloatGetter getter, FloatSetter setter, float to,
                      float duration)
{
    // Either one missing would fail only later, when the tween reads or writes. Refusing here
    // creates nothing and returns a default Tween.
    if (!getter || !setter) {
        Log::Error("A tween needs both a getter and a setter.");
        return {};
    }
    TweenBinding binding;
    // No object is set, since ReadFloat and WriteFloat don't use one. The owner still ties the
    // tween to its target for Kill and IsTweening.
    binding.owner = target;
    binding.kind = TweenValueKind::Float;
    binding.read = &ReadFloat;
    binding.write = &WriteFloat;
    TweenEngine& engine = TweenEngine::Instance();
    Tween tween = engine.Create(binding, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
    TweenRecord* record = engine.Find(tween);
    // The callbacks are moved into the record, so what they capture must stay valid for as long as
    // the tween can run.
    record->getFloat = std::move(getter);
    record->setFloat = std::move(setter);
    return tween;
}

Tween Tweens::VectorTo(Object* target, VectorGetter getter, VectorSetter setter,
                       glm::vec3 to, float duration)
{
    // Same rule as in FloatTo: without both callbacks no tween is created.
    if (!getter || !setter) {
        Log::Error("A tween needs both a getter and a setter.");
        return {};
    }
    TweenBinding binding;
    binding.owner = target;
    binding.kind = TweenValueKind::Vector3;
    binding.read = &ReadVector;
    binding.write = &WriteVector;
    TweenEngine& engine = TweenEngine::Instance();
    Tween tween = engine.Create(binding, glm::vec4(to, 0.0f), duration);
    // ReadVector and WriteVector call what is stored here, so both must be in place before the
    // tween starts.
    TweenRecord* record = engine.Find(tween);
    record->getVector = std::move(getter);
    record->setVector = std::move(setter);
    return tween;
}

Sequence Tweens::NewSequence()
{
    return TweenEngine::Instance().CreateSequence();
}

int Tweens::KillObject(Object* target, bool complete)
{
    // Current may return null, which counts as having no tweens. A null target likewise gives 0.
    TweenEngine* engine = TweenEngine::Current();
    return target && engine ? engine->KillTarget(*target, complete) : 0;
}

bool Tweens::IsTweeningObject(Object* target)
{
    TweenEngine* engine = TweenEngine::Current();
    // Without a target or an engine the answer is false, matching the 0 from KillObject.
    return target && engine && engine->IsTweening(*target);
}

} // namespace engine
