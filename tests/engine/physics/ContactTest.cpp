/*
 * Checks which collider pairs report trigger and collision events, to whom, and in which step. The
 * fixture journals each callback as a line that names the receiver, the event and the other
 * object; collision lines add the other side's body, or "-" without one, and the collider that
 * touched. A test builds overlapping or moving objects, steps the world and compares the lines
 * that Take hands over and clears. Leftover lines would be counted in the next comparison, so
 * loops that reuse the scene step and call Take after their clean-up.
 */
#include "PhysicsTestScene.h"

#include <gmock/gmock.h>

using namespace physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

using ContactTest = PhysicsTest;

// Crosses how an object moves with whether its collider is a trigger. Static here means that it
// has no Rigidbody at all. The values index the table in KindName, so both must keep the same
// order.
enum class Kind
{
    StaticSolid,
    StaticTrigger,
    KinematicSolid,
    KinematicTrigger,
    DynamicSolid,
    DynamicTrigger
};

const char* KindName(Kind kind)
{
    static const char* names[] = {"StaticSolid",      "StaticTrigger", "KinematicSolid",
                                  "KinematicTrigger", "DynamicSolid",  "DynamicTrigger"};
    return names[static_cast<int>(kind)];
}

bool IsTrigger(Kind kind)
{
    return kind == Kind::StaticTrigger || kind == Kind::KinematicTrigger || kind == Kind::DynamicTrigger;
}
bool HasBody(Kind kind)
{
    return kind != Kind::StaticSolid && kind != Kind::StaticTrigger;
}
bool IsDynamic(Kind kind)
{
    return kind == Kind::DynamicSolid || kind == Kind::DynamicTrigger;
}

TEST_F(ContactTest, WhichPairsMeetFollowsTriggersBodiesAndDynamics)
{
    const Kind kinds[] = {Kind::StaticSolid,      Kind::StaticTrigger, Kind::KinematicSolid,
                          Kind::KinematicTrigger, Kind::DynamicSolid,  Kind::DynamicTrigger};
    // Starting j at i visits each unordered pair once, including a kind with itself: 6 * 7 / 2 =
    // 21 pairs.
    for (size_t i = 0; i < std::size(kinds); ++i)
        for (size_t j = i; j < std::size(kinds); ++j) {
            const Kind a = kinds[i];
            const Kind b = kinds[j];
            auto build = [&](const char* name, Kind kind, float x) -> GameObject& {
                GameObject& object = Make(name, glm::vec3(x, 0, 0));
                Box(object, glm::vec3(1), IsTrigger(kind));
                if (HasBody(kind))
                    Body(object, !IsDynamic(kind), false);
                return object;
            };
            GameObject& first = build("A", a, 0.0f);
            // Boxes of size 1 whose centres are 0.6 apart overlap by 0.4, so silence can only come
            // from the rules for the pair.
            GameObject& second = build("B", b, 0.6f);
            context.FixedStep();
            // Trigger events need a trigger on at least one side and a body on at least one side.
            // Collisions need two solids, one of them dynamic. Otherwise the list stays empty: two
            // kinematic solids, for example, report nothing, nor does a static trigger with a
            // static solid.
            Lines expected;
            if ((IsTrigger(a) || IsTrigger(b)) && (HasBody(a) || HasBody(b)))
                expected = {"A trigger enter B", "B trigger enter A"};
            else if (!IsTrigger(a) && !IsTrigger(b) && (IsDynamic(a) || IsDynamic(b)))
                expected = {std::string("A collision enter B body=") + (HasBody(b) ? "B" : "-") + " via=B",
                            std::string("B collision enter A body=") + (HasBody(a) ? "A" : "-") + " via=A"};
            EXPECT_THAT(Take(), UnorderedElementsAreArray(expected)) << KindName(a) << " with " << KindName(b);
            Object::DestroyImmediate(&first);
            Object::DestroyImmediate(&second);
            // Clears any exit lines of the destroyed pair, so that the next pair starts with an
            // empty journal.
            context.FixedStep();
            Take();
        }
}

