/*
 * Draws small scenes into an OpenGL window and checks the resulting pixels, then checks how
 * windows and screenshot runs behave. A rendering test opens its window first, builds a scene with
 * the fixture's helpers, advances it through the shared context, and reads the picture back from
 * the device for sampling in screen coordinates. ReadView gives the game's own picture and
 * ReadWindow what the window holds, so a Present has to come before ReadWindow. Window state and
 * screenshot tests drive engine::Window and app::RunWindowed instead, using temporary folders that
 * they remove again. Tests skip when no suitable window can be opened.
 */
#include "GlTestWindow.h"
#include "support/SceneTestContext.h"

#include "app/WindowRun.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ConfigAssets.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlends.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <dlfcn.h>

// The software GL driver and the compiler it uses keep caches for the life of the process; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by name, hence the C linkage. Its text is one pattern
    // per line, and a leak is passed over when a frame of its allocation stack matches one of
    // them.
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libz3\nleak:libEGL_mesa\nleak:libgallium\n";
}

namespace {

// Keeps the GL driver loaded to the end of the process, so the leak checker can still name (and pass over)
// its caches after a window has been closed.
const bool driverPinned = [] {
    // RTLD_NODELETE keeps a library mapped even after its last dlclose. The result of dlopen is
    // ignored on purpose of portability: a library that is absent gives null and the loop goes on
    // to the next name.
    for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    return true;
}();

using engine::Color;
using engine::GameObject;
using engine::ImageRgba;

// The portrait size in pixels that most tests open their window at and compare read-back pictures
// with.
constexpr glm::ivec2 VIEW{360, 640};

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
    // The sum of the channels, from 0 for black to 765 for full white.
    int Brightness() const { return r + g + b; }
};

// A pixel by screen position (origin bottom-left), as the game counts pixels.
Rgb PixelAt(const ImageRgba& image, glm::vec2 screen)
{
    // Fractions are cut off, so the centre of a pixel and its lower corner give the same pixel.
    // Points off the picture are clamped to its border rather than refused, so a wrong projection
    // reads an edge pixel.
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
    // Image rows run from the top down while screen y runs upwards. In a picture 640 high, screen
    // y 0.5 becomes row 639 and 639.5 becomes row 0.
    const int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
    const uint8_t* pixel = image.At(x, y);
    return {pixel[0], pixel[1], pixel[2]};
}

// The thresholds also accept text edges partly blended with the background. The stage's red cube
// fails on blue, and grey or yellow pixels fail on green.
bool IsMagenta(Rgb pixel)
{
    return pixel.r > 150 && pixel.b > 150 && pixel.g < 90;
}

// Averages the absolute difference over the bytes of the pictures, alpha included, so a change of
// 40 in one channel of every pixel gives 10. Both pictures must have the same size, since b is
// indexed by a's length, and an empty one would divide by zero. A result of exactly 0 means the
// pictures are identical.
double MeanDifference(const ImageRgba& a, const ImageRgba& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
    return sum / static_cast<double>(a.pixels.size());
}

class RenderOutputTest : public ::testing::Test
{
protected:
    // Built anew with the fixture for each test. A window held in a local of the test body is
    // closed before this member is destroyed.
    testing_support::SceneTestContext context;

    // Creates an object with one coloured mesh and returns the renderer, through which a test can
    // still change the material or reach the object and its transform.
    static engine::MeshRenderer& MakeMesh(const std::string& name, engine::PrimitiveMesh mesh, glm::vec3 position,
                                          Color color, glm::vec3 scale = glm::vec3(1.0f))
    {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(mesh);
        renderer.SetColor(color);
        return renderer;
    }

    // Tests that need the direction of the light ask Light::Main() for it, so they do not depend
    // on how these angles are turned into a direction.
    static engine::Light& MakeSun()
    {
        GameObject& sun = GameObject::Create("Sun");
        sun.GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});
        return sun.AddComponent<engine::Light>();
    }

    // A lit red cube on a grey plane.
    static void MakeStage()
    {
        MakeSun();
        MakeMesh("Ground", engine::PrimitiveMesh::Plane, {0, 0, 0}, {0.6f, 0.6f, 0.6f});
        // The centre is half a unit up, so the cube stands on the ground plane at y = 0 and its
        // near face lies at z = -0.5, where the tests sample it.
        MakeMesh("Cube", engine::PrimitiveMesh::Cube, {0, 0.5f, 0}, {0.9f, 0.1f, 0.1f});
    }

    static engine::Camera& MakeCamera(glm::vec3 position, glm::vec3 target)
    {
        GameObject& object = GameObject::Create("Main Camera");
        object.GetTransform().SetPosition(position);
        // The position has to be set first, because the rotation towards the target depends on
        // where the object stands.
        object.GetTransform().LookAt(target);
        return object.AddComponent<engine::Camera>();
    }

    // Hangs a magenta title from the top centre of a new canvas. Magenta is the colour IsMagenta
    // looks for, so tests that count title pixels rely on nothing else in their scene having it.
    static engine::Label& MakeTitle(const std::string& text)
    {
        GameObject& canvas = GameObject::Create<engine::RectTransform>("HUD");
        canvas.AddComponent<engine::Canvas>();
        GameObject& title = GameObject::Create<engine::RectTransform>("Title", &canvas.GetTransform());
        // The cast holds because the object was created with a RectTransform as its transform
        // type.
        auto& rect = static_cast<engine::RectTransform&>(title.GetTransform());
        rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        // Anchors and pivot are both at the top centre, so the offset moves the title's top edge
        // 120 canvas units below the canvas top. With a height of 260 the rectangle ends 380 units
        // below it.
        rect.SetAnchoredPosition({0.0f, -120.0f});
        rect.SetSizeDelta({900.0f, 260.0f});
        engine::Label& label = title.AddComponent<engine::Label>();
        label.SetText(text);
        label.SetFontSize(170.0f);
        label.SetAlignment(engine::TextAlignment::Center);
        label.SetColor({1.0f, 0.0f, 1.0f, 1.0f});
        return label;
    }

    // Emits 60 particles at time 0 and none afterwards. They live 3 seconds and drift slowly
    // within a small sphere, so a few frames later they still cover the given position in plain
    // yellow.
    static engine::ParticleSystem& MakeBurst(glm::vec3 position)
    {
        GameObject& object = GameObject::Create("Burst");
        object.GetTransform().SetPosition(position);
        // The object stays inactive while the component is added and its fields are read, so the
        // system is not running with default settings before the burst is described.
        object.SetActive(false);
        engine::ParticleSystem& burst = object.AddComponent<engine::ParticleSystem>();
        engine::ReadContext read("test.json");
        // The fields go in through the component registry, by the names a JSON description uses,
        // rather than through setters.
        engine::ComponentRegistry::Instance().Of(burst)->ReadFields(burst,
                                                                    {{"_looping", false},
                                                                     {"_rate", 0},
                                                                     {"_bursts", {{{"_time", 0}, {"_count", 60}}}},
                                                                     {"_lifetime", {3, 3}},
                                                                     {"_speed", {0.05, 0.1}},
                                                                     {"_size", {0.35, 0.35}},
                                                                     {"_shape", "Sphere"},
                                                                     {"_radius", 0.3},
                                                                     {"_startColor", {1, 1, 0}},
                                                                     {"_endColor", {1, 1, 0}},
                                                                     {"_stopAction", "Disable"}},
                                                                    read);
        object.SetActive(true);
        return burst;
    }
};

