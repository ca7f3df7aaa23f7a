// The building and its backdrops as shipped: every map template and room marker, every room icon's picture, and a
// backdrop of its own for every chapter, built whole.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "campaign/model/campaign_config.h"
#include "engine/json/json.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "layoutgen/roles/room_visual_category_resolver.h"
#include "map/level_map.h"
#include "map/level_map_templates.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"
#include "ui/sprites/sprite_store_config.h"

namespace {

// Every template the map is built from is registered, and every room marker has its picture.
TEST(Content, EveryMapTemplateAndRoomMarkerExists) {
    marlow::RegisterMapTemplates();
    for (const std::string& path : marlow::MapTemplatePaths::All())
        EXPECT_TRUE(engine::World::HasTemplate(path)) << path;
    EXPECT_TRUE(platform::ResourceStore::Main().Exists(std::string(marlow::MapTemplatePaths::EntryArrowSprite)));
    for (const char* marker : {"key", "lock", "unlock"}) {
        const std::string picture = marlow::SpriteStoreConfig::GetInlineSprite(marker);
        EXPECT_TRUE(!picture.empty() && platform::ResourceStore::Main().Exists(picture)) << marker;
    }
}

// Every room icon the map can show has its picture in the sprite store.
TEST(Content, EveryRoomIconHasAPicture) {
    for (const auto& entry : engine::EnumEntries<marlow::RoomVisualCategory>()) {
        auto sprite = marlow::RoomVisualCategoryResolver::GetEmoticonSpriteName(entry.Value);
        if (!sprite) continue;
        const std::string picture = marlow::SpriteStoreConfig::GetInlineSprite(*sprite);
        EXPECT_FALSE(picture.empty()) << entry.Name << ": no inline sprite '" << *sprite << "'";
        EXPECT_TRUE(picture.empty() || platform::ResourceStore::Main().Exists(picture)) << picture;
    }
}

// Every chapter shows a backdrop of its own, each builds whole, and every picture it shows is shipped (a missing
// one logs an error).
TEST(Content, EveryChapterHasABackdropOfItsOwnWithItsPiecesAndPictures) {
    marlow::RegisterLevelMapTemplates();
    auto& pictures = engine::render::PictureStore::Main();
    pictures.Clear();
    pictures.SetReader([](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    marlow::CampaignConfig config;
    auto campaign = platform::ResourceStore::Main().ReadText("Configs/CampaignConfig.json");
    ASSERT_TRUE(campaign && engine::json::Populate(config, *campaign));
    std::set<std::string> ids{std::string(marlow::MapTemplatePaths::DefaultLevelMapId)};
    std::set<std::string> chapterIds;
    for (const auto& [id, chapter] : config.Chapters) {
        EXPECT_TRUE(chapterIds.insert(chapter.LevelMapID).second) << id << " shares its backdrop";
        ids.insert(chapter.LevelMapID);
    }
    if (config.TutorialMapInfo) ids.insert(config.TutorialMapInfo->LevelMapID);
    EXPECT_EQ(chapterIds.size(), 5u);
    engine::World world;
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        engine::Node* backdrop = world.Instantiate(std::string(marlow::MapTemplatePaths::LevelMapsFolder) + id);
        ASSERT_NE(backdrop, nullptr);
        const auto* level = backdrop->Get<marlow::LevelMap>();
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->background && level->spriteRenderer);
        EXPECT_TRUE(level->groundLeft && level->groundRight && level->groundBottom);
    }
    pictures.SetReader(nullptr);
    pictures.Clear();
}

} // namespace