TEST_F(ContactTest, MovingBodyEntersAndLeavesAStaticTriggerInTheStepsItTouches)
{
    GameObject& zone = Make("Zone", glm::vec3(5, 0, 0));
    Box(zone, glm::vec3(2), true);
    GameObject& ball = Make("Ball", glm::vec3(0, 0, 0));
    Sphere(ball, 0.5f);
    Body(ball, false, false).SetVelocity(glm::vec3(10, 0, 0));

    // Contacts are found from the poses the step starts with: x = 0.2 per step, the ball's edge reaches the
    // zone (x = 4) at x = 3.6, which the 19th step starts from, and leaves it at x = 6.6 (34th step).
    std::vector<std::pair<int, std::string>> seen;
    // Step n starts from x = 0.2 * (n - 1). Step 18 starts at 3.4 with the ball's front at 3.9,
    // still short of the zone, and step 19 at 3.6 with it at 4.1. Step 33 starts at 6.4 with the
    // back at 5.9, still inside, and step 34 at 6.6 with it at 6.1.
    for (int step = 1; step <= 40; ++step) {
        context.FixedStep();
        for (const std::string& line : Take())
            seen.emplace_back(step, line);
    }
    using Seen = std::vector<std::pair<int, std::string>>;
    EXPECT_THAT(seen, UnorderedElementsAre(Seen::value_type{19, "Ball trigger enter Zone"},
                                           Seen::value_type{19, "Zone trigger enter Ball"},
                                           Seen::value_type{34, "Ball trigger exit Zone"},
                                           Seen::value_type{34, "Zone trigger exit Ball"}));
}

TEST_F(ContactTest, TwoTriggersMeetWhenOneHasAKinematicBody)
{
    GameObject& coin = Make("Coin", glm::vec3(0, 0, 3));
    Sphere(coin, 0.5f, true);
    GameObject& collector = Make("Collector", glm::vec3(0, 0, 0));
    Sphere(collector, 1.0f, true);
    // The coin has no body, so this kinematic one is what lets the two triggers meet.
    Rigidbody& body = Body(collector, true);

    // The radii add up to 1.5. At z = 1 the centres are 2 apart, so nothing is reported; at z = 2
    // they are 1 apart and overlap.
    body.MovePosition(glm::vec3(0, 0, 1.0f));
    Steps(2);
    EXPECT_THAT(Take(), IsEmpty());
    body.MovePosition(glm::vec3(0, 0, 2.0f));
    // One step is enough: the kinematic move already counts in the contact search of the step that
    // carries it out.
    context.FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("Coin trigger enter Collector", "Collector trigger enter Coin"));
    Steps(3);
    EXPECT_THAT(Take(), IsEmpty()) << "staying inside reports nothing more";
    body.MovePosition(glm::vec3(0, 0, -1.0f));
    context.FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("Coin trigger exit Collector", "Collector trigger exit Coin"));
}

TEST_F(ContactTest, TriggerOnAChildOfAMovingBodyReportsToTheChildAndTheBody)
{
    GameObject& player = Make("Player", glm::vec3(0, 0, 0));
    Box(player, glm::vec3(1));
    Body(player, false, false).SetVelocity(glm::vec3(0, 0, 10));
    GameObject& sensor = Make("Sensor", glm::vec3(0, 0, 0), &player.GetTransform());
    Sphere(sensor, 1.5f, true);
    // Beside the track: the body's own box passes it, only the sensor reaches it.
    GameObject& pillar = Make("Pillar", glm::vec3(1.8f, 0, 5));
    // The pillar's near side is at x = 1.8 - 0.5 = 1.3, between the box's side at 0.5 and the
    // sensor's reach of 1.5.
    Box(pillar, glm::vec3(1));

    ASSERT_GT(StepUntil([&] { return !journal.empty(); }, 50), 0);
    // The touching collider's object and the object with its body are both told. The pillar hears
    // once, because a single collider reached it, and is given that collider's object.
    EXPECT_THAT(Take(), UnorderedElementsAre("Sensor trigger enter Pillar", "Player trigger enter Pillar",
                                             "Pillar trigger enter Sensor"));
    EXPECT_NEAR(sensor.GetTransform().Position().z, player.GetTransform().Position().z, 1e-6f)
        << "the sensor moves with its body";
    ASSERT_GT(StepUntil([&] { return !journal.empty(); }, 50), 0);
    EXPECT_THAT(Take(), UnorderedElementsAre("Sensor trigger exit Pillar", "Player trigger exit Pillar",
                                             "Pillar trigger exit Sensor"));
}

