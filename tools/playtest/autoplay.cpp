#include "playtest/autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <vector>

#include "engine/text/rich_text.h"
#include "foundation/localization/localization_manager.h"

namespace playtest {

bool EndsWithSegments(std::string_view path, std::string_view wanted) {
    if (path == wanted) return true;
    return path.size() > wanted.size() && path.ends_with(wanted) && path[path.size() - wanted.size() - 1] == '/';
}

std::optional<int> FirstNumber(std::string_view text) {
    const auto digit = std::find_if(text.begin(), text.end(), [](char c) { return std::isdigit((unsigned char)c); });
    if (digit == text.end()) return std::nullopt;
    int value = 0;
    const char* from = text.data() + (digit - text.begin());
    const auto [end, error] = std::from_chars(from, text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

AutoplayAction AutoplayWait(std::string what, double seconds) {
    return {.Type = AutoplayAction::Kind::Wait, .Seconds = seconds, .What = std::move(what)};
}

AutoplayAction AutoplayTapOn(const ScreenItem& item, std::string_view what) {
    return {.Type = AutoplayAction::Kind::Tap,
            .At = item.Box.Center(),
            .What = fmt::format("{}: tap {}", what, item.Text.empty() ? item.Path : "\"" + item.Text + "\"")};
}

namespace {

AutoplayAction Wait(std::string what, double seconds = 0.5) { return AutoplayWait(std::move(what), seconds); }
AutoplayAction TapOn(const ScreenItem& item, std::string_view what) { return AutoplayTapOn(item, what); }

// The squad's health in percent of its maximum, read off the run's health bar.
std::optional<float> HealthPercent(const AutoplayScreen& screen) {
    int hp = 0, maxHp = 0;
    if (!ReadFraction(screen.TextAt("StatPlayer/HpBar/HpText"), hp, maxHp) || maxHp <= 0) return std::nullopt;
    return 100.0f * float(hp) / float(maxHp);
}

// ---- the handlers, one a screen or popup

// A yes/no question is only ever raised by the autoplayer's own choice, and the answer is yes; but in a run the Exit
// button asks "Leave the building?" of a tap meant for a room under it too: that one is answered no.
std::optional<AutoplayAction> YesNo(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("PopupYesNo/")) return std::nullopt;
    const bool strayExit =
        screen.PathHolding("HUDBattle/Panel/") && memory.Now - memory.ExitTriedAt > AutoplayExitAnswerSeconds;
    const std::string_view answer = strayExit ? "No" : "Yes";
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && item.Path.find("PopupYesNo/") != std::string::npos && EndsWithSegments(item.Path, answer))
            return TapOn(item, "question");
    return Wait("question: wait for its buttons");
}

// The resume prompt after a run was cut off answers "Continue".
std::optional<AutoplayAction> Continue(const AutoplayScreen& screen, AutoplayMemory&) {
    if (const ScreenItem* yes = screen.LiveControlSaying("resume_run_yes")) return TapOn(*yes, "continue");
    return std::nullopt;
}

// A rewarded ad plays to its end, then is closed; skipping it would forfeit the reward.
std::optional<AutoplayAction> Ad(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("StandInAd/")) return std::nullopt;
    if (const ScreenItem* close = screen.LiveControl("StandInAd/Close")) return TapOn(*close, "ad");
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && item.Path.starts_with("StandInAd/") &&
            item.Text == AutoplayScreen::Words("ads_placeholder_close"))
            return TapOn(item, "ad");
    return Wait("ad: watch it to the end", 1);
}

// Under the run's result the health bar still shows: a boss fight since the walk into its room says what the boss
// costs. A win is what the bar lost, a defeat at least all the squad had; each weighs half against the last. A run
// left by Exit fades a high cost a little, once a run.
void LearnBossCost(const AutoplayScreen& screen, AutoplayMemory& memory) {
    const std::string result = ReadRunResult(screen.Items());
    if (result == "extract" && !memory.ResultWeighed) {
        memory.ResultWeighed = true;
        if (memory.BossCost > AutoplayUnknownBossCost)
            memory.BossCost = std::max(memory.BossCost - AutoplayBossCostFade, AutoplayUnknownBossCost);
    }
    if (memory.HealthAtBoss < 0) return;
    const std::optional<float> health = HealthPercent(screen);
    float seen = -1;
    if (result == "win" && health)
        seen = std::max(memory.HealthAtBoss - *health, 1.0f);
    else if (result == "defeat")
        seen = std::min(memory.HealthAtBoss + AutoplayBossDefeatExtra, 100.0f);
    if (seen < 0) return;
    memory.HealthAtBoss = -1;
    if (memory.BossCost < 0)
        memory.BossCost = seen;
    else if (result == "win")
        memory.BossCost = (memory.BossCost + seen) / 2;
    else
        memory.BossCost = std::max(seen, (memory.BossCost + seen) / 2);
}

