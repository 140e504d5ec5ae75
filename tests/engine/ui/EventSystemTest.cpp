/*
 * Checks how a pointer position becomes hover, press and click events on interface objects. A
 * raycast orders what lies under the point, the topmost object takes the pointer, and events go to
 * it or to an ancestor that handles them. The tests drive the EventSystem through the helpers
 * Down, Move, Up and Tap, or through queued Input and a frame, then compare EventCounter values
 * and the log that the PointerProbe components write. The later fixture adds world-space canvases,
 * which are reached by a ray from an event camera.
 */
#include "UiTestScene.h"

#include "engine/platform/Input.h"

using namespace engine;
using namespace ui_test;

namespace {

using Strings = std::vector<std::string>;

// The button covers x 100..300 and y 100..200, on a background that covers 0..900 both ways. This
// point is on both, the next only on the background, and the last on neither.
constexpr glm::vec2 ON_BUTTON{150.0f, 150.0f};
constexpr glm::vec2 ON_BACKGROUND{700.0f, 700.0f};
constexpr glm::vec2 ON_NOTHING{1000.0f, 1800.0f};

// The canvas reference is bound in the initialiser list because the constructor body already
// builds on it. The background is created first, so the button is drawn on top of it and gets the
// pointer first.
class EventSystemTest : public UiTest
{
protected:
    // A background image (with a probe) covering the lower-left quarter, and a button on it.
    EventSystemTest() : canvas(MakeCanvas())
    {
        Image& background = MakeImage("Background", canvas, {0.0f, 0.0f}, {900.0f, 900.0f});
        background.GetGameObject().AddComponent<PointerProbe>().log = &log;
        button = &MakeButton("Button", canvas, {100.0f, 100.0f}, {200.0f, 100.0f});
    }
    Canvas& canvas;
    Button* button = nullptr;
};

enum class Step
{
    Down,
    Move,
    Up
};

TEST_F(EventSystemTest, ClickNeedsThePressAndTheReleaseOnTheSameButton)
{
    // Each case lists the pointer's steps and the button's share of the log. The release goes to
    // the object that was pressed, wherever the pointer is by then: a button that was left gets Up
    // without Click, and one that was only released on gets neither.
    struct Case
    {
        const char* name;
        std::vector<std::pair<Step, glm::vec2>> steps;
        int clicks;
        Strings buttonEvents;
    };
    const Case cases[] = {
        {"press and release on it", {{Step::Down, ON_BUTTON}, {Step::Up, ON_BUTTON}}, 1,
         {"Button:Enter", "Button:Down", "Button:Up", "Button:Click"}},
        {"leaves before release",
         {{Step::Down, ON_BUTTON}, {Step::Move, ON_BACKGROUND}, {Step::Up, ON_BACKGROUND}},
         0,
         {"Button:Enter", "Button:Down", "Button:Exit", "Button:Up"}},
        {"leaves and comes back",
         {{Step::Down, ON_BUTTON}, {Step::Move, ON_BACKGROUND}, {Step::Move, ON_BUTTON}, {Step::Up, ON_BUTTON}},
         1,
         {"Button:Enter", "Button:Down", "Button:Exit", "Button:Enter", "Button:Up", "Button:Click"}},
        {"pressed elsewhere, released on it", {{Step::Down, ON_BACKGROUND}, {Step::Up, ON_BUTTON}}, 0,
         {"Button:Enter"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Moves the idle pointer off everything first. Otherwise it could still hover the button
        // from the case before, and the expected Enter would be missing. The log is cleared
        // afterwards to drop the Exit this can cause.
        EventSystem::Get().ProcessPointer({false, false, false, ON_NOTHING});
        log.clear();
        EventCounter clicks(button->OnClick);
        for (const auto& [step, position] : test.steps) {
            if (step == Step::Down)
                Down(position);
            else if (step == Step::Move)
                Move(position);
            else
                Up(position);
        }
        Strings buttonEvents;
        // Keeps only entries that start with "Button:"; the background's probe writes to the same
        // log.
        for (const std::string& entry : log)
            if (entry.rfind("Button:", 0) == 0)
                buttonEvents.push_back(entry);
        EXPECT_EQ(clicks.Value(), test.clicks);
        EXPECT_EQ(buttonEvents, test.buttonEvents);
    }
}

TEST_F(EventSystemTest, ButtonEventsFollowThePointer)
{
    EventCounter down(button->OnPointerDown);
    EventCounter up(button->OnPointerUp);
    EventCounter exits(button->OnPointerExit);
    EventCounter clicks(button->OnClick);
    Down(ON_BUTTON);
    // Pressed lasts from Down to Up, and leaving the button in between does not stop the release
    // from reaching it.
    EXPECT_TRUE(button->IsPressed());
    Move(ON_BACKGROUND);
    Up(ON_BACKGROUND);
    EXPECT_EQ(down.Value(), 1);
    EXPECT_EQ(exits.Value(), 1);
    EXPECT_EQ(up.Value(), 1);
    EXPECT_EQ(clicks.Value(), 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(EventSystemTest, AGroupWithInputOffSwallowsTheClick)
{
    // The group sits on the canvas object itself, so it governs everything on the canvas, the
    // background included.
    CanvasGroup& group = canvas.GetGameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    EventCounter clicks(button->OnClick);
    EventCounter down(button->OnPointerDown);
    Tap(ON_BUTTON);
    EXPECT_EQ(clicks.Value(), 0);
    EXPECT_EQ(down.Value(), 0);
    // Still hit, so nothing below gets it either.
    EXPECT_TRUE(EventSystem::IsPointerOverInterface(ON_BUTTON));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Background:Click"), 0);

    group.SetInteractable(true);
    Tap(ON_BUTTON);
    EXPECT_EQ(clicks.Value(), 1);
}

TEST_F(EventSystemTest, ButtonItselfNotInteractableIgnoresPresses)
{
    // Set on the button alone, with no group involved.
    button->SetInteractable(false);
    EventCounter clicks(button->OnClick);
    Tap(ON_BUTTON);
    EXPECT_EQ(clicks.Value(), 0);
    EXPECT_FALSE(button->IsInteractable());
}

TEST_F(EventSystemTest, BlocksRaycastsOffLetsThePointerThrough)
{
    for (bool blocks : {true, false}) {
        SCOPED_TRACE(blocks ? "blocking overlay" : "overlay lets through");
        log.clear();
        // Covers the whole 1080 x 1920 screen and is created after the button, so it lies on top
        // of it.
        GameObject& overlay = MakeElement("Overlay", canvas, {0.0f, 0.0f}, {1080.0f, 1920.0f});
        overlay.AddComponent<Image>();
        overlay.AddComponent<PointerProbe>().log = &log;
        // The group affects the graphic on its own object. With blocking off the overlay drops out
        // of the raycast, and the tap goes to the button beneath; with blocking on the overlay
        // takes the click itself.
        overlay.AddComponent<CanvasGroup>().SetBlocksRaycasts(blocks);
        EventCounter clicks(button->OnClick);
        Tap(ON_BUTTON);
        EXPECT_EQ(clicks.Value(), blocks ? 0 : 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Overlay:Click"), blocks ? 1 : 0);
        // Without this the blocking overlay of the first round would still cover the button in the
        // second.
        Object::DestroyImmediate(&overlay);
    }
}

TEST_F(EventSystemTest, TopmostOfOverlappingButtonsGetsTheClick)
{
    // Covers x 150..350 and y 120..220, so the point (200, 150) lies on both buttons.
    Button& later = MakeButton("Later", canvas, {150.0f, 120.0f}, {200.0f, 100.0f});
    EventCounter laterClicks(later.OnClick);
    EventCounter firstClicks(button->OnClick);
    Tap({200.0f, 150.0f});
    EXPECT_EQ(laterClicks.Value(), 1) << "a later sibling is drawn on top";
    EXPECT_EQ(firstClicks.Value(), 0);

    // Index 0 is below the background too, so the old button is now the topmost at this point.
    RectOf(later).SetSiblingIndex(0);
    Tap({200.0f, 150.0f});
    EXPECT_EQ(firstClicks.Value(), 1) << "moved below the background, the later button is covered";
    EXPECT_EQ(laterClicks.Value(), 1);
}

// The fixture's canvas was made first and sorts between the two, with front at 5 and back at -5.
// All three buttons cover the same pixels, so only the sort order decides.
TEST_F(EventSystemTest, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder)
{
    Canvas& front = MakeCanvas("Front", 5);
    Button& frontButton = MakeButton("FrontButton", front, {100.0f, 100.0f}, {200.0f, 100.0f});
    Canvas& back = MakeCanvas("Back", -5);
    Button& backButton = MakeButton("BackButton", back, {100.0f, 100.0f}, {200.0f, 100.0f});
    EventCounter frontClicks(frontButton.OnClick);
    EventCounter backClicks(backButton.OnClick);
    EventCounter middleClicks(button->OnClick);
    Tap(ON_BUTTON);
    EXPECT_EQ(frontClicks.Value(), 1);
    EXPECT_EQ(middleClicks.Value() + backClicks.Value(), 0);

    // The next canvas in the order takes over, not the one at the back.
    front.SetEnabled(false);
    Tap(ON_BUTTON);
    EXPECT_EQ(middleClicks.Value(), 1) << "a switched-off canvas takes no pointer";
    EXPECT_EQ(backClicks.Value(), 0);
}

TEST_F(EventSystemTest, EventsReachTheNearestAncestorThatHandlesThem)
{
    // Lies inside the button and is hit first, but has no handler for the click, so the click goes
    // up to the button. The hovered object stays the one that was hit, the caption.
    GameObject& caption = MakeElement("Caption", *button, {10.0f, 10.0f}, {50.0f, 50.0f});
    caption.AddComponent<Label>().SetText("OK");
    EventCounter clicks(button->OnClick);
    Tap({120.0f, 120.0f});
    EXPECT_EQ(clicks.Value(), 1);
    EXPECT_EQ(EventSystem::Get().HoveredObject(), &caption);
}

TEST_F(EventSystemTest, PointerOverInterfaceOnlyOverRaycastTargets)
{
    // The three elements that must not be hit stand at x 950..1050, right of the background, so a
    // hit at their centres could come only from the element itself.
    Image& plain = MakeImage("Plain", canvas, {950.0f, 1000.0f}, {100.0f, 100.0f});
    plain.SetRaycastTarget(false);
    GameObject& hidden = MakeElement("Hidden", canvas, {950.0f, 1200.0f}, {100.0f, 100.0f});
    hidden.AddComponent<Image>();
    hidden.SetActive(false);
    GameObject& squashed = MakeElement("Squashed", canvas, {950.0f, 1400.0f}, {100.0f, 100.0f});
    squashed.AddComponent<Image>();
    // A scale of zero leaves the element active and still a raycast target, but with no area to
    // hit.
    squashed.GetTransform().SetLocalScale(glm::vec3(0.0f));
    struct Case
    {
        const char* name;
        glm::vec2 point;
        bool over;
    };
    // The image edge counts as inside: (900, 900) hits the background's corner, while half a pixel
    // further right misses.
    const Case cases[] = {
        {"button", ON_BUTTON, true},
        {"background image", ON_BACKGROUND, true},
        {"image edge", {900.0f, 900.0f}, true},
        {"just outside", {900.5f, 450.0f}, false},
        {"empty screen", ON_NOTHING, false},
        {"image that is no raycast target", {1000.0f, 1050.0f}, false},
        {"inactive image", {1000.0f, 1250.0f}, false},
        {"image scaled to nothing", {1000.0f, 1450.0f}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(EventSystem::IsPointerOverInterface(test.point), test.over);
    }
}

// A canvas found without raycast targets is skipped by later raycasts until one may have appeared under it.
TEST_F(EventSystemTest, TargetsThatAppearUnderACanvasOfNoneAreHit)
{
    // What a case may change: the canvas, an element whose image is no target, an element without
    // a graphic, and a target that stands outside the canvas.
    struct Scene
    {
        Canvas* labels;
        GameObject* element;
        GameObject* bare;
        GameObject* loose;
    };
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and get everything through the
        // Scene.
        void (*appear)(Scene& scene);
    };
    const Case cases[] = {
        {"a graphic becomes a target",
         [](Scene& scene) { scene.element->GetComponent<Image>()->SetRaycastTarget(true); }},
        {"a graphic is added", [](Scene& scene) { scene.bare->AddComponent<Image>(); }},
        {"a target is moved under it",
         [](Scene& scene) { scene.loose->GetTransform().SetParent(&scene.labels->GetTransform(), false); }},
    };
    const glm::vec2 point{500.0f, 1700.0f};
    const glm::vec2 min{450.0f, 1650.0f};
    const glm::vec2 size{100.0f, 100.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene{&MakeCanvas("Labels", 5), nullptr, nullptr, nullptr};
        scene.element = &MakeElement("Element", *scene.labels, min, size);
        scene.element->AddComponent<Image>().SetRaycastTarget(false);
        scene.bare = &MakeElement("Bare", *scene.labels, min, size);
        // Built under the canvas to get its position there, then taken out again, so that putting
        // it back can be the change under test.
        scene.loose = &MakeImage("Loose", *scene.labels, min, size).GetGameObject();
        scene.loose->GetTransform().SetParent(nullptr, false);
        // More than a check of the start: this raycast is what finds the canvas without targets.
        // Without it the next one would look at the canvas for the first time and prove nothing
        // about the skipping.
        EXPECT_TRUE(EventSystem::Get().RaycastAll(point).empty());
        c.appear(scene);
        const std::vector<UiRaycastHit> hits = EventSystem::Get().RaycastAll(point);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].canvas, scene.labels);
        // In the case that moved it, the loose object is destroyed along with the canvas; in the
        // others it has no parent and must be destroyed separately.
        if (scene.loose->GetTransform().Parent() == nullptr)
            Object::DestroyImmediate(scene.loose);
        Object::DestroyImmediate(&scene.labels->GetGameObject());
    }
}

TEST_F(EventSystemTest, InputDrivesThePointerAtTheStartOfEachFrame)
{
    EventCounter clicks(button->OnClick);
    // Queued input has no effect until the frame runs, so the button's state is read after
    // Frame(). IsPointerOverInterface() without a point then asks about the pointer's current
    // position.
    Input::QueuePointer(PointerPhase::Down, ON_BUTTON);
    context.Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(EventSystem::IsPointerOverInterface());
    Input::QueuePointer(PointerPhase::Up, ON_BUTTON);
    context.Frame();
    EXPECT_EQ(clicks.Value(), 1);

    // A tap inside one frame is a press and a release.
    Input::QueuePointer(PointerPhase::Down, ON_BUTTON);
    // Both phases are handled in order within the frame. If only the last state counted, this tap
    // would be lost.
    Input::QueuePointer(PointerPhase::Up, ON_BUTTON);
    context.Frame();
    EXPECT_EQ(clicks.Value(), 2);

    // Leaving for an empty spot sends Exit to the button with nothing else entered after it, so it
    // is the last entry.
    Input::QueuePointer(PointerPhase::Move, ON_NOTHING);
    context.Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverInterface());
    EXPECT_EQ(log.back(), "Button:Exit");
}

// A handler that throws is reported and does not stop the others on the object.
class ThrowingHandler : public Behaviour, public IPointerClickHandler
{
public:
    // The message ends up in the log line that the test looks for.
    void HandlePointerClick(const PointerEventData&) override { throw MissingReferenceError("no target"); }
};

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersStillRun)
{
    // Added after the button's own handlers and before the second probe, so one handler stands
    // behind the one that throws.
    button->GetGameObject().AddComponent<ThrowingHandler>();
    GameObject& other = button->GetGameObject();
    other.AddComponent<PointerProbe>().log = &log;
    log.clear();
    Tap(ON_BUTTON);
    EXPECT_TRUE(context.LogContains("HandlePointerClick on Button: no target"));
    // One entry from the probe the button already had and one from the probe added here: both ran.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Button:Click"), 2);
}

TEST_F(EventSystemTest, AButtonDestroyedByItsOwnClickEndsThePressQuietly)
{
    // The object goes away while its own click is being handled. From then on the button pointer
    // must not be used, so the rest of the test asks only the EventSystem.
    button->OnClick += [this] { Object::DestroyImmediate(&button->GetGameObject()); };
    Tap(ON_BUTTON);
    EXPECT_EQ(EventSystem::Get().PressedObject(), nullptr);
    // The next move must find the background without touching the destroyed object that was
    // pressed and hovered before.
    Move(ON_BACKGROUND);
    EXPECT_EQ(EventSystem::Get().HoveredObject()->Name(), "Background");
}

} // namespace

namespace {

// Looks straight down +z; one screen pixel is a hundredth of a world unit.
class FlatCamera : public Behaviour, public IEventCamera
{
public:
    // Every screen point gives a ray: it starts on the plane z = 0 at a hundredth of the pixel
    // position, so (500, 500) starts at (5, 5, 0), and a canvas's depth is its distance along the
    // ray.
    bool ScreenPointToRay(glm::vec2 screenPoint, glm::vec3& origin, glm::vec3& direction) const override
    {
        origin = glm::vec3(screenPoint * 0.01f, 0.0f);
        direction = glm::vec3(0.0f, 0.0f, 1.0f);
        return true;
    }
};

class WorldCanvasTest : public UiTest
{
protected:
    // A 2 x 1 world-unit canvas centred at (5, 5, depth), covering screen pixels 400..600 x 450..550.
    Canvas& MakeWorldCanvas(const std::string& name, float depth)
    {
        Canvas& canvas = MakeCanvas(name);
        canvas.SetRenderMode(RenderMode::WorldSpace);
        RectTransform& rect = RectOf(canvas);
        rect.SetSizeDelta({200.0f, 100.0f});
        rect.SetPosition({5.0f, 5.0f, depth});
        // Turns canvas units into world units: 200 x 100 becomes 2 x 1. Centred at (5, 5) that
        // spans x 4..6 and y 4.5..5.5, the pixels 400..600 and 450..550 for FlatCamera.
        rect.SetLocalScale(glm::vec3(0.01f));
        GameObject& label = MakeElement(name + "Label", canvas, {0, 0}, {200, 100});
        label.AddComponent<Image>();
        return canvas;
    }