TEST_F(ContactTest, CollisionWithAChildColliderNamesTheParentBody)
{
    Ground();
    GameObject& crate = Make("Crate", glm::vec3(0, 2, 0));
    Rigidbody& body = Body(crate);
    // The crate's only collider is on this child, so the object that touches and the object that
    // owns the body have different names.
    GameObject& hull = Make("Hull", glm::vec3(0, 2, 0), &crate.GetTransform());
    Box(hull, glm::vec3(1));

    ASSERT_GT(StepUntil([&] { return !journal.empty(); }, 100), 0);
    // The ground is told about Crate, the owner of the body, with Hull as the collider that
    // touched. Seen from the other side the ground has no body, hence "-", and both Hull and Crate
    // receive the event.
    EXPECT_THAT(Take(), UnorderedElementsAre("Ground collision enter Crate body=Crate via=Hull",
                                             "Hull collision enter Ground body=- via=Ground",
                                             "Crate collision enter Ground body=- via=Ground"));
    Steps(20);
    EXPECT_THAT(Take(), IsEmpty()) << "resting contact continues";

    // Lifted clear, without gravity and with its speed removed, the crate cannot fall back, so the
    // steps below yield the exits and no new enter.
    crate.GetTransform().SetPosition(glm::vec3(0, 5, 0));
    body.SetUseGravity(false);
    body.SetVelocity(glm::vec3(0));
    Steps(2);
    EXPECT_THAT(Take(), UnorderedElementsAre("Ground collision exit Crate body=Crate via=Hull",
                                             "Hull collision exit Ground body=- via=Ground",
                                             "Crate collision exit Ground body=- via=Ground"));
}

TEST_F(ContactTest, ContactEndsWhenEitherSideIsDisabledDeactivatedOrDestroyed)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture; they work on the two
        // objects passed in.
        void (*act)(GameObject& ball, GameObject& zone);
        bool atOnce;    // reported by the action itself, not after the next step
        Lines expected; // in any order
    };
    // A disabled collider leaves its object active, so both sides hear the exit. An object that
    // was deactivated, destroyed or stripped of its collider is not told, and only the other side
    // reports. Destroying reports within the call, while disabling and deactivating wait for the
    // next step.
    const Case cases[] = {
        {"disable the ball's collider",
         [](GameObject& ball, GameObject&) { ball.GetComponent<Collider>()->SetEnabled(false); },
         false,
         {"Zone trigger exit Ball", "Ball trigger exit Zone"}},
        {"disable the zone's collider",
         [](GameObject&, GameObject& zone) { zone.GetComponent<Collider>()->SetEnabled(false); },
         false,
         {"Zone trigger exit Ball", "Ball trigger exit Zone"}},
        {"deactivate the ball",
         [](GameObject& ball, GameObject&) { ball.SetActive(false); },
         false,
         {"Zone trigger exit Ball"}},
        {"destroy the ball",
         [](GameObject& ball, GameObject&) { Object::DestroyImmediate(&ball); },
         true,
         {"Zone trigger exit Ball"}},
        {"destroy the ball's collider",
         [](GameObject& ball, GameObject&) { Object::DestroyImmediate(ball.GetComponent<Collider>()); },
         true,
         {"Zone trigger exit Ball"}},
        {"disable the ball's collider, then destroy the ball",
         [](GameObject& ball, GameObject&) {
             // Disabling alone would leave the exit until the next step. Destroying the ball
             // before that step brings the pending exit forward, still as a single line and for
             // the zone only.
             ball.GetComponent<Collider>()->SetEnabled(false);
             Object::DestroyImmediate(&ball);
         },
         true,
         {"Zone trigger exit Ball"}},
        {"destroy the zone",
         [](GameObject&, GameObject& zone) { Object::DestroyImmediate(&zone); },
         true,
         {"Ball trigger exit Zone"}},
    };
    for (const Case& c : cases) {
        GameObject& zone = Make("Zone", glm::vec3(0, 0, 0));
        Box(zone, glm::vec3(3), true);
        GameObject& ball = Make("Ball", glm::vec3(0, 0, 0));
        Sphere(ball, 0.5f);
        Body(ball, false, false);
        context.FixedStep();
        // Both enter lines have to be taken first, or they would mix with the exits that the
        // action causes.
        ASSERT_EQ(Take().size(), 2u) << c.name;

        // The action may destroy either object and leave the plain references dangling, so the
        // clean-up below goes through these Refs instead.
        Ref<GameObject> ballRef(ball);
        Ref<GameObject> zoneRef(zone);
        c.act(ball, zone);
        if (!c.atOnce) {
            EXPECT_THAT(Take(), IsEmpty()) << c.name << ": reported after the step";
            context.FixedStep();
        }
        EXPECT_THAT(Take(), UnorderedElementsAreArray(c.expected)) << c.name;
        // Further steps must not repeat an exit, in particular one that was already reported by
        // the destroy call.
        Steps(2);
        EXPECT_THAT(Take(), IsEmpty()) << c.name << ": reported once";
        Object::DestroyImmediate(ballRef.Get());
        Object::DestroyImmediate(zoneRef.Get());
        Take();
    }
}

