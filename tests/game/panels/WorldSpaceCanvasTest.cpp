/*
 * Checks that a world-space canvas takes on the camera's orientation, keeps its own position and
 * uses that camera as its event camera. Each test builds the camera as root 0 and the canvas as
 * root 1, runs a frame so the component can act, and then compares direction vectors.
 */
#include "PanelsTestScene.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/panels/WorldSpaceCanvas.h"

#include <fmt/format.h>

using namespace panels_test;

namespace {

class WorldSpaceCanvasTest : public PanelsTest
{
};

// Compares axis by axis with a small tolerance, because vectors that come out of rotation
// arithmetic need not match bit for bit.
void ExpectNear(glm::vec3 actual, glm::vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(WorldSpaceCanvasTest, ACanvasCopiesTheCameraOrientationWhereverItStands)
{
    const struct
    {
        glm::vec3 cameraPosition;
        glm::vec3 cameraRotation;
        glm::vec3 canvasPosition;
    } cases[] = {
        {{0, 7, -8.5f}, {30, 0, 0}, {3, 2, 10}},
        {{2, 3, 0}, {10, -40, 5}, {-4, 1, 12}},
        {{0, 1, -5}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("camera turned {} {} {}", c.cameraRotation.x, c.cameraRotation.y, c.cameraRotation.z));
        // The text passes through fmt, so literal JSON braces are doubled and the single pairs
        // take the nine numbers in order. The label starts turned by 180 degrees, so even the case
        // with an unturned camera needs a real change.
        std::vector<engine::GameObject*> roots = Build(fmt::format(
            R"([{{"name": "Main Camera", "transform": {{"position": [{}, {}, {}], "rotation": [{}, {}, {}]}},
                "components": [{{"type": "Camera"}}]}},
               {{"name": "Label", "transform": {{"position": [{}, {}, {}], "rotation": [0, 180, 0]}},
                "components": [{{"type": "RectTransform"}}, {{"type": "Canvas", "_renderMode": "WorldSpace"}},
                {{"type": "WorldSpaceCanvas"}}]}}])",
            c.cameraPosition.x, c.cameraPosition.y, c.cameraPosition.z, c.cameraRotation.x, c.cameraRotation.y,
            c.cameraRotation.z, c.canvasPosition.x, c.canvasPosition.y, c.canvasPosition.z));
        engine::Transform& camera = roots[0]->GetTransform();
        engine::Transform& canvas = roots[1]->GetTransform();
        context.Frame();
        // Forward and up together fix the orientation. Forward alone would miss a roll, such as
        // the 5 degrees about z in the second case.
        ExpectNear(canvas.Forward(), camera.Forward());
        ExpectNear(canvas.Up(), camera.Up());
        ExpectNear(canvas.Position(), c.canvasPosition);
        EXPECT_EQ(roots[1]->GetComponent<engine::Canvas>()->WorldCamera(), roots[0]->GetComponent<engine::Camera>())
            << "the camera is the canvas's event camera";
        // Clears the scene for the next case, which would otherwise be built beside the previous
        // camera and canvas.
        for (engine::GameObject* root : roots)
            engine::Object::DestroyImmediate(root);
    }
}

TEST_F(WorldSpaceCanvasTest, ACanvasFollowsTheCameraAsItTurns)
{
    std::vector<engine::GameObject*> roots = Build(R"([
        {"name": "Main Camera", "components": [{"type": "Camera"}]},
        {"name": "Label", "transform": {"position": [0, 2, 6]}, "components": [{"type": "RectTransform"},
            {"type": "Canvas", "_renderMode": "WorldSpace"}, {"type": "WorldSpaceCanvas"}]}])");
    context.Frame();
    // The first frame ran with the camera unturned, so a match after the second frame shows that
    // the canvas is aligned again and not just once.
    roots[0]->GetTransform().SetEulerAngles({15, 25, 0});
    context.Frame();
    ExpectNear(roots[1]->GetTransform().Forward(), roots[0]->GetTransform().Forward());
}

} // namespace
