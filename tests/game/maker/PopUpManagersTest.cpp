/*
 * Runs the rate-us prompt and the policies notice through their managers, built from scene JSON
 * together with the build settings component. Wins are fed in through a static call on the rate-us
 * manager, and clicks go straight to stars and buttons. Results are read from three places: the
 * manager's current pop-up, the stored preferences, and the context's trace, which lists opened
 * addresses and preference writes in order. Managers with nothing left to do are expected to
 * remove themselves, so several tests look for their absence.
 */
#include "support/FlowTestScene.h"

#include "engine/assets/Assets.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "game/maker/MyBuildSettings.h"
#include "game/maker/MyPoliciesManager.h"
#include "game/maker/RateUsManager.h"

#include <filesystem>
#include <fstream>

using Brackenfly::Scripts::PolicesPopUp::MyPoliciesManager;
using Brackenfly::Scripts::RateUsPopUp::RateUsManager;
using engine::Prefs;

namespace {

// The boot scene's two pop-up managers with the shipped pop-ups and build settings (both switched on).
class PopUpManagersTest : public flow_test::FlowTest
{
protected:
    // The flag is spliced into the JSON as the policies manager's own field, so both variants can
    // be tested on one build platform. The closing frame lets the managers start before a test
    // looks at them.
    void BuildManagers(bool android = true)
    {
        Build(std::string(R"([{"name": "Settings", "components": [{"type": "MyBuildSettings"}]},
            {"name": "RateUs", "components": [{"type": "RateUsManager",
                "rateUsPopUpTemplate": {"asset": "prefabs/RateUsPopUp.json", "component": "RateUsPopUp"}}]},
            {"name": "Policies", "components": [{"type": "MyPoliciesManager", "android": )") +
              (android ? "true" : "false") + R"(,
                "policiesPopUpTemplate": {"asset": "prefabs/PoliciesPopUp.json", "component": "MyPoliciesPopUp"}}]}])");
        context.Frame();
    }
    static void Press(UI::MyButton& button) { button.ClickButton(); }
};

TEST_F(PopUpManagersTest, ThePromptComesEveryThirdWinUntilRatedHigh)
{
    BuildManagers();
    std::vector<int> shownAt;
    for (int win = 1; win <= 9; ++win) {
        RateUsManager::IncreaseNumberOfSessions();
        // Read straight after the win with no frame between, so the prompt has to exist by the
        // time the call returns.
        if (Brackenfly::Scripts::RateUsPopUp::RateUsPopUp* prompt = RateUsManager::Instance()->CurrentPopUp()) {
            shownAt.push_back(win);
            // Index 2 is the third star. Three stars do not end the prompting, which is why wins 6
            // and 9 show it again.
            prompt->Stars()[2]->HandlePointerClick({});
            for (size_t star = 0; star < prompt->Stars().size(); ++star)
                EXPECT_EQ(prompt->Stars()[star]->IsLit(), star <= 2) << "star " << star + 1 << " after three";
            // Time for the rated prompt to go away. If it were still current at win 4, that win
            // would be listed as well.
            context.RunSeconds(0.5);
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{3, 6, 9}));
    // Wins 10 to 12, so the next prompt falls on the twelfth.
    for (int win = 1; win <= 3; ++win)
        RateUsManager::IncreaseNumberOfSessions();
    Brackenfly::Scripts::RateUsPopUp::RateUsPopUp* prompt = RateUsManager::Instance()->CurrentPopUp();
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->Stars().size(), 5u);
    // Index 3 is the fourth star, the lowest rating tried here that stops further prompts.
    prompt->Stars()[3]->HandlePointerClick({});
    for (size_t star = 0; star < 5; ++star)
        EXPECT_EQ(prompt->Stars()[star]->IsLit(), star <= 3) << "star " << star + 1 << " after four";
    EXPECT_EQ(Prefs::GetInt("NeverShowPopup"), 1);
    // Exactly one address in the whole trace also shows that the three earlier three-star ratings
    // opened no page.
    ASSERT_EQ(context.TraceOf("url").size(), 1u);
    EXPECT_EQ(context.TraceOf("url")[0].value("url", ""),
              "https://play.google.com/store/apps/details?id=" + engine::Application::Identifier())
        << "this application's page in the store";
    context.RunSeconds(0.5);
    // Six wins span two full rounds of three, so a prompt that was still active would have come
    // back.
    for (int win = 1; win <= 6; ++win)
        RateUsManager::IncreaseNumberOfSessions();
    EXPECT_EQ(RateUsManager::Instance()->CurrentPopUp(), nullptr) << "never again after four stars";
}

