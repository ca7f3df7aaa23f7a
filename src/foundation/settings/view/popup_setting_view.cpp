// The settings popup's template: a dialog with a row for each setting, the privacy and support buttons, and the
// version with the player's id at the foot.
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/settings/view/popup_setting.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/widgets/ui_arrow_dropdown.h"

namespace marlow {
namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;

constexpr float DialogWidth = 920;
constexpr float DialogBaseHeight = 860; // the four rows and the version
constexpr float LinksRowHeight = 170;
constexpr float IdRowHeight = 130;
constexpr float RowWidth = 800;
constexpr float RowHeight = 120;
// The caption ends at 290 and the control starts at 310, which keeps 20 units between them in each
// row.
constexpr float LabelWidth = 290;
constexpr float ControlLeft = 310; // where a row's control starts
// From ControlLeft the slider runs to 310 + 290 = 600. The value label, 184 wide and set against
// the right end of an 800 wide row, starts at 616, so widening either one uses up a gap of 16.
constexpr glm::vec2 SliderSize{290, 96};
constexpr float TrackHeight = 48;
constexpr glm::vec2 KnobSize{60, 84};
constexpr float ValueWidth = 184;
// Two switch buttons and their 16 unit gap make 236 * 2 + 16 = 488, which just fits the 800 - 310
// = 490 units right of the caption; the dropdown takes all 490.
constexpr glm::vec2 SwitchButtonSize{236, 108};
constexpr glm::vec2 DropdownSize{490, 108};
// Two link buttons and the gap of 40 between them come to 380 * 2 + 40 = 800, exactly RowWidth.
constexpr glm::vec2 LinkButtonSize{380, 120};
constexpr float CopyButtonSize = 104;
// Slice sizes and borders of the kit's art (design units), as the kit cuts them.
constexpr glm::vec2 TrackArt{64, 48};
// Opposite borders must together stay below the art's size, or no middle is left to stretch: here
// 24 + 24 of 64 across and 22 + 22 of 48 down.
constexpr glm::vec4 TrackBorder{24, 22, 24, 22};
constexpr glm::vec2 FillArt{64, 40};
constexpr glm::vec4 FillBorder{20, 18, 20, 18};
constexpr glm::vec2 ButtonArt{160, 128};
constexpr glm::vec4 ButtonBorder{44, 44, 44, 44};
constexpr glm::vec2 WellArt{96, 96};
constexpr glm::vec4 WellBorder{32, 32, 32, 32};

// Adds a child to `parent` and places it. With a kit::Fill placement the insets decide the extent,
// which is why the slider's track passes a size of {0, 0}.
Node& Box(Node& parent, std::string name, const kit::At& at, glm::vec2 size) {
    Node& node = parent.AddChild(std::move(name));
    at.Apply(RectTransform::Of(node), size);
    return node;
}

// Returns the new image so that the caller can go on to switch off its RaycastTarget or make it a
// control's target graphic.
Image& Sliced(Node& node, std::string_view path, glm::vec2 art, glm::vec4 border) {
    auto& image = node.Add<Image>();
    image.Sprite = kit::Picture(path, art, border);
    image.Type = engine::ui::ImageType::Sliced;
    return image;
}

// A row of the dialog: the setting's name on the left; its control goes to the right of ControlLeft.
Node& Row(Node& panel, std::string name, float top, engine::Ref<engine::ui::Label>& caption) {
    Node& row = Box(panel, std::move(name), kit::Top(top), {RowWidth, RowHeight});
    // The caption is created empty and handed back through `caption`, because the return value is
    // the row that the control is added to.
    auto& label = kit::Label(row, "",
                             {.at = kit::Left(0),
                              .width = LabelWidth,
                              .height = RowHeight,
                              .size = 42,
                              .align = kit::Align::Left,
                              .heavy = true});
    caption = engine::Ref<engine::ui::Label>(&label);
    return row;
}

// Builds the control under the row as a node with a Track, which in turn holds Fill and Handle.
// The value label is a child of the row, not of the slider, so it lies outside the slider's own
// area. Both volume rows use this.
VolumeSliderView& VolumeSlider(Node& row, std::string name) {
    Node& node = Box(row, std::move(name), kit::Left(ControlLeft), SliderSize);
    auto& view = node.Add<VolumeSliderView>();
    auto& slider = node.Add<engine::ui::Slider>();

    // The track is thinner than the control, which stays a full tap high.
    Node& track = Box(node, "Track",
                      kit::Fill({0, (SliderSize.y - TrackHeight) / 2, 0, (SliderSize.y - TrackHeight) / 2}), {0, 0});
    Sliced(track, kit::art::BarTrack, TrackArt, TrackBorder);
    Node& fill = track.AddChild("Fill");
    // An inset of 4 on each side leaves 48 - 8 = 40 units of height, the height of the fill's art,
    // so its rounded ends are not squashed.
    RectTransform::Of(fill).Stretch({4, 4, 4, 4});
    // Neither the fill nor the handle is a raycast target, so they don't take the pointer from the
    // control beneath them.
    Sliced(fill, kit::art::BarFill(kit::Blue), FillArt, FillBorder).RaycastTarget = false;
    Node& knob = Box(track, "Handle", kit::Left(0), KnobSize);
    // The knob is only 60 wide, so the usual button borders of 44 + 44 = 88 would not fit. Borders
    // of 22 leave 16 units in the middle.
    Sliced(knob, kit::art::Button(kit::Yellow), ButtonArt, {22, 22, 22, 22}).RaycastTarget = false;

    // The slider works on these three rects, and all of them have to exist before it can be wired.
    slider.FillRect = engine::Ref<RectTransform>(&RectTransform::Of(fill));
    slider.HandleRect = engine::Ref<RectTransform>(&RectTransform::Of(knob));
    slider.Track = engine::Ref<RectTransform>(&RectTransform::Of(track));
    view.slider = engine::Ref<engine::ui::Slider>(&slider);

    auto& value = kit::Label(row, "",
                             {.at = kit::Right(0),
                              .width = ValueWidth,
                              .height = RowHeight,
                              .size = kit::NumberTextSize + 4,
                              .align = kit::Align::Right,
                              .wrap = false,
                              .heavy = true});
    // Named after the slider, for example "MusicSliderValue", which keeps the labels of the two
    // volume rows apart.
    value.GetNode().SetName(node.Name() + "Value");
    view.valueLabel = engine::Ref<engine::ui::Label>(&value);
    return view;
}

// The node is exactly as wide as both buttons and the gap, so placing one at each end leaves the
// 16 units between them.
OnOffSwitchView& OnOffSwitch(Node& row) {
    Node& node = Box(row, "Vibration", kit::Right(0), {SwitchButtonSize.x * 2 + 16, SwitchButtonSize.y});
    auto& view = node.Add<OnOffSwitchView>();
    // These are the same green and grey button pictures that the two buttons below are built with,
    // so exchanging them changes only the colour. As built, Off is grey and On is green, the look
    // of a setting that is on.
    view.selectedSprite = kit::Picture(kit::art::Button(kit::Green), ButtonArt, ButtonBorder);
    view.normalSprite = kit::Picture(kit::art::Button(kit::Grey), ButtonArt, ButtonBorder);
    auto off = kit::Button(node, "setting_off", kit::Grey, {.at = kit::Left(0), .size = SwitchButtonSize});
    auto on = kit::Button(node, "setting_on", kit::Green, {.at = kit::Right(0), .size = SwitchButtonSize});
    off.GetNode().SetName("Off");
    on.GetNode().SetName("On");
    view.offButton = engine::Ref<engine::ui::Button>(&off.Get());
    view.onButton = engine::Ref<engine::ui::Button>(&on.Get());
    view.offLabel = engine::Ref<engine::ui::Label>(off.Text());
    view.onLabel = engine::Ref<engine::ui::Label>(on.Text());
    return view;
}

engine::ui::Dropdown& LanguageDropdown(Node& row) {
    Node& node = Box(row, "Language", kit::Right(0), DropdownSize);
    auto& face = Sliced(node, kit::art::Well, WellArt, WellBorder);
    auto& dropdown = node.Add<UIArrowDropdown>();
    // The well is both the background of the closed dropdown and its target graphic; the caption
    // and arrow on top of it are not raycast targets, so a tap on them reaches the well.
    dropdown.TargetGraphic = engine::Ref<engine::ui::Graphic>(&face);
    // The 96 units kept free beside the caption hold the arrow: 28 from the edge plus 56 for the
    // icon is 84, and 12 remain as a gap.
    auto& caption =
        kit::Label(node, "", {.at = kit::Fill({32, 8, 96, 8}), .size = 40, .align = kit::Align::Left, .heavy = true});
    caption.RaycastTarget = false;
    dropdown.CaptionLabel = engine::Ref<engine::ui::Label>(&caption);
    auto& arrow = kit::Icon(node, "arrow_down", 56, kit::Right(28));
    arrow.RaycastTarget = false;
    // The picture points down: it turns to point up while the list is open.
    dropdown.arrow = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(arrow.GetNode()));
    dropdown.collapsedArrowZ = 0;
    dropdown.expandedArrowZ = 180;
    dropdown.ItemHeight = 104;
    dropdown.ListSprite = kit::Picture(kit::art::Well, WellArt, WellBorder);
    dropdown.ListColor = kit::White;
    // The chosen item's colour has an alpha of 0.35, so it tints the list's background instead of
    // covering it.
    dropdown.ChosenItemColor = kit::Rgb(0x45a8ff, 0.35f);
    dropdown.ItemText.Font = engine::text::FontStyle::Title;
    dropdown.ItemText.Size = 40;
    return dropdown;
}

