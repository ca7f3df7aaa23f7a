/*
 * Shows the leaderboard: each time the screen opens it asks the profile's leaderboard module for a
 * fresh ranking, hands the top entries to the scrolling list and the player's summary to a
 * separate frame. The list keeps its own copy of the entries and fills rows from it by index. Rows
 * and frame find their parts by node name where no reference was set beforehand, and tolerate
 * parts that are absent.
 */
#include "progression/leaderboard/view/hud_leader_board.h"

#include <initializer_list>
#include <string_view>

#include "campaign/home/main_tabs_bottom.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/ranking_system.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/text/rich_text.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "progression/leaderboard/leader_board_config.h"
#include "progression/profile/user_profile_module.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace {

constexpr const char* TierSeparator = " - ";
// The same in every language.
constexpr const char* YourRankFormat = "YOUR RANK: {0}";

std::string PointsText(int points) { return engine::Format("<sprite name=Trophy> {0}", points); }

// The component of a descendant named `name` of `parent` (none without either).
template <class T>
T* Named(const engine::Node* parent, std::string_view name) {
    const engine::Node* node = parent ? parent->FindDeep(name) : nullptr;
    return node ? node->Get<T>() : nullptr;
}

// The first named descendant found of `names`, tried in order.
const engine::Node* FirstNamed(const engine::Node& root, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (const engine::Node* node = root.FindDeep(name)) return node;
    return nullptr;
}

// Fills an empty reference with what was found.
template <class T>
void Fill(engine::Ref<T>& reference, T* found) {
    if (!reference && found) reference = engine::Ref<T>(*found);
}

// Compares without regard to case, changing only the letters a to z. Other bytes stay as they are,
// so UTF-8 text isn't damaged.
bool MentionsYourRank(const std::string& text) {
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper.find("YOUR RANK") != std::string::npos;
}

void SetAvatar(engine::ui::Image* image, const std::string& path) {
    if (!image) return;
    // An empty path hides the whole image node, so no earlier picture stays visible; a later path
    // turns it on again.
    image->GetNode().SetActive(!path.empty());
    if (!path.empty()) image->Sprite = kit::Picture(path, engine::ui::RectTransform::Of(image->GetNode()).SizeDelta());
}

} // namespace

// ---- a row

void ItemUserUI::Awake() {
    ResolveReferences();
    // The badge's own colour is kept before any position colours it, as it is the fallback when no
    // style colour can be used.
    if (rankBadge && !_badgeColor) _badgeColor = rankBadge->Color;
}

// References that are already set are left alone, so this only fills gaps and can run again. Where
// two names are given for a frame, the first one present is used.
void ItemUserUI::ResolveReferences() {
    const engine::Node& root = GetNode();
    Fill(background, Named<engine::ui::Image>(&root, "Item"));
    Fill(avatar, Named<engine::ui::Image>(FirstNamed(root, {"UserAvatarFrame", "PanelAvatarUser"}), "AvatarUser"));
    const engine::Node* badgeFrame = root.FindDeep("RankNumberFrame");
    Fill(rankBadge, Named<engine::ui::Image>(badgeFrame, "RankNumber"));
    Fill(rankNumberText, Named<engine::ui::Label>(badgeFrame, "TextRankNumber"));
    Fill(nameText, Named<engine::ui::Label>(&root, "TextName"));
    Fill(rankText, Named<engine::ui::Label>(&root, "TextRank"));
    const engine::Node* pointsFrame = FirstNamed(root, {"WinAmountFrame", "PanelWinAmount"});
    Fill(pointsPanel, pointsFrame ? pointsFrame->Get<engine::ui::Image>() : nullptr);
    // The points label is searched inside the points frame only, so a node of the same name
    // elsewhere in the row isn't picked up.
    Fill(pointsText, Named<engine::ui::Label>(pointsFrame, "x520"));
    if (!highlight)
        if (engine::Node* found = root.FindDeep("Highlight")) highlight = engine::Ref<engine::Node>(*found);
}

void ItemUserUI::SetData(const LeaderBoardEntry& entry) {
    if (rankNumberText) rankNumberText->SetText(std::to_string(entry.Position));
    if (nameText) nameText->SetText(entry.Name);
    if (rankText) rankText->SetText(RankingSystem::Instance().GetRankTierDisplayText(entry.Rank, TierSeparator));
    if (pointsText) pointsText->SetText(PointsText(entry.RankPoint));
    // The two kinds of entry take their pictures from different places: the player's from the
    // profile, a virtual user's from the opponent avatars by id.
    SetAvatar(avatar.Get(), entry.IsPlayer ? UserProfileModule::GetAvatarSprite()
                                           : MatchingPlayerModule::GetOpponentAvatar(entry.AvatarId));
    // Set for both outcomes, so a row that once showed the player loses the highlight when it is
    // filled with somebody else.
    if (highlight) highlight->SetActive(entry.IsPlayer);
    StyleTopRankColor(entry.Position);
}

void ItemUserUI::StyleTopRankColor(int position) {
    if (!rankBadge) return;
    // Repeated from Awake for a row filled before it ran; without it the fallback below would read
    // an empty optional.
    if (!_badgeColor) _badgeColor = rankBadge->Color;
    // The list is held in a local variable because the style found below points into it.
    const std::vector<LeaderBoardTopRankStyle> styles = LeaderBoardSystem::Config().EffectiveStyles();
    const LeaderBoardTopRankStyle* style = LeaderBoardConfig::FindStyle(styles, position);
    const std::optional<glm::vec4> color = style ? engine::text::ParseColor(style->PanelColorHex) : std::nullopt;
    // A missing style or a colour text that can't be parsed restores the original colour, so the
    // tint of an earlier position doesn't linger.
    rankBadge->Color = color.value_or(*_badgeColor);
}