// Sends the picture through a PNG file and back before looking at it, so writing and loading are
// checked along with drawing. World points are projected with the scene's own camera to find the
// pixels to sample.
TEST_F(RenderOutputTest, ASmallSceneDrawsTheLitCubeTheBurstAndTheLabelWhereTheyAre)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    MakeStage();
    const engine::Camera& camera = MakeCamera({0, 3, -6}, {0, 0.5f, 0});
    engine::Label& title = MakeTitle("TOBBLE");
    MakeBurst({1.8f, 1.6f, 0.0f});
    context.Frames(3);

    const std::filesystem::path file = testing_support::TempPath("tobble-render-scene.png");
    ASSERT_TRUE(engine::WritePng(file, gl->device->ReadView()));
    std::string reason;
    const ImageRgba image = engine::LoadPng(file, &reason);
    // Removed before the assertions that can leave the test, so a picture that fails to load
    // leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_FALSE(image.Empty()) << reason;
    ASSERT_EQ(image.width, VIEW.x);
    ASSERT_EQ(image.height, VIEW.y);

    // Distinct colours are packed as 24-bit numbers without alpha, so pure red becomes 0xFF0000.
    // Lighting and soft edges alone should give well over a hundred.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        colours.insert(image.pixels[i] << 16 | image.pixels[i + 1] << 8 | image.pixels[i + 2]);
    EXPECT_GT(colours.size(), 100u) << "the picture is nearly blank";

    // The middle of the cube's near face. Ratios are compared instead of fixed values, because
    // lighting changes the brightness while the red share of the material stays far above the
    // other two.
    const Rgb cube = PixelAt(image, glm::vec2(camera.WorldToScreenPoint({0, 0.5f, -0.5f})));
    EXPECT_GT(cube.r, 2 * cube.g);
    EXPECT_GT(cube.r, 2 * cube.b);
    // A patch of ground to the left of the cube. Its material is neutral grey, so the channels
    // should stay near each other however bright the light makes it.
    const Rgb ground = PixelAt(image, glm::vec2(camera.WorldToScreenPoint({-2.5f, 0, -2.0f})));
    EXPECT_NEAR(ground.r, ground.g, 12);
    EXPECT_NEAR(ground.g, ground.b, 30);
    // The centre of the emitter, where the particles overlap. The low blue tells their yellow from
    // a white or grey background.
    const Rgb burst = PixelAt(image, glm::vec2(camera.WorldToScreenPoint({1.8f, 1.6f, 0.0f})));
    EXPECT_GT(burst.r, 200);
    EXPECT_GT(burst.g, 200);
    EXPECT_LT(burst.b, 100);

    // The label's pixels are inside its rectangle, and nothing else on screen is magenta.
    const std::optional<engine::Rect> rect = static_cast<engine::RectTransform&>(title.GetTransform()).ScreenRect();
    ASSERT_TRUE(rect.has_value());
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Goes from an image row to the centre of that pixel in screen coordinates, the space
            // ScreenRect uses. PixelAt reverses the flip, so the pixel read is the one at x, y of
            // the image.
            const glm::vec2 screen(static_cast<float>(x) + 0.5f, static_cast<float>(image.height - 1 - y) + 0.5f);
            if (!IsMagenta(PixelAt(image, screen)))
                continue;
            (rect->Contains(screen) ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

// Compares two points of the same ground plane, one where the light through the cube's centre
// lands and one clear of the shadow.
TEST_F(RenderOutputTest, TheCubeCastsAShadowOnTheGround)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    MakeStage();
    const engine::Camera& camera = MakeCamera({0, 6, -6}, {0, 0, 0});
    context.Frame();
    const ImageRgba image = gl->device->ReadView();

    const glm::vec3 toGround = engine::Light::Main()->Direction();
    // The next step divides by the downward part of the direction, so a level or rising light
    // would give no point on the ground.
    ASSERT_LT(toGround.y, 0.0f);
    // Follows the light from the cube's centre at height 0.5 down to y = 0. With a direction whose
    // y is -0.5 the factor is 1, and the height becomes 0.5 - 0.5 = 0.
    const glm::vec3 shadowed = glm::vec3(0, 0.5f, 0) + toGround * (0.5f / -toGround.y);
    // Moved sideways and towards the camera with no change in height, so it remains on the ground
    // plane but out of the shadow.
    const glm::vec3 lit = shadowed + glm::vec3(2.5f, 0, -1.0f);
    const Rgb dark = PixelAt(image, glm::vec2(camera.WorldToScreenPoint(shadowed)));
    const Rgb light = PixelAt(image, glm::vec2(camera.WorldToScreenPoint(lit)));
    // An integer form of "darker than 80% of the lit point". Against a lit brightness of 400, a
    // shadow of 300 passes (3000 < 3200) and one of 330 does not.
    EXPECT_LT(dark.Brightness() * 10, light.Brightness() * 8) << "no shadow under the cube";
}