TEST_F(PopUpManagersTest, FourStarsAreCommittedBeforeTheStorePageOpens)
{
    BuildManagers();
    // Stops at the first prompt whatever the interval is. The limit of 50 turns a prompt that
    // never comes into a failed assertion rather than an endless loop.
    for (int win = 0; win < 50 && !RateUsManager::Instance()->CurrentPopUp(); ++win)
        RateUsManager::IncreaseNumberOfSessions();
    ASSERT_NE(RateUsManager::Instance()->CurrentPopUp(), nullptr);
    RateUsManager::Instance()->CurrentPopUp()->Stars()[3]->HandlePointerClick({});
    const std::vector<nlohmann::json>& trace = context.TraceLines();
    // Positions in the trace stand for order in time. -1 means not found, and the first match of
    // each kind is kept.
    std::ptrdiff_t committed = -1;
    std::ptrdiff_t opened = -1;
    for (std::ptrdiff_t index = 0; index < static_cast<std::ptrdiff_t>(trace.size()); ++index) {
        const nlohmann::json& line = trace[static_cast<size_t>(index)];
        if (line["kind"] == "url" && opened < 0)
            opened = index;
        // A prefs line lists several keys, so a write counts only if it holds NeverShowPopup with
        // the value 1. Writes of other keys are passed over.
        if (line["kind"] == "prefs" && committed < 0)
            for (const nlohmann::json& key : line["keys"])
                if (key["key"] == "NeverShowPopup" && key["value"] == 1)
                    committed = index;
    }
    // Both must be found before they are compared: a missing write would leave -1, which is
    // smaller than any index and would pass the order check.
    ASSERT_GE(opened, 0);
    ASSERT_GE(committed, 0) << "the choice is written to disk";
    EXPECT_LT(committed, opened) << "leaving for the store cannot lose it";
}

// The shipped boot scene's manager: the prompt waits for the tenth win and then comes every tenth.
TEST_F(PopUpManagersTest, TheShippedPromptComesEveryTenthWin)
{
    const engine::Json boot = engine::Assets::ReadJson("scenes/Boot.json");
    // Depth-first search by object name. It is a std::function because the lambda has to call
    // itself, and the pointer it returns points into boot, which must therefore stay alive until
    // the node is dumped.
    std::function<const engine::Json*(const engine::Json&)> find =
        [&](const engine::Json& node) -> const engine::Json* {
        if (node.value("name", "") == "RateUsManager")
            return &node;
        // The search descends through both keys, so the manager is found at the top level or
        // nested under another object.
        for (const char* key : {"objects", "children"})
            if (node.contains(key))
                for (const engine::Json& child : node[key])
                    if (const engine::Json* found = find(child))
                        return found;
        return nullptr;
    };
    const engine::Json* manager = find(boot);
    ASSERT_NE(manager, nullptr);
    // Only the manager's node is taken from the boot scene. Its own settings therefore decide the
    // interval, while the rest of the scene stays out of the test.
    Build(R"([{"name": "Settings", "components": [{"type": "MyBuildSettings"}]}, )" + manager->dump() + "]");
    context.Frame();
    std::vector<int> shownAt;
    for (int win = 1; win <= 30; ++win) {
        RateUsManager::IncreaseNumberOfSessions();
        if (Brackenfly::Scripts::RateUsPopUp::RateUsPopUp* prompt = RateUsManager::Instance()->CurrentPopUp()) {
            shownAt.push_back(win);
            // Closed without a rating, which must not stop later prompts.
            Press(prompt->CloseButton());
            context.RunSeconds(0.5);
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{10, 20, 30}));
}

