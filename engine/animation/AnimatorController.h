#pragma once

#include "engine/animation/AnimationClip.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ParameterType
{
    Bool,
    Trigger,
    Float
};

struct AnimatorParameter
{
    std::string name;
    int hash = 0;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0.0f; // bools and triggers: 0 or 1
};

enum class LayerBlending
{
    Override, // replaces the pose below by the layer's weight
    Additive  // adds the clip's change from its first frame on top of the pose below
};

enum class ConditionMode
{
    If,      // a bool is true, or a trigger is set
    IfNot,   // a bool is false
    Greater, // a float is above the threshold
    Less     // a float is below the threshold
};

struct TransitionCondition
{
    int parameter = 0; // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition
{
    static constexpr int ANY_STATE = -1;

    int from = ANY_STATE;
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f; // in cycles of the source state: 1 is the end of its first pass
    float duration = 0.0f; // cross-fade seconds
    bool canTransitionToSelf = false;
};

struct AnimatorState
{
    std::string name;
    int hash = 0;
    std::string clipPath;
    std::shared_ptr<const AnimationClip> clip; // null: an empty state that leaves the pose below untouched
    float speed = 1.0f;
    bool loop = false;
    std::vector<int> curveBones;  // for each curve of the clip, its index in the controller's bone list
    std::vector<int> transitions; // indices into the layer's transitions, in priority order

    float Length() const { return clip ? clip->Length() : 0.0f; }
};

struct AnimatorLayer
{
    std::string name;
    float weight = 1.0f;
    LayerBlending blending = LayerBlending::Override;
    std::vector<std::string> mask; // bone paths; each covers that bone and everything below it; empty: all bones
    std::vector<bool> boneInMask;  // per controller bone
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // from any state first, then by state, in written order
    std::vector<int> anyStateTransitions;

    int FindState(std::string_view name) const;
};

// A parsed state machine asset. Immutable once parsed and shared by every animator that uses it.
//
// File format:
//   {"parameters": [{"name": "Run", "type": "bool" | "trigger" | "float", "default": false | 0.0}],
//    "layers": [{"name": "Base", "weight": 1, "blending": "override" | "additive", "mask": ["Hips/Spine"],
//                "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "animation/clips/X.clip.json", "speed": 1, "loop": true}],
//                "transitions": [{"from": "Idle" | "Any", "to": "Run", "toSelf": false, "exitTime": 0.9,
//                                 "duration": 0.2,
//                                 "conditions": [{"parameter": "Run", "is": true} | {"parameter": "Attack"} |
//                                                {"parameter": "Speed", "greater": 0.5} | {"parameter": "Speed",
//                                                "less": 0.5}]}]}]}
// A state's "loop" defaults to its clip's. Transitions from "Any" are tried before those of the current state.
class AnimatorController
{
public:
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;

    // Throws AssetError naming the file (the controller's or a clip's), the JSON path and the reason.
    static std::shared_ptr<const AnimatorController> Parse(const Json& document, const std::string& file,
                                                           const ClipLoader& loadClip);

    const std::string& File() const { return _file; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    // Every bone path any clip of the controller animates.
    const std::vector<std::string>& Bones() const { return _bones; }
    int FindParameter(int hash) const;
    int FindLayer(std::string_view name) const;

private:
    int BoneIndex(const std::string& path);
    void ReadParameters(const Json& value, ReadContext& context);
    AnimatorLayer ReadLayer(const Json& value, const ClipLoader& loadClip, ReadContext& context);
    void ReadLayerSettings(const Json& value, AnimatorLayer& layer, ReadContext& context) const;
    AnimatorState ReadState(const Json& value, const AnimatorLayer& layer, const ClipLoader& loadClip,
                            ReadContext& context);

    std::string _file;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
    std::vector<std::string> _bones;
};

} // namespace engine
