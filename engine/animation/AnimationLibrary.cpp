/*
 * Loads clips and controllers on first request and hands out shared pointers to the cached
 * results. A controller is parsed with a callback into FindOrLoadClip, so the clips it names land
 * in the same cache as those requested directly. That lookup returns null for a missing file,
 * which Clip turns into an error and the controller parser reports itself.
 */
#include "engine/animation/AnimationLibrary.h"

#include "engine/assets/Assets.h"

namespace engine {

std::shared_ptr<const AnimationClip> AnimationLibrary::FindOrLoadClip(const std::string& path)
{
    if (auto found = _clips.find(path); found != _clips.end())
        return found->second;
    if (!Assets::Exists(path))
        return nullptr;
    std::shared_ptr<const AnimationClip> clip = AnimationClip::Parse(Assets::ReadJson(path), path);
    // Reached only when parsing did not throw, so a bad file is not cached and is read again next
    // time.
    _clips.emplace(path, clip);
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& path)
{
    std::shared_ptr<const AnimationClip> clip = FindOrLoadClip(path);
    if (!clip)
        throw AssetError(path, "", "file not found");
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& path)
{
    if (auto found = _controllers.find(path); found != _controllers.end())
        return found->second;
    if (!Assets::Exists(path))
        throw AssetError(path, "", "file not found");
    std::shared_ptr<const AnimatorController> controller = AnimatorController::Parse(
        Assets::ReadJson(path), path, [this](const std::string& clipPath) { return FindOrLoadClip(clipPath); });
    _controllers.emplace(path, controller);
    return controller;
}

void AnimationLibrary::AddClip(const std::string& path, const Json& document)
{
    // Controllers parsed earlier keep the clip they already hold.
    _clips[path] = AnimationClip::Parse(document, path);
}

void AnimationLibrary::AddController(const std::string& path, const Json& document)
{
    _controllers[path] = AnimatorController::Parse(
        document, path, [this](const std::string& clipPath) { return FindOrLoadClip(clipPath); });
}

void AnimationLibrary::Clear()
{
    _clips.clear();
    _controllers.clear();
}

} // namespace engine
