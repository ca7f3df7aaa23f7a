// The one data asset that maps the game's codes to their pictures and colours: item, shop, power-up and talent
// icons, avatars, rarity frames and colours, rank badges, zone-theme pictures, chapter towers and boss previews,
// chapter-pack art, feature-unlock presentations, side-mode item views, equipment-type icons, the inline sprites of
// rich text, and the colours the map highlights rooms with. A picture is a resource path ("items/Coin.svg"); an
// empty path is none. Every lookup is static, loads "SpriteStoreConfig" on first use and never fails loudly: a
// missing asset, table, key or picture gives none (white for colours); only a missing item icon is logged.
#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <string_view>

#include "battlebag/battle_bag_settings.h"
#include "campaign/model/ranking_type.h"
#include "campaign/model/theme_type.h"
#include "engine/json/record.h"
#include "engine/text/text_layout.h"
#include "items/equipment_type.h"
#include "items/game_resource_type.h"
#include "items/rarity.h"
#include "ui/sprites/sprite_color.h"

namespace marlow {

struct CampaignChapter;

struct ItemConfig;

struct SpriteWrapper {
    std::string Sprite;
    RECORD(Sprite)
};

struct RarityInfo {
    std::string Frame, BGPowerUp, InventoryBox, LevelFrame, TypeFrame;
    SpriteColor Color;
    std::string HexColor;
    RECORD(Frame, BGPowerUp, InventoryBox, LevelFrame, TypeFrame, Color, HexColor)
};

struct RankInfo {
    std::string RankIcon;
    std::string RankName;
    RECORD(RankIcon, RankName)
};

struct ChapterTowerHudEntry {
    std::string Sprite;
    std::string BossPreview; // a template path
    RECORD(Sprite, BossPreview)
};

struct FeatureUnlockPresentationEntry {
    std::string DisplayName;
    std::string Sprite;
    RECORD(DisplayName, Sprite)
};

struct SideModeItemEntry {
    std::string Prefab; // the template of the side-mode item view
    std::string Background;
    RECORD(Prefab, Background)
};

struct AfkRewardTierFrames {
    std::string Gray, Green, Blue, Epic;
    RECORD(Gray, Green, Blue, Epic)
};

struct GeneralTierFrames {
    std::string Gray, Green, Blue, Purple, Yellow;
    RECORD(Gray, Green, Blue, Purple, Yellow)
};

using DicStringAvatar = tsl::ordered_map<std::string, SpriteWrapper>;
using DicChapterPackBanner = tsl::ordered_map<std::string, SpriteWrapper>;
using DicStringChapterTowerHud = tsl::ordered_map<std::string, ChapterTowerHudEntry>;
using DicStringFeatureUnlock = tsl::ordered_map<std::string, FeatureUnlockPresentationEntry>;
using DicStringSideModeItem = tsl::ordered_map<std::string, SideModeItemEntry>;
using DictRarityInfo = tsl::ordered_map<Rarity, RarityInfo>;
using DictRaritySprite = tsl::ordered_map<Rarity, std::string>;
using DictResourceIcon = tsl::ordered_map<GameResourceType, std::string>;
using RankVisualInfo = tsl::ordered_map<RankingType, RankInfo>;
using DictThemeTypeIcon = tsl::ordered_map<ThemeType, SpriteWrapper>;
using DictEquipmentTypeIcon = tsl::ordered_map<EquipmentType, SpriteWrapper>;

class SpriteStoreConfig {
public:
    static constexpr const char* ResourcePath = "SpriteStoreConfig";

    // ---- the asset's tables, in document order
    std::optional<DicStringAvatar> agentAvatars;
    std::optional<DictRarityInfo> RarityInfo;
    std::optional<DicStringAvatar> ItemIcons;
    std::optional<DicStringAvatar> ShopIcons;
    std::optional<marlow::RankVisualInfo> RankVisualInfo;
    std::optional<DicStringAvatar> PowerUpIcons, TalentIcons, TalentBackgrounds;
    std::optional<DictThemeTypeIcon> ZoneThemeIcons, ZoneDetailBackgrounds;
    std::optional<DicChapterPackBanner> ChapterPackBanners, ChapterPackArts;
    SpriteColor roomHighlightStandardColor{0.85f, 0.85f, 0.85f, 1};
    float roomHpLossLowPercent = 10, roomHpLossMediumPercent = 20, roomHpLossHighPercent = 30;
    SpriteColor roomHpLossLowColor{0.45f, 0.92f, 0.55f, 1};
    SpriteColor roomHpLossMediumColor{1, 0.92f, 0.35f, 1};
    SpriteColor roomHpLossHighColor{0.92f, 0.28f, 0.28f, 1};
    SpriteColor roomGraphDepthColorShallow{0.45f, 0.92f, 0.55f, 1};
    SpriteColor roomGraphDepthColorMid{1, 0.82f, 0.35f, 1};
    SpriteColor roomGraphDepthColorDeep{0.92f, 0.38f, 0.38f, 1};
    int32_t roomGraphDepthColorNormalizeMax = 8;
    // The bag's cell, preview and value-change colours.
    std::optional<BattleBagColors> battleBagColors = BattleBagColors{};
    std::optional<AfkRewardTierFrames> afkRewardTierFrames = AfkRewardTierFrames{};
    std::optional<GeneralTierFrames> generalTierFrames = GeneralTierFrames{};
    std::string inventoryEmptySlotBox;
    std::optional<DictEquipmentTypeIcon> equipmentTypeIcons;
    std::optional<DicStringChapterTowerHud> chapterTowerIcons;
    std::optional<DicStringFeatureUnlock> featureUnlockPresentation;
    std::optional<DicStringSideModeItem> sideModeItems;
    // The pictures that rich text shows with <sprite name=...>, by name; an item icon of that name serves too.
    std::optional<DicStringAvatar> InlineSprites;
    RECORD(agentAvatars, RarityInfo, ItemIcons, ShopIcons, RankVisualInfo, PowerUpIcons, TalentIcons, TalentBackgrounds,
           ZoneThemeIcons, ZoneDetailBackgrounds, ChapterPackBanners, ChapterPackArts, roomHighlightStandardColor,
           roomHpLossLowPercent, roomHpLossMediumPercent, roomHpLossHighPercent, roomHpLossLowColor,
           roomHpLossMediumColor, roomHpLossHighColor, roomGraphDepthColorShallow, roomGraphDepthColorMid,
           roomGraphDepthColorDeep, roomGraphDepthColorNormalizeMax, battleBagColors, afkRewardTierFrames,
           generalTierFrames, inventoryEmptySlotBox, equipmentTypeIcons, chapterTowerIcons, featureUnlockPresentation,
           sideModeItems, InlineSprites)

