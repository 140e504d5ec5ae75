/*
 * Builds prefabs, parses JSON and switches scenes against the fixture assets, then checks the
 * objects that come out or the errors that are raised. AssetTest registers a probe component under
 * a fixed type name and points the asset root at the fixtures, so that JSON there and in the tests
 * can name the probe. A shared counter shows how many probes woke, which tells a finished build
 * from one that was given up. Scene changes are requested first and checked after context.Frame(),
 * where the requested work is carried out.
 */
#include "support/SceneTestContext.h"
#include "support/TestPaths.h"

#include "engine/assets/Assets.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Raised by every probe's Awake and set back to zero by the AssetTest constructor, so a count
// belongs to one test. Within a test it keeps adding up.
int probesAwake = 0;

class Probe : public Behaviour
{
public:
    static void Reflect(Fields<Probe>& fields)
    {
        // These strings are the JSON keys: the "_label" in an override's component object lands in
        // Probe::_label through this list.
        fields.Field("_label", &Probe::_label).Field("_values", &Probe::_values).Field("_target", &Probe::_target);
    }
    std::string _label;
    std::vector<int> _values;
    // Filled from a JSON object such as {"ref": "Copy", "component": "AssetTestProbe"}. It tests
    // false when it leads to nothing, so the tests assert it before following it.
    Ref<Probe> _target;
    void Awake() override { ++probesAwake; }
};

class AssetTest : public ::testing::Test
{
protected:
    AssetTest()
    {
        // JSON selects the class by this string and not by its C++ name, so it must equal the
        // "type" values used in the assets. The context member is built before this body runs, so
        // the runtime exists by now.
        ComponentRegistry::Instance().Register<Probe>("AssetTestProbe");
        Assets::SetRoot(std::string(TOBBLE_TEST_FIXTURES) + "/assets");
        probesAwake = 0;
    }
    testing_support::SceneTestContext context;
};

TEST_F(AssetTest, PrefabBuildsWithFieldsAndInternalReferences)
{
    GameObject& unit = PrefabLoader::Instantiate("prefabs/Unit.json");
    Probe* probe = unit.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->_label, "root");
    EXPECT_EQ(probe->_values, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(probe->_target);
    EXPECT_EQ(probe->_target->_label, "model");
    // Comparing addresses rather than labels proves that the reference leads into this very
    // instance, not to an equal probe in some other copy of the prefab.
    EXPECT_EQ(&probe->_target->GetGameObject(), &unit.GetTransform().Find("Model")->GetGameObject());
    EXPECT_EQ(unit.GetTransform().Position(), glm::vec3(0, 1, 0));
    // One probe sits on the root and one on Model, and each woke exactly once.
    EXPECT_EQ(probesAwake, 2);
}

TEST_F(AssetTest, AnOverrideAddsComponentsToAnObjectInsideThePrefab)
{
    // The override's path is relative to the prefab's root, while its "ref" uses the name the
    // object has in the scene, "Copy".
    const Json document = Json::parse(R"({"name": "S", "objects": [{"name": "Copy", "prefab": "prefabs/Unit.json",
        "overrides": [{"path": "Model", "components": [{"type": "AssetTestProbe", "_label": "added",
                                                        "_target": {"ref": "Copy", "component": "AssetTestProbe"}}]}]}]})");
    GameObject& copy = *PrefabLoader::BuildScene(document, "s.json", context.Runtime().ActiveScene()).at(0);
    const std::vector<Probe*> probes = copy.GetTransform().Find("Model")->GetGameObject().GetComponents<Probe>();
    // One probe comes from the prefab and one from the override. The added one comes after it,
    // hence index 1 below.
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[1]->_label, "added");
    ASSERT_TRUE(probes[1]->_target);
    // "root" is the label the prefab gives its own root probe, so a reference written in the scene
    // can reach a component that the prefab brought in.
    EXPECT_EQ(probes[1]->_target->_label, "root");
    // The template itself is left as it was.
    EXPECT_EQ(PrefabLoader::Instantiate("prefabs/Unit.json")
                  .GetTransform()
                  .Find("Model")
                  ->GetGameObject()
                  .GetComponents<Probe>()
                  .size(),
              1u);
}

