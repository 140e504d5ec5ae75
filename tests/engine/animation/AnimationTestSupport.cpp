/*
 * Builds the rigs, in-memory clips and event log that the animation tests share. A test puts its
 * clips into the library, makes a rig, then attaches an animator through Animate, which registers
 * the controller, selects it and adds a recorder. While frames run, clip events reach the
 * recorder's handlers, which log them for the test to read. Rigs come either from a list of bone
 * paths or from a prefab's JSON.
 */
#include "AnimationTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace animation_test {

size_t EventRecorder::Count(const std::string& function) const
{
    return static_cast<size_t>(
        std::count_if(heard.begin(), heard.end(), [&](const Heard& entry) { return entry.function == function; }));
}

std::vector<std::string> EventRecorder::Functions() const
{
    std::vector<std::string> functions;
    for (const Heard& entry : heard)
        functions.push_back(entry.function);
    return functions;
}

// The entry is stored before the animator may be switched off, so the event that causes the switch
// is itself in the log. Without an animator the state time is logged as 0.
void EventRecorder::Note(const char* function)
{
    Animator* animator = GetComponent<Animator>();
    heard.push_back({function, Time::FrameCount(), animator ? animator->StateTime(layer) : 0.0});
    if (animator && disableOn == function)
        animator->SetEnabled(false);
}

AnimationTest::AnimationTest()
{
    ComponentRegistry::Instance().Register<EventRecorder>("AnimationTestEventRecorder");
}

// Parents have to be listed before their children: for "Hips/Spine" the slash is at 4, so "Hips"
// is looked up in the rig made so far and "Spine" is created under it.
GameObject& AnimationTest::MakeRig(const std::vector<std::string>& bones, const std::string& name)
{
    GameObject& rig = GameObject::Create(name);
    for (const std::string& path : bones) {
        const size_t slash = path.rfind('/');
        Transform* parent =
            slash == std::string::npos ? &rig.GetTransform() : rig.GetTransform().Find(path.substr(0, slash));
        EXPECT_NE(parent, nullptr) << path;
        GameObject::Create(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
    }
    return rig;
}

Transform& AnimationTest::Bone(GameObject& rig, const std::string& path)
{
    Transform* bone = rig.GetTransform().Find(path);
    if (!bone)
        throw std::runtime_error("no bone " + path);
    return *bone;
}

// Clips named by the controller must already be in the library, because adding a controller checks
// its clip paths.
Animator& AnimationTest::Animate(GameObject& rig, const Json& controller, const std::string& path)
{
    Library().AddController(path, controller);
    Animator& animator = rig.AddComponent<Animator>();
    animator.SetController(path);
    rig.AddComponent<EventRecorder>();
    return animator;
}

namespace {

// Builds depth first. `made` is set before the children are built, and only the outermost caller
// uses it, to get the root.
void BuildBones(const Json& node, Transform* parent, GameObject*& made)
{
    GameObject& object = GameObject::Create(node.value("name", std::string("Object")), parent);
    made = &object;
    if (node.contains("transform")) {
        const Json& transform = node["transform"];
        // A missing key takes the neutral value; for scale that is 1, since 0 would collapse the
        // bone.
        auto vec = [&](const char* key, glm::vec3 fallback) {
            if (!transform.contains(key))
                return fallback;
            const Json& v = transform[key];
            return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        };
        object.GetTransform().SetLocalPosition(vec("position", glm::vec3(0.0f)));
        object.GetTransform().SetLocalEulerAngles(vec("rotation", glm::vec3(0.0f)));
        object.GetTransform().SetLocalScale(vec("scale", glm::vec3(1.0f)));
    }
    GameObject* child = nullptr;
    for (const Json& childNode : node.value("children", Json::array()))
        BuildBones(childNode, &object.GetTransform(), child);
}

} // namespace

GameObject& AnimationTest::Skeleton(const std::string& prefabPath)
{
    GameObject* root = nullptr;
    BuildBones(Assets::ReadJson(prefabPath), nullptr, root);
    return *root;
}

Animator& AnimationTest::Character(const std::string& controllerPath)
{
    GameObject& rig = Skeleton();
    Animator& animator = rig.AddComponent<Animator>();
    animator.SetController(controllerPath);
    rig.AddComponent<EventRecorder>();
    return animator;
}

// Two equal keys at 0 and `length` keep the value constant between them. A null position or
// rotation leaves that channel out of the curve.
Json HoldClip(const std::string& bone, const Json& position, const Json& euler, float length, bool loop)
{
    Json curve = {{"bone", bone}};
    if (!position.is_null())
        curve["position"] = Json::array({Json::array({0.0f, position[0], position[1], position[2]}),
                                         Json::array({length, position[0], position[1], position[2]})});
    if (!euler.is_null())
        curve["rotation"] = Json::array(
            {Json::array({0.0f, euler[0], euler[1], euler[2]}), Json::array({length, euler[0], euler[1], euler[2]})});
    return {{"length", length}, {"loop", loop}, {"curves", Json::array({curve})}};
}

Json EventClip(float length, bool loop, const std::vector<std::pair<float, std::string>>& events)
{
    Json list = Json::array();
    for (const auto& [time, function] : events)
        list.push_back({{"time", time}, {"function", function}});
    return {{"length", length}, {"loop", loop}, {"events", list}};
}

float AngleDegrees(glm::quat a, glm::quat b)
{
    // q and -q are the same turn, hence the absolute value. Rounding can push the dot product past
    // 1, where acos gives NaN. Identity against 90 degrees about x: cosine 0.7071, acos 45
    // degrees, doubled 90.
    const float cosine = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(cosine));
}

} // namespace animation_test
