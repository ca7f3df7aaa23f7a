/*
 * Builds and drives the profile editor, its avatar cells and the profile bar. The popup works on a
 * draft: Show loads the stored name and avatar, a tap on a cell changes only the selected index
 * and the preview, and Save alone writes through UserProfileModule, so a cancel leaves the profile
 * as it was. The bar observes the profile and redraws when it changes. The Build functions fill in
 * the references that the Awake methods wire, so a button set after Awake would get no handler.
 */
#include "progression/profile/view/popup_edit_user_profile.h"

#include "campaign/matching/matching_player_module.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_input.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"
#include "progression/profile/user_profile.h"
#include "progression/profile/user_profile_module.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

constexpr glm::vec2 DialogSize{920, 1480};
constexpr float PreviewSize = 240;
constexpr float CellSize = 160;
constexpr float CellGap = 28;
constexpr int GridColumns = 4;
constexpr glm::vec2 FieldSize{720, 112};

void ShowAvatar(Image* image, const std::string& avatar, float size) {
    if (!image) return;
    if (!avatar.empty()) image->Sprite = kit::Picture(avatar, {size, size});
    // An empty path disables the image, so that a picture from an earlier call does not stay
    // visible.
    image->SetEnabled(!avatar.empty());
}

// A label whose words the code sets: without a text key a change of language leaves them alone.
using kit::Unkeyed;

} // namespace

// ---- avatar cell

void UI_UserProfileAvatarCell::Awake() {
    // Uses the button the builder set, else one already on the node, else a new one, so button is
    // set from here on.
    if (!button) button = engine::Ref<Button>(GetNode().Get<Button>());
    if (!button) button = engine::Ref<Button>(&GetNode().Add<Button>());
    button->OnClick.Remove(*this, &UI_UserProfileAvatarCell::OnClicked);
    button->OnClick.Add(*this, &UI_UserProfileAvatarCell::OnClicked);
}

void UI_UserProfileAvatarCell::OnClicked() {
    if (_onSelected) _onSelected(_avatarIndex);
}

void UI_UserProfileAvatarCell::Setup(int avatarIndex, const std::string& avatar, bool selected,
                                     std::function<void(int)> onSelected) {
    _avatarIndex = avatarIndex;
    _onSelected = std::move(onSelected);
    // 24 less than the cell makes the picture 136 wide, which leaves 12 on each side of the well.
    // Build uses the same size.
    ShowAvatar(avatarImage.Get(), avatar, CellSize - 24);
    SetSelected(selected);
}

void UI_UserProfileAvatarCell::SetSelected(bool selected) {
    if (selectedFrame) selectedFrame->SetEnabled(selected);
}

void UI_UserProfileAvatarCell::Build(Node& root) {
    RectTransform::Of(root).SetSizeDelta({CellSize, CellSize});
    Node& well = kit::Well(root, {.size = {CellSize, CellSize}});
    auto& cell = root.Add<UI_UserProfileAvatarCell>();
    cell.button = engine::Ref<Button>(&root.Add<Button>());
    UI_ClickScale::EnsureOn(cell.button.Get());
    // The star only holds the place until Setup puts in the avatar or disables the image.
    Image& avatar = kit::Icon(well, "star", CellSize - 24);
    avatar.GetNode().SetName("Avatar");
    cell.avatarImage = engine::Ref<Image>(&avatar);
    // The chosen one wears a yellow ring over its well.
    Node& frame = root.AddChild("Selected");
    // At 176 the ring stands out 8 on each side of the 160 cell.
    kit::Centre().Apply(RectTransform::Of(frame), {CellSize + 16, CellSize + 16});
    auto& ring = frame.Add<Image>();
    ring.Sprite = kit::Picture("ui/avatars/selected_ring.svg", {CellSize + 16, CellSize + 16});
    cell.selectedFrame = engine::Ref<Image>(&ring);
}

// ---- popup

void PopupEditUserProfile::Awake() {
    BaseHUD::Awake();
    if (saveButton) {
        saveButton->OnClick.Remove(*this, &PopupEditUserProfile::OnSaveClicked);
        saveButton->OnClick.Add(*this, &PopupEditUserProfile::OnSaveClicked);
    }
    void (PopupEditUserProfile::*back)() = &PopupEditUserProfile::OnButtonBack;
    // The cancel button joins the corner's close button in the list, so one loop wires both. A
    // button listed twice still ends up with one handler, because each add follows a removal.
    cancelButtons.push_back(cancelButton);
    for (const auto& button : cancelButtons)
        if (button) {
            button->OnClick.Remove(*this, back);
            button->OnClick.Add(*this, back);
        }
}

void PopupEditUserProfile::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // Read before RefreshPreview and RebuildGrid, which both use it. Reading it at each show also
    // drops a pick that was never saved.
    _selectedAvatarIndex = UserProfileModule::GetAvatarIndex();
    if (nameInput) nameInput->SetTextWithoutNotify(UserProfileModule::GetDisplayName());
    if (errorText) errorText->SetText("");
    RefreshPreview();
    RebuildGrid();
}