TEST_F(ContactTest, DeferredDestroyEndsTheContactAtTheEndOfTheFrame)
{
    GameObject& zone = Make("Zone", glm::vec3(0, 0, 0));
    Box(zone, glm::vec3(3), true);
    GameObject& ball = Make("Ball", glm::vec3(0, 0, 0));
    Sphere(ball, 0.5f);
    Body(ball, false, false);
    // Whole frames are run instead of single physics steps, because the deferred destroy below is
    // tied to the end of a frame.
    context.Frames(3);
    ASSERT_EQ(Take().size(), 2u);
    // The ball stays until the frame ends, so nothing is reported yet. Its exit then goes to the
    // zone alone, as with an immediate destroy.
    Object::Destroy(&ball);
    EXPECT_THAT(Take(), IsEmpty());
    context.Frame();
    EXPECT_THAT(Take(), ElementsAre("Zone trigger exit Ball"));
}

TEST_F(ContactTest, SwitchingARagdollBoneToSolidEndsItsTriggerContactAndStartsACollision)
{
    Ground();
    // The box's lower face is at 0.45 - 0.5 = -0.05, slightly inside the ground, so the pair
    // touches both before and after the switch.
    GameObject& bone = Make("Bone", glm::vec3(0, 0.45f, 0));
    BoxCollider& box = Box(bone, glm::vec3(1), true);
    Rigidbody& body = Body(bone, true);
    context.FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("Bone trigger enter Ground", "Ground trigger enter Bone"));

    // Both changes come before a single step, which then has to report the end of the trigger
    // contact and the start of the collision, although the two shapes never separated.
    body.SetIsKinematic(false);
    box.SetIsTrigger(false);
    context.FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("Bone trigger exit Ground", "Ground trigger exit Bone",
                                             "Bone collision enter Ground body=- via=Ground",
                                             "Ground collision enter Bone body=Bone via=Bone"));
}

TEST_F(ContactTest, ASleepingBodyStaysInsideItsTriggerUntilItMovesOut)
{
    Ground();
    GameObject& zone = Make("Zone", glm::vec3(0, 1, 0));
    Box(zone, glm::vec3(4, 2, 4), true);
    // Starts 0.1 above the ground and already inside the zone, which spans y from 0 to 2, so it
    // enters the trigger first and collides after a short drop.
    GameObject& crate = Make("Crate", glm::vec3(0, 0.6f, 0));
    Box(crate, glm::vec3(1));
    Rigidbody& body = Body(crate);
    ASSERT_GT(StepUntil([&] { return body.IsSleeping(); }, 400), 0);
    EXPECT_THAT(Take(), UnorderedElementsAre("Crate trigger enter Zone", "Zone trigger enter Crate",
                                             "Crate collision enter Ground body=- via=Ground",
                                             "Ground collision enter Crate body=Crate via=Crate"));
    // A sleeping pair may no longer be examined in each step; its contact must still be kept, and
    // not be taken for a separation.
    Steps(150);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_THAT(Take(), IsEmpty()) << "no exit while asleep";

    // Setting a velocity has to wake the body. The zone's side is at x = 2, so the crate is out
    // once its centre passes 2.5. It is still sliding on the ground then, so no collision exit
    // joins the two trigger lines.
    body.SetVelocity(glm::vec3(20, 0, 0));
    ASSERT_GT(StepUntil([&] { return !journal.empty(); }, 50), 0);
    EXPECT_THAT(Take(), UnorderedElementsAre("Crate trigger exit Zone", "Zone trigger exit Crate"));
}