// Takes pictures before, during and after a blend and once more a frame later. Together they tell
// a gradual move from a sudden cut, and a finished move from one that is still creeping.
TEST_F(RenderOutputTest, SwitchingVirtualCamerasChangesTheViewByTheBlendsEnd)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    engine::CameraBlends blends;
    // At 60 frames per second this half second is 30 frames: the picture taken after 15 falls in
    // the middle of the blend, and the one after 31 just past its end.
    blends._default = {engine::CameraBlendStyle::EaseInOut, 0.5f};
    engine::ConfigAssets::Set(blends);
    MakeStage();
    MakeMesh("Ball", engine::PrimitiveMesh::Sphere, {5, 1, 4}, {0.1f, 0.2f, 0.9f}, glm::vec3(2.0f));
    GameObject& brainObject = GameObject::Create("Main Camera");
    const engine::Camera& camera = brainObject.AddComponent<engine::Camera>();
    brainObject.AddComponent<engine::CameraBrain>();
    // A shot is looked at from its own transform, so an object aimed at its target puts that
    // target in the centre of the view. The colour checks at the centre depend on this.
    auto makeShot = [](const std::string& name, glm::vec3 position, glm::vec3 target) -> engine::VirtualCamera& {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(target);
        return object.AddComponent<engine::VirtualCamera>();
    };
    engine::VirtualCamera& cubeShot = makeShot("CubeCamera", {0, 2, -4}, {0, 0.5f, 0});
    engine::VirtualCamera& ballShot = makeShot("BallCamera", {5, 2, -2}, {5, 1, 4});
    // Leaves the cube shot as the one enabled camera for the first frame, so the starting view is
    // certain.
    ballShot.SetEnabled(false);
    context.Frame();
    const ImageRgba before = gl->device->ReadView();
    const Rgb centreBefore = PixelAt(before, glm::vec2(VIEW) * 0.5f);
    EXPECT_GT(centreBefore.r, centreBefore.b) << "the cube shot does not show the red cube";

    // Both switches happen between two frames, so the next frame sees the ball shot as the enabled
    // one and starts the blend from the cube shot.
    cubeShot.SetEnabled(false);
    ballShot.SetEnabled(true);
    context.Frames(15);
    const ImageRgba during = gl->device->ReadView();
    context.Frames(16);
    const ImageRgba after = gl->device->ReadView();
    context.Frame();
    const ImageRgba settled = gl->device->ReadView();

    const Rgb centreAfter = PixelAt(after, glm::vec2(VIEW) * 0.5f);
    EXPECT_GT(centreAfter.b, centreAfter.r) << "the ball shot does not show the blue ball";
    EXPECT_GT(MeanDifference(before, after), 10.0);
    // The middle picture must differ from both ends. A cut would make it equal to the last one,
    // and a blend that had not begun would make it equal to the first.
    EXPECT_GT(MeanDifference(before, during), 2.0);
    EXPECT_GT(MeanDifference(during, after), 2.0);
    EXPECT_LT(MeanDifference(after, settled), 0.5) << "the view still moves after the blend's end";
    // The brain moves the real camera's transform, which must end at the ball shot's position and
    // not merely near enough to look alike.
    EXPECT_NEAR(glm::distance(camera.GetTransform().Position(), glm::vec3(5, 2, -2)), 0.0f, 1e-4f);
}

// The 800 pixel wide window leaves 440 pixels beside the 360 pixel view, so the view covers x 220
// to 579 with a black bar on either side. The fixed coordinates below are window pixels counted
// from the bottom left.
TEST_F(RenderOutputTest, TheWindowShowsTheViewLetterboxedAndThePauseScreenOverIt)
{
    std::string reason;
    auto gl = render_test::GlTestWindow::Open({800, 640}, reason);
    if (!gl)
        GTEST_SKIP() << "no OpenGL 3.3 window: " << reason;
    ASSERT_EQ(gl->window->ViewSize(), glm::ivec2(360, 640));
    // The game is told the size of the view, not of the window around it.
    EXPECT_EQ(engine::Screen::Width(), 360);
    EXPECT_EQ(engine::Screen::Height(), 640);
    MakeStage();
    MakeCamera({0, 3, -6}, {0, 0.5f, 0}).SetClearFlags(engine::CameraClearFlags::SolidColor);
    context.Frame();

    const glm::ivec2 drawable = gl->window->DrawableSize();
    gl->device->Present(drawable, gl->window->ViewOrigin());
    const ImageRgba plain = gl->device->ReadWindow(drawable);
    // The same drawn frame is presented again, now with the pause screen, so differences between
    // the two pictures come from the overlay and not from the scene.
    gl->device->Present(drawable, gl->window->ViewOrigin(), "PAUSED");
    const ImageRgba paused = gl->device->ReadWindow(drawable);

    // Well inside the left bar, which ends at x = 220.
    const Rgb bar = PixelAt(plain, {100, 320});
    EXPECT_EQ(bar.Brightness(), 0) << "the bars beside a portrait view are black";
    // Ten pixels in from the view's left and top edges. The same point is read again in the paused
    // picture to see the dimming.
    const Rgb corner = PixelAt(plain, {230, 630});
    EXPECT_GT(corner.Brightness(), 100) << "the view is not where the window shows it";
    EXPECT_LT(PixelAt(paused, {230, 630}).Brightness(), corner.Brightness()) << "the paused view is not dimmed";
    // The title in the victory title's yellow on its dark plate, like the game's own windows.
    int yellow = 0;
    // Counts yellow across the full width of the view in a band at the title's height, so the
    // exact shape and place of the letters do not matter.
    for (int x = 220; x < 580; ++x)
        for (int y = 345; y < 400; ++y) {
            const Rgb pixel = PixelAt(paused, {x, y});
            yellow += pixel.r > 200 && pixel.g > 150 && pixel.b < 100 ? 1 : 0;
        }
    EXPECT_GT(yellow, 50) << "no title";
    // View x 75 at the title's height, a point on the plate beside the letters.
    const Rgb plate = PixelAt(paused, {220 + 75, 372});
    EXPECT_LT(plate.Brightness(), 150) << "no dark plate behind the title";
    EXPECT_GT(plate.b, plate.r) << "the plate is not the game's navy";
    // The resume plate under the title (view x 90..270, y 263..313), white with rounded corners.
    EXPECT_GT(PixelAt(paused, {220 + 98, 268}).Brightness(), 650) << "no resume plate";
    EXPECT_GT(PixelAt(paused, {220 + 180, 264}).Brightness(), 650) << "no resume plate along its bottom edge";
    // One pixel in from the plate's left edge and one up from its bottom, which a rounded corner
    // leaves uncovered. The two points above lie on the plate proper: one a few pixels further in,
    // the other halfway along the bottom edge.
    EXPECT_LT(PixelAt(paused, {220 + 91, 264}).Brightness(), 400) << "the resume plate's corner is square";
}

