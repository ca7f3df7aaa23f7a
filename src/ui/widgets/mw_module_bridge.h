// How the developer's feature libraries (daily missions, daily rewards, the seven-day challenge, the growth fund) and
// several screens reach the game's UI: the popup parent, sounds that play only when the sound data has them, toasts
// and reward frames.
#pragma once

#include <string>
#include <string_view>

#include "foundation/sound/sound_ids.h"
#include "items/rarity.h"

namespace engine {
class Node;
}

namespace marlow {

class MWModuleBridge {
public:
    // Where popups go: the popup manager's parent, else the manager itself; null without a popup manager.
    static engine::Node* GetPopupParent();
    // Plays the effect only when a sound manager exists and its sound data has the effect; silent otherwise.
    static void PlaySoundFXIfRegistered(SoundFXID soundId);
    static void PlayClickSound();
    static void PlayPopupOpenSound();
    // The claim sound for a claim, the click otherwise.
    static void PlayModuleSound(bool isClaim, SoundFXID claimSound);
    // The default 2 s toast with the text.
    static void ShowMessage(const std::string& message);
    // A frame colour key ("gray", "green", "blue", "purple", "yellow"), else a rarity's name, any case; else None.
    static Rarity ParseFrameTier(std::string_view frameKey);
    // The reward frame picture of the key's rarity: the general tier frame for chests and non-equipment, the
    // rarity's gear box for equipment; none for an unknown key.
    static std::string GetRewardFrame(std::string_view codeName, bool isChest, std::string_view frameKey);
    // TODO(items): BindRewardCard(view, RewardData, quantity, frameKey, iconId) over the UI_InventoryGearCard found
    // under the view: the reward's copy with the icon id and quantity, the key's rarity, no equipped frame, no level
    // text, no clicks, SetRewardOverviewData and the gold quantity form for gold codes.
};

} // namespace marlow
