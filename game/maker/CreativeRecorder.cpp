/*
 * Turns key presses into time-scale changes, resource grants, a hidden interface and an end card.
 * Update does the work each frame: it first settles a postponed hide and the time scale, then
 * reads the keys, but once the end card is up it only holds the freeze and fades the sound. The
 * time scale is shared with other game code, so `_chosen` (what was asked for) is kept apart from
 * `_applied` (what this tool last set), and comparing the current value with them shows who owns
 * it. OnDisable undoes what is still in force.
 */
#include "game/maker/CreativeRecorder.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/ScreenOverlay.h"
#include "game/panels/ISceneWindows.h"
#include "game/panels/ResourceHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Brackenfly::Scripts::Creatives {

namespace {
// Time scale 1 is what the game runs at when nothing holds it.
constexpr double NORMAL_TIME = 1.0;

// The key a field names, when it names one.
std::optional<char> KeyOf(const std::string& name)
{
    // "m" and "M" both give 'M', while an empty or longer name such as "F9" gives no key. The cast
    // to unsigned char is needed because toupper is undefined for negative values.
    if (name.size() != 1 || !engine::Input::IsKeyName(name[0]))
        return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
}

// Index 0 gives '1' and 8 gives '9'. Indices have to stay below MAX_PRESETS, as the next character
// after '9' is no digit.
char PresetKey(size_t index)
{
    return static_cast<char>('1' + index);
}

std::string ScaleText(double scale)
{
    return fmt::format("{}x", scale);
}
} // namespace

bool CreativeRecorder::SwitchOn()
{
    // Only the first recorder found is switched on; any others stay as they are.
    CreativeRecorder* found = nullptr;
    engine::Runtime::Current().ForEachObject([&](engine::GameObject& object) {
        if (!found)
            found = object.GetComponent<CreativeRecorder>();
    });
    if (!found) {
        engine::Log::Warning("Creative recorder: no scene holds one to switch on");
        return false;
    }
    // Both switches are set because either the component or its object may have been off.
    found->SetEnabled(true);
    found->GetGameObject().SetActive(true);
    return true;
}

void CreativeRecorder::OnEnable()
{
    const std::vector<double> presets = UsablePresets();
    if (presets.size() != _timeScalePresets.size())
        engine::Log::Warning("Creative recorder: only {} of the {} time-scale presets have a key", presets.size(),
                             _timeScalePresets.size());
    // Problems with the keys are only warned about. With five presets the key 5 clashes, since '5'
    // - '1' = 4 is below 5, while 6 is free. On a clash Update runs both actions for one press.
    for (const auto& [what, name] :
         {std::pair{"grant", &_grantKey}, std::pair{"hide", &_hideInterfaceKey}, std::pair{"end card", &_endCardKey}}) {
        const std::optional<char> key = KeyOf(*name);
        if (!key)
            engine::Log::Warning("Creative recorder: the {} key \"{}\" is not a number key or a letter", what, *name);
        else if (*key >= '1' && static_cast<size_t>(*key - '1') < presets.size())
            engine::Log::Warning("Creative recorder: the {} key {} is also a time-scale key", what, *key);
    }
    engine::ScreenOverlay::SetLines(KeyLines());
    engine::Log::Info("Creative recorder on");
}

void CreativeRecorder::OnDisable()
{
    engine::ScreenOverlay::Clear();
    // Switched off, the tool gives back what it took: normal time, unless a finale holds it, and the interface.
    if (_applied && engine::Time::TimeScale() == *_applied)
        engine::Time::SetTimeScale(NORMAL_TIME);
    _chosen.reset();
    _applied.reset();
    _hidePending = false;
    if (_interfaceHidden)
        SetInterfaceActive(true);
    // The card's freeze set the time scale to 0 without touching `_applied`, so the check above
    // does not undo it; time and sound are given back here.
    if (_endCard) {
        engine::Object::Destroy(_endCard.Get());
        _endCard.Reset(nullptr);
        engine::Audio::SetMasterGain(1.0f);
        engine::Time::SetTimeScale(NORMAL_TIME);
    }
}