// Presents one frame without and with the notice and compares window with window and view with
// view, so the scene itself cannot cause a difference.
TEST_F(RenderOutputTest, TheNoticeAboutTheSaveIsInTheWindowsTopCornerAndNeverInTheView)
{
    std::string reason;
    auto gl = render_test::GlTestWindow::Open({800, 640}, reason);
    if (!gl)
        GTEST_SKIP() << "no OpenGL 3.3 window: " << reason;
    MakeStage();
    MakeCamera({0, 3, -6}, {0, 0.5f, 0}).SetClearFlags(engine::CameraClearFlags::SolidColor);
    context.Frame();
    const glm::ivec2 drawable = gl->window->DrawableSize();
    gl->device->Present(drawable, gl->window->ViewOrigin());
    const ImageRgba plain = gl->device->ReadWindow(drawable);
    const ImageRgba view = gl->device->ReadView();

    engine::ScreenOverlay::SetNotice(app::StoreNoticeLines("saving to /d/prefs.sqlite3 failed (disk is full)", {}));
    gl->device->Present(drawable, gl->window->ViewOrigin());
    const ImageRgba noticed = gl->device->ReadWindow(drawable);
    // The notice is held statically by ScreenOverlay, so it would otherwise stay set for whatever
    // is presented next.
    engine::ScreenOverlay::SetNotice({});

    // Rows run from the top, so a row below half the height belongs to the upper half of the
    // window. Only the red channel is compared, and small changes up to 40 are passed over.
    int changedTop = 0;
    int changedBottom = 0;
    for (int y = 0; y < noticed.height; ++y)
        for (int x = 0; x < noticed.width; ++x)
            if (std::abs(noticed.At(x, y)[0] - plain.At(x, y)[0]) > 40)
                ++(y < noticed.height / 2 ? changedTop : changedBottom);
    EXPECT_GT(changedTop, 500) << "no notice in the top corner";
    EXPECT_EQ(changedBottom, 0);
    // No frame was drawn since the first reading, so the view must be the same to the last byte.
    EXPECT_EQ(MeanDifference(view, gl->device->ReadView()), 0.0) << "the notice reached the view";
}

// Places a ball nearer than the start of the fog and a cube beyond its end, so one picture holds a
// point without fog and a point that is nothing but fog.
TEST_F(RenderOutputTest, TheRimLightBrightensTheEdgeAndFogTakesTheDistance)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    MakeSun();
    engine::RenderSettings::SetFogColor({1.0f, 0.0f, 1.0f, 1.0f});
    // The camera at z = -3 is 2.5 units from the ball's near side and 79 in depth from the far
    // cube's near face at z = 76. The first is below 20 and the second above 60.
    engine::RenderSettings::SetFogDistances(20.0f, 60.0f);
    engine::MeshRenderer& ball = MakeMesh("Ball", engine::PrimitiveMesh::Sphere, {0, 0, 0}, {0.2f, 0.2f, 0.6f});
    MakeMesh("FarCube", engine::PrimitiveMesh::Cube, {20, 0, 80}, {0.2f, 0.8f, 0.2f}, glm::vec3(8.0f));
    engine::Camera& camera = MakeCamera({0, 0, -3}, {0, 0, 0});
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Color::Black());
    // Just inside the ball's outline, where the surface turns away from the camera.
    const glm::vec2 edge = glm::vec2(camera.WorldToScreenPoint({0.47f, 0, 0}));
    context.Frame();
    const Rgb before = PixelAt(gl->device->ReadView(), edge);
    // The same pixel is read before and after this one change, so the gain in brightness can only
    // come from the rim.
    ball.SetFloat(engine::Material::RIM_INTENSITY, 0.1f);
    context.Frame();
    const ImageRgba lit = gl->device->ReadView();
    EXPECT_GT(PixelAt(lit, edge).Brightness(), before.Brightness() + 60);

    const Rgb far = PixelAt(lit, glm::vec2(camera.WorldToScreenPoint({20, 0, 76})));
    // The cube's own colour is green, so strong red and blue with hardly any green mean that the
    // magenta fog has replaced it entirely.
    EXPECT_GT(far.r, 240);
    EXPECT_LT(far.g, 15);
    EXPECT_GT(far.b, 240);
    const Rgb near = PixelAt(lit, glm::vec2(camera.WorldToScreenPoint({0, 0, -0.5f})));
    EXPECT_LT(near.r, 128) << "fog reached the near ball";
}

