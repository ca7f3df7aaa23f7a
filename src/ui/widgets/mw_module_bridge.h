// How the developer's feature libraries (daily missions, daily rewards, the seven-day challenge, the growth fund) and
// several screens reach the game's UI: the popup parent, sounds that play only when the sound data has them, toasts
// and reward frames.
#pragma once

#include <string>
#include <string_view>

#include "foundation/sound/sound_ids.h"
#include "items/rarity.h"
#include "items/reward_data.h"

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
    // Shows a library's reward on the gear card found under the view (inactive children included): a copy of the
    // source with the icon id (when given) as its code, the quantity, and the key's rarity when it names one; the
    // card takes no taps and shows no equipped frame or level. False without a view, a card or a source.
    static bool BindRewardCard(engine::Node* view, const RewardData* source, double quantity, std::string_view frameKey,
                               std::string_view iconId);
};

} // namespace marlow