void CreativeRecorder::Update()
{
    // Nothing else runs under the card, so no key or preset can change the picture any more.
    if (_endCard) {
        HoldEndCard();
        return;
    }
    // The interface may be built many frames after the hide was asked for, so this looks again
    // each frame until it is found.
    if (_hidePending && engine::FindObjectOfType<UI::ISceneWindows>()) {
        _hidePending = false;
        SetInterfaceActive(false);
    }
    FollowTimeScale();
    const size_t presets = UsablePresets().size();
    for (size_t index = 0; index < presets; ++index)
        if (engine::Input::GetKeyDown(PresetKey(index)))
            SelectPreset(index);
    if (const std::optional<char> key = KeyOf(_grantKey); key && engine::Input::GetKeyDown(*key))
        Grant();
    if (const std::optional<char> key = KeyOf(_hideInterfaceKey); key && engine::Input::GetKeyDown(*key))
        ToggleInterface();
    if (const std::optional<char> key = KeyOf(_endCardKey); key && engine::Input::GetKeyDown(*key))
        ShowEndCard();
}

void CreativeRecorder::ShowEndCard()
{
    if (_endCard)
        return;
    EndCardLook look;
    look.title = _endCardTitle;
    look.action = _endCardAction;
    look.icon = _endCardIcon;
    // The look's texts and icon come from the fields; LevelLook replaces only its colours.
    _endCard.Reset(&CreativeEndCard::Build(GetTransform(), CreativeEndCard::LevelLook(look)));
    _endCardSeconds = 0.0;
    engine::Time::SetTimeScale(0.0);
    engine::Log::Info("Creative recorder: end card");
}

// The last frame stays as it is under the card, whoever would move time on, while the sound fades out.
void CreativeRecorder::HoldEndCard()
{
    // Unscaled time is needed since the scaled delta is zero while the game is frozen. With a fade
    // of 1 second the gain is 0.75 after 0.25 seconds and stays at 0 from 1 second on. A fade of
    // zero or less silences the sound at once and avoids the division.
    _endCardSeconds += engine::Time::UnscaledDeltaTime();
    const double fade = _endCardFadeSeconds > 0.0f ? _endCardSeconds / _endCardFadeSeconds : 1.0;
    engine::Audio::SetMasterGain(static_cast<float>(std::max(0.0, 1.0 - fade)));
    if (engine::Time::TimeScale() != 0.0)
        engine::Time::SetTimeScale(0.0);
}

void CreativeRecorder::SelectPreset(size_t index)
{
    const std::vector<double> presets = UsablePresets();
    if (index >= presets.size())
        return;
    // Stored before the check below, so a choice made during a finale is not lost. Say 0.5 was
    // applied, a finale sets 0.2 and the 2.0 preset is picked: 0.2 is neither 1 nor 0.5, so
    // nothing changes yet. When the finale sets 1 again, FollowTimeScale applies 2.0.
    _chosen = presets[index];
    const double now = engine::Time::TimeScale();
    // Someone else raised the time scale (a finale): the preset waits for it to be given back.
    if (now != NORMAL_TIME && now != _applied.value_or(NORMAL_TIME)) {
        engine::Log::Info("Time scale preset {} ({}) chosen; it applies once the finale gives time back", index + 1,
                          ScaleText(*_chosen));
        return;
    }
    engine::Log::Info("Time scale preset {}: {}", index + 1, ScaleText(*_chosen));
    ApplyChosen();
}

void CreativeRecorder::FollowTimeScale()
{
    if (!_chosen)
        return;
    const double now = engine::Time::TimeScale();
    // Already in force, which is the usual case; returning here also keeps the log line below from
    // repeating each frame.
    if (now == *_chosen)
        return;
    // A time scale neither normal nor ours belongs to a finale; it keeps it until it sets normal time again.
    if (now != NORMAL_TIME && now != _applied.value_or(NORMAL_TIME))
        return;
    engine::Log::Info("Time scale preset {} again", ScaleText(*_chosen));
    ApplyChosen();
}