// The run's result: claim the doubled reward while its button is live (a ticket or an ad pays for it, no gems),
// else go home; Back leaves a side mode's result.
std::optional<AutoplayAction> Result(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("PopupGameResult/")) return std::nullopt;
    LearnBossCost(screen, memory);
    if (const ScreenItem* claim = screen.LiveControl("BtnClaimX2")) return TapOn(*claim, "result");
    for (std::string_view button : {"BtnHome", "BtnBack"})
        for (const ScreenItem& item : screen.Items())
            if (item.Tappable && item.Path.find("PopupGameResult/") != std::string::npos &&
                EndsWithSegments(item.Path, button))
                return TapOn(item, "result");
    return Wait("result: wait for its buttons");
}

// A lesson's overlay: a tap in its highlighted hole goes through to what the lesson points at, and a bubble that
// waits for a tap gets one. A lesson that teaches a drag leaves the screen to the other handlers.
std::optional<AutoplayAction> Lesson(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("TutContainer/")) return std::nullopt;
    // The hole's highlight lies under the mask that takes every tap, so it never reads as tappable itself.
    for (const ScreenItem& item : screen.Items()) {
        if (!item.Control || !item.Path.starts_with("TutContainer/") ||
            !EndsWithSegments(item.Path, "target_high_light"))
            continue;
        // Over a room the tap sends the squad there: the map waits for it to set off as after its own tap.
        if (screen.PathHolding("HUDBattle/Panel/")) {
            memory.TappedRoom = "lesson";
            memory.TappedAt = memory.Now;
        }
        return TapOn(item, "lesson");
    }
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && item.Path.starts_with("TutContainer/") && EndsWithSegments(item.Path, "Dialogue"))
            return TapOn(item, "lesson");
    // A drag hand: do what it shows, a few times at most (a drop that does not take leaves it to the other
    // handlers).
    for (const ScreenItem& from : screen.Items()) {
        if (!from.Path.starts_with("TutContainer/") || !EndsWithSegments(from.Path, "From")) continue;
        const std::string hand = from.Path.substr(0, from.Path.size() - 5);
        const ScreenItem* to = nullptr;
        for (const ScreenItem& item : screen.Items())
            if (item.Path == hand + "/To") to = &item;
        if (!to || memory.HandDrags[hand] >= AutoplayHandDragTries) continue;
        ++memory.HandDrags[hand];
        return AutoplayAction{.Type = AutoplayAction::Kind::Drag,
                              .At = from.Box.Center(),
                              .To = to->Box.Center(),
                              .What = fmt::format("lesson: drag as the hand shows ({})", hand)};
    }
    return std::nullopt;
}

// A dangerous time stops the game under its notice until a tap, which counts only once the prompt shows.
std::optional<AutoplayAction> Danger(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("NotiDangerousTimeMilestone/")) return std::nullopt;
    for (const ScreenItem& item : screen.Items())
        if (EndsWithSegments(item.Path, "NotiDangerousTimeMilestone/TextTap")) return TapOn(item, "danger");
    return Wait("danger: wait for the prompt");
}

// A rest stop: rest while the squad is hurt, else walk on (the room stays for later).
std::optional<AutoplayAction> RestStop(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("PopupRestStop/")) return std::nullopt;
    const bool hurt = HealthPercent(screen).value_or(100) < AutoplayRestBelowHealthPercent;
    if (const ScreenItem* answer =
            screen.LiveControl(hurt ? "PopupRestStop/Dialog/Row/BtnStay" : "PopupRestStop/Dialog/Row/BtnLeave"))
        return TapOn(*answer, "rest stop");
    return Wait("rest stop: wait for its buttons");
}

// What a power-up card is worth to this player: fighting strength first, health the more the squad is hurt, gold
// and reach last. Read off the card's name or description in the game's own words.
float CardWorth(std::string_view text, float health) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto has = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
    const float hurt = std::clamp((100 - health) / 100, 0.0f, 1.0f);
    float worth = 0;
    if (has("heal") || has("regrowth") || has("second wind") || has("bloodthirst"))
        worth = std::max(worth, 3 + 4 * hurt);
    if (has("max health") || has("iron will") || has("vitamins") || has("bandages") || has("giant heart"))
        worth = std::max(worth, 3 + 2 * hurt);
    if (has("rise again") || has("phoenix")) worth = std::max(worth, 4.0f);
    if (has("more damage") || has("fury") || has("strength") || has("power punch") || has("whetstone"))
        worth = std::max(worth, 3.5f);
    if (has("faster") || has("crit") || has("hit twice") || has("double tap")) worth = std::max(worth, 2.5f);
    if (has("armor") || has("less damage") || has("tough skin") || has("thick hide")) worth = std::max(worth, 2.5f);
    if (has("attack cell") || has("experience") || has("bleed") || has("splash") || has("bounces"))
        worth = std::max(worth, 1.5f);
    if (has("farther") || has("wider")) worth = std::max(worth, 0.5f);
    return worth; // gold and keepsakes: 0
}

