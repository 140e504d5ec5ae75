/*
 * Checks the order of component callbacks as objects are created, switched, updated and destroyed.
 * Recorder writes its tag and the callback's name to a shared journal, which the fixture points at
 * its own list while a test runs. A test acts, runs a frame where needed and calls Take, which
 * returns the new lines and empties the list, so each comparison covers one step. Two Recorder
 * fields let it destroy or switch others from inside Update, which tests changes made in the
 * middle of a pass.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;
// AddComponent may call Awake before it returns, too early for a tag set afterwards, so the next
// Recorder picks its tag up from here while it is constructed.
std::string nextTag;
bool recordFixedUpdate = false;

class Recorder : public Behaviour
{
public:
    std::string tag = nextTag;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override
    {
        if (recordFixedUpdate)
            Note("FixedUpdate");
    }
    void Update() override
    {
        Note("Update");
        if (destroyInUpdate)
            Object::Destroy(destroyInUpdate.Get());
        // A Ref to a destroyed component reads as null, so such entries are skipped.
        for (Ref<Recorder>& other : switchInUpdate)
            if (other)
                other->SetEnabled(!other->IsEnabled());
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    Ref<GameObject> destroyInUpdate;
    std::vector<Ref<Recorder>> switchInUpdate;

private:
    void Note(const char* callback)
    {
        if (journal)
            journal->push_back(tag + "." + callback);
    }
};

class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override { journal = &lines; }
    void TearDown() override
    {
        // The list is declared after the context and so is destroyed before it. Callbacks raised
        // while the context goes away would otherwise write to a dead vector.
        journal = nullptr;
        recordFixedUpdate = false;
    }
    Recorder& Add(GameObject& object, std::string tag)
    {
        nextTag = std::move(tag);
        return object.AddComponent<Recorder>();
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    testing_support::SceneTestContext context;
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtAddThenStartBeforeFirstUpdate)
{
    GameObject& parent = GameObject::Create("Parent");
    Add(parent, "p");
    GameObject& child = GameObject::Create("Child", &parent.GetTransform());
    Add(child, "c");
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    context.Frame();
    // Each pass visits both objects before the next pass begins. Start runs once only, so it is
    // missing from the second frame.
    EXPECT_EQ(Take(), (Lines{"p.Start", "c.Start", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
    recordFixedUpdate = true;
    context.Frame();
    EXPECT_EQ(Take(),
              (Lines{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveChildWakesWhenActivatedLater)
{
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.GetTransform());
    child.SetActive(false);
    Add(child, "c");
    // Adding a component to an inactive object does not wake it, and neither does a frame.
    EXPECT_TRUE(Take().empty());
    context.Frame();
    EXPECT_TRUE(Take().empty());
    child.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"c.OnDisable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Switching the parent off leaves the child's own flag alone, which is why switching the
    // parent on again is enough to bring the child back.
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    context.Frame();
    // Start comes only now, as no frame ran between waking and the parent's switching off. Awake
    // is not repeated.
    EXPECT_EQ(Take(), (Lines{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtEndOfFrameChildrenFirst)
{
    GameObject& killer = GameObject::Create("Killer");
    Recorder& recorder = Add(killer, "k");
    GameObject& victim = GameObject::Create("Victim");
    Add(victim, "v");
    GameObject& child = GameObject::Create("Child", &victim.GetTransform());
    Add(child, "c");
    context.Frame();
    Take();
    recorder.destroyInUpdate = &victim;
    Ref<GameObject> victimRef = &victim;
    context.Frame();
    EXPECT_FALSE(victimRef);
    // The victim still gets the rest of the frame's passes. Then every OnDisable comes before the
    // first OnDestroy, with the child ahead of its parent in both rounds.
    EXPECT_EQ(Take(), (Lines{"k.Update", "v.Update", "c.Update", "k.LateUpdate", "v.LateUpdate", "c.LateUpdate",
                             "c.OnDisable", "v.OnDisable", "c.OnDestroy", "v.OnDestroy"}));
    context.Frame();
    EXPECT_EQ(Take(), (Lines{"k.Update", "k.LateUpdate"}));
}

// Callbacks follow the making of the objects, then the adding of components, whatever order they were switched on
// in; one switched on during a pass is called in it only when it comes later than the caller.
TEST_F(LifecycleTest, PassesKeepObjectOrderWhileComponentsSwitchDuringThem)
{
    GameObject& first = GameObject::Create("First");
    Recorder& a = Add(first, "a");
    GameObject& second = GameObject::Create("Second");
    Recorder& b = Add(second, "b");
    GameObject& third = GameObject::Create("Third");
    Recorder& c = Add(third, "c");
    // Added last but to the first object, so a2 must still run right after a and before b.
    Recorder& late = Add(first, "a2");
    context.Frame();
    Take();
    a.SetEnabled(false);
    c.SetEnabled(false);
    late.SetEnabled(false);
    // Switching off and on again must not move a2 to the back of the order.
    late.SetEnabled(true);
    b.switchInUpdate = {&a, &c};
    context.Frame();
    // During its Update b switches a and c on. The turn of a has passed, so it gets only
    // LateUpdate in this frame, while c is still to come and gets both.
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "c.OnDisable", "a2.OnDisable", "a2.OnEnable", "a2.Update", "b.Update",
                             "a.OnEnable", "c.OnEnable", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
                             "c.LateUpdate"}));
    // Now c is on, so b switches it off before its turn, and c gets neither Update nor LateUpdate.
    b.switchInUpdate = {&c};
    context.Frame();
    EXPECT_EQ(Take(), (Lines{"a.Update", "a2.Update", "b.Update", "c.OnDisable", "a.LateUpdate", "a2.LateUpdate",
                             "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotStartUntilEnabled)
{
    GameObject& object = GameObject::Create("Object");
    object.SetActive(false);
    Recorder& recorder = Add(object, "r");
    // Disabled while the object is still inactive, so activation meets a component that may wake
    // but not be enabled.
    recorder.SetEnabled(false);
    object.SetActive(true);
    context.Frame();
    // Awake needs only an active object; OnEnable and Start also need the component to be enabled.
    EXPECT_EQ(Take(), (Lines{"r.Awake"}));
    recorder.SetEnabled(true);
    context.Frame();
    EXPECT_EQ(Take(), (Lines{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsNullAfterDestroyAndArrowThrows)
{
    GameObject& object = GameObject::Create("Object");
    Ref<Recorder> recorder = &Add(object, "r");
    EXPECT_TRUE(recorder);
    Object::DestroyImmediate(&object);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(recorder, nullptr);
    // The arrow checks its target first and throws, so the tag of the destroyed component is not
    // read.
    EXPECT_THROW(recorder->tag.size(), MissingReferenceError);
}

} // namespace