    // ---- loading
    // The asset: read from "SpriteStoreConfig" once found and kept; null while it is missing, and looked for again
    // at the next call.
    static const SpriteStoreConfig* Load();
    // Forgets the loaded asset (tests, and a resource store that changed); the next lookup reads it again.
    static void Unload();
    // Uses this asset from now on, none included, without reading the store (tests).
    static void Set(std::shared_ptr<const SpriteStoreConfig> asset);

    // ---- lookups
    static const marlow::RarityInfo* GetRarityInfo(Rarity rarity);
    static std::string GetInventoryEmptySlotBox();
    static std::string GetEquipmentTypeIcon(EquipmentType type);
    static const RankInfo* GetRankInfo(RankingType rank);
    static std::string GetAgentAvatarByKey(std::string_view key);
    static std::string GetPowerUpIcon(std::string_view key);
    static std::string GetTalentIcon(std::string_view key);
    static std::string GetTalentBackground(std::string_view key);
    static std::string GetZoneThemeIcon(ThemeType theme);
    static std::string GetZoneDetailBackground(ThemeType theme);
    static std::string TryGetChapterTowerIcon(std::string_view chapterId);
    static std::string TryGetChapterBossPreview(std::string_view chapterId);
    // The chapter's tower icon, else the zone-theme icon of the chapter's primary theme (none without a chapter).
    static std::string GetChapterTowerIcon(std::string_view chapterId, const CampaignChapter* chapter);
    static bool TryGetFeatureUnlockPresentation(std::string_view featureId, FeatureUnlockPresentationEntry& entry);
    static bool HasFeatureUnlockPresentation(std::string_view featureId);
    static std::string TryGetFeatureUnlockIcon(std::string_view featureId);
    static std::string GetFeatureUnlockDisplayName(std::string_view featureId);
    // The configured bag colours, else BattleBagColors::Fallback().
    static const BattleBagColors& GetBagColors();
    static std::string GetSideModeItemPrefab(std::string_view code);
    static std::string GetSideModeBackground(std::string_view code);
    // The icon of an item code, or of the icon id its definition names; none, silently, when neither has one.
    static std::string TryGetItemIcon(std::string_view key);
    // TryGetItemIcon, logging "Item icon not found: KEY" when a non-empty key has none.
    static std::string GetItemIcon(std::string_view key);
    static std::string GetItemIcon(const ItemConfig* config);
    static std::string GetShopIcon(std::string_view key);
    static std::string TryGetAfkRewardTierFrame(Rarity rarity);
    static std::string TryGetGeneralTierFrame(Rarity rarity);
    static std::string TryGetChapterPackBanner(std::string_view key);
    static std::string TryGetChapterPackArt(std::string_view key);
    // The picture a <sprite name=...> tag shows: an inline sprite, else an item icon of that name.
    static std::string GetInlineSprite(std::string_view name);

    // ---- colours (white without the asset)
    static glm::vec4 GetRoomHighlightStandardColor();
    static glm::vec4 GetRoomHighlightColorByHpLoss(float hpLossPercent);
    static glm::vec4 GetRoomGraphDepthSelectionColor(int depth);
    static glm::vec4 GetRoomGraphDepthSelectionColor(int depth, int maxDepthOnMap);
    // Interpolates red, green and blue in linear light, alpha as it stands; w clamped to 0..1.
    static glm::vec4 LerpRgbInLinearSpace(glm::vec4 a, glm::vec4 b, float w);

    // Lets rich text everywhere show the inline sprites of this store.
    static void InstallInlineSpriteResolver();
    // The inline sprites of this store as a sprite asset, for a label that names its own (the rooms' emoticon line,
    // and the run screen's room arrows that show the same icons).
    static const engine::text::SpriteAssetRef& InlineSpriteAsset();
};

} // namespace marlow