// A level-up deals power-up cards: take the one worth most to the squad as it stands.
std::optional<AutoplayAction> Cards(const AutoplayScreen& screen, AutoplayMemory&) {
    std::vector<const ScreenItem*> cards;
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && EndsWithSegments(item.Path, "CardRoguelike")) cards.push_back(&item);
    if (cards.empty()) return std::nullopt;
    const float health = HealthPercent(screen).value_or(100);
    const ScreenItem* best = cards.front();
    const auto words = [](const ScreenItem& card) -> const std::string& {
        return card.Kind.empty() ? card.Text : card.Kind;
    };
    for (const ScreenItem* card : cards)
        if (CardWorth(words(*card), health) > CardWorth(words(*best), health)) best = card;
    return TapOn(*best, "level-up");
}

// The merchant: the item kind the bag holds most of gains the most, but any will do; the first card is taken.
std::optional<AutoplayAction> Merchant(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("PopupMerchantItemBoost/")) return std::nullopt;
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && EndsWithSegments(item.Path, "CardMerchantItemBoost")) return TapOn(item, "merchant");
    // The cards pop in, and the chosen one flies off before the popup closes.
    return Wait("merchant: wait");
}

// The gift: the first item is as good as any, since the bag's pick then places or recycles it.
std::optional<AutoplayAction> Gift(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("PopupSelectGiftItem/")) return std::nullopt;
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && item.Path.find("PopupSelectGiftItem/") != std::string::npos &&
            EndsWithSegments(item.Path, "CardMerchantItemBoost"))
            return TapOn(item, "gift");
    return Wait("gift: wait");
}

// A yes-or-no deal of an event room: the answer's button once it is live.
std::optional<AutoplayAction> AnswerDeal(const AutoplayScreen& screen, std::string_view popup, bool accept,
                                         std::string_view what) {
    const std::string answer = fmt::format("{}/Dialog/Answers/{}", popup, accept ? "Accept" : "Decline");
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && EndsWithSegments(item.Path, answer)) return TapOn(item, what);
    return Wait(fmt::format("{}: wait", what));
}

// Least health that pays a trade-off: a fifth of the maximum goes, and a hurt squad keeps what it has.
constexpr float TradeOffMinHealthPercent = 60;

std::optional<AutoplayAction> TradeOff(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("PopupTradeOffDeal/")) return std::nullopt;
    const bool accept = HealthPercent(screen).value_or(100) >= TradeOffMinHealthPercent;
    return AnswerDeal(screen, "PopupTradeOffDeal", accept, "trade-off");
}

// The gunsmith's swing raises one weapon as much as it lowers the other: taken, as most players would.
std::optional<AutoplayAction> WeaponStore(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("PopupCustomWeapon/")) return std::nullopt;
    return AnswerDeal(screen, "PopupCustomWeapon", true, "weapon store");
}

// The loot pick: merge an offer onto its twin in the bag, else place it on a free cell, a few cells at most;
// close when nothing more fits, recycling the rest.
std::optional<AutoplayAction> BagPick(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("PopupBattleBagPick/")) {
        memory.PlaceTries.clear();
        memory.MergeTried.clear();
        memory.HandDrags.clear();
        memory.MysteryBoxTappedAt = -1e9;
        return std::nullopt;
    }
    // A mystery box is opened first, once (the introduction is free and must be; a ticket or an ad pays for the
    // others), and its items are waited for.
    if (memory.Now - memory.MysteryBoxTappedAt < AutoplayMysteryBoxSeconds)
        return Wait("bag pick: the mystery box opens");
    if (const ScreenItem* box = screen.LiveControl("InventoryLoot/MysteryBoxBubble");
        box && memory.MysteryBoxTappedAt < -1e8) {
        memory.MysteryBoxTappedAt = memory.Now;
        return TapOn(*box, "bag pick");
    }
    if (const ScreenItem* recycle = screen.LiveControlSaying("battlebag_close_confirm"))
        return TapOn(*recycle, "bag pick");
    std::vector<const ScreenItem*> offers, inBag, free;
    for (const ScreenItem& item : screen.Items()) {
        if (EndsWithSegments(item.Path, "Bag/Offer")) offers.push_back(&item);
        if (EndsWithSegments(item.Path, "Bag/Item")) inBag.push_back(&item);
        if (EndsWithSegments(item.Path, "Bag/Cell") && item.Free) free.push_back(&item);
    }
    // Free cells from the top row down, each row from the left.
    std::stable_sort(free.begin(), free.end(), [](const ScreenItem* a, const ScreenItem* b) {
        if (a->Box.Center().y != b->Box.Center().y) return a->Box.Center().y > b->Box.Center().y;
        return a->Box.Center().x < b->Box.Center().x;
    });
    std::map<std::string, int> twinsSeen;
    for (const ScreenItem* offer : offers) {
        const std::string key = fmt::format("{}#{}", offer->Kind, twinsSeen[offer->Kind]++);
        if (!memory.MergeTried[key]) {
            const auto twin = std::find_if(inBag.begin(), inBag.end(),
                                           [&](const ScreenItem* item) { return item->Kind == offer->Kind; });
            if (twin != inBag.end()) {
                memory.MergeTried[key] = true;
                return AutoplayAction{.Type = AutoplayAction::Kind::Drag,
                                      .At = offer->Box.Center(),
                                      .To = (*twin)->Box.Center(),
                                      .What = fmt::format("bag pick: merge {} onto its twin", offer->Kind)};
            }
        }
        int& tries = memory.PlaceTries[key];
        if (tries < AutoplayPlaceTries && tries < int(free.size())) {
            const ScreenItem* cell = free[size_t(tries++)];
            return AutoplayAction{.Type = AutoplayAction::Kind::Drag,
                                  .At = offer->Box.Center(),
                                  .To = cell->Box.Center(),
                                  .What = fmt::format("bag pick: place {} on a free cell", offer->Kind)};
        }
    }
    if (const ScreenItem* close = screen.LiveControlSaying("battlebag_close")) return TapOn(*close, "bag pick");
    return Wait("bag pick: wait");
}

