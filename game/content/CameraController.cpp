/*
 * Switches between the level's shots by disabling every camera in _cameras and enabling one. The
 * named methods check their own field through Required and pass it on, either at once or through a
 * delayed routine. Awake must fill the list before the first switch. Switches made in the level's
 * first frames cut, and later ones are left to the camera brain's blending.
 */
#include "game/content/CameraController.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"

#include <stdexcept>
#include <string>

namespace Gameplay {

void CameraController::Reflect(engine::Fields<CameraController>& f)
{
    f.Field("_seraneCryCamera", &CameraController::_seraneCryCamera)
        .Field("_playerCamera", &CameraController::_playerCamera)
        .Field("_fightCamera", &CameraController::_fightCamera)
        .Field("_bossCamera", &CameraController::_bossCamera)
        .Field("_seraneCamera", &CameraController::_seraneCamera)
        .Field("_finalCamera", &CameraController::_finalCamera)
        .Field("_powerCamera", &CameraController::_powerCamera)
        .Field("_cameraSwitchFromBossDelay", &CameraController::_cameraSwitchFromBossDelay)
        .Field("_cameraSwitchFromSeraneDelay", &CameraController::_cameraSwitchFromSeraneDelay)
        .Field("_lookPoint", &CameraController::_lookPoint);
}

void CameraController::Awake()
{
    _cameras = {_playerCamera, _fightCamera, _bossCamera, _seraneCamera, _finalCamera, _powerCamera, _seraneCryCamera};
    EnableCamera(Required(_playerCamera, "_playerCamera"));
    // A new level opens on its own shot: a blend from where the last level's camera stood would film an empty
    // track while the view travels back.
    CutToLive();
    // Stored after the first switch, whose own test still saw -2 and left the cut to the call
    // above. A controller created in frame 100 cuts on switches in frames 100 and 101 and blends
    // from 102 on.
    _createdFrame = engine::Time::FrameCount();
}

void CameraController::CutToLive()
{
    for (engine::CameraBrain* brain : engine::FindObjectsOfType<engine::CameraBrain>())
        brain->CutToLive();
}

// Checks a shot only when it is asked for, which lets a level leave the ones it does not use
// empty. The error names the field to set.
engine::VirtualCamera& CameraController::Required(const engine::Ref<engine::VirtualCamera>& camera, const char* field)
{
    if (!camera)
        throw std::logic_error(std::string("The camera controller's ") + field + " is not set.");
    return *camera;
}

void CameraController::EnableCamera(engine::VirtualCamera& camera)
{
    // Only listed cameras are switched off, so a camera from outside the list would stay enabled
    // after the next switch.
    for (const engine::Ref<engine::VirtualCamera>& shot : _cameras)
        if (engine::VirtualCamera* existing = shot.Get())
            existing->SetEnabled(false);
    camera.SetEnabled(true);
    // A story opens on its own shot from the level's first frame: blended from the player's shot, the view would
    // fly the whole track and reach the story character only as the story moves on.
    if (engine::Time::FrameCount() <= _createdFrame + 1)
        CutToLive();
}

void CameraController::EnableCamera(engine::VirtualCamera& camera, float delay)
{
    // Each call starts a wait of its own that later switches do not cancel. When it ends, its
    // camera replaces whichever shot is on by then.
    StartCoroutine(EnableDelayedCameraRoutine(engine::Ref<engine::VirtualCamera>(&camera), delay));
}

engine::Routine CameraController::EnableDelayedCameraRoutine(engine::Ref<engine::VirtualCamera> camera, float delay)
{
    // The camera may be destroyed during the wait, so it is held as a Ref and tested afterwards.
    co_await engine::WaitForSeconds{delay};
    if (camera)
        EnableCamera(*camera);
}

void CameraController::EnablePlayerCamera()
{
    EnableCamera(Required(_playerCamera, "_playerCamera"));
}

void CameraController::EnableSeraneCryCamera()
{
    EnableCamera(Required(_seraneCryCamera, "_seraneCryCamera"));
}

void CameraController::EnableFightCamera()
{
    EnableCamera(Required(_fightCamera, "_fightCamera"));
}

void CameraController::EnableBossCamera()
{
    EnableCamera(Required(_bossCamera, "_bossCamera"));
}

void CameraController::EnablePowerCamera()
{
    EnableCamera(Required(_powerCamera, "_powerCamera"));
}

void CameraController::EnableSeraneCamera()
{
    // Both waits run side by side, so the story shot lasts for the difference: delays of 2 and 5
    // seconds show it for 3.
    EnableCamera(Required(_seraneCamera, "_seraneCamera"), _cameraSwitchFromBossDelay);
    EnableCamera(Required(_finalCamera, "_finalCamera"), _cameraSwitchFromSeraneDelay);
}

void CameraController::EnableFinalCamera()
{
    EnableCamera(Required(_finalCamera, "_finalCamera"));
    OnFinalCameraEnabling.Invoke();
}

} // namespace Gameplay