// Uses a picture whose top and bottom differ to show which way up sprites are drawn, and a
// half-filled bar with a sample on each side of its middle.
TEST_F(RenderOutputTest, ASpriteIsDrawnUprightAndAFilledImageShowsOnlyItsPart)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    const std::filesystem::path root = testing_support::TempPath("tobble-sprite-test");
    ImageRgba flag;
    flag.width = 4;
    flag.height = 4;
    // Rows 0 and 1, the top half, are red, and rows 2 and 3 are blue.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            flag.pixels.insert(flag.pixels.end(), {uint8_t(y < 2 ? 255 : 0), 0, uint8_t(y < 2 ? 0 : 255), 255});
    ASSERT_TRUE(engine::WritePng(root / "ui" / "flag.png", flag));
    // The asset root is shared by the process, so the old one is kept and put back after the
    // frame, before the temporary folder is deleted.
    const std::filesystem::path previous = engine::Assets::Root();
    engine::Assets::SetRoot(root);

    GameObject& canvas = GameObject::Create<engine::RectTransform>("HUD");
    canvas.AddComponent<engine::Canvas>();
    // Both anchors are the same point, so the size delta is the full size, and the centred pivot
    // puts the middle of the image on the anchor. One image then sits in the upper half and the
    // other in the lower.
    auto place = [&](const std::string& name, glm::vec2 anchor) -> engine::Image& {
        GameObject& object = GameObject::Create<engine::RectTransform>(name, &canvas.GetTransform());
        auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
        rect.SetAnchors(anchor, anchor);
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({600.0f, 600.0f});
        return object.AddComponent<engine::Image>();
    };
    engine::Image& sprite = place("Flag", {0.5f, 0.75f});
    sprite.SetSprite(*engine::Sprite::Find("flag.png"));
    // This image gets no sprite and no colour, and its filled part comes out plain white.
    engine::Image& bar = place("Bar", {0.5f, 0.25f});
    bar.SetType(engine::ImageType::Filled);
    bar.SetFillMethod(engine::FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    context.Frame();
    const ImageRgba image = gl->device->ReadView();
    engine::Assets::SetRoot(previous);
    std::filesystem::remove_all(root);

    auto centre = [](const engine::Image& graphic) {
        return static_cast<engine::RectTransform&>(graphic.GetTransform()).ScreenRect()->Center();
    };
    const glm::vec2 flagCentre = centre(sprite);
    // Screen y grows upwards, so adding to it samples the flag's upper half, which must be red.
    const Rgb top = PixelAt(image, flagCentre + glm::vec2(0, 60));
    const Rgb bottom = PixelAt(image, flagCentre - glm::vec2(0, 60));
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50) << "the sprite is upside down";
    EXPECT_GT(bottom.b, 200);
    const glm::vec2 barCentre = centre(bar);
    // Filling half horizontally covers the left side. A white pixel there sums to 3 x 255 = 765,
    // while the right side shows the black behind the bar.
    EXPECT_EQ(PixelAt(image, barCentre - glm::vec2(60, 0)).Brightness(), 765);
    EXPECT_EQ(PixelAt(image, barCentre + glm::vec2(60, 0)).Brightness(), 0) << "the bar is filled past its amount";
}

// Building shaders needs a current GL context, which the open window supplies. Whatever text the
// build returns is printed when the check fails.
TEST_F(RenderOutputTest, EveryShaderAlsoBuildsAsGlslEs)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    EXPECT_EQ(engine::GraphicsDevice::BuildShadersAsGles(), "");
}

// Closes a window and opens another with the same state file, then spoils the file to see the
// fallback to the default size.
TEST_F(RenderOutputTest, TheWindowRemembersItsSizeBetweenRuns)
{
    const std::filesystem::path folder = testing_support::TempPath("tobble-window-state");
    // A state file left by an interrupted run would otherwise decide the size of the first window.
    std::filesystem::remove_all(folder);
    const std::filesystem::path state = folder / "window.json";
    std::string reason;
    {
        auto first = render_test::GlTestWindow::Open({400, 700}, reason, state);
        if (!first)
            GTEST_SKIP() << "no OpenGL 3.3 window: " << reason;
    }
    ASSERT_TRUE(std::filesystem::exists(state));
    // No size is given here, so 400 x 700 can only come from the state file.
    engine::WindowSettings settings;
    settings.stateFile = state;
    settings.fitToDisplay = false;
    // The last argument 0 keeps a driver that was already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    {
        engine::Window again(settings);
        EXPECT_EQ(again.DrawableSize(), glm::ivec2(400, 700));
    }
    // The temporary stream is closed at the end of this statement, so the broken text is in the
    // file before the next window reads it.
    std::ofstream(state) << "{ not json";
    {
        engine::Window fallback(settings);
        EXPECT_EQ(fallback.DrawableSize(), engine::Window::DEFAULT_SIZE);
    }
    EXPECT_TRUE(context.LogContains("unreadable"));
    std::filesystem::remove_all(folder);
}

TEST_F(RenderOutputTest, AnAskedSizeBeyondTheDriverIsRefusedInOneLine)
{
    {
        OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowSettings settings;
    settings.size = glm::ivec2(100000, 100000);
    settings.fitToDisplay = false;
    std::string refusal;
    // Should the window open after all, refusal stays empty and the search for the message fails
    // the test.
    try {
        engine::Window huge(settings);
    } catch (const engine::WindowError& error) {
        refusal = error.what();
    }
    EXPECT_NE(refusal.find("--window 100000x100000 is larger than the graphics driver can draw"), std::string::npos)
        << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos);
}

// Under a display server only: F11 on and off must not leave the fullscreen size as the one to reopen.
TEST_F(RenderOutputTest, LeavingFullscreenRemembersTheWindowedSize)
{
    // Any value of SDL_VIDEODRIVER skips the test, even when a display server is there.
    if (!engine::Window::DisplayAvailable() || std::getenv("SDL_VIDEODRIVER"))
        GTEST_SKIP() << "needs a display server (run under xvfb-run)";
    const std::filesystem::path folder = testing_support::TempPath("tobble-window-fullscreen");
    std::filesystem::remove_all(folder);
    engine::WindowSettings settings;
    settings.size = glm::ivec2(400, 700);
    settings.stateFile = folder / "window.json";
    settings.vsync = false;
    // The window lives only inside this block, so it is closed before its state file is read
    // below.
    try {
        engine::Window window(settings);
        // The first pass enters fullscreen and the second leaves it. Events are polled after each
        // switch so that the window takes in the size changes as they arrive.
        for (int toggle = 0; toggle < 2; ++toggle) {
            window.ToggleFullscreen();
            window.PollEvents();
        }
        window.PollEvents();
    } catch (const engine::WindowError& error) {
        GTEST_SKIP() << error.what();
    }
    std::ifstream file(settings.stateFile);
    const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
    // The fallback values 0 and true differ from the expected ones, so a key missing from the file
    // fails its check.
    EXPECT_EQ(state.value("width", 0), 400) << state.dump();
    EXPECT_EQ(state.value("height", 0), 700) << state.dump();
    EXPECT_EQ(state.value("fullscreen", true), false);
    std::filesystem::remove_all(folder);
}

