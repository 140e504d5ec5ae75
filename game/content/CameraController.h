#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "game/units/CameraEvents.h"

#include <vector>

namespace Gameplay {

// Owns the level's seven shots and keeps exactly one of them enabled; the camera brain films from it and blends
// between shots as the assets set. Shots a level does not use may be left empty.
class CameraController : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<CameraController>& f);

    // Raised after the closing shot is enabled through EnableFinalCamera (the player hears it as
    // Unit::CameraEvents::OnFinalCameraEnabling, the same event).
    static inline engine::StaticEvent<>& OnFinalCameraEnabling = Unit::CameraEvents::OnFinalCameraEnabling;

    // Collects the shots and enables the player shot, which disables the others.
    void Awake() override;

    // Disables every shot, then enables `camera`.
    void EnableCamera(engine::VirtualCamera& camera);
    // The same after `delay` seconds of game time.
    void EnableCamera(engine::VirtualCamera& camera, float delay);
    void EnablePlayerCamera();
    void EnableSeraneCryCamera();
    void EnableFightCamera();
    void EnableBossCamera();
    void EnablePowerCamera();
    // Two switches counted from now: the story character's shot after _cameraSwitchFromBossDelay and the final
    // shot after _cameraSwitchFromSeraneDelay. The final switch here raises no OnFinalCameraEnabling.
    void EnableSeraneCamera();
    // Enables the final shot, then raises OnFinalCameraEnabling.
    void EnableFinalCamera();

    engine::VirtualCamera* FinalCamera() const { return _finalCamera.Get(); }
    // The point the player turns to face at the finish.
    engine::Transform& LookPoint() const { return *_lookPoint; }

private:
    engine::Routine EnableDelayedCameraRoutine(engine::Ref<engine::VirtualCamera> camera, float delay);
    static void CutToLive();
    static engine::VirtualCamera& Required(const engine::Ref<engine::VirtualCamera>& camera, const char* field);

    engine::Ref<engine::VirtualCamera> _seraneCryCamera;
    engine::Ref<engine::VirtualCamera> _playerCamera;
    engine::Ref<engine::VirtualCamera> _fightCamera;
    engine::Ref<engine::VirtualCamera> _bossCamera;
    engine::Ref<engine::VirtualCamera> _seraneCamera;
    engine::Ref<engine::VirtualCamera> _finalCamera;
    engine::Ref<engine::VirtualCamera> _powerCamera;
    float _cameraSwitchFromBossDelay = 2.0f;
    float _cameraSwitchFromSeraneDelay = 2.0f;
    engine::Ref<engine::Transform> _lookPoint;
    int64_t _createdFrame = -2;
    // Player, fight, boss, story character, final, companion, story character crying.
    std::vector<engine::Ref<engine::VirtualCamera>> _cameras;
};

} // namespace Gameplay