// The buttons that take what a popup gives, then those that close it, by their text keys in the order tried.
constexpr std::array<std::string_view, 12> TakeAndCloseKeys{
    "common_claim",   "afk_claim_button", "daily_reward_claim", "daily_mission_claim",
    "mission_claim",  "sdc_claim",        "premiumcard_claim",  "new_chapter_ok",
    "resume_run_yes", "battle_bag_close", "battlebag_close",    "ads_placeholder_close"};

// Any other popup (a new level's rewards, a new chapter, a new weapon, a chest's cards): take what it gives and
// close it. Its buttons are tried in this order; one that pays by ad is left alone.
std::optional<AutoplayAction> OtherPopup(const AutoplayScreen& screen, AutoplayMemory&) {
    constexpr std::string_view root = "PopupManagerHUD/";
    const ScreenItem* shown = nullptr;
    for (const ScreenItem& item : screen.Items())
        if (item.Path.starts_with(root)) shown = &item;
    if (!shown) return std::nullopt;
    const std::string popup = shown->Path.substr(0, shown->Path.find('/', root.size()) + 1);
    for (std::string_view key : TakeAndCloseKeys) {
        const std::string words = AutoplayScreen::Words(key);
        for (const ScreenItem& item : screen.Items())
            if (item.Tappable && item.Path.starts_with(popup) && item.Text == words) return TapOn(item, "popup");
    }
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && item.Path.starts_with(popup) && item.Text.empty() &&
            (EndsWithSegments(item.Path, "Close") || EndsWithSegments(item.Path, "BtnClose")))
            return TapOn(item, "popup");
    // A notice that closes on a tap anywhere: tap it.
    const bool tapToClose = std::any_of(screen.Items().begin(), screen.Items().end(), [&](const ScreenItem& item) {
        return item.Path.starts_with(popup) && item.Text == AutoplayScreen::Words("afk_tap_to_close");
    });
    if (tapToClose)
        for (const ScreenItem& item : screen.Items())
            if (item.Tappable && item.Path.starts_with(popup)) return TapOn(item, "popup");
    // A button still on its way in: the screens under the popup wait for it.
    for (const ScreenItem& item : screen.Items())
        if (item.Control && item.Path.starts_with(popup)) return Wait("popup: wait for its button");
    // A notice without buttons (a toast) is left to the screens under it.
    return std::nullopt;
}

// The opponent search: wait it out, then go.
std::optional<AutoplayAction> Search(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("PopupMatchingPlayer/")) return std::nullopt;
    // One tap starts the run; the button stays a moment while the popup closes.
    const ScreenItem* go = screen.Saying("matching_go_battle");
    if (go && memory.Now - memory.GoTappedAt >= AutoplayRetapSeconds) {
        memory.GoTappedAt = memory.Now;
        return TapOn(*go, "search");
    }
    return Wait("search: wait for an opponent");
}

// Short of energy at home, the energy popup that Play opens: a purchase for gems, then one for an ad (or a skip-ads
// ticket), each tried once; what each buys is claimed first; then the popup is closed.
std::optional<AutoplayAction> BuyEnergy(const AutoplayScreen& screen, AutoplayMemory& memory) {
    constexpr std::string_view Popup = "PopupBuyEnergy/";
    if (!screen.PathHolding(Popup) || screen.PathHolding("PopupRewardOverView/")) return std::nullopt;
    const auto button = [&](std::string_view name) -> const ScreenItem* {
        for (const ScreenItem& item : screen.Items())
            if (item.Tappable && item.Path.find(Popup) != std::string::npos && EndsWithSegments(item.Path, name))
                return &item;
        return nullptr;
    };
    constexpr std::array<std::string_view, 2> Purchases{"BtnGem", "BtnAds"};
    while (memory.EnergyBuyTaps < int(Purchases.size()))
        if (const ScreenItem* buy = button(Purchases[size_t(memory.EnergyBuyTaps++)])) return TapOn(*buy, "energy");
    if (const ScreenItem* close = button("BtnClose")) return TapOn(*close, "energy");
    return Wait("energy: wait for its buttons");
}

