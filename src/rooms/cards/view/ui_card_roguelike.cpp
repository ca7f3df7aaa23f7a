/*
 * Fills a reward card from an offer and passes its tap to the popup around it. SetData looks up
 * the power-up's config and the tier for the offered level, then sets the texts, pictures, tap
 * listener and stars from them. The description is built in steps: the tier's numbers are
 * formatted by stat, put into the localized text in place of its markers, and preceded by the
 * names of those who benefit. These text builders work from their arguments and read no card
 * state, while the star slots are kept and reused from one SetData to the next.
 */
#include "rooms/cards/view/ui_card_roguelike.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "campaign/ui/weapon_display_name.h"
#include "engine/core/format.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "items/rarity_set_up.h"
#include "progression/talents/extension_stat_type.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/eventrooms/freeskill/view/popup_event_free_skill.h"
#include "rooms/roguelike/power_up_config.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

namespace {

constexpr const char* PivolChild = "Pivol";
constexpr float SelectedScale = 1.08f;
constexpr float DefaultLowHpThreshold = 30;
constexpr float DefaultLifestealHits = 3;

// The search goes on behind the inserted text, so a replacement that contains the marker isn't
// replaced again. The marker must not be empty: an empty one matches at any position and the loop
// would never end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::string Wrap(const std::string& value, const std::string& valueColor) {
    return std::string("<size=") + UI_CardRoguelike::ValueSizeTag + "><color=" + valueColor + ">" + value +
           "</color></size>";
}

} // namespace

// The lit and unlit looks are two nodes, switched in opposite ways so that they don't show
// together.
void UI_RoguelikeStarSlot::SetLit(bool lit) {
    if (starOn) starOn->SetActive(lit);
    if (starOff) starOff->SetActive(!lit);
}

// The template only serves as the model for the star slots, so it must not show as a star itself.
void UI_CardRoguelike::Awake() {
    if (starTemplate) starTemplate->GetNode().SetActive(false);
}

// The config and the tier can each be null. The description is then empty, and without a tier the
// background is cleared; without a config there are no stars and no name.
void UI_CardRoguelike::SetData(const RewardPowerUp& offer, PlayerInstance*) {
    rewardPowerUp = offer;
    powerUpConfig = RoguelikeSystem::GetPowerUPConfig(offer.powerUpID);
    const PowerUpPerlevel* tier = RoguelikeSystem::GetPowerUpPerlevelConfig(offer.powerUpID, offer.level);
    if (descriptionText)
        descriptionText->SetText(BuildDescription(powerUpConfig, tier, CardValueColor, TargetBuffColor));
    if (nameText) {
        // A power-up that requires a weapon for the pool shows no name. The label is still
        // written, with an empty text, so that a reused card doesn't keep the previous name.
        const bool named = powerUpConfig && !powerUpConfig->RequiresWeaponForPool();
        nameText->SetText(named ? powerUpConfig->DisplayName : std::string());
    }
    if (ImageBG) {
        const std::string background = tier ? RaritySetUp::GetRarityBG(tier->rarity) : std::string();
        ImageBG->Sprite = background.empty() ? engine::render::Region{} : BackgroundPicture(background);
    }
    if (iconImage && powerUpConfig) {
        const std::string icon = SpriteStoreConfig::GetPowerUpIcon(powerUpConfig->Icon);
        // One for each power-up met, at the size the card shows it: kept only while a card shows it, not in the
        // atlas for good.
        if (!icon.empty())
            iconImage->Sprite = engine::render::PictureStore::Main().GetOwnTexture(
                icon, engine::ui::RectTransform::Of(iconImage->GetNode()).Size());
    }
    if (button) {
        // SetData can run again on the same card, and a second listener would make one tap select
        // twice. This drops listeners added elsewhere as well, so those have to be added after
        // SetData.
        button->OnClick.RemoveAllListeners();
        button->OnClick.Add(*this, &UI_CardRoguelike::OnClick);
    }
    // One star for each configured tier, lit up to the offered level: level 2 of 5 tiers lights
    // two, level 7 lights five, and level 0 or below none.
    const int total = powerUpConfig ? static_cast<int>(powerUpConfig->powerUpPerlevelConfigs.size()) : 0;
    const int lit = offer.level < 1 ? 0 : std::clamp(offer.level, 0, total);
    RefreshStars(total, lit);
}