void PopupEditUserProfile::RefreshPreview() {
    if (!previewAvatar) return;
    // With no avatars the path stays empty, which makes ShowAvatar hide the preview.
    const bool any = MatchingPlayerModule::GetOpponentAvatarCount() > 0;
    ShowAvatar(previewAvatar.Get(), any ? MatchingPlayerModule::GetOpponentAvatar(_selectedAvatarIndex) : std::string(),
               PreviewSize);
}

void PopupEditUserProfile::RebuildGrid() {
    // The references go before the nodes they point to are destroyed.
    _avatarCells.clear();
    if (!avatarGrid) return;
    Node& grid = *avatarGrid;
    // Counting down keeps the remaining indexes valid even if Destroy takes the child out at once,
    // and the test before the decrement stops at 0 without wrapping.
    for (size_t i = grid.ChildCount(); i-- > 0;)
        grid.Child(i).Destroy();
    if (!avatarCellTemplate) return;
    const int count = MatchingPlayerModule::GetOpponentAvatarCount();
    const float step = CellSize + CellGap;
    // Centres the columns: the step is 188, so left is -282 and the four columns sit at -282, -94,
    // 94 and 282.
    const float left = -step * (GridColumns - 1) / 2;
    for (int index = 0; index < count; ++index) {
        Node& node = GetWorld().Instantiate(avatarCellTemplate, &grid, "AvatarCell_" + std::to_string(index));
        auto* cell = node.Get<UI_UserProfileAvatarCell>();
        if (!cell) continue;
        const float x = left + step * float(index % GridColumns);
        const float y = -CellSize / 2 - step * float(index / GridColumns);
        kit::Top(0, 0).Apply(RectTransform::Of(node), {CellSize, CellSize});
        // Adding half a cell cancels the half taken off above, so a row's y is -188 times its
        // number. Index 5 is column 1 of row 1 and lands at (-94, -188).
        RectTransform::Of(node).SetAnchoredPosition({x, y + CellSize / 2});
        // The callback tests its reference to the popup before using it, so a late tap does not
        // reach a popup that is gone.
        cell->Setup(index, MatchingPlayerModule::GetOpponentAvatar(index), index == _selectedAvatarIndex,
                    [self = engine::Ref<PopupEditUserProfile>(this)](int picked) {
                        if (self) self->OnAvatarSelected(picked);
                    });
        // OnAvatarSelected takes a cell's position in this list for its avatar index, so the cells
        // have to be added in index order without gaps.
        _avatarCells.emplace_back(cell);
    }
}

void PopupEditUserProfile::OnAvatarSelected(int avatarIndex) {
    _selectedAvatarIndex = avatarIndex;
    RefreshPreview();
    // Only the rings are switched. Rebuilding the grid here would destroy the very cell whose
    // click is still being handled.
    for (size_t i = 0; i < _avatarCells.size(); ++i)
        if (_avatarCells[i]) _avatarCells[i]->SetSelected(int(i) == avatarIndex);
}

void PopupEditUserProfile::OnSaveClicked() {
    const std::string name = nameInput ? nameInput->Text() : std::string();
    // The name goes first because it can be refused: then the avatar is not written either and the
    // popup stays open with the pick kept. A missing input counts as an empty name, which is
    // refused.
    if (!UserProfileModule::TrySetUserName(name)) {
        if (errorText) errorText->SetText(InvalidNameMessage);
        return;
    }
    UserProfileModule::SetUserAvatar(_selectedAvatarIndex);
    // Runs after both writes, so the callback reads the new name and avatar.
    if (_onSaved) _onSaved();
    Hide(false);
}

// ---- profile bar

void UI_UserProfileBar::Awake() {
    if (editButton)
        editButton->OnClick.Bind([self = engine::Ref<UI_UserProfileBar>(this)] {
            // The editor can outlast the bar, so the callback holds its own reference and tests it
            // when the save happens.
            UserProfileModule::OpenEditPopup([self] {
                if (self) self->Refresh();
            });
        });
}

void UI_UserProfileBar::OnEnable() {
    // Paired with the removal in OnDisable. The Refresh that follows picks up what changed while
    // the bar was disabled and heard nothing.
    if (UserProfile* profile = UserProfileModule::GetProfile()) profile->AddObserver(*this);
    Refresh();
}

void UI_UserProfileBar::OnDisable() {
    if (UserProfile* profile = UserProfileModule::GetProfile()) profile->RemoveObserver(*this);
}

void UI_UserProfileBar::OnObjectChanged(Observable& observable) {
    if (dynamic_cast<UserProfile*>(&observable)) Refresh();
}