// Home: Play when the energy covers the run; short of it, Play once a visit opens the energy popup, and then the
// clock passes.
std::optional<AutoplayAction> Home(const AutoplayScreen& screen, AutoplayMemory& memory) {
    const ScreenItem* play = screen.LiveControl("HUDMainGame/StartBattleButton");
    if (!play) return std::nullopt;
    memory.BossMarked = false;
    memory.BossRoom.clear();
    memory.NothingGlowsSince = -1e9;
    memory.HealthAtBoss = -1;
    memory.ResultWeighed = false;
    memory.ExitTriedAt = -1e9;
    memory.ExitRefused = false;
    memory.LockedOnlySince = -1e9;
    const std::optional<int> energy = FirstNumber(screen.TextAt("HUDMainGame/TopBar/ResourceBar/Pill/Amount"));
    const std::optional<int> cost = FirstNumber(screen.TextAt("StartBattleButton/TextUseEnergyToRun"));
    if (energy && cost && *energy < *cost && !memory.EnergyBuyTried) {
        memory.EnergyBuyTried = true;
        return TapOn(*play, "home: short of energy, buy some");
    }
    if (energy && cost && *energy < *cost)
        return AutoplayAction{.Type = AutoplayAction::Kind::PassTime,
                              .Seconds = AutoplayEnergyWaitSeconds,
                              .What = fmt::format("home: energy {} of {}, let the clock pass", *energy, *cost)};
    // The next visit home does its chores again.
    memory.TalentsVisited = memory.TalentsJumped = memory.GearVisited = false;
    memory.EnergyBuyTried = false;
    memory.EnergyBuyTaps = 0;
    memory.TalentBuys = memory.GearTaps = 0;
    memory.TalentLevelsTried.clear();
    memory.GearCardsTried.clear();
    memory.WornGear.clear();
    return TapOn(*play, "home");
}

// Another tab's screen (the talents, the gear) goes back to the Battle tab, where runs start.
std::optional<AutoplayAction> OtherTab(const AutoplayScreen& screen, AutoplayMemory&) {
    // The merge tab hides the tab bar while it is open: it is closed first.
    if (const ScreenItem* close = screen.LiveControl("Tab_Merge/Panel/BtnClose")) return TapOn(*close, "tabs");
    if (!screen.PathHolding("HUDTalents/") && !screen.PathHolding("HUDEquipment/")) return std::nullopt;
    if (const ScreenItem* battle = screen.LiveControl("MainTabsBottom/Row/Tab_Main")) return TapOn(*battle, "tabs");
    return Wait("tabs: wait for the tab bar");
}

// The room a map item belongs to: "Map/Room4/Glow" is "Map/Room4".
std::string RoomOf(std::string_view path) {
    const size_t slash = path.find('/', std::string_view("Map/").size());
    return std::string(path.substr(0, slash));
}

// Where the squad's hero stands on screen; the squad walks while that point moves between looks.
void FollowTheSquad(const AutoplayScreen& screen, AutoplayMemory& memory) {
    for (const ScreenItem& item : screen.Items()) {
        if (!item.Path.starts_with("Map/") || !item.Path.ends_with("Squad")) continue;
        const glm::vec2 at = item.Box.Center();
        if (memory.SquadSeen && glm::distance(at, memory.SquadAt) > AutoplaySquadStillDistance)
            memory.SquadMovedAt = memory.Now;
        memory.SquadAt = at;
        memory.SquadSeen = true;
        return;
    }
}

// Whether a tap there would reach one of the screen's controls rather than the map under it.
bool UnderAControl(const AutoplayScreen& screen, glm::vec2 at) {
    return std::any_of(screen.Items().begin(), screen.Items().end(), [&](const ScreenItem& item) {
        return item.Control && !item.Path.starts_with("Map/") && item.Box.Contains(at);
    });
}

