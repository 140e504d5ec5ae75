#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// Parsed clips and controllers by asset path (under assets/), each file read once.
class AnimationLibrary
{
public:
    // Throw AssetError for a missing or bad file.
    std::shared_ptr<const AnimationClip> Clip(const std::string& path);
    std::shared_ptr<const AnimatorController> Controller(const std::string& path);

    // Parses a document as if it were the file at `path` (tests and generated content); replaces a cached one.
    void AddClip(const std::string& path, const Json& document);
    void AddController(const std::string& path, const Json& document);
    void Clear();

private:
    std::shared_ptr<const AnimationClip> FindOrLoadClip(const std::string& path);

    std::map<std::string, std::shared_ptr<const AnimationClip>> _clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> _controllers;
};

} // namespace engine
