/*
 * Turns a controller document into an immutable state machine in which names have become indices.
 * The order of reading matters: parameters come first because conditions refer to them, and within
 * a layer the states come before the default state and the transitions that name them. Clips are
 * fetched through the caller's loader, and the bones they animate are merged into one list shared
 * by all layers. Layer masks are matched against that list last. Errors go through the
 * ReadContext, whose nested scopes track the position in the document.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimatorHash.h"
#include "engine/animation/AssetReading.h"

#include <algorithm>

namespace engine {

using namespace animation_assets;

namespace {

constexpr const char* ANY_STATE_NAME = "Any";

AnimatorParameter ReadParameter(const Json& value, ReadContext& context)
{
    RequireObject(value, context, {"name", "type", "default"});
    AnimatorParameter parameter;
    {
        // The key is required before its scope opens, so a missing key is reported against the
        // parameter and a bad value against its name. The braces close the scope before the next
        // key is read.
        const Json& name = RequireKey(value, "name", context);
        ReadContext::Scope scope(context, "name");
        parameter.name = ReadString(name, context);
        if (parameter.name.empty())
            context.Fail("a parameter needs a name");
        parameter.hash = AnimatorHash(parameter.name);
    }
    {
        const Json& type = RequireKey(value, "type", context);
        ReadContext::Scope scope(context, "type");
        if (type == "bool")
            parameter.type = ParameterType::Bool;
        else if (type == "trigger")
            parameter.type = ParameterType::Trigger;
        else if (type == "float")
            parameter.type = ParameterType::Float;
        else
            context.Fail("expected \"bool\", \"trigger\" or \"float\"");
    }
    if (value.contains("default")) {
        ReadContext::Scope scope(context, "default");
        // Every kind is stored as a float, with true as 1 and false as 0. A trigger accepts a
        // default too and can therefore start out set.
        if (parameter.type == ParameterType::Float)
            parameter.defaultValue = ReadNumber(value["default"], context);
        else
            parameter.defaultValue = ReadBool(value["default"], context) ? 1.0f : 0.0f;
    }
    return parameter;
}

TransitionCondition ReadCondition(const Json& value, const AnimatorController& controller, ReadContext& context)
{
    RequireObject(value, context, {"parameter", "is", "greater", "less"});
    TransitionCondition condition;
    const Json& name = RequireKey(value, "parameter", context);
    ParameterType type = ParameterType::Bool;
    {
        ReadContext::Scope scope(context, "parameter");
        const std::string text = ReadString(name, context);
        // Resolved to an index here, which is why the parameters must be complete before any layer
        // is read. The indexing below relies on Fail not returning.
        condition.parameter = controller.FindParameter(AnimatorHash(text));
        if (condition.parameter < 0)
            context.Fail("no parameter \"" + text + "\"");
        type = controller.Parameters()[static_cast<size_t>(condition.parameter)].type;
    }
    // A condition carries a single test: one with both "greater" and "less" counts 2 and is
    // refused. A range is written as two conditions.
    const int tests = static_cast<int>(value.contains("is")) + static_cast<int>(value.contains("greater")) +
                      static_cast<int>(value.contains("less"));
    if (tests > 1)
        context.Fail("a condition tests one of \"is\", \"greater\" or \"less\"");
    // The parameter's kind decides which test is allowed, so "greater" on a bool fails for want of
    // "is".
    switch (type) {
    case ParameterType::Trigger:
        if (tests != 0)
            context.Fail("a trigger condition holds while the trigger is set and takes no test");
        condition.mode = ConditionMode::If;
        return condition;
    case ParameterType::Bool: {
        if (!value.contains("is"))
            context.Fail("a bool condition needs \"is\": true or false");
        ReadContext::Scope scope(context, "is");
        condition.mode = ReadBool(value["is"], context) ? ConditionMode::If : ConditionMode::IfNot;
        return condition;
    }
    case ParameterType::Float: {
        // Falls back to "less" when "greater" is absent; if that is missing too, for instance when
        // only "is" was given, the check below rejects the condition.
        const char* key = value.contains("greater") ? "greater" : "less";
        if (!value.contains(key))
            context.Fail("a float condition needs \"greater\" or \"less\"");
        ReadContext::Scope scope(context, key);
        condition.mode = value.contains("greater") ? ConditionMode::Greater : ConditionMode::Less;
        condition.threshold = ReadNumber(value[key], context);
        return condition;
    }
    }
    return condition;
}

int ReadStateName(const Json& value, const AnimatorLayer& layer, bool allowAny, ReadContext& context)
{
    const std::string name = ReadString(value, context);
    // The wildcard is accepted only where the caller allows it, as the source of a transition.
    // Elsewhere "Any" goes on to the state search and fails, since no state may bear that name.
    if (allowAny && name == ANY_STATE_NAME)
        return AnimatorTransition::ANY_STATE;
    const int index = layer.FindState(name);
    if (index < 0)
        context.Fail("no state \"" + name + "\" in layer \"" + layer.name + "\"");
    return index;
}

AnimatorTransition ReadTransition(const Json& value, const AnimatorLayer& layer, const AnimatorController& controller,
                                  ReadContext& context)
{
    RequireObject(value, context, {"from", "to", "toSelf", "exitTime", "duration", "conditions"});
    AnimatorTransition transition;
    {
        const Json& from = RequireKey(value, "from", context);
        ReadContext::Scope scope(context, "from");
        transition.from = ReadStateName(from, layer, true, context);
    }
    {
        const Json& to = RequireKey(value, "to", context);
        ReadContext::Scope scope(context, "to");
        transition.to = ReadStateName(to, layer, false, context);
    }
    if (value.contains("toSelf")) {
        ReadContext::Scope scope(context, "toSelf");
        transition.canTransitionToSelf = ReadBool(value["toSelf"], context);
    }
    if (value.contains("exitTime")) {
        ReadContext::Scope scope(context, "exitTime");
        // Kept as a separate flag because an exit time of 0 is valid and must differ from having
        // none.
        transition.hasExitTime = true;
        transition.exitTime = ReadNumber(value["exitTime"], context);
        if (transition.exitTime < 0.0f)
            context.Fail("exit time must not be negative");
    }
    if (value.contains("duration")) {
        ReadContext::Scope scope(context, "duration");
        transition.duration = ReadNumber(value["duration"], context);
        if (transition.duration < 0.0f)
            context.Fail("duration must not be negative");
    }
    if (value.contains("conditions")) {
        ReadContext::Scope scope(context, "conditions");
        const Json& conditions = RequireArray(value["conditions"], context);
        for (size_t i = 0; i < conditions.size(); ++i) {
            ReadContext::Scope item(context, i);
            transition.conditions.push_back(ReadCondition(conditions[i], controller, context));
        }
    }
    // Tests the parsed list, so an empty "conditions" array counts as no conditions.
    if (transition.conditions.empty() && !transition.hasExitTime)
        context.Fail("a transition needs conditions or an exit time, or it would fire every frame");
    return transition;
}

// True for the masked bone itself and everything below it. The mask "Hips/Spine" covers
// "Hips/Spine/Head" but not "Hips/Spine2", because the character after the prefix must be a slash.
// The size comparison comes first so that this character exists.
bool PathCovers(const std::string& maskPath, const std::string& bone)
{
    return bone == maskPath || (bone.size() > maskPath.size() && bone.compare(0, maskPath.size(), maskPath) == 0 &&
                                bone[maskPath.size()] == '/');
}

} // namespace

// Names are unique within a layer because ReadState refuses repeats, so the first match is the
// only one.
int AnimatorLayer::FindState(std::string_view stateName) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

// Compares hashes only; ReadParameters keeps them distinct.
int AnimatorController::FindParameter(int hash) const
{
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const
{
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].name == layerName)
            return static_cast<int>(i);
    return -1;
}

// Finds the bone or appends it. Entries are not moved or removed, so indices already stored in a
// state's curveBones stay valid while later clips add bones. Paths are compared as exact text.
int AnimatorController::BoneIndex(const std::string& path)
{
    auto found = std::find(_bones.begin(), _bones.end(), path);
    if (found != _bones.end())
        return static_cast<int>(found - _bones.begin());
    _bones.push_back(path);
    return static_cast<int>(_bones.size() - 1);
}

// The layer passed in is still being filled and holds just the states listed before this one.
// Besides returning the state, this may extend _bones with the bones of its clip.
AnimatorState AnimatorController::ReadState(const Json& value, const AnimatorLayer& layer, const ClipLoader& loadClip,
                                            ReadContext& context)
{
    RequireObject(value, context, {"name", "clip", "speed", "loop"});
    AnimatorState state;
    {
        const Json& name = RequireKey(value, "name", context);
        ReadContext::Scope scope(context, "name");
        state.name = ReadString(name, context);
        // "Any" is reserved because a transition's "from" could not tell such a state from the
        // wildcard.
        if (state.name.empty() || state.name == ANY_STATE_NAME)
            context.Fail("a state needs a name other than \"Any\"");
        if (layer.FindState(state.name) >= 0)
            context.Fail("state \"" + state.name + "\" is listed twice");
        state.hash = AnimatorHash(state.name);
    }
    // A missing or null clip gives a state that animates nothing and has no curveBones.
    if (value.contains("clip") && !value["clip"].is_null()) {
        ReadContext::Scope scope(context, "clip");
        state.clipPath = ReadString(value["clip"], context);
        // The loader answers null for a file that does not exist, which is reported here at the
        // place that names it.
        state.clip = loadClip(state.clipPath);
        if (!state.clip)
            context.Fail("clip file \"" + state.clipPath + "\" does not exist");
        // The clip supplies the looping default, and a "loop" key read further down overrides it
        // for this state alone.
        state.loop = state.clip->Loop();
        // Filled in the order of the clip's curves, so curveBones[i] is the bone index for
        // Curves()[i].
        for (const BoneCurve& curve : state.clip->Curves())
            state.curveBones.push_back(BoneIndex(curve.bone));
    }
    if (value.contains("speed")) {
        ReadContext::Scope scope(context, "speed");
        state.speed = ReadNumber(value["speed"], context);
        if (state.speed < 0.0f)
            context.Fail("a state's speed must not be negative");
    }
    if (value.contains("loop")) {
        ReadContext::Scope scope(context, "loop");
        state.loop = ReadBool(value["loop"], context);
    }
    return state;
}

void AnimatorController::ReadLayerSettings(const Json& value, AnimatorLayer& layer, ReadContext& context) const
{
    {
        const Json& name = RequireKey(value, "name", context);
        ReadContext::Scope scope(context, "name");
        layer.name = ReadString(name, context);
        // The layer being read is not in _layers yet, so this finds only earlier layers and cannot
        // match itself.
        if (FindLayer(layer.name) >= 0)
            context.Fail("layer \"" + layer.name + "\" is listed twice");
    }
    if (value.contains("weight")) {
        ReadContext::Scope scope(context, "weight");
        layer.weight = ReadNumber(value["weight"], context);
        if (layer.weight < 0.0f || layer.weight > 1.0f)
            context.Fail("a layer weight lies in [0, 1]");
    }
    if (value.contains("blending")) {
        ReadContext::Scope scope(context, "blending");
        if (value["blending"] == "override")
            layer.blending = LayerBlending::Override;
        else if (value["blending"] == "additive")
            layer.blending = LayerBlending::Additive;
        else
            context.Fail("expected \"override\" or \"additive\"");
    }
    if (value.contains("mask")) {
        ReadContext::Scope scope(context, "mask");
        const Json& mask = RequireArray(value["mask"], context);
        for (size_t i = 0; i < mask.size(); ++i) {
            ReadContext::Scope item(context, i);
            // Stored as written for now; Parse turns the paths into per-bone flags once the bone
            // list is complete.
            layer.mask.push_back(ReadString(mask[i], context));
        }
    }
}

// Reads states, then the default state, then transitions, as the latter two look up states by
// name. It returns the finished layer rather than storing it, but adds to the controller's bone
// list along the way.
AnimatorLayer AnimatorController::ReadLayer(const Json& value, const ClipLoader& loadClip, ReadContext& context)
{
    RequireObject(value, context, {"name", "weight", "blending", "mask", "defaultState", "states", "transitions"});
    AnimatorLayer layer;
    ReadLayerSettings(value, layer, context);
    const Json& states = RequireKey(value, "states", context);
    {
        ReadContext::Scope scope(context, "states");
        RequireArray(states, context);
        if (states.empty())
            context.Fail("a layer needs at least one state");
        for (size_t i = 0; i < states.size(); ++i) {
            ReadContext::Scope item(context, i);
            // Pushed one at a time so that ReadState can see the earlier names when it checks for
            // duplicates.
            layer.states.push_back(ReadState(states[i], layer, loadClip, context));
        }
    }
    if (value.contains("defaultState")) {
        ReadContext::Scope scope(context, "defaultState");
        layer.defaultState = ReadStateName(value["defaultState"], layer, false, context);
    }
    if (value.contains("transitions")) {
        ReadContext::Scope scope(context, "transitions");
        const Json& transitions = RequireArray(value["transitions"], context);
        for (size_t i = 0; i < transitions.size(); ++i) {
            ReadContext::Scope item(context, i);
            layer.transitions.push_back(ReadTransition(transitions[i], layer, *this, context));
        }
    }
    // Sorts transition indices by their source state, with wildcard ones in a list of their own.
    // For sources Idle, Any, Idle, the Idle state gets 0 and 2 and anyStateTransitions gets 1.
    // Walking upwards keeps the written order within each list. The indices point into
    // layer.transitions, so that vector must not be reordered afterwards.
    for (size_t t = 0; t < layer.transitions.size(); ++t) {
        const int from = layer.transitions[t].from;
        if (from == AnimatorTransition::ANY_STATE)
            layer.anyStateTransitions.push_back(static_cast<int>(t));
        else
            layer.states[static_cast<size_t>(from)].transitions.push_back(static_cast<int>(t));
    }
    return layer;
}

void AnimatorController::ReadParameters(const Json& value, ReadContext& context)
{
    ReadContext::Scope scope(context, "parameters");
    const Json& parameters = RequireArray(value, context);
    for (size_t i = 0; i < parameters.size(); ++i) {
        ReadContext::Scope item(context, i);
        AnimatorParameter parameter = ReadParameter(parameters[i], context);
        // Compared by hash, so two different names that hash alike are refused as well; otherwise
        // FindParameter would reach only the first of them.
        if (FindParameter(parameter.hash) >= 0)
            context.Fail("parameter \"" + parameter.name + "\" is listed twice");
        _parameters.push_back(std::move(parameter));
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& document, const std::string& file,
                                                                    const ClipLoader& loadClip)
{
    ReadContext context(file);
    RequireObject(document, context, {"parameters", "layers"});
    // Writable only while it is being built: callers receive a pointer to const, and if reading
    // throws, the partial controller is released.
    auto controller = std::make_shared<AnimatorController>();
    controller->_file = file;
    // Optional, but without it a condition has nothing to refer to, and transitions can use exit
    // times only.
    if (document.contains("parameters"))
        controller->ReadParameters(document["parameters"], context);
    const Json& layers = RequireKey(document, "layers", context);
    ReadContext::Scope scope(context, "layers");
    RequireArray(layers, context);
    if (layers.empty())
        context.Fail("a controller needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) {
        ReadContext::Scope item(context, i);
        // Added only when complete, so the duplicate check for the next layer sees every earlier
        // name.
        controller->_layers.push_back(controller->ReadLayer(layers[i], loadClip, context));
    }
    // Masks are resolved once every clip has named its bones.
    for (AnimatorLayer& layer : controller->_layers) {
        // Each layer gets one flag per bone of the whole controller, including bones first named
        // by later layers. No mask means every flag starts true; otherwise all start false and the
        // loop switches on those covered. With bones "Hips", "Hips/Spine" and "Hips/Leg", the mask
        // "Hips/Spine" gives false, true, false.
        layer.boneInMask.assign(controller->_bones.size(), layer.mask.empty());
        for (size_t b = 0; b < controller->_bones.size(); ++b)
            for (const std::string& maskPath : layer.mask)
                if (PathCovers(maskPath, controller->_bones[b]))
                    layer.boneInMask[b] = true;
    }
    return controller;
}

} // namespace engine