// The picture is requested for the background's current size, so the rect should have its final
// size before SetData runs.
engine::render::Region UI_CardRoguelike::BackgroundPicture(const std::string& path) const {
    if (!ImageBG) return {};
    return kit::StretchedPicture(path, engine::ui::RectTransform::Of(ImageBG->GetNode()).Size());
}

engine::render::Region UI_CardRoguelike::BackgroundSprite() const {
    return ImageBG ? ImageBG->Sprite : engine::render::Region{};
}

// The set field comes first, then the named child, which is remembered, and last the card's own
// rect. That last one isn't stored, so a child added later is still found.
engine::ui::RectTransform* UI_CardRoguelike::Pivol() {
    if (pivol) return pivol.Get();
    if (engine::Node* child = GetNode().Find(PivolChild))
        if (auto* rect = child->Get<engine::ui::RectTransform>()) {
            pivol = engine::Ref<engine::ui::RectTransform>(rect);
            return rect;
        }
    return &engine::ui::RectTransform::Of(GetNode());
}

// Null when the pivot has no group; only a found group is remembered, so a miss is looked up again
// on the next call.
engine::ui::CanvasGroup* UI_CardRoguelike::PivolCanvasGroup() {
    if (pivolCanvasGroup) return pivolCanvasGroup.Get();
    if (auto* pivot = Pivol())
        if (auto* group = pivot->GetNode().Get<engine::ui::CanvasGroup>())
            pivolCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
    return pivolCanvasGroup.Get();
}

void UI_CardRoguelike::SetInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
}

// The scale is set outright, not multiplied, so repeated calls don't add up. UI_CardIntroFX writes
// the same scale on the card it plays on, so the later of the two wins.
void UI_CardRoguelike::SetSelectionHighlight(bool selected) {
    if (auto* pivot = Pivol()) pivot->GetNode().SetLocalScale(glm::vec3(selected ? SelectedScale : 1.0f));
}

// The free skill popup is looked for first, and when it is found PopupRoguelike isn't told of the
// tap.
void UI_CardRoguelike::OnClick() {
    if (auto* freeSkill = GetNode().GetInParent<PopupEventFreeSkill>(true)) {
        freeSkill->SelectCard(this);
        return;
    }
    if (auto* popup = GetNode().GetInParent<PopupRoguelike>(true)) popup->SelectCard(this);
}

// The stat decides how the number is written, not its amount. For the run mechanics named here the
// stat is chosen by code name, so FIRST_DEATH_REVIVE is written as a health percentage whatever
// statType says; other codes keep the config's statType.
std::string UI_CardRoguelike::GetPrimaryValueText(const PowerUpConfig* config, const PowerUpPerlevel* tier) {
    if (!config || !tier) return {};
    StatType stat = config->statType;
    if (config->HasPlayerRoguelikeMechanic()) {
        const std::string& code = config->PlayerRoguelikeBuffCodeName;
        if (code == "LOW_HP_ATK_DEF" || code == "LOW_HP_ATK_KILL_HEAL" || code == "LOW_HP_ATK_PLAYER_AND_WEAPON")
            stat = StatType::DamagePercent;
        else if (code == "LOW_HP_FIRST_HIT_LIFESTEAL")
            stat = StatType::HealthRegenPercent;
        else if (code == "FIRST_DEATH_REVIVE")
            stat = StatType::HealthPercent;
    }
    return ExtensionStatType::GetStatValue(stat, tier->value);
}

std::string UI_CardRoguelike::FormatSecondaryValue(const PowerUpConfig* config, const PowerUpPerlevel* tier) {
    if (!config || !tier) return {};
    // For this mechanic the second value is a number of hits, not a stat, so it is written as a
    // whole number: 4.0 gives "4", and 0 or less gives the default "3".
    if (config->PlayerRoguelikeBuffCodeName == "LOW_HP_FIRST_HIT_LIFESTEAL") {
        const float hits = tier->value2 > 0 ? tier->value2 : DefaultLifestealHits;
        return std::to_string(static_cast<long long>(std::nearbyint(hits)));
    }
    // A config without a second stat has its second value written as damage resistance.
    const StatType stat = config->statType2 == StatType::NONE ? StatType::DamageResistance : config->statType2;
    return ExtensionStatType::GetStatValue(stat, tier->value2);
}

