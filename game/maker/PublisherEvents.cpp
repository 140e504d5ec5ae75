/*
 * Turns game happenings into named events with a JSON property table and hands them to the
 * publisher SDK. The public methods differ only in the name and properties they pass, and they
 * meet in Send, the one place that touches the SDK. Nothing here keeps state, checks the order of
 * calls or pairs a start with its completion, so callers decide when an event is due. The name and
 * key strings are what the SDK receives, so renaming one changes the reported data.
 */
#include "game/maker/PublisherEvents.h"

#include "game/maker/MakerSdks.h"

#include <fmt/format.h>

namespace Brackenfly::Scripts::Publishers {

void PublisherEvents::Send(const std::string& eventName, nlohmann::json properties)
{
    // The SDK is looked up on each call rather than kept, so this class holds no reference to it.
    MakerSdks::Publisher().SendEvent(eventName, properties);
}

void PublisherEvents::SessionFirst()
{
    Send("session_first");
}

void PublisherEvents::SessionStart()
{
    Send("session_start");
}

void PublisherEvents::LevelStarted(int levelId, const std::optional<std::string>& itemName)
{
    nlohmann::json properties = {{"level_id", levelId}};
    // The key is left out when there is no item, rather than sent as null; a present but empty
    // string is still sent.
    if (itemName)
        properties["item_name"] = *itemName;
    Send("level_started", std::move(properties));
}

void PublisherEvents::LevelCompleted(int levelId)
{
    // nlohmann reads a braced list of pairs that each start with a string as an object, so level 7
    // becomes an object with level_id 7, not a nested array.
    Send("level_completed", {{"level_id", levelId}});
}

void PublisherEvents::LevelFailed(int levelId)
{
    Send("level_failed", {{"level_id", levelId}});
}

void PublisherEvents::LevelRestart(int levelId)
{
    Send("level_restart", {{"level_id", levelId}});
}

void PublisherEvents::InterstitialStarted(const std::string& placement)
{
    Send("interstitial_started", {{"placement", placement}});
}

void PublisherEvents::InterstitialComplete(const std::string& placement)
{
    Send("interstitial_complete", {{"placement", placement}});
}

void PublisherEvents::RewardedStarted(const std::string& placement)
{
    Send("rewarded_started", {{"placement", placement}});
}

void PublisherEvents::RewardedComplete(const std::string& placement)
{
    Send("rewarded_complete", {{"placement", placement}});
}

void PublisherEvents::BannerStarted()
{
    Send("banner_started");
}

void PublisherEvents::BannerCompleted()
{
    Send("banner_completed");
}

void PublisherEvents::TutorialStarted()
{
    Send("tutorial_started");
}

void PublisherEvents::TutorialCompleted()
{
    Send("tutorial_completed");
}

void PublisherEvents::TutorialStepStarted(int step)
{
    // The step is carried by the name alone: step 3 sends tutorial_3_started with an empty table.
    Send(fmt::format("tutorial_{0}_started", step));
}

void PublisherEvents::TutorialStepCompleted(int step)
{
    // Unlike the started event, this one repeats the step as a property: step 3 sends
    // tutorial_3_completed with number 3.
    Send(fmt::format("tutorial_{0}_completed", step), {{"number", step}});
}

void PublisherEvents::LevelPartStarted(int part, int levelId)
{
    // Part 2 of level 7 sends level_part_2_started with level_id 7 and number 2.
    Send(fmt::format("level_part_{0}_started", part), {{"level_id", levelId}, {"number", part}});
}

void PublisherEvents::LevelPartFinished(int part, int levelId)
{
    Send(fmt::format("level_part_{0}_finished", part), {{"level_id", levelId}, {"number", part}});
}

void PublisherEvents::UsedBooster(int levelId)
{
    Send("used_booster", {{"level_id", levelId}});
}

void PublisherEvents::LevelStage(const std::string& stageName, int levelId, const std::string& itemName)
{
    // The stage name goes into the event name unchanged, so boss gives level_boss, and a stage
    // called started would share its name with LevelStarted's event.
    Send("level_" + stageName, {{"level_id", levelId}, {"item_name", itemName}});
}

void PublisherEvents::PurchaseSuccess()
{
    Send("purchase_success");
}

void PublisherEvents::PurchaseInappSuccess()
{
    Send("purchase_inapp_success");
}

void PublisherEvents::PurchaseSubscriptionSuccess()
{
    Send("purchase_subscription_success");
}

void PublisherEvents::SubscriptionShow()
{
    Send("subscription_show");
}

void PublisherEvents::ShopEntered()
{
    Send("shop_entered");
}

void PublisherEvents::ItemSectionEntered(const std::string& section)
{
    Send("item_section_entered", {{"section", section}});
}

void PublisherEvents::SkinTaken(const std::string& skinName, int skinCost, const std::string& currency, bool rewarded,
                                const std::string& skinType)
{
    Send("skin_taken", {{"skin_name", skinName},
                        {"skin_cost", skinCost},
                        {"currency", currency},
                        {"rewarded", rewarded},
                        {"skin_type", skinType}});
}

void PublisherEvents::ItemTaken(const std::string& itemName, int itemCost, const std::string& currency, bool rewarded)
{
    Send("item_taken",
         {{"item_name", itemName}, {"item_cost", itemCost}, {"currency", currency}, {"rewarded", rewarded}});
}

void PublisherEvents::BoxItemSelected(const std::string& itemName, const std::string& itemType)
{
    Send("box_item_selected", {{"item_name", itemName}, {"item_type", itemType}});
}

void PublisherEvents::ItemLost(const std::string& itemName)
{
    Send("item_lost", {{"item_name", itemName}});
}

} // namespace Brackenfly::Scripts::Publishers
