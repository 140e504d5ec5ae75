/*
 * Declares a purely static interface for reporting game progress, adverts, tutorials, purchases
 * and items. Callers pick a method and pass only its values; event names and property keys stay in
 * the implementation. Because Send is private, callers cannot make up event names, apart from the
 * stage part that LevelStage accepts.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Brackenfly::Scripts::Publishers {

// The publisher's event schema: each operation builds the event's property table and hands the named event to
// the publisher SDK's event stream.
class PublisherEvents
{
public:
    PublisherEvents() = delete;

    static void SessionFirst();
    static void SessionStart();
    // Leaving out itemName drops the item_name property from the event.
    static void LevelStarted(int levelId, const std::optional<std::string>& itemName = std::nullopt);
    static void LevelCompleted(int levelId);
    static void LevelFailed(int levelId);
    static void LevelRestart(int levelId);
    static void InterstitialStarted(const std::string& placement);
    static void InterstitialComplete(const std::string& placement);
    static void RewardedStarted(const std::string& placement);
    static void RewardedComplete(const std::string& placement);
    static void BannerStarted();
    static void BannerCompleted();
    static void TutorialStarted();
    static void TutorialCompleted();
    static void TutorialStepStarted(int step);
    static void TutorialStepCompleted(int step);
    // Both arguments are ints with the part first, so swapping them compiles and reports the wrong
    // level.
    static void LevelPartStarted(int part, int levelId);
    static void LevelPartFinished(int part, int levelId);
    static void UsedBooster(int levelId);
    // Here itemName is required, and it is sent even when empty.
    static void LevelStage(const std::string& stageName, int levelId, const std::string& itemName);
    static void PurchaseSuccess();
    static void PurchaseInappSuccess();
    static void PurchaseSubscriptionSuccess();
    static void SubscriptionShow();
    static void ShopEntered();
    static void ItemSectionEntered(const std::string& section);
    static void SkinTaken(const std::string& skinName, int skinCost, const std::string& currency, bool rewarded,
                          const std::string& skinType);
    static void ItemTaken(const std::string& itemName, int itemCost, const std::string& currency, bool rewarded);
    static void BoxItemSelected(const std::string& itemName, const std::string& itemType);
    static void ItemLost(const std::string& itemName);

private:
    // The default is an empty object, not JSON null, so events without properties still carry a
    // table.
    static void Send(const std::string& eventName, nlohmann::json properties = nlohmann::json::object());
};

} // namespace Brackenfly::Scripts::Publishers
