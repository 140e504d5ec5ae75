#include "engine/render/CameraBrain.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
CameraState Mix(const CameraState& from, const CameraState& to, float weight)
{
    return {glm::mix(from.position, to.position, weight), glm::slerp(from.rotation, to.rotation, weight),
            from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight};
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
    const CameraState target = next->UpdateState(static_cast<float>(deltaTime), changed);
    // Frame times do not add up exactly; a blend a rounding error short of its time is over.
    if (_blending && _blendElapsed >= _blend._time - 1e-6)
        _blending = false;
    Apply(_blending ? Mix(_from, target, _blend.Weight(_blendElapsed)) : target);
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

void CameraBrain::Apply(const CameraState& state)
{
    _output = state;
    Transform& transform = GetTransform();
    transform.SetPosition(state.position);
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