std::string UI_CardRoguelike::BuildBeneficiaryPrefixLabel(const PowerUpConfig* config) {
    if (!config) return {};
    // The list is checked for being empty first, so a config that names nobody doesn't get the
    // "all" label and can still fall back to TargetBuff below.
    if (!config->Beneficiaries.empty() && config->IsAllBeneficiaries()) return Loc::Get("roguelike_beneficiary_all");
    std::vector<std::string> ids = config->Beneficiaries;
    if (ids.empty() && !config->TargetBuff.empty()) ids.push_back(config->TargetBuff);
    std::string prefix;
    for (const std::string& id : ids) {
        // Skipping empty ids before the separator is added avoids stray commas: two names with an
        // empty id between them still give "A, B".
        if (id.empty()) continue;
        if (!prefix.empty()) prefix += ", ";
        prefix += WeaponDisplayName(id);
    }
    return prefix;
}

std::string UI_CardRoguelike::BuildCardDescription(const PowerUpConfig* config, const PowerUpPerlevel* tier,
                                                   const std::string& valueText, const std::string& valueColor) {
    if (!config || !tier) return {};
    std::string body = config->LocalizedDescription();
    // The marker {#} doesn't occur inside {#2}, so this pass leaves the second marker whole for
    // the next one.
    ReplaceAll(body, "{#}", Wrap(valueText, valueColor));
    if (body.find("{#2}") != std::string::npos)
        ReplaceAll(body, "{#2}", Wrap(FormatSecondaryValue(config, tier), valueColor));
    if (body.find("{threshold}") != std::string::npos) {
        // The tier holds a fraction and the default is already a percentage: 0.25 becomes 25,
        // while 0 or less gives 30.
        const float threshold =
            tier->lowHpThresholdPercent > 0 ? tier->lowHpThresholdPercent * 100 : DefaultLowHpThreshold;
        ReplaceAll(body, "{threshold}",
                   engine::Format("<size={0}><color={1}>{2:0}%</color></size>", ValueSizeTag, valueColor, threshold));
    }
    return body;
}

// The beneficiaries go in square brackets, in their own colour, before the body. With none to name
// the body stands alone, without empty brackets.
std::string UI_CardRoguelike::BuildDescription(const PowerUpConfig* config, const PowerUpPerlevel* tier,
                                               const std::string& valueColor, const std::string& beneficiaryColor) {
    if (!config || !tier) return {};
    const std::string body = BuildCardDescription(config, tier, GetPrimaryValueText(config, tier), valueColor);
    const std::string prefix = BuildBeneficiaryPrefixLabel(config);
    if (prefix.empty()) return body;
    return "<color=" + beneficiaryColor + ">[" + prefix + "]</color> " + body;
}

// The count is held between 0 and the total: level 5 of 3 stars gives 3, and a level or total
// below 1 gives 0.
int UI_CardRoguelike::GetFilledStarCount(int selectedLevel, int totalStars) {
    if (selectedLevel < 1 || totalStars < 1) return 0;
    return std::min(selectedLevel, totalStars);
}

// Slots are only ever added here, as new instances of the template's own path.
void UI_CardRoguelike::EnsureStarCount(int count) {
    if (!starContainer || !starTemplate) return;
    const std::string& path = starTemplate->GetNode().TemplatePath();
    while (static_cast<int>(spawnedStars.size()) < count) {
        engine::Node* copy = path.empty() ? nullptr : GetWorld().Instantiate(path, &starContainer->GetNode());
        auto* star = copy ? copy->Get<UI_RoguelikeStarSlot>() : nullptr;
        // The list doesn't grow when a copy fails, so going on would loop forever. The card is
        // then left with fewer stars than asked for.
        if (!star) return;
        copy->SetActive(true);
        spawnedStars.emplace_back(star);
    }
}

void UI_CardRoguelike::RefreshStars(int totalStars, int filledStarCount) {
    if (!starContainer || !starTemplate) return;
    if (totalStars < 1) {
        starContainer->GetNode().SetActive(false);
        return;
    }
    starContainer->GetNode().SetActive(true);
    EnsureStarCount(totalStars);
    // The loop runs over the slots that exist, not over totalStars, which covers both a shortfall
    // and a surplus. Going from 5 tiers to 3 hides slots 3 and 4 and keeps them for later; with 2
    // filled, slots 0 and 1 are lit and slot 2 is not.
    for (int i = 0; i < static_cast<int>(spawnedStars.size()); ++i) {
        if (!spawnedStars[i]) continue;
        const bool shown = i < totalStars;
        spawnedStars[i]->GetNode().SetActive(shown);
        if (shown) spawnedStars[i]->SetLit(i < filledStarCount);
    }
}

} // namespace marlow
