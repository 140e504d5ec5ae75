#include "engine/audio/Audio.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggFile.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Trace.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace engine {

namespace {
struct AudioState
{
    // Null entries are names that failed to load; they stay silent without logging again.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    // Sounds played while there was no mixer: only checked (LoadClip without decoding), true when they load.
    std::map<std::string, bool, std::less<>> checked;
    bool muted = false;
    bool musicMuted = false;
    float masterGain = 1.0f;
    // Headless loops have no voice; their ids still answer IsPlaying until stopped.
    std::set<Audio::SoundId> silentLoops;
    Audio::SoundId nextSilentLoop = 1;
};

AudioState state;

// The device and its mixer belong to the process, not to a Runtime: tests and sessions come and go around them.
SDL_AudioDeviceID device = 0;
std::unique_ptr<AudioMixer> mixer;
// The mixer belongs to a video run's capture rather than to a device.
bool capturing = false;
// While a played window records (F9), the recording mixes the sound a video frame at a time and the device plays
// those same samples from here, so what is heard is what the video carries.
std::atomic<bool> deviceCapture = false;
std::mutex heardLock;
std::deque<float> heard;
// About a quarter of a second: a backlog beyond it (a device that stalled) is dropped from the oldest end.
constexpr size_t HEARD_LIMIT = Audio::SAMPLE_RATE / 4 * Audio::CHANNELS;

const int RESET_TOKEN = StaticState::Register([] {
    state = AudioState{};
    if (mixer) {
        mixer->StopAll();
        mixer->SetMasterGain(1.0f);
        mixer->SetBusGain(0, 1.0f);
        mixer->SetBusGain(1, 1.0f);
    }
});

size_t BusIndex(Audio::Bus bus)
{
    return static_cast<size_t>(bus);
}

bool BusMuted(Audio::Bus bus)
{
    return bus == Audio::Bus::Music ? state.musicMuted : state.muted;
}

void ApplyGains()
{
    if (!mixer)
        return;
    mixer->SetBusGain(BusIndex(Audio::Bus::Effects), state.muted ? 0.0f : 1.0f);
    mixer->SetBusGain(BusIndex(Audio::Bus::Music), state.musicMuted ? 0.0f : 1.0f);
    mixer->SetMasterGain(state.masterGain);
}

// Names are file stems under sounds/: a name never reaches outside that folder.
bool IsValidName(std::string_view name)
{
    // The cast is needed because isalnum is undefined for negative char values. Dots and slashes
    // fail the test, so "../coin" is refused while "coin-2" passes.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// Reads a sound: decoded, or with `decode` false only checked, so that a run without any mixer (headless, nothing
// recorded) neither decodes what nobody hears nor loses the warning for a missing or broken file. A checked sound
// comes back as an empty clip.
std::shared_ptr<const AudioClip> LoadClip(std::string_view name, bool decode)
{
    if (!IsValidName(name)) {
        Log::Warning("Sound '{}' not played: not a valid sound name", Log::Printable(name));
        return nullptr;
    }
    // The game ships every sound as Ogg Vorbis; a WAV of the same name is read where there is no Ogg.
    const std::string stem = "sounds/" + std::string(name);
    const std::filesystem::path music = Assets::Resolve(stem + ".ogg");
    std::string error;
    std::optional<AudioClip> clip;
    std::string file = stem + ".wav";
    if (std::filesystem::exists(music)) {
        file = stem + ".ogg";
        std::ifstream stream(music, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        if (decode)
            clip = OggFile::Decode(bytes, Audio::SAMPLE_RATE, &error);
        else if (OggFile::Check(bytes, &error))
            clip = AudioClip{};
    } else {
        clip = WavFile::Load(Assets::Resolve(file), Audio::SAMPLE_RATE, &error);
    }
    if (!clip) {
        Log::Warning("Sound '{}' is silent: {} {}", name, file, error);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(*clip));
}

// What the recording mixed, as far as it goes, then silence (the game ran slower than the device).
void PlayHeard(std::span<int16_t> out)
{
    const std::lock_guard<std::mutex> guard(heardLock);
    size_t index = 0;
    for (; index < out.size() && !heard.empty(); ++index) {
        out[index] = static_cast<int16_t>(std::lround(std::clamp(heard.front(), -1.0f, 1.0f) * 32767.0f));
        heard.pop_front();
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(index), out.end(), int16_t{0});
}

void MixCallback(void* userData, Uint8* stream, int length)
{
    const std::span<int16_t> out(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2);
    if (deviceCapture) {
        PlayHeard(out);
        return;
    }
    static_cast<AudioMixer*>(userData)->Mix(out);
}

void TraceSound(std::string_view name, bool loop, Audio::Bus bus)
{
    if (!Trace::Recording())
        return;
    nlohmann::json fields = {{"name", name}};
    if (loop)
        fields["loop"] = true;
    if (bus == Audio::Bus::Music)
        fields["music"] = true;
    Trace::Write("sound", std::move(fields));
}
} // namespace

std::shared_ptr<const AudioClip> Audio::Clip(std::string_view name)
{
    (void)RESET_TOKEN;
    auto found = state.clips.find(name);
    if (found != state.clips.end())
        return found->second;
    // A sound already found broken when checked is not read (nor warned about) again.
    if (auto known = state.checked.find(name); known != state.checked.end() && !known->second)
        return nullptr;
    std::shared_ptr<const AudioClip> clip = LoadClip(name, true);
    state.clips.emplace(std::string(name), clip);
    return clip;
}

namespace {
// Whether a sound loads, for a run with no mixer to play it in.
bool Loads(std::string_view name)
{
    if (auto found = state.clips.find(name); found != state.clips.end())
        return found->second != nullptr;
    auto known = state.checked.find(name);
    if (known == state.checked.end())
        known = state.checked.emplace(std::string(name), LoadClip(name, false) != nullptr).first;
    return known->second;
}
} // namespace

void Audio::Play(std::string_view name, float volume)
{
    if (state.muted)
        return;
    if (!mixer) {
        Loads(name);
        TraceSound(name, false, Bus::Effects);
        return;
    }
    std::shared_ptr<const AudioClip> clip = Clip(name);
    TraceSound(name, false, Bus::Effects);
    mixer->Play(std::move(clip), std::clamp(volume, 0.0f, 1.0f), false);
}

Audio::SoundId Audio::PlayLoop(std::string_view name, float volume, Bus bus)
{
    if (mixer) {
        std::shared_ptr<const AudioClip> clip = Clip(name);
        if (!BusMuted(bus))
            TraceSound(name, true, bus);
        return mixer->Play(std::move(clip), std::clamp(volume, 0.0f, 1.0f), true, BusIndex(bus));
    }
    const bool loads = Loads(name);
    if (!BusMuted(bus))
        TraceSound(name, true, bus);
    if (!loads)
        return 0;
    const SoundId id = state.nextSilentLoop++;
    state.silentLoops.insert(id);
    return id;
}

void Audio::Stop(SoundId sound)
{
    if (mixer)
        mixer->Stop(sound);
    state.silentLoops.erase(sound);
}

bool Audio::IsPlaying(SoundId sound)
{
    if (mixer)
        return mixer->IsPlaying(sound);
    return state.silentLoops.contains(sound);
}

void Audio::SetMuted(bool muted)
{
    state.muted = muted;
    ApplyGains();
}

void Audio::SetMasterGain(float gain)
{
    state.masterGain = std::clamp(gain, 0.0f, 1.0f);
    ApplyGains();
}

float Audio::MasterGain()
{
    return state.masterGain;
}

void Audio::SetMusicMuted(bool muted)
{
    state.musicMuted = muted;
    ApplyGains();
}

bool Audio::IsMusicMuted()
{
    return state.musicMuted;
}

bool Audio::IsMuted()
{
    return state.muted;
}

bool Audio::StartCapture()
{
    if (device) {
        if (!deviceCapture) {
            const std::lock_guard<std::mutex> guard(heardLock);
            heard.clear();
        }
        deviceCapture = true;
        capturing = true;
        return true;
    }
    if (!capturing) {
        mixer = std::make_unique<AudioMixer>(SAMPLE_RATE);
        ApplyGains();
        state.silentLoops.clear();
        capturing = true;
    }
    return true;
}

void Audio::MixCaptured(std::span<float> out)
{
    if (!capturing || !mixer) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    mixer->Mix(out);
    if (!deviceCapture)
        return;
    const std::lock_guard<std::mutex> guard(heardLock);
    heard.insert(heard.end(), out.begin(), out.end());
    if (heard.size() > HEARD_LIMIT)
        heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(heard.size() - HEARD_LIMIT));
}

void Audio::StopCapture()
{
    if (!capturing)
        return;
    capturing = false;
    // The device's mixer stays; it mixes for the device again.
    if (deviceCapture) {
        deviceCapture = false;
        return;
    }
    mixer.reset();
}

bool Audio::IsCapturing()
{
    return capturing;
}

bool Audio::OpenDevice()
{
    if (device)
        return true;
    if (capturing)
        return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Sound is off: no audio output ({})", SDL_GetError());
        return false;
    }
    auto candidate = std::make_unique<AudioMixer>(SAMPLE_RATE);
    SDL_AudioSpec wanted{};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = CHANNELS;
    wanted.samples = 1024;
    wanted.callback = &MixCallback;
    wanted.userdata = candidate.get();
    // SDL converts to whatever the output wants.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device) {
        Log::Warning("Sound is off: no audio output ({})", SDL_GetError());
        return false;
    }
    mixer = std::move(candidate);
    ApplyGains();
    state.silentLoops.clear();
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Audio::CloseDevice()
{
    if (!device)
        return;
    if (deviceCapture) {
        deviceCapture = false;
        capturing = false;
    }
    SDL_CloseAudioDevice(device);
    device = 0;
    mixer.reset();
}

bool Audio::HasDevice()
{
    return device != 0;
}

void Audio::SetDevicePaused(bool paused)
{
    if (device)
        SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

} // namespace engine
