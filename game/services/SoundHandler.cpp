/*
 * Plays one-shot sounds and keeps three loops (run, contest beat, music), each known by the id the
 * audio engine returned, with 0 meaning no loop. Starting a loop that still plays does nothing, so
 * callers may repeat the request; stopping sets the id back to 0. Enabling the component copies
 * the stored sound and music switches into the engine, and disabling it stops all three loops.
 */
#include "game/services/SoundHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "game/services/Settings.h"

#include <algorithm>
#include <cmath>

namespace Infrastructure {

namespace {
constexpr const char* HANDLER_OBJECT_NAME = "[Sound Handler]";
// Ticks shipped: zone0 .. zone7.
constexpr int ZONE_TICKS = 8;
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
    // Recorded whether found or created, so later calls return at the check above without
    // searching the scenes again.
    _instance.Reset(handler);
    return *handler;
}

SoundHandler* SoundHandler::Existing()
{
    return _instance.Get();
}

void SoundHandler::PlaySound(MySoundTypes soundType)
{
    // A type with no entry in the table plays nothing.
    auto name = _soundNames.find(static_cast<int>(soundType));
    if (name != _soundNames.end())
        engine::Audio::Play(name->second, _volume);
}

std::string SoundHandler::ZoneTickName(float factor)
{
    // Two ticks an octave of the factor: x1.5, x2, x3, x5 and x10 each get their own.
    const double step = factor > 1.0f ? std::round(2.0 * std::log2(static_cast<double>(factor))) : 0.0;
    // Factor 3 gives 2 x log2(3) = 3.17, so "zone3"; factor 10 gives 6.64, so "zone7". Larger
    // factors are held at "zone7", the last tick there is.
    return "zone" + std::to_string(std::clamp(static_cast<int>(step), 0, ZONE_TICKS - 1));
}

void SoundHandler::PlayZoneTick(float factor)
{
    engine::Audio::Play(ZoneTickName(factor), _volume);
}

void SoundHandler::StartContestBeat()
{
    if (IsContestBeatPlaying())
        return;
    _contestBeat = engine::Audio::PlayLoop(_contestBeatName, _volume);
}

void SoundHandler::StopContestBeat()
{
    engine::Audio::Stop(_contestBeat);
    _contestBeat = 0;
}

bool SoundHandler::IsContestBeatPlaying() const
{
    // A non-zero id whose loop no longer plays counts as stopped, so the next start begins a new
    // loop.
    return _contestBeat != 0 && engine::Audio::IsPlaying(_contestBeat);
}

void SoundHandler::PlayMusic(const std::string& track)
{
    if (track == _musicTrack && _music != 0 && engine::Audio::IsPlaying(_music))
        return;
    StopMusic();
    _musicTrack = track;
    _music = engine::Audio::PlayLoop(track, _musicVolume, engine::Audio::Bus::Music);
}

void SoundHandler::StopMusic()
{
    engine::Audio::Stop(_music);
    _music = 0;
    _musicTrack.clear();
}

void SoundHandler::StartRunLoop()
{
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
    engine::Audio::SetMusicMuted(!Settings::MusicEnabled());
}

void SoundHandler::OnDisable()
{
    StopRunLoop();
    StopContestBeat();
    StopMusic();
}

} // namespace Infrastructure