TEST_F(ContactTest, LayersThatNeverMeetAreNeverTested)
{
    // The second list names the pairs of layers that do not meet; here coins ignore other coins.
    PhysicsWorld::Current().SetLayers(PhysicsLayers::Make({"Default", "Coin", "Player"}, {{"Coin", "Coin"}}));
    auto coin = [&](const char* name, float x, const char* layer) {
        GameObject& object = Make(name, glm::vec3(x, 0, 0));
        Sphere(object, 0.5f, true).SetLayer(layer);
        Body(object, true);
    };
    // The radii of two spheres add up to 1. The coins are 0.5 apart and overlap, but their layer
    // pair is excluded. CoinB and Picker are 0.6 apart and meet, while CoinA and Picker are 1.1
    // apart and do not touch.
    coin("CoinA", 0.0f, "Coin");
    coin("CoinB", 0.5f, "Coin");
    coin("Picker", 1.1f, "Player");
    context.FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("CoinB trigger enter Picker", "Picker trigger enter CoinB"));
}

TEST_F(ContactTest, AnUnknownLayerIsReportedAndFallsBackToTheFirstLayer)
{
    GameObject& zone = Make("Zone", glm::vec3(0, 0, 0));
    Box(zone, glm::vec3(2), true).SetLayer("NoSuchLayer");
    GameObject& ball = Make("Ball", glm::vec3(0, 0, 0));
    Sphere(ball, 0.5f);
    Body(ball, false, false);
    context.FixedStep();
    EXPECT_TRUE(context.LogContains("Collider on Zone: unknown physics layer \"NoSuchLayer\""));
    // The contact still takes place with an enter for each side, so a wrong layer name does not
    // switch the collider off.
    EXPECT_EQ(Take().size(), 2u);
}

// Collects what its trigger touches the way an item collector does: the item goes away inside the callback.
class Collecting : public Component
{
public:
    bool destroy = false;
    void OnTriggerEnter(Collider& other) override
    {
        // Searching with rfind from position 0 tests for a prefix, so anything whose name does not
        // start with "Coin" is left alone.
        if (other.GetGameObject().Name().rfind("Coin", 0) != 0)
            return;
        // Either way the other object disappears while the step's contact events are still being
        // delivered, possibly before it has received its own enter.
        if (destroy)
            Object::DestroyImmediate(&other.GetGameObject());
        else
            other.GetGameObject().SetActive(false);
    }
};

TEST_F(ContactTest, AnItemTakenAwayInsideTheEnterCallbackEndsItsContactCleanly)
{
    // Both ways of removing the coin are run, because a destroyed object reports its exit at once
    // and a deactivated one after the next step.
    for (bool destroy : {false, true}) {
        GameObject& collector = Make("Collector", glm::vec3(0, 0, 0));
        Sphere(collector, 1.0f, true);
        // The coins have no bodies, so this one makes the collector meet them, and the two coins
        // report nothing about each other.
        Body(collector, true);
        collector.AddComponent<Collecting>().destroy = destroy;
        Make("CoinA", glm::vec3(0.5f, 0, 0)).AddComponent<SphereCollider>().SetIsTrigger(true);
        Make("CoinB", glm::vec3(-0.5f, 0, 0)).AddComponent<SphereCollider>().SetIsTrigger(true);
        context.FixedStep();
        const Lines first = Take();
        // Counted by line instead of comparing the whole list, because it is left open whether a
        // coin still gets its own enter. Taking one coin away must neither swallow nor repeat the
        // event for the other.
        EXPECT_EQ(std::count(first.begin(), first.end(), "Collector trigger enter CoinA"), 1) << destroy;
        EXPECT_EQ(std::count(first.begin(), first.end(), "Collector trigger enter CoinB"), 1) << destroy;
        Steps(2);
        const Lines later = Take();
        // The exit may fall into the first step or a later one depending on how the coin was
        // removed, so both lists are joined before counting.
        Lines all = first;
        all.insert(all.end(), later.begin(), later.end());
        EXPECT_EQ(std::count(all.begin(), all.end(), "Collector trigger exit CoinA"), 1) << destroy;
        EXPECT_EQ(std::count(all.begin(), all.end(), "Collector trigger exit CoinB"), 1) << destroy;
        EXPECT_EQ(std::count(all.begin(), all.end(), "CoinA trigger exit Collector"), 0) << "it is gone";
        Object::DestroyImmediate(&collector);
        Steps(1);
        Take();
    }
}

} // namespace