// Builds the whole node tree when the template is used. The PopupSetting component is added early,
// and its references are filled in as each part is made; a part added here without its reference
// stays out of the component's reach.
void BuildPopupSetting(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupSetting>();

    // The dialog is built at its full height, 860 + 170 + 130 = 1160, with room for both optional
    // rows.
    Node& panel = kit::Dialog(root, {.title = "setting_title",
                                     .size = {DialogWidth, DialogBaseHeight + LinksRowHeight + IdRowHeight},
                                     .closable = true});
    popup.panel = engine::Ref<RectTransform>(&RectTransform::Of(panel));
    // The close button and the title belong to the kit's dialog and are looked up rather than
    // built here. If either is not found, its reference stays unset.
    if (auto* close = kit::CloseButtonOf(panel)) popup.btnClose = engine::Ref<engine::ui::Button>(close);
    if (Node* title = panel.Find("Title/Text"))
        popup.textTitle = engine::Ref<engine::ui::Label>(title->Get<engine::ui::Label>());

    // The setting rows start 140 apart, 120 of height and 20 of gap. The last ends at 570 + 120 =
    // 690, and the links follow at 740.
    Node& music = Row(panel, "MusicRow", 150, popup.textMusic);
    popup.musicSlider = engine::Ref<VolumeSliderView>(&VolumeSlider(music, "MusicSlider"));
    Node& sfx = Row(panel, "SfxRow", 290, popup.textSfx);
    popup.sfxSlider = engine::Ref<VolumeSliderView>(&VolumeSlider(sfx, "SfxSlider"));
    Node& vibration = Row(panel, "VibrationRow", 430, popup.textVibration);
    popup.vibration = engine::Ref<OnOffSwitchView>(&OnOffSwitch(vibration));
    Node& language = Row(panel, "LanguageRow", 570, popup.textLanguageLabel);
    popup.languageDropdown = engine::Ref<engine::ui::Dropdown>(&LanguageDropdown(language));

    Node& links = kit::Row(panel, {.at = kit::Top(740), .gap = 40});
    links.SetName("Links");
    popup.linksRow = engine::Ref<Node>(&links);
    // The component gets the heights in parts so that the panel can be sized for the rows it
    // shows: 860 with neither, 1030 with the links, 990 with the id, 1160 with both.
    popup.panelBaseHeight = DialogBaseHeight;
    popup.linksRowHeight = LinksRowHeight;
    popup.idRowHeight = IdRowHeight;
    auto privacy = kit::Button(links, "setting_privacy", kit::Blue, {.size = LinkButtonSize});
    auto support = kit::Button(links, "setting_support", kit::Blue, {.size = LinkButtonSize});
    privacy.GetNode().SetName("Privacy");
    support.GetNode().SetName("Support");
    popup.btnPrivacy = engine::Ref<engine::ui::Button>(&privacy.Get());
    popup.btnSupport = engine::Ref<engine::ui::Button>(&support.Get());
    popup.textPrivacy = engine::Ref<engine::ui::Label>(privacy.Text());
    popup.textSupport = engine::Ref<engine::ui::Label>(support.Text());

    // The id row and the version are placed from the bottom edge, unlike the rows above, so they
    // stay at the foot when the panel's height changes.
    Node& idRow = Box(panel, "IdRow", kit::Bottom(130), {RowWidth, RowHeight});
    // The label is 800 - 104 - 40 = 656 wide and its centre is shifted left by 52 + 12 = 64, so it
    // ends 264 right of the middle. The copy button begins at 400 - 104 = 296, leaving 32 between
    // the right-aligned id and the button.
    auto& id = kit::Label(idRow, "",
                          {.at = kit::Centre(-CopyButtonSize / 2 - 12, 0),
                           .width = RowWidth - CopyButtonSize - 40,
                           .size = kit::BodyTextSize,
                           .color = kit::Muted,
                           .align = kit::Align::Right});
    id.GetNode().SetName("UserId");
    popup.textUserId = engine::Ref<engine::ui::Label>(&id);
    popup.idRow = engine::Ref<Node>(&idRow);
    auto copy = kit::IconButton(idRow, "copy", kit::Blue, CopyButtonSize, kit::Right(0));
    copy.GetNode().SetName("CopyId");
    popup.btnCopyUserId = engine::Ref<engine::ui::Button>(&copy.Get());
    auto& version = kit::Label(
        panel, "", {.at = kit::Bottom(56), .width = RowWidth, .size = kit::CaptionTextSize, .color = kit::Muted});
    version.GetNode().SetName("Version");
    popup.textVersion = engine::Ref<engine::ui::Label>(&version);
}

} // namespace

// Calling this again is harmless, since a path that already has a template is left alone. The path
// is built from HudName, so renaming the popup moves its template too.
void RegisterPopupSetting() {
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + PopupSetting::HudName;
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(path, BuildPopupSetting);
}

} // namespace marlow
