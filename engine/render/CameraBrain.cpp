#include "engine/render/CameraBrain.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {
constexpr float TWO_PI = 6.28318530718f;

// The heading of a horizontal offset, in radians about +y; 0 is +z.
float Heading(glm::vec3 offset)
{
    return std::atan2(offset.x, offset.z);
}

float HorizontalLength(glm::vec3 offset)
{
    return glm::length(glm::vec2(offset.x, offset.z));
}

// Both shots aim at points: the aim point moves from one to the other, and the camera goes round it (heading,
// horizontal distance and height change together) while looking at it. Mixing the rotations instead swings the
// view off the subject when the shots face each other.
CameraState MixAimed(const CameraState& from, const CameraState& to, float weight)
{
    const glm::vec3 fromOffset = from.position - from.aimPoint;
    const glm::vec3 toOffset = to.position - to.aimPoint;
    const float fromRadius = HorizontalLength(fromOffset);
    const float toRadius = HorizontalLength(toOffset);
    // A camera straight above its aim point has no heading of its own: it takes the other shot's.
    const float fromHeading = fromRadius > 1e-4f ? Heading(fromOffset) : Heading(toOffset);
    const float toHeading = toRadius > 1e-4f ? Heading(toOffset) : fromHeading;
    const float heading = fromHeading + std::remainder(toHeading - fromHeading, TWO_PI) * weight;
    const float radius = glm::mix(fromRadius, toRadius, weight);

    CameraState state;
    state.aimPoint = glm::mix(from.aimPoint, to.aimPoint, weight);
    state.hasAimPoint = true;
    state.position = state.aimPoint + glm::vec3(std::sin(heading) * radius, glm::mix(fromOffset.y, toOffset.y, weight),
                                                std::cos(heading) * radius);
    state.fieldOfView = glm::mix(from.fieldOfView, to.fieldOfView, weight);
    const glm::vec3 view = state.aimPoint - state.position;
    state.rotation =
        glm::dot(view, view) > 1e-10f ? Transform::LookRotation(view) : glm::slerp(from.rotation, to.rotation, weight);
    return state;
}

CameraState Mix(const CameraState& from, const CameraState& to, float weight)
{
    if (from.hasAimPoint && to.hasAimPoint)
        return MixAimed(from, to, weight);
    CameraState state;
    state.position = glm::mix(from.position, to.position, weight);
    state.rotation = glm::slerp(from.rotation, to.rotation, weight);
    state.fieldOfView = glm::mix(from.fieldOfView, to.fieldOfView, weight);
    return state;
}

CameraBlend LookUpBlend(const std::string& from, const std::string& to)
{
    try {
        return ConfigAssets::Get<CameraBlends>().Find(from, to);
    } catch (const AssetError& error) {
        // A broken blends file must not stop the camera; the error names the file and the place.
        Log::Error("{}", error.what());
        ConfigAssets::Set(CameraBlends{});
        return CameraBlends{}.Find(from, to);
    }
}
} // namespace

void CameraBrain::Reflect(Fields<CameraBrain>& fields)
{
    fields.Field("_ignoreTimeScale", &CameraBrain::_ignoreTimeScale);
}

VirtualCamera* CameraBrain::ChooseLive() const
{
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : Renderer::Current().VirtualCameras().Items()) {
        if (!best || candidate->Priority() > best->Priority() ||
            (candidate->Priority() == best->Priority() && candidate->ActivationOrder() > best->ActivationOrder()))
            best = candidate;
    }
    return best;
}

void CameraBrain::UpdateBrain()
{
    const double deltaTime = _ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    VirtualCamera* next = ChooseLive();
    const bool changed = next != _live.Get() || (next == nullptr) != !_hasLive;
    if (changed)
        BeginShot(next);
    else if (_blending)
        _blendElapsed += deltaTime;
    if (!next)
        return;
    const bool cut = std::exchange(_cutRequested, false);
    if (cut)
        _blending = false;
    const CameraState target = next->UpdateState(static_cast<float>(deltaTime), changed || cut);
    // Frame times do not add up exactly; a blend a rounding error short of its time is over.
    if (_blending && _blendElapsed >= _blend._time - 1e-6)
        _blending = false;
    Apply(_blending ? Mix(_from, target, _blend.Weight(_blendElapsed)) : target, deltaTime);
}

void CameraBrain::Shake(float amplitude, float duration)
{
    _shakeAmplitude = amplitude;
    _shakeDuration = duration;
    _shakeElapsed = 0.0;
}

void CameraBrain::BeginShot(VirtualCamera* next)
{
    const bool hadShot = _hasLive;
    const std::string fromName = _live ? _live->GetGameObject().Name() : std::string();
    _live.Reset(next);
    _hasLive = next != nullptr;
    Trace::Write("camera", {{"path", next ? nlohmann::json(next->GetGameObject().Path()) : nlohmann::json(nullptr)}});
    if (!next)
        return;
    _blend = hadShot ? LookUpBlend(fromName.empty() ? "*" : fromName, next->GetGameObject().Name()) : CameraBlend{};
    _blending = hadShot && !_blend.IsCut();
    _blendElapsed = 0.0;
    // A blend starts from what the camera showed last, even in the middle of another blend.
    _from = _output;
}

void CameraBrain::Apply(const CameraState& state, double deltaTime)
{
    _output = state;
    Transform& transform = GetTransform();
    glm::vec3 shake(0.0f);
    if (IsShaking()) {
        // Two fixed wobbles, not random numbers: a shake must not draw from the game's random stream.
        const float t = static_cast<float>(_shakeElapsed);
        const float fade = 1.0f - t / _shakeDuration;
        const glm::vec3 side = state.rotation * glm::vec3(std::sin(t * TWO_PI * 23.0f), 0.0f, 0.0f);
        const glm::vec3 up = state.rotation * glm::vec3(0.0f, std::sin(t * TWO_PI * 17.0f + 1.3f), 0.0f);
        shake = (side + up) * _shakeAmplitude * fade * fade;
        _shakeElapsed += deltaTime;
    }
    transform.SetPosition(state.position + shake);
    transform.SetRotation(state.rotation);
    if (Camera* camera = GetComponent<Camera>())
        camera->SetFieldOfView(state.fieldOfView);
}

void CameraBrain::OnEnable()
{
    Renderer::Current().Brains().Add(*this);
    _output.position = GetTransform().Position();
    _output.rotation = GetTransform().Rotation();
    if (Camera* camera = GetComponent<Camera>())
        _output.fieldOfView = camera->FieldOfView();
}

void CameraBrain::OnDisable()
{
    if (Renderer* renderer = Renderer::Find())
        renderer->Brains().Remove(*this);
}

} // namespace engine
