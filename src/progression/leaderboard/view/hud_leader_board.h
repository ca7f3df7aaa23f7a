// The leaderboard tab: the top hundred players, one row each with the player's own row highlighted, and the player's
// own frame with position, tier and points under the list. The ranking is built each time the screen shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "progression/leaderboard/leader_board_system.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class ListView;
} // namespace engine::ui

namespace marlow {

// One row of the list.
class ItemUserUI : public engine::Component {
public:
    engine::Ref<engine::ui::Image> background, avatar, rankBadge, pointsPanel;
    engine::Ref<engine::ui::Label> rankNumberText, nameText, rankText, pointsText;
    engine::Ref<engine::Node> highlight;

    void SetData(const LeaderBoardEntry& entry);
    // The badge's colour for a position: the configured style, else the colour the badge was built with.
    void StyleTopRankColor(int position);

protected:
    void Awake() override;

private:
    // References left empty are looked up once by the names of the row's parts.
    void ResolveReferences();
    // The colour the badge was built with, taken before the first style changes it.
    std::optional<glm::vec4> _badgeColor;
};

// The player's own frame.
class UserInfoFrameUI : public engine::Component {
public:
    engine::Ref<engine::ui::Image> avatar;
    engine::Ref<engine::ui::Label> positionText, nameText, rankText, pointsText;

    void SetData(const LeaderBoardPlayerInfo& info);

protected:
    void Awake() override;

private:
    // References left empty are looked up once by the names of the frame's parts.
    void ResolveReferences();
};

// The list's data source: one row per entry, recycled as the list scrolls.
class LeaderBoardScroller : public engine::Component {
public:
    static constexpr float CellHeight = 190;
    engine::Ref<engine::ui::ListView> list;

    // Stores the entries, reloads the list and jumps to the first entry.
    void SetData(std::vector<LeaderBoardEntry> entries);
    const std::vector<LeaderBoardEntry>& Entries() const { return _entries; }

protected:
    void Awake() override;

private:
    std::vector<LeaderBoardEntry> _entries;
};

class HUD_LeaderBoard : public BaseHUD {
public:
    static constexpr const char* HudName = "HUD_LeaderBoard";

    engine::Ref<LeaderBoardScroller> leaderBoardScroller;
    engine::Ref<UserInfoFrameUI> userInfoFrame;
    engine::Ref<engine::ui::Button> buttonClose;

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void RefreshDisplay();
    // Back to the home tab: hiding the page alone would leave its tab selected over an empty screen.
    void OnButtonBack() override;

protected:
    void Awake() override;
};

void RegisterLeaderBoardViews();

} // namespace marlow