// Covers both ends of a screenshot run: one that reaches the requested frame and one that the game
// stops earlier.
TEST_F(RenderOutputTest, AScreenshotRunWritesTheRequestedFrameAndStops)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path file = testing_support::TempPath("tobble-shot") / "frame.png";
    std::filesystem::remove_all(file.parent_path());
    app::WindowRunOptions options;
    options.size = glm::ivec2(270, 480);
    options.screenshotFile = file;
    options.screenshotFrame = 4;
    options.dataDir = file.parent_path();
    int frames = 0;
    std::vector<double> deltas;
    // The callback builds the scene on its first call, inside the run, and returns true to ask for
    // another frame. The count of calls then shows that the run ends itself at the requested
    // frame.
    const int status = app::RunWindowed(options, [&](double deltaTime) {
        if (frames++ == 0) {
            MakeStage();
            MakeCamera({0, 3, -6}, {0, 0.5f, 0});
        }
        deltas.push_back(deltaTime);
        context.Frame(deltaTime);
        return true;
    });
    // A failed run without a picture is taken as a machine that cannot open the window. A failed
    // run that did write one goes on to the status check.
    if (status != 0 && !std::filesystem::exists(file))
        GTEST_SKIP() << "no OpenGL 3.3 window for a screenshot run";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frames, 4);
    // The comparison is exact: a screenshot run steps by a fixed 1/60 second, not by measured
    // time, so its pictures can be repeated.
    EXPECT_EQ(deltas, std::vector<double>(4, 1.0 / 60.0));
    const ImageRgba image = engine::LoadPng(file);
    EXPECT_EQ(image.width, 270);
    EXPECT_EQ(image.height, 480);
    // Also clears the picture, so that the check after the second run can tell that it wrote none.
    std::filesystem::remove_all(file.parent_path());

    const int early = app::RunWindowed(options, [&](double deltaTime) {
        context.Frame(deltaTime);
        // Stops after the first frame, short of the fourth, which was asked for.
        return false;
    });
    EXPECT_EQ(early, 1) << "a run that ends before its screenshot frame is a failure";
    EXPECT_FALSE(std::filesystem::exists(file));
}

// --at-z: the shot is the first frame after which the game says it is due, and it is the same picture the frame
// number would have given, though the frames before it were not drawn.
TEST_F(RenderOutputTest, AScreenshotDueByTheGamesStateIsThatFrameDrawn)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path folder = testing_support::TempPath("tobble-shot-due");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    app::WindowRunOptions options;
    options.size = glm::ivec2(270, 480);
    options.dataDir = folder;
    int frames = 0;
    // A cube that moves a little every frame, so that each frame's picture is its own.
    GameObject* cube = nullptr;
    // The scene is built once and reused by the later runs. The cube's place depends on the frame
    // count alone, so resetting the count to 0 replays the same positions: frame 6 puts it at x =
    // 0.6 in either run.
    auto frame = [&](double deltaTime) {
        ++frames;
        if (!cube) {
            MakeSun();
            MakeCamera({0, 3, -6}, {0, 0.5f, 0});
            cube = &MakeMesh("Cube", engine::PrimitiveMesh::Cube, {0, 0.5f, 0}, {0.9f, 0.1f, 0.1f}).GetGameObject();
        }
        cube->GetTransform().SetPosition({0.1f * static_cast<float>(frames), 0.5f, 0});
        context.Frame(deltaTime);
        return true;
    };
    options.screenshotFile = folder / "by-frame.png";
    options.screenshotFrame = 6;
    if (app::RunWindowed(options, frame) != 0 && !std::filesystem::exists(options.screenshotFile))
        GTEST_SKIP() << "no OpenGL 3.3 window for a screenshot run";
    frames = 0;
    options.screenshotFile = folder / "by-state.png";
    // Asked after a frame has run, when frames already includes it, so the sixth frame is the one
    // that is due.
    options.screenshotDue = [&](std::string&) { return frames == 6; };
    EXPECT_EQ(app::RunWindowed(options, frame), 0);
    EXPECT_EQ(frames, 6);
    const ImageRgba byFrame = engine::LoadPng(folder / "by-frame.png");
    const ImageRgba byState = engine::LoadPng(folder / "by-state.png");
    // Byte for byte the same. A shot taken one frame early or late would show the cube 0.1 units
    // to the side.
    EXPECT_EQ(byFrame.pixels, byState.pixels);

    frames = 0;
    options.screenshotFile = folder / "missed.png";
    // Filling in the text says that the awaited state can no longer come. The run then ends at
    // that frame with status 1 and no picture, though the callback still asks for more.
    options.screenshotDue = [&](std::string& missed) {
        if (frames == 3)
            missed = "the level ended before the runner reached 40 m";
        return false;
    };
    EXPECT_EQ(app::RunWindowed(options, frame), 1);
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(std::filesystem::exists(options.screenshotFile));
    std::filesystem::remove_all(folder);
}

} // namespace

// A flat white square turned on a black background: with multisampling its slanted edges hold shades between the
// two; drawn without, every pixel is one or the other.
TEST_F(RenderOutputTest, MultisamplingShadesTheSlantedEdgesOfAShape)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    if (gl->device->Samples() == 0)
        GTEST_SKIP() << "the driver offers no multisampled target";
    engine::MeshRenderer& square = MakeMesh("Square", engine::PrimitiveMesh::Cube, {0, 0, 0}, Color::White());
    // Unlit white makes the inside of the square exactly 255, so anything between black and white
    // can only come from the edges.
    square.SetSharedMaterial(engine::Material::Create(engine::ShaderKind::Unlit, Color::White()));
    // Turned about the viewing axis, the cube still shows just its front face, but with edges that
    // cross the pixel grid at a slant.
    square.GetTransform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    engine::Camera& camera = MakeCamera({0, 0, -4}, {0, 0, 0});
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Color::Black());

    struct Case
    {
        int samples;
        bool shaded;
    };
    for (const Case& test : {Case{engine::GraphicsDevice::DEFAULT_SAMPLES, true}, Case{0, false}}) {
        gl->device->SetMultisampling(test.samples);
        context.Frame();
        const ImageRgba image = gl->device->ReadView();
        int between = 0;
        int white = 0;
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            // One channel is enough, because the scene has nothing but black, white and mixtures
            // of them.
            const int value = image.pixels[i];
            white += value == 255 ? 1 : 0;
            between += value > 20 && value < 235 ? 1 : 0;
        }
        SCOPED_TRACE(test.samples);
        // Keeps the check for no shades from passing on an empty picture.
        EXPECT_GT(white, 5000) << "the square is not drawn";
        if (test.shaded)
            EXPECT_GT(between, 200) << "no shaded pixels along the edges";
        else
            EXPECT_EQ(between, 0);
    }
    gl->device->SetMultisampling(engine::GraphicsDevice::DEFAULT_SAMPLES);
}

