/*
 * Reduces the haptic requests of a frame to at most one preset. AddVibration queues a type and
 * raises a flag; a coroutine that runs while the handler is enabled wakes at the end of each frame
 * and, if the flag is up, plays the queued type that ranks highest. That pass empties the queue
 * whether or not anything was played. PlayVibration can also be called directly, which skips the
 * ranking.
 */
#include "game/services/VibrationHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Haptics.h"

#include <algorithm>

namespace Infrastructure {

namespace {
constexpr const char* HANDLER_OBJECT_NAME = "[Vibration Handler]";
constexpr const char* SELECTION_PRESET = "Selection";
} // namespace

VibrationHandler& VibrationHandler::Instance()
{
    // Each test starts with no handler recorded, as a new run does.
    static const int resetToken = engine::StaticState::Register([] { _instance.Reset(); });
    (void)resetToken;
    if (_instance)
        return *_instance;
    VibrationHandler* handler = engine::FindObjectOfType<VibrationHandler>();
    if (!handler) {
        engine::GameObject& object = engine::GameObject::Create(HANDLER_OBJECT_NAME);
        engine::Object::DontDestroyOnLoad(object);
        handler = &object.AddComponent<VibrationHandler>();
    }
    _instance.Reset(handler);
    return *handler;
}

void VibrationHandler::AddVibration(MyHapticTypes hapticTypes)
{
    _addedVibrationPerFrame.push_back(hapticTypes);
    _isCanPlayVibro = true;
}

void VibrationHandler::PlayVibration(MyHapticTypes hapticType)
{
    // Selection uses its fixed preset, so its entry in _overrideHapticsType is not consulted.
    if (hapticType == MyHapticTypes::Selection) {
        engine::Haptics::Play(SELECTION_PRESET);
    } else if (auto preset = _overrideHapticsType.find(static_cast<int>(hapticType));
               preset != _overrideHapticsType.end()) {
        engine::Haptics::Play(preset->second);
    }
    // The flag stays as it is: after a direct call, the end-of-frame pass may still run, but finds
    // no earlier requests to play.
    _addedVibrationPerFrame.clear();
}

std::optional<MyHapticTypes> VibrationHandler::CalculateVibrationTypeByOrder() const
{
    // Walks from the last entry, the highest priority, down to 0; testing before the decrement
    // keeps the unsigned index from wrapping, also for an empty list. With LightImpact and Warning
    // queued in the default order, Warning is found first.
    for (size_t i = _orderHaptic.size(); i-- > 0;) {
        const MyHapticTypes candidate = _orderHaptic[i];
        if (std::find(_addedVibrationPerFrame.begin(), _addedVibrationPerFrame.end(), candidate) !=
            _addedVibrationPerFrame.end())
            return candidate;
    }
    return std::nullopt;
}

void VibrationHandler::OnEnable()
{
    _afterFrame = StartCoroutine(PlayAfterEveryFrame());
}

void VibrationHandler::OnDisable()
{
    StopCoroutine(_afterFrame);
}

engine::Routine VibrationHandler::PlayAfterEveryFrame()
{
    // The loop has no exit of its own; OnDisable stops it through _afterFrame.
    while (true) {
        co_await engine::WaitForEndOfFrame{};
        TryPlayVibration();
    }
}

void VibrationHandler::TryPlayVibration()
{
    if (!_isCanPlayVibro)
        return;
    _isCanPlayVibro = false;
    // Requests whose types are all missing from _orderHaptic are dropped, so they do not pile up
    // into later frames.
    if (std::optional<MyHapticTypes> hapticType = CalculateVibrationTypeByOrder())
        PlayVibration(*hapticType);
    else
        _addedVibrationPerFrame.clear();
}

} // namespace Infrastructure
