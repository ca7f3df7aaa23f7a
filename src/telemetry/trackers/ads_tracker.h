// The rewarded-ad placements the features pass to the ad manager, the events that follow a rewarded ad
// ("af_rewarded_logicgame" at the request, "ads_clicked" at display, "ads_watched" right after), and "ads_show" when
// a screen offers an ad.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace marlow {

class AdsTracker {
public:
    static constexpr std::string_view Reroll = "reroll";
    static constexpr std::string_view GetAll = "get_all";
    static constexpr std::string_view RerollFarmGold = "reroll_farm_gold";
    static constexpr std::string_view GetAllFarmGold = "get_all_farm_gold";
    static constexpr std::string_view ExpandBag = "expand_bag";
    static constexpr std::string_view QuickAfk = "quick_afk";
    static constexpr std::string_view SideModeRefill = "sidemode_refill";
    static constexpr std::string_view Craft = "craft";
    static constexpr std::string_view MysteryBox = "mystery_box";
    static constexpr std::string_view EnergyRefill = "energy_refill";
    static constexpr std::string_view FreeGem = "shop_free_gem";
    static constexpr std::string_view FreeGold = "shop_free_gold";

    // "open_chest_" + the id's part after its last underscore, lower case.
    static std::string OpenChest(std::string_view chestId);
    // "claimx2_" + the source, its letter case kept.
    static std::string ClaimX2(std::string_view source);

    // Listens to the ad manager's rewarded notifications, exactly once however often it is called.
    static void Subscribe();
    static void OnRequested(std::string placement);
    static void OnDisplayed(std::string placement);
    static void OnImpression(std::string placement);
    // A rewarded-ad event with the current level, the played time and the placement.
    static void Send(std::string_view eventName, std::string_view placement);
    // "ads_show" for an ad offer on screen; nothing for an empty placement.
    static void SendShow(std::string_view placement);
};

// One screen's record of the ad offers already reported: each placement once per opening of the screen.
class AdsShowSession {
public:
    void Show(std::string_view placement);
    void Reset() { _sent.clear(); }

private:
    std::set<std::string, std::less<>> _sent;
};

} // namespace marlow