// ---- the player's frame

void UserInfoFrameUI::Awake() { ResolveReferences(); }

void UserInfoFrameUI::ResolveReferences() {
    const engine::Node& root = GetNode();
    Fill(avatar, Named<engine::ui::Image>(root.FindDeep("UserAvatarFrame"), "AvatarUser"));
    Fill(nameText, Named<engine::ui::Label>(&root, "TextNameUser"));
    if (!pointsText) {
        const engine::Node* pointsFrame = root.FindDeep("WinAmountFrame");
        engine::ui::Label* points = Named<engine::ui::Label>(pointsFrame, "TextRankPointPlayer");
        // The specific name is preferred, and the one the rows use serves as the second choice.
        Fill(pointsText, points ? points : Named<engine::ui::Label>(pointsFrame, "x520"));
    }
    // Nothing is left to search once both texts are known.
    if (positionText && rankText) return;
    // Two texts share the name: the one that speaks of the rank is the position, another the tier.
    std::vector<engine::ui::Label*> labels;
    root.GetAllInChildren(labels, true);
    for (engine::ui::Label* label : labels) {
        if (label->GetNode().Name() != "TextRankUser") continue;
        // A label reading "Your rank: 5" becomes the position text, while one of the same name
        // with other wording becomes the tier text. The first match of each kind is kept. The
        // decision rests on the label's current text, so the words must already be there when this
        // runs.
        if (MentionsYourRank(label->Text()))
            Fill(positionText, label);
        else if (label != positionText.Get())
            Fill(rankText, label);
    }
}

void UserInfoFrameUI::SetData(const LeaderBoardPlayerInfo& info) {
    // Position 7 reads "YOUR RANK: 7"; a player outside the top 100, or not found in the ranking,
    // reads "YOUR RANK: ~" and not a number.
    if (positionText)
        positionText->SetText(info.IsInTop100 ? engine::Format(YourRankFormat, info.Position)
                                              : engine::Format(YourRankFormat, "~"));
    if (nameText) nameText->SetText(info.Name);
    if (rankText) rankText->SetText(RankingSystem::Instance().GetRankTierDisplayText(info.Rank, TierSeparator));
    if (pointsText) pointsText->SetText(PointsText(info.RankPoint));
    SetAvatar(avatar.Get(), UserProfileModule::GetAvatarSprite());
}

// ---- the list

void LeaderBoardScroller::Awake() {
    if (!list) return;
    list->RowHeight = CellHeight;
    // The callback holds a checked reference in place of a bare this pointer, so a call after the
    // scroller is gone does nothing. An index outside the current entries is ignored as well,
    // leaving the row as it was.
    list->BindRow = [self = engine::Ref<LeaderBoardScroller>(this)](engine::Node& row, int index) {
        if (!self || index < 0 || index >= static_cast<int>(self->_entries.size())) return;
        row.SetName("ItemUserUI " + std::to_string(index));
        if (auto* item = row.GetInChildren<ItemUserUI>(true)) item->SetData(self->_entries[static_cast<size_t>(index)]);
    };
}

void LeaderBoardScroller::SetData(std::vector<LeaderBoardEntry> entries) {
    // Stored before the list is touched, because binding a row reads from here; the other way
    // round, rows could be filled from the previous ranking.
    _entries = std::move(entries);
    if (!list) return;
    list->SetCount(static_cast<int>(_entries.size()));
    // The count is often the same from one opening to the next while the entries differ, so the
    // rows are refreshed explicitly.
    list->Refresh();
    list->ScrollToIndex(0);
}

// ---- the screen

void HUD_LeaderBoard::Awake() {
    BaseHUD::Awake();
    if (buttonClose) {
        // The back action clicks, from the button or the device's back key alike.
        buttonClose->OnClick.Bind(*this, &HUD_LeaderBoard::OnButtonBack);
        kit::TakesOwnSound(*buttonClose);
    }
}

void HUD_LeaderBoard::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // Refreshing here and not in Awake brings in the drift of the time that passed since the last
    // opening.
    RefreshDisplay();
}

void HUD_LeaderBoard::RefreshDisplay() {
    PlayerModel* model = CurrentPlayerModel();
    // Without a profile there is no module to ask, and the screen keeps whatever it showed before.
    if (!model) return;
    // More than a read: it may create the cast of virtual users and move the saved time stamp
    // forward. List and frame are filled from this one result, so they agree on the player's
    // position.
    const LeaderBoardDisplayResult result = model->LeaderBoardSystem.PrepareDisplayData();
    if (leaderBoardScroller) leaderBoardScroller->SetData(result.TopEntries);
    if (userInfoFrame) userInfoFrame->SetData(result.PlayerInfo);
}

void HUD_LeaderBoard::OnButtonBack() {
    MWModuleBridge::PlayClickSound();
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    // The cast gives null both when the tab bar isn't there and when the HUD under that name is of
    // another type.
    auto* tabs = screens ? dynamic_cast<MainTabsBottom*>(screens->GetHUD(MainTabsBottom::HudName)) : nullptr;
    // Leaving the leaderboard normally means switching to the main tab, and the base back action
    // is then skipped. It runs only when the tab bar or its main button can't be found, so the
    // button still has an effect.
    if (tabs && tabs->GetTabButton(TabButtonEnum::Main)) {
        tabs->SelectTab(TabButtonEnum::Main);
        return;
    }
    BaseHUD::OnButtonBack();
}

} // namespace marlow
