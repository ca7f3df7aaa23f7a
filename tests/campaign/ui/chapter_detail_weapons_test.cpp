// The weapons row of a chapter's detail: every weapon's name fits under its picture in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../ui/hud/hud_fixture.h"
#include "../campaign_fixture.h"
#include "campaign/model/weapon_inventory_config.h"
#include "campaign/ui/popup_chapter_select.h"
#include "engine/ui/label.h"
#include "foundation/config/config_helpers.h"
#include "foundation/config/config_manager.h"

namespace {

using namespace marlow;
using engine::ui::RectTransform;

class ChapterDetailWeapons : public hudtest::HudFixture {
protected:
    ChapterDetailWeapons() {
        RegisterChapterSelectViews();
        ConfigManager::SetWeaponInventoryConfig(
            ConfigHelpers<WeaponInventoryConfig>::ReadConfig("WeaponInventoryConfig"));
    }
    ~ChapterDetailWeapons() override {
        ConfigManager::SetWeaponInventoryConfig(previousWeapons);
        LocalizationManager::Instance().SetLanguage("en", false);
    }
    // Left and right edges on the screen.
    static glm::vec2 Span(const engine::Node& node) {
        const auto corners = RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
        return {corners[0].x, corners[2].x};
    }

    std::shared_ptr<WeaponInventoryConfig> previousWeapons = ConfigManager::WeaponInventoryConfig();
    marlow::testing::SmallCampaign campaign;
};

// Each weapon takes every slot in turn, beside every other, with the row full: no name overflows or breaks inside the
// word, no two names touch, and the row stays inside the popup.
TEST_F(ChapterDetailWeapons, EveryWeaponNameFitsOnOneLineInEveryLanguage) {
    auto* popup =
        dynamic_cast<PopupChapterDetail*>(Popups().ShowHUD(PopupChapterDetail::HudName, false, false, {}, {}));
    ASSERT_NE(popup, nullptr);
    Frame();
    const std::vector<engine::Ref<UI_ChapterWeaponSlot>>& slots = popup->weaponSlots;
    ASSERT_GE(slots.size(), 2u);
    std::vector<std::string> weapons;
    for (const auto& [id, entry] : ConfigManager::WeaponInventoryEntries())
        weapons.push_back(id);
    ASSERT_GE(weapons.size(), slots.size());
    const glm::vec2 dialog = Span(*popup->weaponSlotsRoot->Parent());

    for (const char* language : {"en", "br", "ru"}) {
        LocalizationManager::Instance().SetLanguage(language, false);
        for (size_t first = 0; first < weapons.size(); ++first) {
            for (size_t i = 0; i < slots.size(); ++i)
                slots[i]->SetWeapon(weapons[(first + i) % weapons.size()], static_cast<int>(i));
            Frame();
            float previousRight = dialog.x;
            for (const auto& slot : slots) {
                engine::ui::Label& label = *slot->label;
                SCOPED_TRACE(std::string(language) + " " + label.Text());
                EXPECT_FALSE(label.Overflows());
                EXPECT_EQ(label.Layout().Lines().size(), 1u);
                const glm::vec2 span = Span(label.GetNode());
                EXPECT_GT(span.x, previousRight);
                previousRight = span.y;
            }
            EXPECT_LT(previousRight, dialog.y) << language;
        }
    }
}

} // namespace
