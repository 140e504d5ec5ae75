#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/services/MySoundTypes.h"
#include "game/services/SerializedDictionary.h"

#include <string>

namespace Infrastructure {

// Turns the game's sound types into the engine's sound files and owns the run loop. One handler serves the whole
// run; while enabled it keeps the engine's mute in step with the sound switch.
class SoundHandler : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<SoundHandler>& fields)
    {
        fields.Field("_soundNames", &SoundHandler::_soundNames)
            .Field("_volume", &SoundHandler::_volume)
            .Field("_runLoopName", &SoundHandler::_runLoopName)
            .Field("_runLoopVolume", &SoundHandler::_runLoopVolume)
            .Field("_contestBeatName", &SoundHandler::_contestBeatName)
            .Field("_musicVolume", &SoundHandler::_musicVolume);
    }

    // The recorded handler; else the first one in the loaded scenes; else a new "[Sound Handler]" object that
    // survives scene loads.
    static SoundHandler& Instance();
    // The recorded handler, never a new one: for stops asked while objects are being torn down.
    static SoundHandler* Existing();

    void PlaySound(MySoundTypes soundType);
    // The tick of a multiplier zone: higher for a higher factor.
    void PlayZoneTick(float factor);
    void StartRunLoop();
    void StopRunLoop();
    bool IsRunLoopPlaying() const;
    void StartContestBeat();
    void StopContestBeat();
    bool IsContestBeatPlaying() const;
    // Plays a music loop on the music bus; the same track asked again plays on where it is.
    void PlayMusic(const std::string& track);
    void StopMusic();
    const std::string& MusicTrack() const { return _musicTrack; }

    // The file stem of a zone's tick: "zone0" for a factor of 1 and below, up to the highest tick.
    static std::string ZoneTickName(float factor);

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline engine::Ref<SoundHandler> _instance;
    // Type value to the name of a file under sounds/.
    Common::SerializedDictionary<int, std::string> _soundNames = {
        {0, "coin"},  {1, "item"}, {2, "punch"},    {3, "saw"},     {4, "ragdoll"}, {5, "tap"},
        {6, "win"},   {7, "lose"}, {8, "click"},    {9, "boss_hit"}, {10, "boss_ko"},
    };
    float _volume = 0.8f;
    std::string _runLoopName = "run";
    // The loop sits under the effects.
    float _runLoopVolume = 0.35f;
    engine::Audio::SoundId _runLoop = 0;
    std::string _contestBeatName = "contest";
    engine::Audio::SoundId _contestBeat = 0;
    // The music sits under the run loop and the effects.
    float _musicVolume = 0.45f;
    std::string _musicTrack;
    engine::Audio::SoundId _music = 0;
};

} // namespace Infrastructure