TEST_F(PopUpManagersTest, SwitchedOffFeaturesRemoveThemselvesAndAnAndroidOffNoticeCountsAsAccepted)
{
    // With the notice switched off on android nothing is stored. With android off the notice
    // counts as accepted, even in the third case, where the Policies setting is on.
    const struct
    {
        const char* settings;
        bool android;
        bool accepted;
    } cases[] = {
        {R"({"Policies": false, "RateUs": false})", true, false},
        {R"({"Policies": false, "RateUs": false})", false, true},
        {R"({"Policies": true, "RateUs": false})", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + (c.android ? " on android" : " with android off"));
        for (engine::GameObject* root : context.Runtime().ActiveScene().GetRootGameObjects())
            engine::Object::DestroyImmediate(root);
        // Keys stored by the previous case would otherwise satisfy or break the HasKey checks
        // below.
        Prefs::DeleteAll();
        const std::filesystem::path root = testing_support::TempPath("popup-settings");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "resources");
        std::ofstream(root / "resources" / "Brackenfly.json") << c.settings;
        // The root moves to the temporary folder before the scene is built, so the settings
        // component finds this case's file.
        engine::Assets::SetRoot(root);
        // No pop-up templates: neither feature may get as far as showing one.
        Build(std::string(R"([{"name": "Settings", "components": [{"type": "MyBuildSettings"}]},
            {"name": "RateUs", "components": [{"type": "RateUsManager"}]},
            {"name": "Policies", "components": [{"type": "MyPoliciesManager", "android": )") +
              (c.android ? "true" : "false") + "}]}]");
        int accepted = 0;
        // Subscribed after the build and before the first frame, so an acceptance raised during
        // start-up is still counted.
        engine::FindObjectOfType<MyPoliciesManager>()->OnPoliciesAccepted += [&] { ++accepted; };
        context.Frame();
        context.Frame();
        EXPECT_EQ(engine::FindObjectOfType<RateUsManager>(), nullptr);
        EXPECT_EQ(engine::FindObjectOfType<MyPoliciesManager>(), nullptr);
        // The static call has to cope with no manager being present. Three wins would be enough to
        // bring up the prompt in the other tests.
        for (int win = 0; win < 3; ++win)
            RateUsManager::IncreaseNumberOfSessions();
        EXPECT_FALSE(Prefs::HasKey("NumberOfSessions")) << "no count without the prompt";
        EXPECT_EQ(accepted, c.accepted ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("PrivacyPolicyAccepted"), c.accepted ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("TermOfServiceAccepted"), c.accepted ? 1 : 0);
        // GetInt gives 0 both for a missing key and for a stored 0, so HasKey is needed to show
        // that nothing was written.
        EXPECT_EQ(Prefs::HasKey("PrivacyPolicyAccepted"), c.accepted) << "nothing stored when switched off";
        std::filesystem::remove_all(root);
    }
}

TEST_F(PopUpManagersTest, TheNoticeShowsUntilBothKeysAreAccepted)
{
    BuildManagers();
    MyPoliciesManager* manager = MyPoliciesManager::Instance();
    // The manager is tested first because Instance() can be null once a manager has removed
    // itself.
    ASSERT_TRUE(manager && manager->CurrentPopUp()) << "first start";
    Press(manager->CurrentPopUp()->PrivacyPolicyButton());
    // An assertion rather than an expectation, since the next steps dereference the pop-up.
    ASSERT_NE(manager->CurrentPopUp(), nullptr) << "the link leaves the notice up";
    EXPECT_EQ(context.TraceOf("url").back().value("url", ""), manager->privacyPolicyURL);
    Press(manager->CurrentPopUp()->AcceptButton());
    // Removal is checked a frame after the click, not immediately.
    context.Frame();
    EXPECT_EQ(Prefs::GetInt("PrivacyPolicyAccepted"), 1);
    EXPECT_EQ(Prefs::GetInt("TermOfServiceAccepted"), 1);
    EXPECT_EQ(engine::FindObjectOfType<MyPoliciesManager>(), nullptr) << "the manager removes itself";
}

TEST_F(PopUpManagersTest, HalfAcceptedShowsTheNoticeAgainAndFullyAcceptedDoesNot)
{
    // Either key alone is not enough. The pair {1, 1} is the counter-case, in which no notice may
    // appear.
    const std::vector<std::pair<int, int>> cases = {{1, 0}, {0, 1}, {1, 1}};
    for (const auto& [privacy, terms] : cases) {
        for (engine::GameObject* root : context.Runtime().ActiveScene().GetRootGameObjects())
            engine::Object::DestroyImmediate(root);
        context.Frame();
        // Stored before the managers are built, because they decide at start-up whether to show
        // the notice.
        Prefs::SetInt("PrivacyPolicyAccepted", privacy);
        Prefs::SetInt("TermOfServiceAccepted", terms);
        BuildManagers();
        MyPoliciesManager* manager = MyPoliciesManager::Instance();
        const bool shown = manager && manager->CurrentPopUp();
        EXPECT_EQ(shown, privacy == 0 || terms == 0) << privacy << terms;
        if (shown)
            Press(manager->CurrentPopUp()->AcceptButton());
        context.Frame();
        // The sum is 2 in all three cases: accepting fills in whichever key was missing, and the
        // last case had both from the start.
        EXPECT_EQ(Prefs::GetInt("PrivacyPolicyAccepted") + Prefs::GetInt("TermOfServiceAccepted"), 2);
        EXPECT_EQ(engine::FindObjectOfType<MyPoliciesManager>(), nullptr);
    }
}

} // namespace