void CreativeRecorder::ApplyChosen()
{
    engine::Time::SetTimeScale(*_chosen);
    // Remembers the exact value handed over, because the ownership checks compare for equality.
    // Setting the time scale without this would make the tool take its own value for a finale's.
    _applied = *_chosen;
}

void CreativeRecorder::Grant()
{
    if (_grantAmount <= 0) {
        engine::Log::Warning("Creative recorder: the grant amount {} is not above zero", _grantAmount);
        return;
    }
    // From the middle of the screen, so the coins fly from there to the counter.
    const glm::vec3 from(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f, 0.0f);
    UI::ResourceHandler::AddResource(_grantResource, _grantAmount, false, from);
    engine::Log::Info("Creative recorder granted {} {}", _grantAmount, Enums::ResourceTypeName(_grantResource));
}

void CreativeRecorder::ToggleInterface()
{
    // A second press before the interface exists takes the postponed hide back.
    if (_hidePending) {
        _hidePending = false;
        return;
    }
    if (!_interfaceHidden && !engine::FindObjectOfType<UI::ISceneWindows>()) {
        engine::Log::Info("Creative recorder: the interface is hidden once it is built");
        _hidePending = true;
        return;
    }
    // The current hidden flag is also the wanted active state: hidden (true) shows the windows,
    // shown (false) hides them.
    SetInterfaceActive(_interfaceHidden);
}

void CreativeRecorder::SetInterfaceActive(bool active)
{
    auto* windows = engine::FindObjectOfType<UI::ISceneWindows>();
    if (!windows) {
        engine::Log::Warning("Creative recorder: no interface to {}", active ? "show" : "hide");
        return;
    }
    windows->SetActiveAllWindow(active);
    // Changed only once windows were found, so the flag tells what was really done; after a failed
    // attempt the next toggle asks for the same thing again.
    _interfaceHidden = !active;
    engine::Log::Info("Creative recorder: interface {}", active ? "shown" : "hidden");
}

std::vector<double> CreativeRecorder::UsablePresets() const
{
    std::vector<double> presets;
    for (float preset : _timeScalePresets) {
        // Stops at the first bad value instead of skipping it, so each key number matches the
        // position in the list: {0.5, 0, 2} leaves only key 1, and 2 does not slide onto key 2. A
        // value that is not finite ends the list too.
        if (presets.size() == MAX_PRESETS || !std::isfinite(preset) || preset <= 0.0f)
            break;
        presets.push_back(static_cast<double>(preset));
    }
    return presets;
}

// Uses the same UsablePresets and KeyOf as Update, so the list offers only keys that work; an
// action without a valid key gets no line.
std::vector<std::string> CreativeRecorder::KeyLines() const
{
    std::vector<std::string> lines{"Creative recorder"};
    const std::vector<double> presets = UsablePresets();
    for (size_t index = 0; index < presets.size(); ++index)
        lines.push_back(fmt::format("{}  time {}", PresetKey(index), ScaleText(presets[index])));
    if (const std::optional<char> key = KeyOf(_grantKey))
        lines.push_back(fmt::format("{}  +{} {}", *key, _grantAmount, Enums::ResourceTypeName(_grantResource)));
    if (const std::optional<char> key = KeyOf(_hideInterfaceKey))
        lines.push_back(fmt::format("{}  hide / show interface", *key));
    if (const std::optional<char> key = KeyOf(_endCardKey))
        lines.push_back(fmt::format("{}  end card", *key));
    // A fixed text: this class does not read F9 itself.
    lines.push_back("F9  start / stop a video");
    return lines;
}

} // namespace Brackenfly::Scripts::Creatives
