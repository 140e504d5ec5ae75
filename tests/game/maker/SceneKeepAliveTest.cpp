/*
 * Checks that the first object with SceneKeepAlive persists across scene loads while a second one
 * removes itself.
 */
#include "support/FlowTestScene.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Object.h"
#include "game/maker/SceneKeepAlive.h"

using Brackenfly::Scripts::Settings::SceneKeepAlive;

namespace {

class SceneKeepAliveTest : public flow_test::FlowTest
{
};

TEST_F(SceneKeepAliveTest, TheFirstCopySurvivesSceneLoadsAndASecondRemovesItself)
{
    engine::GameObject& first = engine::GameObject::Create("MakerServices");
    first.AddComponent<SceneKeepAlive>();
    // The reference turns false once its object is destroyed, so it can be tested safely after the
    // scene load.
    engine::Ref<engine::GameObject> kept(&first);
    EXPECT_TRUE(first.IsPersistent());

    engine::GameObject& second = engine::GameObject::Create("MakerServices");
    second.AddComponent<SceneKeepAlive>();
    engine::Ref<engine::GameObject> copy(&second);
    // The copy is refused persistence right away but stays readable here, because its removal
    // waits for the end of the frame.
    EXPECT_FALSE(second.IsPersistent());
    context.Frame();
    EXPECT_FALSE(copy) << "the second copy is gone at the end of the frame";

    engine::SceneManager::LoadSceneNow(1);
    context.Frames(2);
    EXPECT_TRUE(kept) << "a single scene load keeps the first copy";
}

} // namespace
