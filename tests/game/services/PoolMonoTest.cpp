/*
 * Checks a pool that copies a template component and hands the copies out again and again. An
 * element counts as free while its object is inactive in the hierarchy; taking it activates it and
 * moves it to local zero, and deactivating it is all that returning it needs. The tests also cover
 * an exhausted pool with and without growth, destroyed elements, a missing container and a pool
 * typed by an interface.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/services/ICollectParticle.h"
#include "game/services/PoolMono.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;
using Common::PoolMono;

namespace {

// Stands for the content's pooled collect effect.
class ItemParticle : public Behaviour, public Common::ICollectParticle
{
public:
    // Does nothing but move the object, so a test can tell from the position that Play was called.
    void Play(glm::vec3 playPosition) override { GetTransform().SetPosition(playPosition); }
};

class PoolMonoTest : public ::testing::Test
{
protected:
    PoolMonoTest()
    {
        ComponentRegistry::Instance().Register<ItemParticle>("PoolMonoTestItemParticle");
        templateObject.SetActive(false);
        templateObject.GetTransform().SetLocalPosition(TEMPLATE_PLACE);
    }

    // Differs from zero on each axis, so a copy left at the template's placement cannot be
    // mistaken for one that was moved to local zero.
    static constexpr glm::vec3 TEMPLATE_PLACE{1.0f, 2.0f, 3.0f};
    testing_support::SceneTestContext context;
    GameObject& templateObject = GameObject::Create("Template");
    ItemParticle& particleTemplate = templateObject.AddComponent<ItemParticle>();
    GameObject& container = GameObject::Create("Container");
};

TEST_F(PoolMonoTest, ElementsStartInactiveUnderTheContainerAtTheTemplatePlacement)
{
    PoolMono<ItemParticle> pool(particleTemplate, 3, &container.GetTransform());

    ASSERT_EQ(pool.GetAllElements().size(), 3u);
    EXPECT_EQ(pool.GetAllFreeElements().size(), 3u);
    EXPECT_FALSE(pool.AutoExpand());
    for (ItemParticle* element : pool.GetAllElements()) {
        // The template is not an element itself; the pool holds copies of it.
        EXPECT_NE(element, &particleTemplate);
        EXPECT_FALSE(element->GetGameObject().ActiveSelf());
        EXPECT_EQ(element->GetTransform().Parent(), &container.GetTransform());
        EXPECT_EQ(element->GetTransform().LocalPosition(), TEMPLATE_PLACE);
    }
}

TEST_F(PoolMonoTest, AReturnedElementIsHandedOutAgainAtLocalZero)
{
    PoolMono<ItemParticle> pool(particleTemplate, 2, &container.GetTransform());

    ItemParticle& first = pool.GetFreeElement();
    EXPECT_TRUE(first.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(first.GetTransform().LocalPosition(), glm::vec3(0.0f));
    ItemParticle& second = pool.GetFreeElement();
    EXPECT_NE(&first, &second);
    EXPECT_TRUE(pool.GetAllFreeElements().empty());

    // Moves the element away first, so the zero position seen later must have been set when it was
    // handed out again.
    first.GetTransform().SetLocalPosition({5.0f, 0.0f, 9.0f});
    first.GetGameObject().SetActive(false);
    ItemParticle* again = nullptr;
    // A successful query also takes the element: it sets the pointer and places the element at
    // local zero, as GetFreeElement does.
    ASSERT_TRUE(pool.HasFreeElement(again));
    EXPECT_EQ(again, &first);
    EXPECT_EQ(again->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(pool.GetAllElements().size(), 2u) << "reuse never creates";

    // Starts out non-null, so the null checked below must have been written by the failed call.
    ItemParticle* none = &first;
    EXPECT_FALSE(pool.HasFreeElement(none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(PoolMonoTest, AnExhaustedPoolWithoutAutoExpandThrowsNamingTheElementType)
{
    PoolMono<ItemParticle> pool(particleTemplate, 1, &container.GetTransform());
    (void)pool.GetFreeElement();

    try {
        (void)pool.GetFreeElement();
        // Reached only if nothing was thrown. It records a failure and leaves the test.
        FAIL() << "expected the exhausted pool to throw";
    } catch (const std::runtime_error& error) {
        // The whole text is compared, so rewording the message or adding a namespace to the type
        // name breaks this test.
        EXPECT_STREQ(error.what(), "There is no free elements in pool of type ItemParticle");
    }
    EXPECT_EQ(pool.GetAllElements().size(), 1u) << "a failed request leaves the pool unchanged";
}

TEST_F(PoolMonoTest, AutoExpandGrowsWithActiveCopiesLeftAtTheTemplatePlacement)
{
    PoolMono<ItemParticle> pool(particleTemplate, 10, &container.GetTransform(), true);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(pool.GetFreeElement().GetTransform().LocalPosition(), glm::vec3(0.0f));
    // Ten elements are already in use, so this request creates one. It is active and last in the
    // list, but it keeps the template's placement, unlike the reused elements above.
    ItemParticle& eleventh = pool.GetFreeElement();

    EXPECT_EQ(pool.GetAllElements().size(), 11u);
    EXPECT_EQ(pool.GetAllElements().back(), &eleventh);
    EXPECT_TRUE(eleventh.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(eleventh.GetTransform().LocalPosition(), TEMPLATE_PLACE);
}

TEST_F(PoolMonoTest, DeactivatingTheContainerFreesEveryElement)
{
    PoolMono<ItemParticle> pool(particleTemplate, 3, &container.GetTransform());
    (void)pool.GetFreeElement();
    (void)pool.GetFreeElement();
    ASSERT_EQ(pool.GetAllFreeElements().size(), 1u);

    // The two elements taken were not deactivated themselves, yet the free count rises from 1 to
    // 3, because an inactive parent makes them inactive in the hierarchy.
    container.SetActive(false);

    EXPECT_EQ(pool.GetAllFreeElements().size(), 3u);
    EXPECT_EQ(&pool.GetFreeElement(), pool.GetAllElements().front()) << "the first in creation order is taken";
}

TEST_F(PoolMonoTest, DestroyedElementsArePassedOver)
{
    PoolMono<ItemParticle> pool(particleTemplate, 2, &container.GetTransform());
    // Both pointers are fetched before the destruction, since the list no longer holds the first
    // element afterwards.
    ItemParticle* doomed = pool.GetAllElements().front();
    ItemParticle* survivor = pool.GetAllElements().back();

    Object::DestroyImmediate(&doomed->GetGameObject());

    EXPECT_EQ(pool.GetAllElements(), std::vector<ItemParticle*>{survivor});
    EXPECT_EQ(&pool.GetFreeElement(), survivor);
    // The survivor is already in use and the destroyed element does not count, so nothing is left
    // to hand out.
    EXPECT_THROW((void)pool.GetFreeElement(), std::runtime_error);
}

TEST_F(PoolMonoTest, WithoutAContainerElementsSitAtTheSceneRoot)
{
    PoolMono<ItemParticle> pool(particleTemplate, 1);
    ItemParticle& element = pool.GetFreeElement();
    EXPECT_EQ(element.GetTransform().Parent(), nullptr);
    EXPECT_EQ(pool.Container(), nullptr);
    EXPECT_EQ(element.GetGameObject().GetScene(), &context.Runtime().ActiveScene());
}

TEST_F(PoolMonoTest, ElementsCanBeKeptByAnInterfaceTheyImplement)
{
    // The pool's type is the interface while the template is a concrete component, so the elements
    // are copies of the component that are seen through the interface.
    PoolMono<Common::ICollectParticle> pool(particleTemplate, 1, &container.GetTransform());
    Common::ICollectParticle& element = pool.GetFreeElement();
    element.Play({0.0f, 4.0f, 0.0f});
    // A cast to a reference throws if the element is not an ItemParticle, so a wrong type fails
    // the test here.
    auto& component = dynamic_cast<ItemParticle&>(element);
    EXPECT_EQ(component.GetTransform().Position(), glm::vec3(0.0f, 4.0f, 0.0f));
    EXPECT_THROW((void)pool.GetFreeElement(), std::runtime_error);
}

} // namespace
