/*
 * Checks that cloning an object copies its children, reflected fields and local transform. Linker
 * holds one reference into the copied tree and one out of it, so a single clone shows both ways a
 * reference can be treated. The second test clones under a moved parent and reads the world
 * position.
 */
#include "support/SceneTestContext.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Linker : public Behaviour
{
public:
    static void Reflect(Fields<Linker>& fields)
    {
        // awakeCalls is left out of this list, so a clone starts it at its initial value.
        fields.Field("_inside", &Linker::_inside).Field("_outside", &Linker::_outside).Field("_speed", &Linker::_speed);
    }
    Ref<Transform> _inside;
    Ref<GameObject> _outside;
    float _speed = 1.0f;
    int awakeCalls = 0; // runtime state, not copied
    void Awake() override { ++awakeCalls; }
};

TEST(InstantiateTest, RemapsInternalReferencesAndKeepsExternalOnes)
{
    testing_support::SceneTestContext context;
    ComponentRegistry::Instance().Register<Linker>("InstantiateTestLinker");
    GameObject& outside = GameObject::Create("Outside");
    GameObject& root = GameObject::Create("Root");
    GameObject& hand = GameObject::Create("Hand", &root.GetTransform());
    hand.GetTransform().SetLocalPosition({1, 2, 3});
    // An inactive child shows that the clone takes over the active flag as well as the position.
    hand.SetActive(false);
    Linker& linker = root.AddComponent<Linker>();
    linker._inside = &hand.GetTransform();
    linker._outside = &outside;
    linker._speed = 4.5f;

    GameObject& copy = Instantiate(root);
    Linker* copied = copy.GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &linker);
    // Compares with the Hand found below the copy; a reference still leading to the original's
    // hand would fail here.
    EXPECT_EQ(copied->_inside.Get(), copy.GetTransform().Find("Hand"));
    EXPECT_EQ(copied->_outside.Get(), &outside);
    EXPECT_EQ(copied->_speed, 4.5f);
    // The original has also woken once, so a copied counter would read 2 after the clone's own
    // Awake.
    EXPECT_EQ(copied->awakeCalls, 1);
    EXPECT_FALSE(copied->_inside->GetGameObject().ActiveSelf());
    EXPECT_EQ(copied->_inside->LocalPosition(), glm::vec3(1, 2, 3));
}

TEST(InstantiateTest, UnderAParentKeepsLocalValues)
{
    testing_support::SceneTestContext context;
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& original = GameObject::Create("Original");
    original.GetTransform().SetPosition({1, 0, 0});
    GameObject& copy = Instantiate(original, &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    // The original has no parent, so its position of 1 is also its local one, and below the parent
    // at 10 it becomes 11. Keeping the world position would give 1.
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(11, 0, 0));
    EXPECT_EQ(copy.Name(), "Original");
}

} // namespace