    // Names of all hit objects, the topmost first.
    std::vector<std::string> HitNames(glm::vec2 point)
    {
        std::vector<std::string> names;
        for (const UiRaycastHit& hit : EventSystem::Get().RaycastAll(point))
            names.push_back(hit.object->Name());
        return names;
    }
};

TEST_F(WorldCanvasTest, WorldCanvasesTakeThePointerThroughTheirCameraBehindScreenCanvases)
{
    GameObject& cameraObject = GameObject::Create("Camera");
    FlatCamera& camera = cameraObject.AddComponent<FlatCamera>();
    // The far canvas is created first, so the order expected below comes from the distance along
    // the ray, not from creation.
    Canvas& far = MakeWorldCanvas("Far", 10.0f);
    Canvas& near = MakeWorldCanvas("Near", 5.0f);
    EXPECT_TRUE(HitNames({500, 500}).empty()) << "without an event camera a world canvas ignores the pointer";

    far.SetWorldCamera(&camera);
    near.SetWorldCamera(&camera);
    Canvas& screen = MakeCanvas("Screen");
    MakeImage("Hud", screen, {450, 480}, {20, 20});
    // (460, 490) lies on the Hud image, which covers 450..470 x 480..500, and on both world
    // canvases. The screen canvas comes first whatever the distances; at (590, 540) there is no
    // Hud, and (610, 500) is past the right edge at 600.
    EXPECT_EQ(HitNames({460, 490}), (std::vector<std::string>{"Hud", "NearLabel", "FarLabel"}));
    EXPECT_EQ(HitNames({590, 540}), (std::vector<std::string>{"NearLabel", "FarLabel"}));
    EXPECT_TRUE(HitNames({610, 500}).empty());

    // Turned edge-on to the camera, a canvas cannot be hit.
    RectOf(near).SetRotation(Transform::QuatFromEuler({0.0f, 90.0f, 0.0f}));
    EXPECT_EQ(HitNames({590, 540}), (std::vector<std::string>{"FarLabel"}));
}

// Uses UiTest directly, so its own canvas and button are the only ones there.
TEST_F(UiTest, ButtonTintsItsGraphicForItsState)
{
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("Button", canvas, {0, 0}, {100, 100});
    Image& image = *button.GetComponent<Image>();
    // Keeps Frame() from feeding the pointer from Input, which knows nothing of the press made by
    // Down() and would interfere with it.
    EventSystem::Get().SetReadsInput(false);
    context.Frame();
    EXPECT_EQ(image.Tint(), Color::White());
    Down({50, 50});
    context.Frame();
    EXPECT_EQ(image.Tint(), Color(0.78f, 0.78f, 0.78f, 1.0f));
    Up({50, 50});
    // The pointer is already released, so the darker, half-transparent tint comes from the button
    // not being interactable.
    button.SetInteractable(false);
    context.Frame();
    EXPECT_EQ(image.Tint(), Color(0.78f, 0.78f, 0.78f, 0.5f));
    // No frame runs before the check: disabling must restore the white tint at once, since a
    // disabled button gets no later update to do it.
    button.SetEnabled(false);
    EXPECT_EQ(image.Tint(), Color::White()) << "a switched-off button leaves its graphic untinted";
}

} // namespace
