/*
 * Answers lookups of sprites, prefabs and colours from one JSON asset that is read on first need
 * and kept in a process-wide cache. Nearly every static getter starts with Load, then searches an
 * optional table and falls back to an empty string, null, false or a default colour when the
 * asset, table or key is absent. Strings and colours come back as copies, but pointers and
 * references into the asset last only as long as the cache or another owner holds it. Unload and
 * Set replace that cache, and the inline sprite resolver feeds the same lookups to rich text.
 */
#include "ui/sprites/sprite_store_config.h"

#include "battlebag/battle_bag_item_so.h"

#include <algorithm>
#include <cmath>

#include "campaign/model/campaign_config.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/render/atlas.h"
#include "engine/text/text_layout.h"
#include "foundation/localization/localization_manager.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/rarity_set_up.h"
#include "platform/resource_store.h"

namespace marlow {

namespace {

struct Cache {
    std::shared_ptr<const SpriteStoreConfig> Asset;
    // Set by a test: the asset given stands, none included, and the store is not read.
    bool Pinned = false;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// White, the answer of the colour getters while no asset is loaded.
constexpr glm::vec4 NoAssetColor{1, 1, 1, 1};

// Lowers only ASCII letters and leaves other bytes as they are, so keys come out the same under
// any locale and UTF-8 text is not broken.
std::string LowerInvariant(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

// The entry's picture of a string-keyed table; "" for an empty key, a missing table or a missing key.
template <class Map, class Pick>
std::string FromTable(const std::optional<Map>& table, std::string_view key, Pick pick) {
    if (key.empty() || !table) return {};
    auto found = table->find(std::string(key));
    return found == table->end() ? std::string() : pick(found->second);
}

std::string SpriteOf(const SpriteWrapper& wrapper) { return wrapper.Sprite; }

template <class Map, class Key>
std::string FromEnumTable(const std::optional<Map>& table, Key key) {
    // An absent table and an absent key give the same empty answer, so callers cannot tell them
    // apart.
    if (!table) return {};
    auto found = table->find(key);
    return found == table->end() ? std::string() : found->second.Sprite;
}

// The sRGB transfer curve and, below it, its inverse: a straight segment near black and a power
// curve above. A channel of 0.5 is about 0.214 in linear light.
float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float LinearToSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

// Rich text asks for a sprite at one em; the picture is made at this many design units and scaled to the em.
constexpr float InlineSpriteDesignSize = 64;

} // namespace

const SpriteStoreConfig* SpriteStoreConfig::Load() {
    Cache& cache = TheCache();
    // A missing store is not an error: lookups answer none or white, and the store is looked for again next time.
    if (!cache.Asset && !cache.Pinned)
        if (const auto text = platform::ResourceStore::Main().ReadText(ResourcePath, {".json"})) {
            auto asset = std::make_shared<SpriteStoreConfig>();
            // A failed parse is logged, but the asset is cached all the same, so the file is not
            // read again until Unload.
            if (auto status = engine::json::Populate(*asset, *text, std::string(ResourcePath) + ".json"); !status)
                status.Log();
            cache.Asset = std::move(asset);
        }
    // The cache keeps ownership. Do not hold this pointer, or one taken from its tables, across
    // Unload or Set.
    return cache.Asset.get();
}

// Clears the pin as well as the asset, so the next lookup reads the store again.
void SpriteStoreConfig::Unload() { TheCache() = {}; }

void SpriteStoreConfig::Set(std::shared_ptr<const SpriteStoreConfig> asset) {
    // A null asset is pinned too: Load then returns null without touching the store, which lets a
    // test run the lookups with no asset at all.
    TheCache() = {.Asset = std::move(asset), .Pinned = true};
}

const RarityInfo* SpriteStoreConfig::GetRarityInfo(Rarity rarity) {
    const auto* asset = Load();
    if (!asset || !asset->RarityInfo) return nullptr;
    const auto& table = *asset->RarityInfo;
    // An exact entry wins. Only when there is none is the rarity reduced to its visual one and
    // searched again, so the table may list a plus tier separately or leave it to its base look.
    if (auto found = table.find(rarity); found != table.end()) return &found->second;
    const Rarity visual = RaritySetUp::GetVisualRarity(rarity);
    if (visual != rarity)
        if (auto found = table.find(visual); found != table.end()) return &found->second;
    return nullptr;
}

std::string SpriteStoreConfig::GetInventoryEmptySlotBox() {
    const auto* asset = Load();
    return asset ? asset->inventoryEmptySlotBox : std::string();
}

std::string SpriteStoreConfig::GetEquipmentTypeIcon(EquipmentType type) {
    const auto* asset = Load();
    return asset ? FromEnumTable(asset->equipmentTypeIcons, type) : std::string();
}

const RankInfo* SpriteStoreConfig::GetRankInfo(RankingType rank) {
    const auto* asset = Load();
    if (!asset || !asset->RankVisualInfo) return nullptr;
    auto found = asset->RankVisualInfo->find(rank);
    return found == asset->RankVisualInfo->end() ? nullptr : &found->second;
}

std::string SpriteStoreConfig::GetAgentAvatarByKey(std::string_view key) {
    const auto* asset = Load();
    return asset ? FromTable(asset->agentAvatars, key, SpriteOf) : std::string();
}

std::string SpriteStoreConfig::GetPowerUpIcon(std::string_view key) {
    const auto* asset = Load();
    return asset ? FromTable(asset->PowerUpIcons, key, SpriteOf) : std::string();
}

std::string SpriteStoreConfig::GetTalentIcon(std::string_view key) {
    const auto* asset = Load();
    // Without a talent table the answer is empty at once; the item icons are a fallback only for a
    // key that the existing table lacks or leaves blank.
    if (!asset || !asset->TalentIcons || key.empty()) return {};
    std::string own = FromTable(asset->TalentIcons, key, SpriteOf);
    return own.empty() ? TryGetItemIcon(key) : own;
}

std::string SpriteStoreConfig::GetTalentBackground(std::string_view key) {
    const auto* asset = Load();
    return asset ? FromTable(asset->TalentBackgrounds, key, SpriteOf) : std::string();
}

std::string SpriteStoreConfig::GetZoneThemeIcon(ThemeType theme) {
    const auto* asset = Load();
    return asset ? FromEnumTable(asset->ZoneThemeIcons, theme) : std::string();
}

std::string SpriteStoreConfig::GetZoneDetailBackground(ThemeType theme) {
    const auto* asset = Load();
    return asset ? FromEnumTable(asset->ZoneDetailBackgrounds, theme) : std::string();
}

std::string SpriteStoreConfig::TryGetChapterTowerIcon(std::string_view chapterId) {
    const auto* asset = Load();
    return asset ? FromTable(asset->chapterTowerIcons, chapterId, [](const auto& e) { return e.Sprite; })
                 : std::string();
}

std::string SpriteStoreConfig::GetChapterTowerIcon(std::string_view chapterId, const CampaignChapter* chapter) {
    // The chapter's own icon comes first, then the icon of its primary theme; with a null chapter
    // there is no second step.
    if (std::string icon = TryGetChapterTowerIcon(chapterId); !icon.empty()) return icon;
    return chapter ? GetZoneThemeIcon(chapter->GetPrimaryThemeType()) : std::string();
}

std::string SpriteStoreConfig::TryGetChapterBossPreview(std::string_view chapterId) {
    const auto* asset = Load();
    // Boss previews share the table with the tower icons, so an empty answer means either no entry
    // for the chapter or an entry without a preview.
    return asset ? FromTable(asset->chapterTowerIcons, chapterId, [](const auto& e) { return e.BossPreview; })
                 : std::string();
}

bool SpriteStoreConfig::TryGetFeatureUnlockPresentation(std::string_view featureId,
                                                        FeatureUnlockPresentationEntry& entry) {
    // Reset first, so that on false the caller holds an empty entry and not values from an earlier
    // call.
    entry = {};
    const auto* asset = Load();
    if (!asset || !asset->featureUnlockPresentation || featureId.empty()) return false;
    auto found = asset->featureUnlockPresentation->find(std::string(featureId));
    if (found == asset->featureUnlockPresentation->end()) return false;
    entry = found->second;
    return true;
}

bool SpriteStoreConfig::HasFeatureUnlockPresentation(std::string_view featureId) {
    FeatureUnlockPresentationEntry entry;
    return TryGetFeatureUnlockPresentation(featureId, entry);
}

std::string SpriteStoreConfig::TryGetFeatureUnlockIcon(std::string_view featureId) {
    FeatureUnlockPresentationEntry entry;
    return TryGetFeatureUnlockPresentation(featureId, entry) ? entry.Sprite : std::string();
}

std::string SpriteStoreConfig::GetFeatureUnlockDisplayName(std::string_view featureId) {
    // Stops an empty id here, before it can form the bare key prefix or the item id "_1".
    if (featureId.empty()) return std::string(featureId);
    std::string text;
    // Four sources in order: the translation, the asset's DisplayName, the bag item's name, the id
    // itself. For "Drill" the key is "feature_unlock_name_drill" and the item is "Drill_1"; only
    // the translation key is lowered.
    if (Loc::TryGet("feature_unlock_name_" + LowerInvariant(featureId), text)) return text;
    FeatureUnlockPresentationEntry entry;
    if (TryGetFeatureUnlockPresentation(featureId, entry) && !entry.DisplayName.empty()) return entry.DisplayName;
    if (const auto* item = BattleBagItemSO::GetFromID(std::string(featureId) + "_1");
        item && !item->DisplayName().empty())
        return item->DisplayName();
    return std::string(featureId);
}

const BattleBagColors& SpriteStoreConfig::GetBagColors() {
    const auto* asset = Load();
    // The result is a reference, into the asset or to the shared fallback, so copy the colours if
    // they must outlast an Unload.
    if (asset && asset->battleBagColors) return *asset->battleBagColors;
    return BattleBagColors::Fallback();
}

std::string SpriteStoreConfig::GetSideModeItemPrefab(std::string_view code) {
    const auto* asset = Load();
    return asset ? FromTable(asset->sideModeItems, code, [](const auto& e) { return e.Prefab; }) : std::string();
}

std::string SpriteStoreConfig::GetSideModeBackground(std::string_view code) {
    const auto* asset = Load();
    return asset ? FromTable(asset->sideModeItems, code, [](const auto& e) { return e.Background; }) : std::string();
}

std::string SpriteStoreConfig::TryGetItemIcon(std::string_view key) {
    const auto* asset = Load();
    if (!asset || !asset->ItemIcons || key.empty()) return {};
    const auto& icons = *asset->ItemIcons;
    // A direct hit ends the search even if its Sprite is empty; the config's IconId is tried only
    // when the key has no entry.
    if (auto found = icons.find(std::string(key)); found != icons.end()) return found->second.Sprite;
    if (const ItemConfig* config = ItemConfigManager::GetConfig(key))
        if (!config->IconId.empty() && config->IconId != key)
            if (auto found = icons.find(config->IconId); found != icons.end()) return found->second.Sprite;
    return {};
}

std::string SpriteStoreConfig::GetItemIcon(std::string_view key) {
    std::string icon = TryGetItemIcon(key);
    // This is the lookup that reports a miss. Code that expects misses, such as the talent and
    // inline fallbacks, calls TryGetItemIcon and stays quiet.
    if (icon.empty() && !key.empty()) engine::Log::Error("Item icon not found: {}", key);
    return icon;
}

std::string SpriteStoreConfig::GetItemIcon(const ItemConfig* config) {
    if (!config) return {};
    // The IconId is tried quietly, since the item code may still have a picture; only when both
    // fail is an error logged, and it names the code.
    if (!config->IconId.empty())
        if (std::string icon = TryGetItemIcon(config->IconId); !icon.empty()) return icon;
    return GetItemIcon(config->CodeItem);
}

std::string SpriteStoreConfig::GetShopIcon(std::string_view key) {
    const auto* asset = Load();
    return asset ? FromTable(asset->ShopIcons, key, SpriteOf) : std::string();
}

std::string SpriteStoreConfig::TryGetAfkRewardTierFrame(Rarity rarity) {
    const auto* asset = Load();
    if (!asset || !asset->afkRewardTierFrames) return {};
    const auto& frames = *asset->afkRewardTierFrames;
    // Switches on the rarity as given, so the plus tiers are listed one by one. Everything from
    // Epic to Mythical shares one frame, and None or an unlisted value gets Gray.
    switch (rarity) {
    case Rarity::Uncommon:
        return frames.Green;
    case Rarity::Rare:
        return frames.Blue;
    case Rarity::Epic:
    case Rarity::EpicPlus1:
    case Rarity::EpicPlus2:
    case Rarity::Legendary:
    case Rarity::LegendaryPlus1:
    case Rarity::LegendaryPlus2:
    case Rarity::LegendaryPlus3:
    case Rarity::Mythical:
        return frames.Epic;
    default:
        return frames.Gray;
    }
}

std::string SpriteStoreConfig::TryGetGeneralTierFrame(Rarity rarity) {
    const auto* asset = Load();
    if (!asset || !asset->generalTierFrames) return {};
    const auto& frames = *asset->generalTierFrames;
    // The visual rarity is taken first, so plus tiers need no cases of their own. Unlike the AFK
    // frames, Legendary and Mythical have their own Yellow here, apart from Epic's Purple.
    switch (RaritySetUp::GetVisualRarity(rarity)) {
    case Rarity::Uncommon:
        return frames.Green;
    case Rarity::Rare:
        return frames.Blue;
    case Rarity::Epic:
        return frames.Purple;
    case Rarity::Legendary:
    case Rarity::Mythical:
        return frames.Yellow;
    default:
        return frames.Gray;
    }
}

std::string SpriteStoreConfig::TryGetChapterPackBanner(std::string_view key) {
    const auto* asset = Load();
    return asset ? FromTable(asset->ChapterPackBanners, key, SpriteOf) : std::string();
}

std::string SpriteStoreConfig::TryGetChapterPackArt(std::string_view key) {
    const auto* asset = Load();
    return asset ? FromTable(asset->ChapterPackArts, key, SpriteOf) : std::string();
}

std::string SpriteStoreConfig::GetInlineSprite(std::string_view name) {
    const auto* asset = Load();
    if (!asset) return {};
    std::string sprite = FromTable(asset->InlineSprites, name, SpriteOf);
    // Lets rich text name an item directly: a name without an inline sprite is tried as an item
    // icon, with no error if that fails too.
    return sprite.empty() ? TryGetItemIcon(name) : sprite;
}

glm::vec4 SpriteStoreConfig::GetRoomHighlightStandardColor() {
    const auto* asset = Load();
    return asset ? asset->roomHighlightStandardColor.Value : NoAssetColor;
}

glm::vec4 SpriteStoreConfig::GetRoomHighlightColorByHpLoss(float p) {
    const auto* asset = Load();
    if (!asset) return NoAssetColor;
    const float low = asset->roomHpLossLowPercent;
    // Forces low <= mid <= high whatever the asset says: thresholds of 20, 10 and 50 act as 20, 20
    // and 50, and the middle band closes up. The divisions below rely on this order.
    const float mid = std::max(low, asset->roomHpLossMediumPercent);
    const float high = std::max(mid, asset->roomHpLossHighPercent);
    if (p <= low) return asset->roomHpLossLowColor;
    if (p >= high) return asset->roomHpLossHighColor;
    // With thresholds of 10, 30 and 50, a loss of 20 gives w = 0.5 between the low and medium
    // colours, and 40 gives 0.5 between medium and high.
    if (p <= mid) {
        const float w = mid == low ? 0 : std::clamp((p - low) / (mid - low), 0.0f, 1.0f);
        return LerpRgbInLinearSpace(asset->roomHpLossLowColor, asset->roomHpLossMediumColor, w);
    }
    const float w = high == mid ? 0 : std::clamp((p - mid) / (high - mid), 0.0f, 1.0f);
    return LerpRgbInLinearSpace(asset->roomHpLossMediumColor, asset->roomHpLossHighColor, w);
}

glm::vec4 SpriteStoreConfig::GetRoomGraphDepthSelectionColor(int depth) {
    const auto* asset = Load();
    if (!asset) return NoAssetColor;
    // At least 1, so that a zero or negative setting still leaves a usable range to divide by.
    return GetRoomGraphDepthSelectionColor(depth, std::max(asset->roomGraphDepthColorNormalizeMax, 1));
}

glm::vec4 SpriteStoreConfig::GetRoomGraphDepthSelectionColor(int depth, int maxDepthOnMap) {
    const auto* asset = Load();
    if (!asset) return NoAssetColor;
    // Both operands are made float, since an integer division would give 0 for every depth short
    // of the maximum. A map depth below 1 gives the shallow colour.
    const float t = maxDepthOnMap < 1 ? 0 : std::clamp(float(depth) / float(maxDepthOnMap), 0.0f, 1.0f);
    const bool shallowHalf = t <= 0.5f;
    // Stretches each half of the range to 0..1. At depth 1 of 4, t = 0.25 and u = 0.5, halfway
    // from shallow to mid; depth 2 of 4 gives u = 1, exactly mid; depth 3 starts the second half
    // with u = 0.5.
    const float u = std::clamp(shallowHalf ? 2 * t : 2 * (t - 0.5f), 0.0f, 1.0f);
    // Smoothstep: the slope is zero at both ends, so the colour eases through mid without a
    // visible kink where the halves meet. For u = 0.25 it gives about 0.156.
    const float s = 3 * u * u - 2 * u * u * u;
    return shallowHalf ? LerpRgbInLinearSpace(asset->roomGraphDepthColorShallow, asset->roomGraphDepthColorMid, s)
                       : LerpRgbInLinearSpace(asset->roomGraphDepthColorMid, asset->roomGraphDepthColorDeep, s);
}

glm::vec4 SpriteStoreConfig::LerpRgbInLinearSpace(glm::vec4 a, glm::vec4 b, float w) {
    // Clamped so that the exact comparisons with 0 and 1 below also catch weights outside the
    // range.
    w = std::clamp(w, 0.0f, 1.0f);
    // The ends exactly, without the round trip through linear light.
    if (w == 0) return a;
    if (w == 1) return b;
    // Mixing in linear light keeps midpoints from looking too dark: black to white at 0.5 gives
    // about 0.735 per channel and not 0.5.
    glm::vec4 out;
    for (int i = 0; i < 3; ++i)
        out[i] = LinearToSrgb(SrgbToLinear(a[i]) + (SrgbToLinear(b[i]) - SrgbToLinear(a[i])) * w);
    // Alpha is coverage and not light, so it is mixed directly, without the curve.
    out.a = a.a + (b.a - a.a) * w;
    return out;
}

void SpriteStoreConfig::InstallInlineSpriteResolver() {
    engine::text::SetDefaultSpriteResolver(InlineSpriteAsset()->Resolve);
}

const engine::text::SpriteAssetRef& SpriteStoreConfig::InlineSpriteAsset() {
    // Built once and shared by every caller. The function inside captures nothing and asks the
    // store each time it runs, so it sees an asset that was loaded or replaced after this was
    // made.
    static const engine::text::SpriteAssetRef asset =
        std::make_shared<const engine::text::SpriteAsset>(engine::text::SpriteAsset{
            "InlineSprites", [](std::string_view name) -> engine::render::Region {
                const std::string path = GetInlineSprite(name);
                // An unknown name gives an empty region, and the picture store is not asked for an
                // empty path.
                if (path.empty()) return {};
                return engine::render::PictureStore::Main().Get(path, {InlineSpriteDesignSize, InlineSpriteDesignSize});
            }});
    return asset;
}

} // namespace marlow