// A large rounded panel keeps the corner of a button, not one grown with its size, and its rim is soft even
// without multisampling.
TEST_F(RenderOutputTest, ARoundedPanelHasSmallSoftCorners)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    // With multisampling off, soft pixels at the corner must come from the way the panel itself is
    // drawn.
    gl->device->SetMultisampling(0);
    GameObject& canvas = GameObject::Create<engine::RectTransform>("HUD");
    canvas.AddComponent<engine::Canvas>();
    GameObject& object = GameObject::Create<engine::RectTransform>("Panel", &canvas.GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({900.0f, 900.0f});
    engine::Image& panel = object.AddComponent<engine::Image>();
    panel.SetSprite(engine::Sprite::FromShape(engine::SpriteShape::RoundedRect));
    context.Frame();
    const ImageRgba image = gl->device->ReadView();
    gl->device->SetMultisampling(engine::GraphicsDevice::DEFAULT_SAMPLES);

    const engine::Rect screen = *rect.ScreenRect();
    // Pixels for one canvas unit, taken from the drawn width: a panel 300 pixels wide would give
    // 1/3. It turns the corner radius from canvas units into pixels.
    const float unit = screen.Width() / 900.0f;
    const float radius = engine::Sprite::MAX_CORNER_RADIUS * unit;
    struct Case
    {
        float inset; // along the diagonal from the top-left corner, in corner radii
        bool covered;
    };
    // On the diagonal a round corner begins at about 0.29 radii, since the circle's centre is one
    // radius in from both sides. So 0.1 lies outside and 0.7 inside. A corner that grew with the
    // panel, to three times the radius, would leave 0.7 uncovered.
    for (const Case& test : {Case{0.1f, false}, Case{0.7f, true}, Case{2.0f, true}}) {
        SCOPED_TRACE(test.inset);
        // Screen y points up, so min.x with max.y is the top-left corner, and (1, -1) leads right
        // and down into the panel.
        const glm::vec2 point = glm::vec2(screen.min.x, screen.max.y) + glm::vec2(1, -1) * test.inset * radius;
        EXPECT_EQ(PixelAt(image, point).Brightness() > 700, test.covered);
    }
    int soft = 0;
    for (int y = 0; y < static_cast<int>(radius); ++y)
        for (int x = 0; x < static_cast<int>(radius); ++x) {
            // Walks the square of one radius at that corner by pixel centres and counts the values
            // that are neither background nor full white.
            const int value = PixelAt(image, glm::vec2(screen.min.x + x + 0.5f, screen.max.y - y - 0.5f)).r;
            soft += value > 20 && value < 235 ? 1 : 0;
        }
    EXPECT_GT(soft, static_cast<int>(radius) / 2) << "the corner's rim is stepped";
}

// Draws the same title with an opaque and then a fully transparent shadow, so the second pass also
// shows that a shadow already drawn goes away.
TEST_F(RenderOutputTest, ALabelShadowFallsBelowTheTextOnlyWhenItHasAColour)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    engine::Label& title = MakeTitle("TOBBLE");
    title.SetColor(Color::White());
    for (const bool shadowed : {true, false}) {
        SCOPED_TRACE(shadowed);
        title.SetShadowColor(shadowed ? Color{1.0f, 0.0f, 0.0f, 1.0f} : Color{1.0f, 0.0f, 0.0f, 0.0f});
        context.Frame();
        const ImageRgba image = gl->device->ReadView();
        // White text has as much green as red and is not counted, so what remains is the red
        // shadow.
        int red = 0;
        for (size_t i = 0; i < image.pixels.size(); i += 4)
            red += image.pixels[i] > 150 && image.pixels[i + 1] < 60 ? 1 : 0;
        if (shadowed)
            EXPECT_GT(red, 100) << "no shadow beside the text";
        else
            EXPECT_EQ(red, 0);
    }
}

// Compares the view with the part of the window that shows it, which finds any scaling, shift or
// change of colour on the way.
TEST_F(RenderOutputTest, TheWindowShowsTheViewPixelForPixel)
{
    std::string reason;
    auto gl = render_test::GlTestWindow::Open({800, 640}, reason);
    if (!gl)
        GTEST_SKIP() << "no OpenGL 3.3 window: " << reason;
    MakeStage();
    MakeCamera({0, 3, -6}, {0, 0.5f, 0});
    MakeTitle("TOBBLE");
    context.Frame();
    const glm::ivec2 drawable = gl->window->DrawableSize();
    const glm::ivec2 origin = gl->window->ViewOrigin();
    gl->device->Present(drawable, origin);
    const ImageRgba window = gl->device->ReadWindow(drawable);
    const ImageRgba view = gl->device->ReadView();
    int different = 0;
    // The view's origin is measured from the window's bottom and image rows from the top, hence
    // the conversion. For a window and a view both 640 high with origin y 0, the view's row 0 is
    // the window's row 0. Three bytes are compared, leaving out alpha.
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            different += std::memcmp(view.At(x, y), window.At(origin.x + x, drawable.y - view.height - origin.y + y), 3) != 0;
    EXPECT_EQ(different, 0);
}

