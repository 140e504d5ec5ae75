#pragma once

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/TweenTargets.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <concepts>
#include <functional>
#include <string_view>

namespace engine {

// Anything with an alpha, such as a canvas group.
template <class T>
concept AlphaTarget = requires(T& target, float alpha)
{
    {
        target.Alpha()
        } -> std::convertible_to<float>;
    target.SetAlpha(alpha);
};

// Anything with a colour, such as an image or a label.
template <class T>
concept ColorTarget = requires(T& target, Color color)
{
    {
        target.GetColor()
        } -> std::convertible_to<Color>;
    target.SetColor(color);
};

// Makes tweens. Each factory takes the object it animates, which becomes the tween's target: Kill and
// IsTweening find the tween by it, and its destruction kills the tween. The tween starts from the value the
// object has when the tween starts (after its delay) and reaches `to` after `duration` seconds; it first
// advances in the frame it was made in when made before the tween step.
//   Tweens::Scale(GetTransform(), 1.25f, 0.25f).SetEase(Ease::OutBack);
//   Tweens::Fade(*_canvasGroup, 0.0f, 0.5f).OnComplete([this] { GetGameObject().SetActive(false); });
class Tweens
{
public:
    static Tween Move(Transform& target, glm::vec3 to, float duration);
    static Tween MoveX(Transform& target, float to, float duration);
    static Tween MoveY(Transform& target, float to, float duration);
    static Tween MoveZ(Transform& target, float to, float duration);
    static Tween LocalMove(Transform& target, glm::vec3 to, float duration);
    static Tween LocalMoveX(Transform& target, float to, float duration);
    static Tween LocalMoveY(Transform& target, float to, float duration);
    static Tween LocalMoveZ(Transform& target, float to, float duration);
    // Rotations turn the shortest way; Euler angles in degrees.
    static Tween Rotate(Transform& target, glm::vec3 toEulerDegrees, float duration);
    static Tween Rotate(Transform& target, glm::quat to, float duration);
    static Tween LocalRotate(Transform& target, glm::vec3 toEulerDegrees, float duration);
    static Tween LocalRotate(Transform& target, glm::quat to, float duration);
    // Turns the object to face `point` (world space), aimed from where the object stands when it starts.
    static Tween LookAt(Transform& target, glm::vec3 point, float duration, glm::vec3 up = glm::vec3(0, 1, 0));
    // Local scale.
    static Tween Scale(Transform& target, float to, float duration);
    static Tween Scale(Transform& target, glm::vec3 to, float duration);
    // Moves a body through the physics move-to-position operation at every step.
    static Tween MoveBody(IMovePosition& body, glm::vec3 to, float duration);
    // A named float of a renderer's own material copy, e.g. "_RimLigInt".
    static Tween FloatProperty(IFloatProperties& material, std::string_view property, float to, float duration);

    // Alpha of a group, or the alpha of a colour (the other channels stay as they are at each step).
    template <class T>
    requires AlphaTarget<T> || ColorTarget<T>
    static Tween Fade(T& target, float to, float duration);
    template <class T>
    requires ColorTarget<T>
    static Tween Tint(T& target, Color to, float duration);

    // Any value through a getter and a setter, on behalf of `target` (usually the component that owns it).
    template <class T>
    static Tween To(T& target, FloatGetter getter, FloatSetter setter, float to,
                    float duration)
    {
        return FloatTo(detail::AsObject(&target), std::move(getter), std::move(setter), to, duration);
    }
    template <class T>
    static Tween To(T& target, VectorGetter getter, VectorSetter setter, glm::vec3 to,
                    float duration)
    {
        return VectorTo(detail::AsObject(&target), std::move(getter), std::move(setter), to, duration);
    }

    static Sequence NewSequence();

    // Kills the tweens and sequences whose target is `target` (not those inside a sequence); returns how many.
    template <class T> static int Kill(T& target, bool complete = false)
    {
        return KillObject(detail::AsObject(&target), complete);
    }
    template <class T> static bool IsTweening(T& target) { return IsTweeningObject(detail::AsObject(&target)); }

private:
    template <class T> static TweenBinding Bind(T& target, TweenValueKind kind)
    {
        TweenBinding binding;
        binding.object = static_cast<void*>(&target);
        binding.owner = detail::AsObject(&target);
        binding.kind = kind;
        return binding;
    }
    static Tween Make(const TweenBinding& binding, glm::vec4 to, float duration);
    static Tween FloatTo(Object* target, FloatGetter getter, FloatSetter setter, float to,
                         float duration);
    static Tween VectorTo(Object* target, VectorGetter getter, VectorSetter setter,
                          glm::vec3 to, float duration);
    static int KillObject(Object* target, bool complete);
    static bool IsTweeningObject(Object* target);
};

template <class T>
requires AlphaTarget<T> || ColorTarget<T> Tween Tweens::Fade(T& target, float to, float duration)
{
    TweenBinding binding = Bind(target, TweenValueKind::Float);
    if constexpr (AlphaTarget<T>) {
        binding.read = [](void* object, const TweenRecord&) {
            return glm::vec4(static_cast<float>(static_cast<T*>(object)->Alpha()), 0, 0, 0);
        };
        binding.write = [](void* object, const TweenRecord&, const glm::vec4& value) {
            static_cast<T*>(object)->SetAlpha(value.x);
        };
    } else {
        binding.read = [](void* object, const TweenRecord&) {
            return glm::vec4(Color(static_cast<T*>(object)->GetColor()).a, 0, 0, 0);
        };
        binding.write = [](void* object, const TweenRecord&, const glm::vec4& value) {
            T* colored = static_cast<T*>(object);
            Color color = colored->GetColor();
            color.a = value.x;
            colored->SetColor(color);
        };
    }
    return Make(binding, glm::vec4(to, 0, 0, 0), duration);
}

template <class T>
requires ColorTarget<T> Tween Tweens::Tint(T& target, Color to, float duration)
{
    TweenBinding binding = Bind(target, TweenValueKind::Color);
    binding.read = [](void* object, const TweenRecord&) { return Color(static_cast<T*>(object)->GetColor()).ToVec4(); };
    binding.write = [](void* object, const TweenRecord&, const glm::vec4& value) {
        static_cast<T*>(object)->SetColor(Color(value.x, value.y, value.z, value.w));
    };
    return Make(binding, to.ToVec4(), duration);
}

} // namespace engine