// The run's map: step by step towards the marked boss room through the rooms a fight there would leave the squad
// standing, the boss itself once the squad can take it; leave when the health left would not see the next fight
// through, or nothing is left to enter.
std::optional<AutoplayAction> RunMap(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("HUDBattle/Panel/")) return std::nullopt;
    FollowTheSquad(screen, memory);
    const std::string rooms = screen.TextAt("HUDBattle/Panel/ProgressRoom");
    // A refused room is tried again from the next room the squad stands in.
    if (rooms != memory.RoomsText) {
        memory.Refused.clear();
        memory.MapPans = 0;
        memory.RoomsText = rooms;
    }
    if (memory.Now - memory.SquadMovedAt < AutoplaySettleSeconds) {
        memory.TappedRoom.clear();
        return Wait("map: walking");
    }
    if (screen.PathHolding("Map/Rescuing")) {
        memory.TappedRoom.clear();
        return Wait("map: the freed survivor walks out");
    }
    if (!memory.TappedRoom.empty()) {
        if (memory.Now - memory.TappedAt < AutoplayTapAnswerSeconds) return Wait("map: wait for the squad to set off");
        // The squad never set off: the tap was refused (a fight began, a popup came).
        ++memory.Refused[memory.TappedRoom];
        memory.TappedRoom.clear();
    }

    std::vector<const ScreenItem*> glowing;
    std::optional<glm::vec2> bossAt;
    std::string bossRoom;
    std::optional<glm::vec2> refusedAt;
    bool refused = false;
    bool locked = false;
    for (const ScreenItem& item : screen.Items()) {
        if (!item.Path.starts_with("Map/Room")) continue;
        if (item.Path.ends_with("/Boss")) {
            bossAt = item.Box.Center();
            bossRoom = RoomOf(item.Path);
        }
        if (!item.Path.ends_with("/Glow")) continue;
        // A locked room glows on the frontier but lets no squad in without the key.
        if (screen.PathHolding(RoomOf(item.Path) + "/Locked")) {
            locked = true;
            continue;
        }
        if (memory.Refused[RoomOf(item.Path)] >= AutoplayRefusalsPerRoom) {
            refused = true;
            refusedAt = item.Box.Center();
        } else
            glowing.push_back(&item);
    }
    const ScreenItem* boss = nullptr;
    for (const ScreenItem* glow : glowing)
        if (screen.PathHolding(RoomOf(glow->Path) + "/Boss")) boss = glow;
    // The marker hides while the squad stands in the boss room and goes with the boss: the run is won once its
    // presentations are over, so nothing is tapped now. A marker missing while the squad is elsewhere only lies past
    // the screen's edge, where the camera left it.
    if (bossAt) {
        memory.BossMarked = true;
        memory.BossRoom = bossRoom;
        memory.BossSeenAt = memory.Now;
    }
    if (!bossAt && memory.BossMarked && memory.Now - memory.BossSeenAt >= AutoplayBossWinWaitSeconds)
        memory.BossMarked = false;
    const bool squadInBossRoom = std::any_of(screen.Items().begin(), screen.Items().end(), [&](const ScreenItem& item) {
        return !memory.BossRoom.empty() && item.Path == memory.BossRoom + "/Squad";
    });
    if (!bossAt && memory.BossMarked && squadInBossRoom) return Wait("map: the boss room is cleared, wait for the win");

    const ScreenItem* exit = screen.LiveControl("HUDBattle/Panel/BtnExtract");
    auto tryExit = [&](std::string_view why) -> std::optional<AutoplayAction> {
        if (!exit || memory.Now - memory.ExitTriedAt < AutoplayExitRetrySeconds) return std::nullopt;
        // Still on the map after an earlier try: that tap led nowhere.
        if (memory.ExitTriedAt > -1e9) memory.ExitRefused = true;
        memory.ExitTriedAt = memory.Now;
        memory.ExitWhy = why;
        AutoplayAction tap = TapOn(*exit, "map");
        tap.What += fmt::format(" ({})", why);
        return tap;
    };
    // The map follows the finger: a drag by (middle - there) brings what lies there to the middle. The press lands
    // on the map, never on a panel, and the drag ends on the screen.
    auto pan = [&](glm::vec2 by, std::string_view why) {
        ++memory.MapPans;
        memory.Refused.clear();
        const glm::vec2 from = glm::clamp(AutoplayMapMiddle - by * 0.5f, AutoplayMapPressMin, AutoplayMapPressMax);
        return AutoplayAction{.Type = AutoplayAction::Kind::Drag,
                              .At = from,
                              .To = glm::clamp(from + by, glm::vec2(0), AutoplayScreenMax),
                              .What = fmt::format("map: drag the map ({})", why)};
    };
    auto walkTo = [&](const ScreenItem& glow, std::string_view why) {
        const std::string room = RoomOf(glow.Path);
        // A tap that left the squad standing may have missed the room: its box on screen bounds its tap box seen in
        // perspective, clipped at the screen's edge. The next try aims at another part of it. A spot under one of
        // the screen's controls (the Exit button above all) would tap that control instead: the next spot is taken,
        // and with none left the room is dragged to the middle of the view.
        const int tries = memory.Refused[room];
        std::optional<glm::vec2> spot;
        for (size_t i = 0; i < std::size(AutoplayRoomTapSpots) && !spot; ++i) {
            const glm::vec2 at =
                glow.Box.Min + glow.Box.Size() * AutoplayRoomTapSpots[(tries + i) % std::size(AutoplayRoomTapSpots)];
            if (!UnderAControl(screen, at)) spot = at;
        }
        if (!spot) {
            if (memory.MapPans < AutoplayMapPans)
                return pan(AutoplayMapMiddle - glow.Box.Center(), "a room under a button");
            // No drag left while the room count stands: the room counts as refused, so that another is taken or
            // the run is left.
            ++memory.Refused[room];
            return Wait("map: a room under a button");
        }
        memory.TappedRoom = room;
        memory.TappedAt = memory.Now;
        AutoplayAction tap = TapOn(glow, "map");
        tap.At = *spot;
        tap.What = fmt::format("map: walk into {} ({})", room, why);
        return tap;
    };
    if (glowing.empty() && refused) {
        if (memory.MapPans < AutoplayMapPans && refusedAt)
            return pan(AutoplayMapMiddle - *refusedAt, "a glowing room refused its taps");
        if (auto leave = tryExit("no glowing room can be reached")) return leave;
        return Wait("map: wait");
    }
    // Only a locked room glows on the screen, and for a while: the way to its key lies off the screen, where the
    // autoplayer does not look, or a rival carries the key; the loot goes home.
    if (!glowing.empty()) memory.NothingGlowsSince = -1e9;
    if (!glowing.empty() || !locked)
        memory.LockedOnlySince = -1e9;
    else if (memory.LockedOnlySince <= -1e9)
        memory.LockedOnlySince = memory.Now;
    if (glowing.empty() && locked && memory.Now - memory.LockedOnlySince >= AutoplayLockedOnlySeconds) {
        if (auto leave = tryExit("only a locked room is left")) return leave;
        return Wait("map: wait");
    }
    if (glowing.empty()) {
        // Nothing to enter now: a fight, a walk or a presentation runs, the rooms to enter lie out of sight, or the
        // building is done.
        const bool unseenLeft = std::any_of(screen.Items().begin(), screen.Items().end(), [](const ScreenItem& item) {
            return item.Path.starts_with("Map/Room") && item.Path.ends_with("/Cover");
        });
        // A fight under way shows its HP bars, and no room glows until it is over.
        if (screen.PathHolding("HUDBattle/HpBarLayer/")) {
            memory.NothingGlowsSince = -1e9;
            return Wait("map: wait");
        }
        if (locked)
            memory.NothingGlowsSince = -1e9;
        else if (memory.NothingGlowsSince <= -1e9)
            memory.NothingGlowsSince = memory.Now;
        const bool outOfSight = unseenLeft && memory.NothingGlowsSince > -1e9 &&
                                memory.Now - memory.NothingGlowsSince >= AutoplayOutOfSightSeconds;
        if ((!unseenLeft || outOfSight) && memory.MapPans < AutoplayMapPans)
            return pan(AutoplayLookAroundPans[memory.MapPans % std::size(AutoplayLookAroundPans)],
                       "no room to enter in sight");
        if (!unseenLeft || outOfSight)
            if (auto leave = tryExit(unseenLeft ? "no room to enter in sight" : "no room left to enter")) return leave;
        return Wait("map: wait");
    }

    const float health = HealthPercent(screen).value_or(100);
    // What a fight in the room is expected to cost. A covered room's fight is unknown: it costs an armed squad less.
    // A squad whose damage reads 0 gets no estimate, and its boss fight is taken for lost.
    const int dps = FirstNumber(screen.TextAt("StatPlayer/DpsText")).value_or(AutoplayArmedDps);
    const float unknown = (dps >= AutoplayArmedDps ? AutoplayUnknownRoomCostArmed : AutoplayUnknownRoomCost) *
                          (health >= AutoplayCautiousHealth ? 1 : AutoplayCautiousFactor);
    // The boss room's own reading leaves its boss out: what the last bosses cost counts too.
    const float bossCost = memory.BossCost >= 0 ? memory.BossCost : AutoplayUnknownBossCost;
    auto cost = [&](const ScreenItem* glow) {
        if (glow == boss && dps <= 0) return 100.0f;
        if (glow == boss) return std::max(glow->Danger, bossCost);
        return glow->Danger >= 0 ? glow->Danger : unknown;
    };
    auto survives = [&](const ScreenItem* glow) { return cost(glow) <= health - AutoplayDangerMargin; };
    // Of the rooms the squad would come out of, the cheapest; between equals, the one nearer the boss room.
    auto rank = [&](const ScreenItem* glow) {
        const float toBoss = bossAt ? glm::distance(glow->Box.Center(), *bossAt) : 0;
        const float rescue = screen.PathHolding(RoomOf(glow->Path) + "/Survivor") ? AutoplaySurvivorPull : 0;
        return std::max(cost(glow), 0.0f) + AutoplayBossPull * toBoss / 1000 - rescue;
    };
    auto walkToBoss = [&](std::string_view why) {
        if (!memory.TutorialRun) memory.HealthAtBoss = health;
        return walkTo(*boss, why);
    };
    if (boss) {
        // A building cleared to its last room wins a chest, and every fight brings experience: a room whose fight
        // still leaves the boss a fair one comes first. The first run's lessons go straight for the boss.
        const ScreenItem* detour = nullptr;
        for (const ScreenItem* glow : glowing)
            if (glow != boss && !memory.TutorialRun && cost(glow) + cost(boss) <= health - AutoplayDangerMargin &&
                (!detour || rank(glow) < rank(detour)))
                detour = glow;
        if (detour) return walkTo(*detour, "a room on the way to clearing the building");
        if (survives(boss)) return walkToBoss("the boss room");
    }
    // How far short of the boss's cost the health may fall for a last try: none below a higher loss that the boss
    // room reads itself.
    const float hope = boss && boss->Danger > bossCost ? 0 : AutoplayBossHope;
    // The boss is too strong yet: grow on the way, through the rooms the squad would come out of still with the
    // health for a last try at the boss. A boss beyond even a last try now is met later, by a squad grown through
    // the rooms it comes out of with a reserve of health: its weapons and levels lower what the boss costs.
    const bool beyondReach = boss && cost(boss) >= health + hope;
    const float keep = beyondReach ? AutoplayGrowthReserve : boss ? std::max(cost(boss) - hope, 0.0f) : 0;
    const ScreenItem* next = nullptr;
    for (const ScreenItem* glow : glowing)
        if (glow != boss && cost(glow) + keep <= health - AutoplayDangerMargin && (!next || rank(glow) < rank(next)))
            next = glow;
    if (next) {
        std::string why = next->Danger < 0 ? "no fight shown" : fmt::format("expected loss {:.0f}%", next->Danger);
        return walkTo(*next, why);
    }
    // Nothing the squad would come out of: the boss while there is hope, else leave with the loot; with no way out
    // the boss is the only way on.
    if (boss && ((dps > 0 && cost(boss) < health + hope) || memory.ExitRefused))
        return walkToBoss("the boss room, a last try");
    if (auto leave = tryExit(fmt::format("every way on costs more than the {:.0f}% health left", health))) return leave;
    return Wait("map: wait");
}

} // namespace

