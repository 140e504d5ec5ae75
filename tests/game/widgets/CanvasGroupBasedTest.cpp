/*
 * Checks a panel that shows at once but hides through a fade, and the order of its notifications.
 * The fixture's listeners and the overridden hook write to one shared log, so a single comparison
 * covers the whole sequence. The event for the panel as a whole comes with the request; the input
 * event and then the hook follow once input has been switched.
 */
#include "support/FlowTestScene.h"

#include "game/widgets/CanvasGroupBased.h"

using namespace flow_test;

namespace {

// Records the input hook after the events.
class RecordingGroup : public UI::CanvasGroupBased
{
public:
    // Must be set before the panel is first enabled or disabled, since the hook uses it unchecked.
    std::vector<std::string>* log = nullptr;

protected:
    void OnEnableEnd(bool value) override { log->push_back(std::string("end ") + (value ? "on" : "off")); }
};

class CanvasGroupBasedTest : public FlowTest
{
protected:
    CanvasGroupBasedTest()
    {
        engine::GameObject& object = MakeCanvas("Panel").GetGameObject();
        group = &object.AddComponent<engine::CanvasGroup>();
        object.SetActive(false);
        panel = &object.AddComponent<RecordingGroup>();
        panel->log = &log;
        const engine::TypeInfo* type = engine::ComponentRegistry::Instance().Find("CanvasGroupBased");
        std::vector<engine::PendingReference> pending;
        engine::ReadContext read("test", &pending);
        type->FindField("_canvasGroup")->read(type->self(*panel), engine::Json{{"ref", "Panel"}}, read);
        // Reading the reference only queues it; the fixture resolves it by hand, before the panel
        // is activated.
        pending.at(0).assign(&object);
        type->FindField("_fadeOutDuration")->read(type->self(*panel), 0.5f, read);
        object.SetActive(true);
        panel->OnEnableAll += [this](bool value) { log.push_back(std::string("all ") + (value ? "on" : "off")); };
        panel->OnEnableInteractable +=
            [this](bool value) { log.push_back(std::string("input ") + (value ? "on" : "off")); };
    }

    engine::CanvasGroup* group = nullptr;
    RecordingGroup* panel = nullptr;
    std::vector<std::string> log;
};

TEST_F(CanvasGroupBasedTest, ShowAppliesAtOnceThenSwitchesInputThenCallsTheHook)
{
    group->SetAlpha(0.0f);
    panel->Enable0(true);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_EQ(log, (std::vector<std::string>{"all on", "input on", "end on"}));
}

TEST_F(CanvasGroupBasedTest, HideFadesAndKeepsInputUntilTheFadeHasEnded)
{
    panel->Enable0(true);
    log.clear();
    panel->Enable0(false);
    EXPECT_EQ(log, (std::vector<std::string>{"all off"}));
    // 28 frames are about 0.467 s of the 0.5 s fade; the further 0.1 s carries it past the end.
    context.Frames(28);
    EXPECT_TRUE(group->Interactable());
    EXPECT_GT(group->Alpha(), 0.0f);
    context.RunSeconds(0.1);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"all off", "input off", "end off"}));
}

TEST_F(CanvasGroupBasedTest, DoEnableOnlyRaisesTheEvent)
{
    panel->DoEnable(false);
    EXPECT_EQ(log, (std::vector<std::string>{"all off"}));
    // Neither the input event nor the hook was logged, and the group keeps its opacity.
    EXPECT_EQ(group->Alpha(), 1.0f);
}

} // namespace
