// Frame time of a level-sized scene drawn at 720 x 1280: one player rig, 60 enemy rigs, 200 items, 20 saws, a
// world label over every unit, particles and the screen interface; against a frame that only clears and swaps,
// measured in the same run (with glFinish, since an offscreen swap does not wait) and reported as a ratio. The
// headless benchmark runs the same frames without drawing, so the difference is what drawing costs.
#include "BenchTime.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/PassTimer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveMesh;

// Step passes this same delta to every RunFrame, however long the frame really took, so a slow
// machine plays the same sequence of frames as a fast one. At RUN_SPEED the player moves 8 / 60,
// about 0.13 units, per frame.
constexpr double FRAME = 1.0 / 60.0;
constexpr glm::ivec2 VIEW{720, 1280};
constexpr int ENEMIES = 60;
constexpr int ITEMS = 200;
constexpr int SAWS = 20;
// The floor is laid in tiles 10 units apart, so keep this a multiple of ten: 240 gives 24 tiles,
// while 245 would still give 24 and leave the last 5 units bare between the borders. Enemies,
// items and saws take their z from their own formulas, which now end at 218.5, 224.9 and 210, so a
// shorter track needs those changed too.
constexpr float TRACK_LENGTH = 240.0f;
constexpr float RUN_SPEED = 8.0f;

