/*
 * Checks that PersistAcrossScenes makes a whole object hierarchy persistent, leaves unrelated
 * objects alone and works again on a copy.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "game/services/PersistAcrossScenes.h"
#include "game/services/ServicesTypes.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(PersistAcrossScenesTest, KeepsTheWholeHierarchyOfItsObjectAcrossSceneLoads)
{
    testing_support::SceneTestContext context;
    game::RegisterServicesTypes();
    GameObject& root = GameObject::Create("Services");
    GameObject& child = GameObject::Create("Analytics", &root.GetTransform());
    GameObject& bystander = GameObject::Create("Level");
    ASSERT_FALSE(root.IsPersistent());

    // Added to the child on purpose: the root must become persistent too, so the effect has to
    // reach upwards from the component's own object.
    child.AddComponent<Common::PersistAcrossScenes>();

    EXPECT_TRUE(root.IsPersistent());
    EXPECT_TRUE(child.IsPersistent());
    EXPECT_FALSE(bystander.IsPersistent());
    EXPECT_EQ(root.GetScene(), &context.Runtime().PersistentScene());

    GameObject& copy = Instantiate(root);
    EXPECT_TRUE(copy.IsPersistent()) << "a copy marks itself again when it wakes";
}

} // namespace