const ScreenItem* AutoplayScreen::PathHolding(std::string_view part) const {
    for (const ScreenItem& item : items_)
        if (item.Path.find(part) != std::string::npos) return &item;
    return nullptr;
}

const ScreenItem* AutoplayScreen::LiveControl(std::string_view pathEnd) const {
    for (const ScreenItem& item : items_)
        if (item.Tappable && EndsWithSegments(item.Path, pathEnd)) return &item;
    return nullptr;
}

const ScreenItem* AutoplayScreen::LiveControlSaying(std::string_view textKey) const {
    const std::string words = Words(textKey);
    for (const ScreenItem& item : items_)
        if (item.Tappable && item.Text == words) return &item;
    return nullptr;
}

const ScreenItem* AutoplayScreen::Saying(std::string_view textKey) const {
    const std::string words = Words(textKey);
    for (const ScreenItem& item : items_)
        if (item.Text == words) return &item;
    return nullptr;
}

std::string AutoplayScreen::Words(std::string_view textKey) {
    // As a label shows them: tags and line breaks aside, the way the screen scan reads texts.
    return engine::text::StripRichText(marlow::Loc::Get(textKey));
}

std::string AutoplayScreen::TextAt(std::string_view pathEnd) const {
    for (const ScreenItem& item : items_)
        if (!item.Text.empty() && EndsWithSegments(item.Path, pathEnd)) return item.Text;
    return {};
}