void UI_UserProfileBar::Refresh() {
    const PlayerInfoDisplayData data = MatchingPlayerModule::GetLocalPlayerDisplayData();
    if (nameText) nameText->SetText(data.DisplayName);
    if (avatarImage) {
        const glm::vec2 size = RectTransform::Of(avatarImage->GetNode()).Size();
        // A width of at least 1 avoids asking for a picture of no size while the rectangle is
        // still empty.
        ShowAvatar(avatarImage.Get(), data.Avatar, std::max(size.x, 1.0f));
    }
}

void UI_UserProfileBar::Build(Node& root) {
    constexpr glm::vec2 BarSize{460, 120};
    RectTransform::Of(root).SetSizeDelta(BarSize);
    auto& bar = root.Add<UI_UserProfileBar>();
    // The pill starts at 50 and is 410 wide, so it ends at the bar's 460. The 120 wide button
    // covers its first 70, which is why the name starts 70 into the pill.
    Node& pill = kit::Well(root, {.at = kit::Left(50), .size = {BarSize.x - 50, 84}});
    auto& name = Unkeyed(kit::Label(
        pill, "",
        {.at = kit::Left(70), .width = BarSize.x - 140, .size = 36, .align = kit::Align::Left, .heavy = true}));
    name.GetNode().SetName("Name");
    bar.nameText = engine::Ref<Label>(&name);
    auto edit = kit::IconButton(root, "settings", kit::Blue, 120, kit::Left(0));
    edit.GetNode().SetName("Edit");
    Image& avatar = kit::Icon(edit.GetNode(), "star", 100);
    avatar.GetNode().SetName("Avatar");
    // The icon that came with the button is hidden, so that the avatar shows in its place.
    if (Node* icon = edit.GetNode().Find("settings")) icon->SetActive(false);
    bar.avatarImage = engine::Ref<Image>(&avatar);
    bar.editButton = engine::Ref<Button>(&edit.Get());
}

// ---- template

namespace {

void BuildPopupEditUserProfile(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupEditUserProfile>();
    Node& panel = kit::Dialog(root, {.title = "profile_title", .size = DialogSize});
    // The corner's close button is a cancel.
    if (Button* close = kit::CloseButtonOf(panel)) popup.cancelButtons.emplace_back(close);

    // The well is 280 high and ends at 400, 40 above the name field.
    Node& preview = kit::Well(panel, {.at = kit::Top(120), .size = {PreviewSize + 40, PreviewSize + 40}});
    Image& avatar = kit::Icon(preview, "star", PreviewSize);
    avatar.GetNode().SetName("Preview");
    popup.previewAvatar = engine::Ref<Image>(&avatar);

    Node& field = kit::Well(panel, {.at = kit::Top(440), .size = FieldSize});
    field.SetName("NameInput");
    auto& input = field.Add<engine::ui::TextInput>();
    auto& text = Unkeyed(kit::Label(field, "",
                                    {.at = kit::Left(32),
                                     .width = FieldSize.x - 64,
                                     .size = 44,
                                     .align = kit::Align::Left,
                                     .wrap = false,
                                     .heavy = true}));
    input.TextLabel = engine::Ref<Label>(&text);
    // Room for a full name of wide letters, with a little slack for trimmed spaces.
    input.CharacterLimit = UserProfileModule::MaxNameLength + 4;
    popup.nameInput = engine::Ref<engine::ui::TextInput>(&input);

    auto& error = Unkeyed(kit::Label(
        panel, "", {.at = kit::Top(570), .width = 820, .size = kit::CaptionTextSize, .color = kit::Rgb(0xff5a5f)}));
    error.GetNode().SetName("Error");
    popup.errorText = engine::Ref<Label>(&error);

    Node& grid = panel.AddChild("AvatarGrid");
    // Three rows of four cells fit this height of 564, so it has room for twelve avatars.
    kit::Top(640).Apply(RectTransform::Of(grid), {DialogSize.x - 80, 3 * (CellSize + CellGap)});
    popup.avatarGrid = engine::Ref<Node>(&grid);
    // Kept as a builder function, which RebuildGrid runs once for each avatar.
    popup.avatarCellTemplate = &UI_UserProfileAvatarCell::Build;

    Node& buttons = kit::Row(panel, {.at = kit::Bottom(60), .gap = 40});
    auto cancel = kit::Button(buttons, "profile_cancel", kit::Blue);
    cancel.GetNode().SetName("Cancel");
    auto save = kit::Button(buttons, "profile_save", kit::Green);
    save.GetNode().SetName("Save");
    popup.cancelButton = engine::Ref<Button>(&cancel.Get());
    popup.saveButton = engine::Ref<Button>(&save.Get());
}

} // namespace

void RegisterUserProfileViews() {
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + PopupEditUserProfile::HudName;
    // A repeated call leaves the registered template as it is.
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(path, BuildPopupEditUserProfile);
}

} // namespace marlow
