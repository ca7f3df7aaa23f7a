/*
 * Shows one trade-off deal and carries it out when accepted. SetData stores the deal and hands
 * over to the base class, which calls RefreshUi to write the two text lines and bind the card, and
 * calls ApplyAccept when the player agrees. The card is either one the template holds or one
 * spawned into the panel, and an intro effect chosen by rarity is attached to it. RefreshUi can
 * run several times for one deal, so it first removes the effect and the spawned card of the
 * previous run.
 */
#include "rooms/eventrooms/tradeoff/view/popup_trade_off_deal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "items/rarity_set_up.h"
#include "rooms/cards/view/ui_card_intro_fx.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/eventrooms/tradeoff/trade_off_hp_cost_applicator.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/player_instance.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

// Both cases are listed because the test compares the first character as it is. Only plain ASCII
// vowels count, and an empty text gives false.
constexpr std::string_view Vowels = "AEIOUaeiou";

// The offer line's object when the layout does not name it.
constexpr std::string_view OfferLabelName = "Description";

bool StartsWithVowel(std::string_view text) { return !text.empty() && Vowels.find(text.front()) != Vowels.npos; }

} // namespace

// Leading # signs are dropped because the tag adds its own, so "ff304d" and "#ff304d" give the
// same result.
std::string PopupTradeOffDeal::TmpColor(std::string_view hex, std::string_view text) {
    while (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    return "<color=#" + std::string(hex) + ">" + std::string(text) + "</color>";
}

std::string PopupTradeOffDeal::BuildCostDescription(float costPercent) {
    // The default rounding mode rounds halves to the even neighbour: 12.5 shows as 12.
    const int percent = static_cast<int>(std::nearbyint(std::clamp(costPercent, 0.0f, 1.0f) * 100));
    // The coloured amount is nested inside the coloured sentence: 0.2 gives "20%" in the loss
    // colour, with the rest of the line in the body colour.
    const std::string amount = TmpColor(HpLossPercentColorHex, engine::Format("{0}%", percent));
    return TmpColor(CostBodyColorHex, Loc::F("tradeoff_cost_max_hp", amount));
}

std::string PopupTradeOffDeal::BuildOfferDescription(const RewardPowerUp& offer) {
    const PowerUpPerlevel* tier = RoguelikeSystem::GetPowerUpPerlevelConfig(offer.powerUpID, offer.level);
    // An offer whose tier has no configuration is described as Legendary.
    const Rarity rarity = tier ? tier->rarity : Rarity::Legendary;
    const std::string label = TmpColor(RaritySetUp::GetRarityHexColor(rarity),
                                       Loc::F("tradeoff_skill_label", RaritySetUp::GetGearLocalizedName(rarity)));
    // The article follows the display name, not the localized one: a name starting with E picks
    // the "_an" text, one starting with L the plain text.
    const bool an = StartsWithVowel(RaritySetUp::GetGearDisplayName(rarity));
    return Loc::F(an ? "tradeoff_offer_desc_an" : "tradeoff_offer_desc", label);
}

void PopupTradeOffDeal::Awake() {
    EventRoomDealPopup::Awake();
    // A reference set by the template wins; the search only fills a gap. If no card is found
    // either, RefreshUi spawns one.
    if (!skillCard) {
        std::vector<UI_CardRoguelike*> cards;
        GetNode().GetAllInChildren<UI_CardRoguelike>(cards, true);
        if (!cards.empty()) skillCard = engine::Ref<UI_CardRoguelike>(*cards.front());
    }
    if (!offerDescriptionText) {
        std::vector<engine::ui::Label*> labels;
        GetNode().GetAllInChildren<engine::ui::Label>(labels, true);
        for (engine::ui::Label* label : labels)
            if (label->GetNode().Name() == OfferLabelName) {
                offerDescriptionText = engine::Ref<engine::ui::Label>(label);
                break;
            }
    }
}

void PopupTradeOffDeal::SetData(PlayerInstance* owner, const TradeOffRoomDeal& deal,
                                std::function<void(bool)> onClosed) {
    // Both fields must be set before BeginDeal, which calls RefreshUi at once and would otherwise
    // draw the previous deal.
    _deal = deal;
    _hasOffer = !deal.SkillOffer.powerUpID.empty();
    BeginDeal(owner, std::move(onClosed));
}

// The template's own card comes before a spawned one; null when there is neither.
UI_CardRoguelike* PopupTradeOffDeal::ShownCard() const { return skillCard ? skillCard.Get() : _spawnedSkillCard.Get(); }

void PopupTradeOffDeal::ApplyAccept() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_TradeOffAccept);
    PlayerInstance* owner = Owner();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    // The price is paid only for a power-up that can still be taken: a deal gone stale costs nothing.
    if (!roguelike || !_hasOffer || !roguelike->CoalesceOfferForCurrentProgress(_deal.SkillOffer)) {
        engine::Log::Warning("[TradeOffRoom] Failed to apply trade-off skill offer.");
        return;
    }
    TradeOffHpCostApplicator::ApplyToSquad(owner, _deal.HpCostPercent);
    if (!roguelike->TryApplyRoguelikeOffer(_deal.SkillOffer)) {
        engine::Log::Warning("[TradeOffRoom] Failed to apply trade-off skill offer.");
        return;
    }
    // Only power-ups of the bag skill cell type go on to ask for the reveal, and only after the
    // offer has been applied.
    const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(_deal.SkillOffer.powerUpID);
    if (config && PowerUpTypeExtensions::IsBagSkillCellType(config->PowerUpType))
        roguelike->TryShowBagSkillCellRevealForLastPick();
}