std::span<const AutoplayHandler> AutoplayHandlers() {
    static const AutoplayHandler handlers[] = {
        {"ad", Ad},
        {"lesson", Lesson},
        {"question", YesNo},
        {"continue", Continue},
        {"result", Result},
        {"danger", Danger},
        {"level-up", Cards},
        {"merchant", Merchant},
        {"rest stop", RestStop},
        {"gift", Gift},
        {"trade-off", TradeOff},
        {"weapon store", WeaponStore},
        {"bag pick", BagPick},
        {"search", Search},
        {"energy", BuyEnergy},
        {"gear", AutoplayGear},
        {"open chest", AutoplayOpenChest},
        {"popup", OtherPopup},
        {"chests", AutoplayChests},
        {"talents", AutoplayTalents},
        {"home", Home},
        {"tabs", OtherTab},
        {"map", RunMap},
    };
    return handlers;
}

AutoplayAction DecideAutoplay(std::span<const ScreenItem> items, AutoplayMemory& memory) {
    const AutoplayScreen screen(items);
    for (const AutoplayHandler& handler : AutoplayHandlers())
        if (auto action = handler.Act(screen, memory)) return *action;
    return Wait("nothing to do: wait");
}

std::string ReadRunResult(std::span<const ScreenItem> items) {
    // Each outcome has its own subtitle under the title; only the shown one is on screen.
    static constexpr std::pair<std::string_view, std::string_view> subtitles[] = {
        {"DefeatedSubtitleText", "win"}, {"RetreatSubtitleText", "extract"}, {"RunFailedSubtitleText", "defeat"}};
    for (const ScreenItem& item : items) {
        if (item.Text.empty() || item.Path.find("PopupGameResult/") == std::string::npos) continue;
        for (const auto& [name, result] : subtitles)
            if (EndsWithSegments(item.Path, name)) return std::string(result);
    }
    return {};
}

bool ReadFraction(std::string_view text, int& numerator, int& denominator) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    size_t from = slash;
    while (from > 0 && std::isdigit((unsigned char)text[from - 1]))
        --from;
    size_t to = slash + 1;
    while (to < text.size() && std::isdigit((unsigned char)text[to]))
        ++to;
    if (from == slash || to == slash + 1) return false;
    std::from_chars(text.data() + from, text.data() + slash, numerator);
    std::from_chars(text.data() + slash + 1, text.data() + to, denominator);
    return true;
}

} // namespace playtest