// Draws one scene at full, half and again full scale. The full picture tells where the title's
// pixels are and what they should be.
TEST_F(RenderOutputTest, BelowFullScaleTheSceneIsStretchedAndTheInterfaceStaysSharp)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    MakeStage();
    const engine::Camera& camera = MakeCamera({0, 6, -6}, {0, 0, 0});
    MakeTitle("TOBBLE");
    context.Frame();
    const ImageRgba full = gl->device->ReadView();

    gl->device->SetRenderScale(0.5f);
    EXPECT_EQ(gl->device->SceneSize(), VIEW / 2);
    context.Frame();
    const ImageRgba half = gl->device->ReadView();
    ASSERT_EQ(half.width, VIEW.x);
    EXPECT_GT(MeanDifference(full, half), 0.0) << "the scene was not drawn smaller";
    // Projected points keep their place at half scale, because the view read back is still 360 x
    // 640.
    const Rgb cube = PixelAt(half, glm::vec2(camera.WorldToScreenPoint({0, 0.5f, -0.5f})));
    EXPECT_GT(cube.r, 2 * cube.g) << "the stretched scene is not where the full one was";
    const glm::vec3 toGround = engine::Light::Main()->Direction();
    // The point on the ground where the light through the cube's centre lands.
    const glm::vec3 shadowed = glm::vec3(0, 0.5f, 0) + toGround * (0.5f / -toGround.y);
    const Rgb dark = PixelAt(half, glm::vec2(camera.WorldToScreenPoint(shadowed)));
    const Rgb light = PixelAt(half, glm::vec2(camera.WorldToScreenPoint(shadowed + glm::vec3(2.5f, 0, -1.0f))));
    EXPECT_LT(dark.Brightness() * 10, light.Brightness() * 8) << "no shadow at the smaller scale";
    // The title is drawn over the stretched scene at the view's own size: its pixels are the full-scale ones.
    int titlePixels = 0;
    int same = 0;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            const uint8_t* pixel = full.At(x, y);
            if (!IsMagenta({pixel[0], pixel[1], pixel[2]}))
                continue;
            ++titlePixels;
            same += std::memcmp(pixel, half.At(x, y), 3) == 0;
        }
    // Keeps the comparison below from passing with hardly any title pixels.
    ASSERT_GT(titlePixels, 300);
    // A tenth may differ, since soft letter edges mix with the scene behind them, and that scene
    // has changed. Of 1000 title pixels more than 900 must be the same.
    EXPECT_GT(same, titlePixels * 9 / 10);

    gl->device->SetRenderScale(1.0f);
    context.Frame();
    // An exact match shows that the smaller scale leaves nothing behind once it is undone.
    EXPECT_EQ(MeanDifference(full, gl->device->ReadView()), 0.0) << "full scale draws as before";
}

TEST_F(RenderOutputTest, ShadowsAreDrawnDownToTheLeastShadowedScaleAndNotBelowIt)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    MakeStage();
    MakeCamera({0, 6, -6}, {0, 0, 0});
    engine::Light& light = *engine::Light::Main();
    const float least = engine::GraphicsDevice::LEAST_SHADOWED_SCALE;
    // Tries the limit itself, a scale just below it and then full scale, so shadows must also
    // return after having been left out.
    for (const auto& [scale, shadowed] : {std::pair{least, true}, std::pair{least - 0.08f, false}, std::pair{1.0f, true}}) {
        SCOPED_TRACE(scale);
        gl->device->SetRenderScale(scale);
        // Two frames at one scale differ in nothing but the light's shadow switch, so a difference
        // of 0 means that no shadow was drawn.
        light.SetShadows(false);
        context.Frame();
        const ImageRgba without = gl->device->ReadView();
        light.SetShadows(true);
        context.Frame();
        const double difference = MeanDifference(without, gl->device->ReadView());
        if (shadowed)
            EXPECT_GT(difference, 0.0) << "no shadow";
        else
            EXPECT_EQ(difference, 0.0) << "a shadow below the least shadowed scale";
    }
}

// Draws the same scene at the limit, below it and at the limit again, comparing the device's
// triangle count after each frame.
TEST_F(RenderOutputTest, BelowTheLeastShadowedScaleSmallRoundShapesHaveFewerTriangles)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    MakeStage();
    MakeCamera({0, 6, -6}, {0, 0, 0});
    // Only the meshes seen are counted (no shadow casters).
    engine::Light::Main()->SetShadows(false);
    // Small: a few pixels across at either scale.
    MakeMesh("Ball", engine::PrimitiveMesh::Sphere, {0, 0.2f, 6}, {0.2f, 0.2f, 0.6f}, glm::vec3(0.4f));
    const float least = engine::GraphicsDevice::LEAST_SHADOWED_SCALE;
    gl->device->SetRenderScale(least);
    context.Frame();
    const int64_t detailed = gl->device->DrawnTriangles();
    gl->device->SetRenderScale(least - 0.08f);
    context.Frame();
    EXPECT_LT(gl->device->DrawnTriangles(), detailed);
    gl->device->SetRenderScale(least);
    context.Frame();
    EXPECT_EQ(gl->device->DrawnTriangles(), detailed) << "the detail comes back with the scale";
}

TEST_F(RenderOutputTest, AScaledFrameDrawnStraightIntoTheWindowLooksAsOnePresentedFromTheView)
{
    OPEN_GL_WINDOW_OR_SKIP(gl, VIEW);
    // Drawing directly can be compared pixel by pixel only if the window is exactly as large as
    // the view and has no bars.
    const glm::ivec2 drawable = gl->window->DrawableSize();
    if (drawable != gl->window->ViewSize() || gl->window->ViewOrigin() != glm::ivec2(0))
        GTEST_SKIP() << "the test window does not show the view whole from its corner";
    MakeStage();
    MakeCamera({0, 6, -6}, {0, 0, 0});
    MakeTitle("TOBBLE");
    gl->device->SetRenderScale(0.5f);
    std::array<ImageRgba, 2> windows;
    std::array<ImageRgba, 2> views;
    // The flag also serves as the array index: 0 holds the pictures made through the view and 1
    // those drawn directly.
    for (const bool direct : {false, true}) {
        gl->device->SetDrawIntoWindow(direct);
        context.Frame();
        EXPECT_EQ(gl->device->DrewIntoWindow(), direct);
        // Read before presenting, so the picture of the view must be available even when the frame
        // went straight into the window.
        views[direct] = gl->device->ReadView();
        gl->device->Present(drawable, glm::ivec2(0));
        windows[direct] = gl->device->ReadWindow(drawable);
    }
    EXPECT_EQ(MeanDifference(views[0], views[1]), 0.0) << "the view read back differs";
    EXPECT_EQ(MeanDifference(windows[0], windows[1]), 0.0) << "the window shows another picture";
    // At full scale the frame goes through the view as before.
    gl->device->SetRenderScale(1.0f);
    context.Frame();
    EXPECT_FALSE(gl->device->DrewIntoWindow());
    gl->device->SetDrawIntoWindow(false);
}