TEST_F(AssetTest, BadAssetsNameFilePathAndReasonAndLeaveNothing)
{
    // The path leads from the document's root to the offending value: "/components/0/_values/1" is
    // the second entry of the first component's list. It is empty for a syntax error, where no
    // document exists to point into. The reason needs to be only a part of the real message.
    struct Case
    {
        const char* file;
        const char* jsonPath;
        const char* reason;
    };
    const Case cases[] = {
        {"bad/Syntax.json", "", "JSON syntax error at line 2"},
        {"bad/UnknownType.json", "/children/0/components/0", "unknown component type \"NoSuchComponent\""},
        {"bad/WrongType.json", "/components/0/_values/1", "expected an integer, got a string"},
        {"bad/Dangling.json", "/components/0/_target", "no object at \"Dangling/Missing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        size_t before = 0;
        context.Runtime().ForEachObject([&](GameObject&) { ++before; });
        try {
            PrefabLoader::Instantiate(c.file);
            ADD_FAILURE() << "expected an asset error";
        } catch (const AssetError& error) {
            EXPECT_EQ(error.File, c.file);
            EXPECT_EQ(error.JsonPath, c.jsonPath);
            EXPECT_NE(error.Reason.find(c.reason), std::string::npos) << error.Reason;
        }
        size_t after = 0;
        // Only living objects count here, so one that was destroyed during the failed build but is
        // still listed does not upset the comparison.
        context.Runtime().ForEachObject([&](GameObject& object) { after += object.IsAlive() ? 1 : 0; });
        EXPECT_EQ(after, before);
        // The counter is not reset between cases, so zero here means that no probe has woken in
        // this case or in an earlier one.
        EXPECT_EQ(probesAwake, 0);
    }
}

TEST(ParseJsonTest, NestingIsBoundedAndNumbersNoDoubleHoldsAreRefused)
{
    // Gives balanced brackets: nested(3) is "[[[]]]", valid JSON that is three deep.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(Assets::ParseJson(nested(Assets::MAX_JSON_DEPTH), "deep.json"));
    // Brackets inside a string are text, not nesting.
    EXPECT_NO_THROW(Assets::ParseJson("[\"" + std::string(500, '[') + "\\\"\"]", "text.json"));
    struct Case
    {
        std::string text;
        const char* reason;
    };
    // The first case is one level over the limit that was accepted above, which pins the boundary
    // from both sides. 1e999 is well-formed JSON, but the largest double is about 1.8e308.
    const Case cases[] = {{nested(Assets::MAX_JSON_DEPTH + 1), "nested more than 100 deep"},
                          {nested(10000), "nested more than 100 deep"},
                          {"{\"z\": 1e999}", "number overflow"}};
    for (const Case& c : cases) {
        try {
            Assets::ParseJson(c.text, "hostile.json");
            ADD_FAILURE() << c.reason;
        } catch (const AssetError& error) {
            EXPECT_EQ(error.File, "hostile.json");
            EXPECT_NE(error.Reason.find(c.reason), std::string::npos) << error.Reason;
        }
    }
}

TEST_F(AssetTest, SingleLoadReplacesScenesAndKeepsPersistentObjects)
{
    SceneManager::LoadSceneNow(0);
    GameObject& keeper = *SceneManager::GetActiveScene().GetRootGameObjects().at(0);
    Object::DontDestroyOnLoad(keeper);
    GameObject& temporary = GameObject::Create("Temporary");
    // A Ref can be asked whether its object still lives. After the frame the plain reference
    // `temporary` must not be touched.
    Ref<GameObject> temporaryRef = &temporary;
    // This only requests the change; the frame that follows carries it out, so the checks have to
    // come after it.
    SceneManager::LoadScene(1);
    context.Frame();
    EXPECT_FALSE(temporaryRef);
    EXPECT_TRUE(keeper.IsAlive());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
    const auto scenes = context.TraceOf("scene");
    // The number of scene events is left open; only the last one is pinned, as the load of scene
    // 1.
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes.back()["event"], "loaded");
    EXPECT_EQ(scenes.back()["name"], "Second");
    EXPECT_EQ(scenes.back()["index"], 1);
}

TEST_F(AssetTest, AdditiveAsyncLoadCompletesOnTheNextFrameWithOverridesApplied)
{
    SceneManager::LoadSceneNow(0);
    std::vector<std::string> order;
    auto operation = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    // Subscribing after LoadSceneAsync has returned is early enough, because completion waits for
    // the frame. The `order` list proves it: "frame 1 starts" is pushed before the callback adds
    // its entry.
    operation->Completed += Delegate<AsyncOperation&>(
        [&](AsyncOperation& op) { order.push_back("completed " + std::to_string(op.Progress())); });
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 0.0f);
    order.push_back("frame 1 starts");
    context.Frame();
    EXPECT_TRUE(operation->IsDone());
    // std::to_string writes a float with six decimals, so a progress of 1 reads "1.000000" inside
    // the callback.
    EXPECT_EQ(order, (std::vector<std::string>{"frame 1 starts", "completed 1.000000"}));
    Scene* second = operation->GetScene();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
    GameObject* pointer = second->GetRootGameObjects().at(1);
    Probe* probe = pointer->GetComponent<Probe>();
    ASSERT_TRUE(probe->_target);
    // The label is read through a reference between objects, so it shows both that the reference
    // was resolved and that the override reached its target.
    EXPECT_EQ(probe->_target->_label, "overridden");

    // `second` belongs to the scene being unloaded and is not used again after the next frame.
    auto unload = SceneManager::UnloadSceneAsync(*second);
    context.Frame();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);
}

} // namespace
