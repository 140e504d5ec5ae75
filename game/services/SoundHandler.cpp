/*
 * Plays one-shot effects by looking up a file name for the sound type, and tracks a single run
 * loop by the id the engine returned for it, with 0 meaning no loop. Callers reach the handler
 * through Instance, which finds or creates it and records it for later calls. Enabling it applies
 * the stored sound switch to the engine's mute, and disabling it ends the loop.
 */
#include "game/services/SoundHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "game/services/Settings.h"

namespace Infrastructure {

namespace {
constexpr const char* HANDLER_OBJECT_NAME = "[Sound Handler]";
} // namespace

SoundHandler& SoundHandler::Instance()
{
    // Each test starts with no handler recorded, as a new run does.
    static const int resetToken = engine::StaticState::Register([] { _instance.Reset(); });
    (void)resetToken;
    if (_instance)
        return *_instance;
    SoundHandler* handler = engine::FindObjectOfType<SoundHandler>();
    if (!handler) {
        engine::GameObject& object = engine::GameObject::Create(HANDLER_OBJECT_NAME);
        engine::Object::DontDestroyOnLoad(object);
        handler = &object.AddComponent<SoundHandler>();
    }
    _instance.Reset(handler);
    return *handler;
}

void SoundHandler::PlaySound(MySoundTypes soundType)
{
    // A type without an entry in the map is ignored and plays nothing.
    auto name = _soundNames.find(static_cast<int>(soundType));
    if (name != _soundNames.end())
        engine::Audio::Play(name->second, _volume);
}

void SoundHandler::StartRunLoop()
{
    // A second loop would overwrite the id of the first, which StopRunLoop could then no longer
    // stop.
    if (IsRunLoopPlaying())
        return;
    _runLoop = engine::Audio::PlayLoop(_runLoopName, _runLoopVolume);
}

void SoundHandler::StopRunLoop()
{
    engine::Audio::Stop(_runLoop);
    _runLoop = 0;
}

bool SoundHandler::IsRunLoopPlaying() const
{
    return _runLoop != 0 && engine::Audio::IsPlaying(_runLoop);
}

void SoundHandler::OnEnable()
{
    engine::Audio::SetMuted(!Settings::SoundEnabled());
}

void SoundHandler::OnDisable()
{
    StopRunLoop();
}

} // namespace Infrastructure