void PopupTradeOffDeal::RefreshUi() {
    if (costDescriptionText) costDescriptionText->SetText(BuildCostDescription(_deal.HpCostPercent));
    if (offerDescriptionText)
        offerDescriptionText->SetText(_hasOffer ? BuildOfferDescription(_deal.SkillOffer) : std::string());
    // The effect goes before the spawned card, because clearing it also resets the scale of the
    // card it was attached to.
    ClearCardIntroFx();
    if (_spawnedSkillCard) _spawnedSkillCard->GetNode().Destroy();
    _spawnedSkillCard.Reset();
    // With no offer the template's card is hidden, not destroyed, so that a later deal can turn it
    // on again.
    if (!_hasOffer) {
        if (skillCard) skillCard->GetNode().SetActive(false);
        return;
    }
    UI_CardRoguelike* card = skillCard.Get();
    // Spawning needs both the panel and a prefab path. If either is missing the card stays null,
    // and binding does nothing.
    if (!card && skillCardPanel && !cardRoguelikePrefab.empty()) {
        card = skillCardPanel->AddContent<UI_CardRoguelike>(cardRoguelikePrefab);
        if (card) _spawnedSkillCard = engine::Ref<UI_CardRoguelike>(*card);
    }
    BindSkillOfferToCard(card, _deal.SkillOffer);
}

void PopupTradeOffDeal::BindSkillOfferToCard(UI_CardRoguelike* card, const RewardPowerUp& offer) {
    if (!card) return;
    card->GetNode().SetActive(true);
    PlayerInstance* owner = Owner();
    card->SetData(offer, owner);
    // The card is for display only; the answer comes from the two buttons or the back action.
    card->SetInteractable(false);
    SpawnCardIntroFx(card, RoguelikeSystem::GetOfferTierRarity(offer));
    if (RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr) {
        const std::vector<RewardPowerUp> shown{offer};
        roguelike->LogRoguelikePickedOffers("PopupTradeOffDeal", RoguelikeSystem::GetOfferRarity(offer), &shown, -1);
    }
}

void PopupTradeOffDeal::SpawnCardIntroFx(UI_CardRoguelike* card, Rarity rarity) {
    std::string prefab;
    // Tested from the top down, relying on the order of the Rarity values. A Legendary offer
    // borrows the Epic effect when no Legendary one is set, and a rarity below Epic leaves the
    // path empty, so no effect appears.
    if (rarity >= Rarity::Legendary)
        prefab = cardIntroFxLegendary.empty() ? cardIntroFxEpic : cardIntroFxLegendary;
    else if (rarity >= Rarity::Epic)
        prefab = cardIntroFxEpic;
    engine::ui::RectTransform* pivot = card ? card->Pivol() : nullptr;
    if (prefab.empty() || !pivot) return;
    engine::Node* node = GetWorld().Instantiate(prefab, &pivot->GetNode());
    UI_CardIntroFX* fx = node ? node->Get<UI_CardIntroFX>() : nullptr;
    if (!fx) return;
    fx->AttachToCard(pivot, cardFxLayer.Get());
    _cardIntroFx = engine::Ref<UI_CardIntroFX>(*fx);
    _cardIntroFxCard = engine::Ref<UI_CardRoguelike>(*card);
    // On an inactive popup the effect is created but not timed. A later RefreshUi on the active
    // popup replaces it and starts the delay.
    if (!GetNode().ActiveInHierarchy()) return;
    _cardIntroFxDelayCall.Kill();
    // The callback gets its own references instead of the popup, and checks both when it fires,
    // since either object may be gone by then.
    engine::Ref<UI_CardIntroFX> effect = _cardIntroFx;
    engine::Ref<UI_CardRoguelike> target = _cardIntroFxCard;
    // A negative delay counts as zero. The call runs in real time because the popup is shown while
    // the game is frozen, and it is linked to the effect it will play.
    _cardIntroFxDelayCall = tween::DelayedCall(std::max(0.0f, cardIntroFxDelay),
                                               [effect, target]() mutable {
                                                   if (!effect || !target) return;
                                                   effect->Play(target->Pivol(), target->BackgroundSprite());
                                               })
                                .SetLink(*fx)
                                .RealTime();
}

void PopupTradeOffDeal::ClearCardIntroFx() {
    // The pending call is stopped first, so it cannot fire for an effect that is being removed.
    _cardIntroFxDelayCall.Kill();
    if (_cardIntroFx) _cardIntroFx->GetNode().Destroy();
    // A card held by the template outlives its effect, so its pivot is put back to scale 1 for the
    // next one.
    if (_cardIntroFxCard)
        if (engine::ui::RectTransform* pivot = _cardIntroFxCard->Pivol()) pivot->GetNode().SetLocalScale(glm::vec3(1));
    _cardIntroFx.Reset();
    _cardIntroFxCard.Reset();
}

} // namespace marlow
