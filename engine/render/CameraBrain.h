#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/CameraBlends.h"
#include "engine/render/VirtualCamera.h"

#include <string>

namespace engine {

// Drives the camera on its object from the live virtual camera: the enabled shot of highest priority, the one
// enabled last among equals. When the live shot changes, the view blends from where it was to the new shot as
// assets/config/CameraBlends.json says (the first shot is a cut), and a `camera` trace line names the new
// shot. Runs every frame at step 8, with or without a window. Between two shots that aim at points, the view
// turns about the blended aim point and keeps looking at it, so what both shots film stays in the picture.
class CameraBrain : public Behaviour
{
public:
    static void Reflect(Fields<CameraBrain>& fields);

    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    // The blend in progress (or the last one) and the seconds it has run.
    const CameraBlend& ActiveBlend() const { return _blend; }
    double BlendElapsed() const { return _blendElapsed; }
    CameraState Output() const { return _output; }

    // Picks the live shot, advances the blend and moves the camera (the renderer calls this once a frame).
    void UpdateBrain();
    // Shakes the drawn view for `duration` seconds, up to `amplitude` world units off the shot, fading out. Only the
    // camera's own transform moves: the shot, its blends and the rest of the world keep their positions.
    void Shake(float amplitude, float duration);
    bool IsShaking() const { return _shakeElapsed < _shakeDuration; }

    // The next update shows the live shot as it is, without blending from the current view (a new level's first
    // shot). Kept until a shot is live.
    void CutToLive() { _cutRequested = true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    VirtualCamera* ChooseLive() const;
    void BeginShot(VirtualCamera* next);
    void Apply(const CameraState& state, double deltaTime);

    // Blends and damping in real time, so a raised time scale does not hurry them.
    bool _ignoreTimeScale = false;

    Ref<VirtualCamera> _live;
    bool _hasLive = false;
    bool _blending = false;
    bool _cutRequested = false;
    CameraBlend _blend;
    double _blendElapsed = 0.0;
    CameraState _from;
    CameraState _output;
    float _shakeAmplitude = 0.0f;
    float _shakeDuration = 0.0f;
    double _shakeElapsed = 0.0;
};

} // namespace engine
