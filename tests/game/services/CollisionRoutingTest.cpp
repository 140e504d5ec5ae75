/*
 * Drives objects into and out of a zone and checks which typed components the filters hand over.
 * Contacts on the zone reach the CollisionChecker, each CollisionEvents filter made on that
 * checker looks for its own type, and Received stores the addresses that come out. Triggers and
 * solid collisions are tested separately because they look for the type in different places: on
 * the object with the collider, or on the object of the other body. Events appear while the
 * physics steps run, so each test steps the context before it checks.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"
#include "game/services/ServicesTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;
using Common::CollisionChecker;
using Common::CollisionEvents;

namespace {

// Stand-ins for the units and items that filters look for.
class EnemyMark : public Behaviour
{
};
class PlayerMark : public Behaviour
{
};
// This type is not a Behaviour, so a filter for it must find a component through an interface that
// the component implements.
class ICollectableMark
{
public:
    virtual ~ICollectableMark() = default;
};
class CoinMark : public Behaviour, public ICollectableMark
{
};

// Records what a filter hands over, in order.
template <class T> struct Received
{
    // The handlers capture this object, so it has to outlive the subscriptions. The checker can
    // keep a filter alive after the test has dropped it, so a recorder that is local to a test
    // could be gone when a late contact arrives.
    void Watch(CollisionEvents<T>& filter)
    {
        filter.OnTargetTriggerEnteredEvent += [this](T& target) { triggerEntered.push_back(&target); };
        filter.OnTargetTriggerExitEvent += [this](T& target) { triggerExit.push_back(&target); };
        filter.OnTargetCollisionEnteredEvent += [this](T& target) { collisionEntered.push_back(&target); };
        filter.OnTargetCollisionExitEvent += [this](T& target) { collisionExit.push_back(&target); };
    }
    std::vector<T*> triggerEntered;
    std::vector<T*> triggerExit;
    std::vector<T*> collisionEntered;
    std::vector<T*> collisionExit;
};

class CollisionRoutingTest : public ::testing::Test
{
protected:
    // The member initialisers run before this body, so the zone and its checker already exist
    // here. The box has sides of 2 and therefore reaches 1 unit from its centre; it is a trigger
    // unless a test changes that.
    CollisionRoutingTest()
    {
        game::RegisterServicesTypes();
        auto& registry = ComponentRegistry::Instance();
        registry.Register<EnemyMark>("CollisionRoutingTestEnemy");
        registry.Register<PlayerMark>("CollisionRoutingTestPlayer");
        registry.Register<CoinMark>("CollisionRoutingTestCoin");
        auto& zoneCollider = zone.AddComponent<BoxCollider>();
        zoneCollider.SetSize(glm::vec3(2.0f));
        zoneCollider.SetIsTrigger(true);
    }

    // A kinematic sphere far from the zone; the caller adds what it carries.
    GameObject& Mover(const char* name)
    {
        GameObject& mover = GameObject::Create(name);
        // Starting 20 units away keeps the sphere of radius 0.5 clear of the zone while the caller
        // is still adding components.
        mover.GetTransform().SetPosition(FAR_AWAY);
        Rigidbody& body = mover.AddComponent<Rigidbody>();
        // Being kinematic and free of gravity, the body stays where MoveTo puts it and does not
        // drift between steps.
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        mover.AddComponent<SphereCollider>().SetRadius(0.5f);
        return mover;
    }

    // Teleports an object and lets physics report what changed.
    void MoveTo(GameObject& object, glm::vec3 position)
    {
        object.GetTransform().SetPosition(position);
        context.FixedStep();
        context.FixedStep();
    }

    static constexpr glm::vec3 FAR_AWAY{0.0f, 0.0f, -20.0f};
    // Declared before the runtime: contacts may still end while it tears the scene down.
    Received<EnemyMark> enemies;
    Received<PlayerMark> players;
    Received<ICollectableMark> collectables;
    // Kept in the fixture and not in the test body, so a handler that runs during teardown still
    // has a live counter.
    int entries = 0;
    testing_support::SceneTestContext context;
    // Members are initialised in declaration order: the context must come before this object, and
    // this object before the checker that is added to it.
    GameObject& zone = GameObject::Create("Zone");
    CollisionChecker& checker = zone.AddComponent<CollisionChecker>();
};

TEST_F(CollisionRoutingTest, ATriggerFilterHandsOverTheSameComponentOnEntryAndExit)
{
    CollisionEvents<EnemyMark> filter(checker);
    enemies.Watch(filter);
    GameObject& enemy = Mover("Enemy");
    EnemyMark& mark = enemy.AddComponent<EnemyMark>();
    // Steps once with the enemy still outside, so the move that follows is a change from apart to
    // touching.
    context.FixedStep();

    MoveTo(enemy, glm::vec3(0.0f));
    EXPECT_EQ(enemies.triggerEntered, std::vector<EnemyMark*>{&mark});
    EXPECT_TRUE(enemies.triggerExit.empty());

    MoveTo(enemy, FAR_AWAY);
    EXPECT_EQ(enemies.triggerEntered.size(), 1u);
    // The exit must deliver the address that the entry delivered, so a listener can match the two.
    EXPECT_EQ(enemies.triggerExit, std::vector<EnemyMark*>{&mark});
    EXPECT_TRUE(enemies.collisionEntered.empty()) << "a trigger contact is not a collision";
}

TEST_F(CollisionRoutingTest, OnlyContactsWhoseColliderObjectCarriesTheTypeArePassedOn)
{
    CollisionEvents<EnemyMark> enemyFilter(checker);
    CollisionEvents<PlayerMark> playerFilter(checker);
    CollisionEvents<ICollectableMark> collectableFilter(checker);
    enemies.Watch(enemyFilter);
    players.Watch(playerFilter);
    collectables.Watch(collectableFilter);

    GameObject& player = Mover("Player");
    PlayerMark& playerMark = player.AddComponent<PlayerMark>();
    // The collectable sits on the coin's parent, not on the object with the collider.
    GameObject& coin = GameObject::Create("Coin");
    coin.GetTransform().SetPosition(FAR_AWAY);
    coin.AddComponent<Rigidbody>().SetIsKinematic(true);
    coin.AddComponent<CoinMark>();
    // The collider sits on a child without a mark of its own. It moves along with the coin,
    // touches the zone, and still must not be reported as a collectable.
    GameObject::Create("Shape", &coin.GetTransform()).AddComponent<SphereCollider>().SetRadius(0.5f);
    GameObject& gem = Mover("Gem");
    CoinMark& gemMark = gem.AddComponent<CoinMark>();
    context.FixedStep();

    MoveTo(player, glm::vec3(0.0f));
    // The centres end up at 0, 0.5 and -0.5, all within the zone's reach of 1, so a missing report
    // comes from the type lookup and not from a missing contact.
    MoveTo(coin, glm::vec3(0.5f, 0.0f, 0.0f));
    MoveTo(gem, glm::vec3(-0.5f, 0.0f, 0.0f));

    EXPECT_TRUE(enemies.triggerEntered.empty());
    EXPECT_EQ(players.triggerEntered, std::vector<PlayerMark*>{&playerMark});
    // The gem's address is converted to the interface type here, which is the pointer type that
    // the filter hands over.
    EXPECT_EQ(collectables.triggerEntered, std::vector<ICollectableMark*>{&gemMark});
}

TEST_F(CollisionRoutingTest, ACollisionLooksForTheTypeOnTheObjectOfTheOtherBody)
{
    // Makes the zone solid, so contacts arrive as collisions and the trigger lists must stay
    // empty.
    zone.GetComponent<BoxCollider>()->SetIsTrigger(false);
    CollisionEvents<EnemyMark> filter(checker);
    enemies.Watch(filter);

    // The body sits on the parent; its solid shape is a child that carries an EnemyMark of its own.
    GameObject& enemy = GameObject::Create("Enemy");
    enemy.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
    EnemyMark& bodyMark = enemy.AddComponent<EnemyMark>();
    Rigidbody& body = enemy.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    GameObject& shape = GameObject::Create("Shape", &enemy.GetTransform());
    shape.AddComponent<BoxCollider>();
    // With a mark on both the parent and the child, the recorded address tells which object was
    // searched. The mark on the body's object is expected, not the one beside the collider.
    shape.AddComponent<EnemyMark>();
    context.FixedStep();

    body.SetVelocity({0.0f, 0.0f, 10.0f});
    // Stops at the first contact; the limit of 50 steps lets the test end with a failed check if
    // the two never touch.
    for (int step = 0; step < 50 && enemies.collisionEntered.empty(); ++step)
        context.FixedStep();

    EXPECT_EQ(enemies.collisionEntered, std::vector<EnemyMark*>{&bodyMark});
    EXPECT_TRUE(enemies.triggerEntered.empty());
}

TEST_F(CollisionRoutingTest, TheCheckerKeepsAFilterWorkingAfterItsOwnerLetsGoOfIt)
{
    auto filter = std::make_unique<CollisionEvents<EnemyMark>>(checker);
    filter->OnTargetTriggerEnteredEvent += [this](EnemyMark&) { ++entries; };
    // Drops the test's own filter before there is any contact, so the single entry counted below
    // must come through what the checker still holds.
    filter.reset();
    GameObject& enemy = Mover("Enemy");
    enemy.AddComponent<EnemyMark>();
    context.FixedStep();

    MoveTo(enemy, glm::vec3(0.0f));

    EXPECT_EQ(entries, 1);
}

} // namespace