// Position and scale are local to the parent. The renderer is returned so that a caller can chain
// what only some meshes need, such as no shadow for the floor or a turn for the coins.
engine::MeshRenderer& AddMesh(const std::string& name, engine::Transform* parent, PrimitiveMesh mesh,
                              glm::vec3 position, glm::vec3 scale, Color color)
{
    GameObject& object = GameObject::Create(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetColor(color);
    return renderer;
}

// Both anchors and the pivot take the same point, so the rect does not stretch with its parent and
// its size delta is its full size. The position is then the offset from that point of the parent
// to the same point of the rect.
engine::RectTransform& AddRect(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size)
{
    GameObject& object = GameObject::Create<engine::RectTransform>(name, &parent);
    // The cast holds only because Create was given RectTransform as the transform type; an object
    // from the plain Create must not be cast this way.
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// A label over a unit's head, turned like the camera every frame as the game's world canvases are.
engine::Transform& AddPowerLabel(engine::Transform& unit, int power)
{
    GameObject& canvas = GameObject::Create<engine::RectTransform>("PowerCanvas", &unit);
    canvas.AddComponent<engine::Canvas>().SetRenderMode(engine::RenderMode::WorldSpace);
    canvas.GetTransform().SetLocalPosition({0, 2.3f, 0});
    // Shrinks the 200 x 70 canvas to 2 x 0.7 units in the unit's own space, which lets the font
    // size stay a large number.
    canvas.GetTransform().SetLocalScale(glm::vec3(0.01f));
    static_cast<engine::RectTransform&>(canvas.GetTransform()).SetSizeDelta({200, 70});
    engine::RectTransform& text = AddRect("Power", canvas.GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 70});
    engine::Label& label = text.GetGameObject().AddComponent<engine::Label>();
    label.SetText("Lv." + std::to_string(power));
    label.SetFontSize(52);
    label.SetAlignment(engine::TextAlignment::Center);
    return canvas.GetTransform();
}

// A looping system emits 40 particles a second that live 0.6 to 1 second, so it holds roughly 24
// to 40 at a time. One that does not loop has rate 0 and emits only its burst of 25 at time 0,
// each time Step plays it.
engine::ParticleSystem& AddParticles(const std::string& name, engine::Transform* parent, bool looping)
{
    GameObject& object = GameObject::Create(name, parent);
    // Kept inactive until the end of the function, so that the object becomes active with every
    // setting already in place.
    object.SetActive(false);
    engine::ParticleSystem& system = object.AddComponent<engine::ParticleSystem>();
    system.SetLooping(looping);
    system.SetRate(looping ? 40.0f : 0.0f);
    system.SetLifetime(0.6f, 1.0f);
    if (!looping)
        system.SetBursts({engine::ParticleBurst{0.0f, 25}});
    object.SetActive(true);
    return system;
}

// A running scene and the handles Step needs to drive it. The raw pointers are borrowed, so none
// of those objects may be destroyed while the level is still stepped, and `bursts` must not be
// empty because Step takes a remainder by its size.
struct Level
{
    std::unique_ptr<engine::Runtime> runtime;
    GameObject* player = nullptr;
    engine::Transform* camera = nullptr;
    std::vector<engine::Transform*> labels;
    std::vector<engine::ParticleSystem*> bursts;
    int64_t frame = 0;

    // Moves the player, turns the labels and starts a burst before RunFrame, so the frame works
    // with this step's positions. The labels take the rotation the camera was left with by the
    // frame before.
    void Step()
    {
        ++frame;
        engine::Transform& runner = player->GetTransform();
        glm::vec3 position = runner.Position() + glm::vec3(0, 0, RUN_SPEED * FRAME);
        // Sends the runner back to the start before the track ends, so the benchmark can run for
        // any number of iterations. A lap of 220 units takes 27.5 seconds, about 1650 frames.
        if (position.z > TRACK_LENGTH - 20.0f)
            position.z = 0.0f;
        runner.SetPosition(position);
        for (engine::Transform* label : labels)
            label->SetRotation(camera->Rotation());
        // One burst every half second, taking the systems in turn: frame 30 plays bursts[1] and
        // frame 240 plays bursts[0]. With eight systems each one rests 4 seconds, longer than the
        // 1 second a particle can live, so a replay does not cut off its last burst.
        if (frame % 30 == 0) {
            engine::ParticleSystem* burst = bursts[static_cast<size_t>(frame / 30) % bursts.size()];
            burst->GetGameObject().SetActive(true);
            burst->GetTransform().SetPosition(position + glm::vec3(0, 1, 2));
            burst->Play();
        }
        runtime->RunFrame(FRAME);
    }
};

// Builds the scene in a new runtime, which must exist before the first object is created. The
// drawing benchmarks call this before they open a display, so the steps at its end run without a
// device.
Level MakeLevel(bool shadows)
{
    engine::RegisterEngineTypes();
    Level level;
    level.runtime = std::make_unique<engine::Runtime>();
    // Several levels are built in one process, each with its own runtime; clearing the cache keeps
    // prefabs loaded for an earlier one out of this one.
    engine::PrefabLoader::ClearCache();

    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<engine::Light>().SetShadows(shadows);
    GameObject& track = GameObject::Create("Track");
    // The ground casts no shadow, as in the shipped levels: nothing lies under it.
    for (int tile = 0; tile < static_cast<int>(TRACK_LENGTH / 10.0f); ++tile)
        AddMesh("Floor", &track.GetTransform(), PrimitiveMesh::Plane, {0, 0, 5.0f + 10.0f * static_cast<float>(tile)},
                {0.7f, 1, 1}, {0.55f, 0.75f, 0.45f})
            .SetCastShadows(false);
    for (float side : {-3.7f, 3.7f})
        AddMesh("Border", &track.GetTransform(), PrimitiveMesh::Cube, {side, 0.25f, TRACK_LENGTH * 0.5f},
                {0.4f, 0.5f, TRACK_LENGTH}, {0.9f, 0.9f, 0.95f});

    level.player = &engine::PrefabLoader::Instantiate("prefabs/rigs/Player.json");
    level.labels.push_back(&AddPowerLabel(level.player->GetTransform(), 12));
    AddParticles("Aura", &level.player->GetTransform(), true);
    for (int i = 0; i < ENEMIES; ++i) {
        GameObject& enemy = engine::PrefabLoader::Instantiate("prefabs/rigs/Enemy.json");
        // Three lanes at x -2, 0 and 2, one enemy every 3.5 units: enemy 4 stands at x 0, z 26.
        // The half turn below makes them face the oncoming player.
        enemy.GetTransform().SetPosition(
            {static_cast<float>(i % 3 - 1) * 2.0f, 0, 12.0f + 3.5f * static_cast<float>(i)});
        enemy.GetTransform().SetEulerAngles({0, 180, 0});
        level.labels.push_back(&AddPowerLabel(enemy.GetTransform(), 5 + i));
    }
    GameObject& items = GameObject::Create("Items");
    for (int i = 0; i < ITEMS; ++i) {
        // Five lanes 1.2 apart, with coins at even indices and spheres at odd ones. Item 7 is a
        // sphere at x 0, z 13.7.
        const glm::vec3 at{static_cast<float>(i % 5 - 2) * 1.2f, 0.6f, 6.0f + 1.1f * static_cast<float>(i)};
        if (i % 2 == 0)
            AddMesh("Coin", &items.GetTransform(), PrimitiveMesh::Cylinder, at, {0.5f, 0.04f, 0.5f}, {1.0f, 0.8f, 0.1f})
                .GetTransform()
                .SetEulerAngles({90, 0, 0});
        else
            AddMesh("Tobble", &items.GetTransform(), PrimitiveMesh::Sphere, at, glm::vec3(0.45f), {0.3f, 0.8f, 1.0f});
    }
    GameObject& saws = GameObject::Create("Saws");
    for (int i = 0; i < SAWS; ++i) {
        GameObject& saw = GameObject::Create("Saw", &saws.GetTransform());
        saw.GetTransform().SetPosition(
            {static_cast<float>(i % 2) * 3.0f - 1.5f, 0.6f, 20.0f + 10.0f * static_cast<float>(i)});
        // The tilt is set on the parent, so blade and rim share it and keep a common centre. The
        // saws alternate between x -1.5 and 1.5.
        saw.GetTransform().SetEulerAngles({0, 0, 90});
        AddMesh("Blade", &saw.GetTransform(), PrimitiveMesh::Disc, {0, 0, 0}, glm::vec3(1.2f), {0.75f, 0.75f, 0.8f});
        AddMesh("Rim", &saw.GetTransform(), PrimitiveMesh::Torus, {0, 0, 0}, glm::vec3(1.5f), {0.4f, 0.4f, 0.45f});
    }
    for (int i = 0; i < 8; ++i)
        level.bursts.push_back(&AddParticles("CollectBurst", nullptr, false));

    GameObject& shot = GameObject::Create("PlayerCamera");
    engine::VirtualCamera& follow = shot.AddComponent<engine::VirtualCamera>();
    follow.SetFollow(&level.player->GetTransform());
    follow.SetLookAt(&level.player->GetTransform());
    follow.SetFollowOffset({0, 7, -9});
    GameObject& camera = GameObject::Create("Main Camera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<engine::CameraBrain>();
    // The object with the Camera and the brain, not the virtual camera's: the labels must face the
    // view that is drawn.
    level.camera = &camera.GetTransform();

    GameObject& hud = GameObject::Create<engine::RectTransform>("HUD");
    hud.AddComponent<engine::Canvas>();
    AddRect("Level", hud.GetTransform(), {0.5f, 1}, {0, -80}, {600, 120})
        .GetGameObject()
        .AddComponent<engine::Label>()
        .SetText("LEVEL 7");
    AddRect("Progress", hud.GetTransform(), {0.5f, 1}, {0, -220}, {700, 40})
        .GetGameObject()
        .AddComponent<engine::Image>()
        .SetSprite(engine::Sprite::FromShape(engine::SpriteShape::RoundedRect));
    AddRect("Money", hud.GetTransform(), {1, 1}, {-40, -40}, {240, 90})
        .GetGameObject()
        .AddComponent<engine::Label>()
        .SetText("1250");
    // Past the first frames: cross-fades of the start are over and every glyph is in the atlas.
    for (int i = 0; i < 30; ++i)
        level.Step();
    // The runtime is on the heap, so moving the Level out leaves it in place and the borrowed
    // pointers stay valid.
    return level;
}

// The window is declared before the device so that it is destroyed after it; the device was made
// with the window's function loader and needs it to the end.
struct Display
{
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GraphicsDevice> device;

    void Present()
    {
        device->Present(window->DrawableSize(), window->ViewOrigin());
        window->SwapBuffers();
        engine::GraphicsDevice::Finish();
    }
};

// A window the size of the game's view; the offscreen driver when there is no display.
bool OpenDisplay(Display& display, benchmark::State& state)
{
    engine::WindowSettings settings;
    settings.size = VIEW;
    // Waiting for the display's refresh would stretch both the level frame and the clear frame,
    // and their ratio would say little about drawing.
    settings.vsync = false;
    settings.fitToDisplay = false;
    settings.offscreenWithoutDisplay = true;
    try {
        display.window = std::make_unique<engine::Window>(settings);
        display.device =
            std::make_unique<engine::GraphicsDevice>(&engine::Window::GetProcAddress, display.window->ViewSize());
    } catch (const std::exception& error) {
        // The caller must return on false without entering its timing loop. A window made before
        // the device failed is freed along with `display`.
        state.SkipWithError(error.what());
        return false;
    }
    // Only a raw pointer is handed over, so each benchmark must call SetActive(nullptr) before its
    // Display goes out of scope.
    engine::GraphicsDevice::SetActive(display.device.get());
    return true;
}

// Ten frames first, so that shaders, buffers and the glyph atlas are made before timing.
void WarmUp(Level& level, Display& display)
{
    for (int i = 0; i < 10; ++i) {
        level.Step();
        display.Present();
    }
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration: one level frame drawn and presented, then one frame that only clears and presents.
// The argument switches the sun's shadows on (1) or off (0).
void BM_LevelFrameAgainstClear(benchmark::State& state)
{
    // Declared before the display, so the window and device are destroyed while the runtime is
    // still alive.
    Level level = MakeLevel(state.range(0) != 0);
    Display display;
    if (!OpenDisplay(display, state))
        return;
    WarmUp(level, display);
    double levelSeconds = 0.0;
    double clearSeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Game logic runs in this step too, so level_ms is the cost of the whole frame and not of
        // drawing alone.
        level.Step();
        display.Present();
        levelSeconds += Seconds(start);
        start = std::chrono::steady_clock::now();
        display.device->ClearFrame();
        display.Present();
        clearSeconds += Seconds(start);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["level_ms"] = levelSeconds / iterations * 1e3;
    state.counters["clear_ms"] = clearSeconds / iterations * 1e3;
    // Both sums cover the same number of iterations, so they divide directly: 2.4 s against 0.3 s
    // gives 8. The lower bound prevents a division by zero.
    state.counters["ratio"] = levelSeconds / std::max(clearSeconds, 1e-9);
    state.counters["drawn_meshes"] = display.device->DrawnInstances();
    state.counters["triangles"] = static_cast<double>(display.device->DrawnTriangles());
    state.SetLabel(display.device->Description());
    // Must come before `display` is destroyed. The headless benchmark in this same process also
    // relies on no device being left active.
    engine::GraphicsDevice::SetActive(nullptr);
}
BENCHMARK(BM_LevelFrameAgainstClear)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(3.0));

// The level frame with each pass timed on its own (every pass waits for the GPU, so the frame itself is slower
// here); the label names the three costliest, the counters give every pass in ms per frame.
void BM_LevelFramePasses(benchmark::State& state)
{
    Level level = MakeLevel(true);
    Display display;
    if (!OpenDisplay(display, state))
        return;
    WarmUp(level, display);
    // Reset after the warm-up, so that the making of shaders and buffers is not counted in the
    // passes.
    engine::PassTimer::Reset();
    engine::PassTimer::Enable(true);
    for (auto _ : state) {
        level.Step();
        display.Present();
    }
    // The switch is shared by the whole process; left on, it would slow the frames of benchmarks
    // that run later.
    engine::PassTimer::Enable(false);
    const auto iterations = static_cast<double>(state.iterations());
    std::vector<std::pair<std::string_view, double>> passes = engine::PassTimer::Totals();
    for (const auto& [pass, seconds] : passes)
        state.counters[std::string(pass)] = seconds / iterations * 1e3;
    std::sort(passes.begin(), passes.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string costliest;
    // Totals are sums over the run, so each is divided by the iterations, giving a label like "A
    // 2.10 ms, B 1.40 ms, C 0.90 ms". With fewer than three passes it lists those there are.
    for (size_t i = 0; i < passes.size() && i < 3; ++i)
        costliest += fmt::format("{}{} {:.2f} ms", i ? ", " : "", passes[i].first, passes[i].second / iterations * 1e3);
    state.SetLabel("costliest: " + costliest);
    engine::GraphicsDevice::SetActive(nullptr);
}
BENCHMARK(BM_LevelFramePasses)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// The same frames without a device: game logic, animation, physics, brains and particles only.
void BM_LevelFrameHeadless(benchmark::State& state)
{
    // No display is opened and no warm-up is needed, as there is nothing to make on the GPU; the
    // steps inside MakeLevel have already settled the scene.
    Level level = MakeLevel(true);
    for (auto _ : state)
        level.Step();
    // Counts the registered mesh renderers, not the ones drawn. Floor, borders, items and saws
    // make up 266 of them (24 + 2 + 200 + 40); the rigs add their own.
    state.counters["renderers"] = static_cast<double>(engine::Renderer::Current().MeshRenderers().Items().size());
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

} // namespace

BENCHMARK_MAIN();
