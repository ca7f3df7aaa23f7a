// The run screen's template: the gold, the room count and the key along the top left, with the developer's spawn
// button under them; the extract button, the sound toggle and the eye top right; the flip clock that tucks away at
// the right edge during battles and loot; and at the bottom the leader's panel (level, health with its trail,
// experience, damage, armour, DPS) beside the bag's hold button.
#include <string>

#include "battlebag/view/ui_battle_bag_view_hold_button.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "rooms/cards/view/popup_skills_learned.h"
#include "rooms/lockkey/lock_key_room_visual_config.h"
#include "run/view/console_battle_ui.h"
#include "run/view/console_log_ui.h"
#include "run/view/hp_bar.h"
#include "run/view/hud_battle.h"
#include "run/view/hud_battle_console.h"
#include "run/view/hud_battle_milestone_views.h"
#include "run/view/slip_clock_module_ui.h"
#include "run/view/ui_stat_player.h"
#include "run/view/ui_unit_status_effects.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

constexpr float TopInset = 36;
constexpr float TopLeftInset = 40;
constexpr float RoomKeyLeft = 262;
constexpr float RoomKeyGap = 8;
constexpr glm::vec2 ClockSize{330, 124};
constexpr glm::vec2 DigitSize{58, 88};
constexpr float DigitTextSize = 76;
constexpr glm::vec2 BottomPanelSize{1040, 400};
// The stats row under the bars and their hint; the event log takes the block's lowest band.
constexpr float StatRowBottom = 148;
constexpr glm::vec2 LevelBadgeSize{132, 132};
constexpr float BarLeft = 182;
constexpr glm::vec2 HpBarSize{560, 60};
constexpr glm::vec2 XpBarSize{560, 34};
constexpr float StatIconSize = 56;
constexpr float StatTextWidth = 110;
constexpr float StatStep = 190; // from one stat's icon to the next
constexpr float HoldButtonSize = 224;
constexpr glm::vec4 TrackBorder{24, 22, 24, 22};
constexpr glm::vec4 FillBorder{20, 18, 20, 18};

using kit::Unkeyed;

Image& Sliced(Node& node, std::string_view picture, glm::vec2 size, glm::vec4 border) {
    auto& image = node.Add<Image>();
    image.Sprite = kit::Picture(picture, size, border);
    image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    return image;
}

// A bar in the kit's look driven by a slider: the track, and the fill that the slider stretches.
engine::ui::Slider& BarSlider(Node& parent, const char* name, kit::At at, glm::vec2 size, kit::Style style) {
    Node& node = parent.AddChild(name);
    at.Apply(RectTransform::Of(node), size);
    Sliced(node, kit::art::BarTrack, {64, 48}, TrackBorder);
    Node& area = node.AddChild("FillArea");
    RectTransform::Of(area).Stretch(glm::vec4(kit::OutlineWidth));
    Node& fill = area.AddChild("Fill");
    RectTransform::Of(fill).Stretch();
    Sliced(fill, kit::art::BarFill(style), {64, 40}, FillBorder);
    auto& slider = node.Add<engine::ui::Slider>();
    slider.FillRect = engine::Ref<RectTransform>(RectTransform::Of(fill));
    slider.SetInteractable(false);
    return slider;
}

Label& Digit(Node& clock, const char* name, float x) {
    Node& window = clock.AddChild(name);
    kit::Centre(x, 0).Apply(RectTransform::Of(window), DigitSize);
    auto& label = kit::Label(
        window, "0",
        {.width = DigitSize.x, .height = DigitSize.y, .size = DigitTextSize, .heavy = true, .shrink = false});
    label.GetNode().SetName("Num");
    RectTransform::Of(label.GetNode()).Stretch();
    window.Add<SlipClockDigitHandle>();
    return label;
}

void BuildClock(Node& panel, HUDBattle& hud) {
    // The clock's lane across the top of the portrait frame: a clock tucked away leaves the frame, not only a phone's
    // screen, so it never shows beside the frame on a wide window.
    Node& lane = panel.AddChild("ClockLane");
    RectTransform::Of(lane).SetAnchors({0, 1}, {1, 1});
    RectTransform::Of(lane).SetPivot({0.5f, 1});
    RectTransform::Of(lane).SetSizeDelta({0, TopInset + ClockSize.y + 40});
    RectTransform::Of(lane).SetAnchoredPosition({0, 0});
    lane.Add<engine::ui::RectMask>();
    Node& container = lane.AddChild("ContainerTime");
    auto& rect = RectTransform::Of(container);
    // A strip as wide as the screen, anchored at its right edge with its centre as pivot: x = -width/2 shows the
    // clock centred on the top row between the gold and the Exit button, +width/2 tucks it off screen.
    const glm::vec2 strip{kit::DesignSize.x, ClockSize.y};
    rect.Place({1, 1}, {-strip.x * 0.5f, -TopInset}, strip, {0.5f, 1});
    hud.containerTime = engine::Ref<RectTransform>(rect);
    // The module's node carries the box, so a clock that is off leaves no empty box behind.
    Node& clock = kit::Well(container, {.at = kit::Centre(), .size = ClockSize});
    clock.SetName("SlipClock");
    Digit(clock, "HourFirstNum", -105);
    Digit(clock, "HourSecondNum", -48);
    auto& separator = kit::Label(clock, ":",
                                 {.at = kit::Centre(0, 4),
                                  .width = 30,
                                  .height = DigitSize.y,
                                  .size = DigitTextSize,
                                  .heavy = true,
                                  .shrink = false});
    separator.GetNode().SetName("Center");
    Digit(clock, "MinuteFirstNum", 48);
    Digit(clock, "MinuteSecondNum", 105);
    hud.slipClockModule = engine::Ref<SlipClockModuleUI>(clock.Add<SlipClockModuleUI>());
    // Shown by the first time the clock is given.
    clock.SetActive(false);
    auto& plain = kit::Label(container, "", {.width = 280, .size = 64, .heavy = true});
    plain.GetNode().SetName("BuildingTimeText");
    plain.GetNode().SetActive(false);
    hud.buildingTimeText = engine::Ref<Label>(Unkeyed(plain));
}

void BuildTopLeft(Node& panel, HUDBattle& hud) {
    auto gold = kit::Pill(panel, {.at = kit::TopLeft(40, TopInset), .width = 290, .icon = "coin", .text = "0"});
    gold.Root->SetName("Gold");
    hud.textGold = engine::Ref<Label>(*gold.Amount);
    // The rooms count ends short of the key beside it, shrinking a long count to fit.
    auto& rooms = kit::Label(panel, "",
                             {.at = kit::TopLeft(TopLeftInset, TopInset + 112),
                              .width = RoomKeyLeft - TopLeftInset - RoomKeyGap,
                              .size = kit::CaptionTextSize + 4,
                              .align = kit::Align::Left,
                              .wrap = false,
                              .heavy = true});
    rooms.GetNode().SetName("ProgressRoom");
    hud.progressRoomText = engine::Ref<Label>(Unkeyed(rooms));
    auto& rescued = kit::Label(panel, "",
                               {.at = kit::TopLeft(40, TopInset + 162),
                                .width = 360,
                                .size = kit::CaptionTextSize + 4,
                                .align = kit::Align::Left,
                                .heavy = true});
    rescued.GetNode().SetName("RescuedSurvivors");
    hud.rescuedSurvivorCountText = engine::Ref<Label>(Unkeyed(rescued));
    auto& loot = kit::Label(panel, "",
                            {.at = kit::TopLeft(40, TopInset + 212),
                             .width = 360,
                             .size = kit::CaptionTextSize,
                             .align = kit::Align::Left});
    loot.GetNode().SetName("LootPercent");
    hud.lootPercentText = engine::Ref<Label>(Unkeyed(loot));
    Node& key = panel.AddChild("RoomKey");
    // Beside the rooms count, clear of the clock.
    kit::TopLeft(RoomKeyLeft, TopInset + 100).Apply(RectTransform::Of(key), {96, 96});
    auto& keyImage = key.Add<Image>();
    // The key room's picture, as the lock and key rooms' look gives it.
    const auto keyLook = LockKeyRoomVisualConfig::Load();
    const bool keyPictured = keyLook && !keyLook->keyRoomIconSprite.empty();
    keyImage.Sprite = kit::Picture(keyPictured ? keyLook->keyRoomIconSprite : kit::art::Icon("key"), {96, 96});
    keyImage.RaycastTarget = false;
    hud.roomKeyHudItem = engine::Ref<Image>(keyImage);
    key.SetActive(false);
    // The turn count is kept out of sight.
    auto& turn = kit::Label(panel, "", {.at = kit::TopLeft(40, TopInset + 262), .width = 10});
    turn.GetNode().SetName("CurrNeedStep");
    hud.currNeedStepText = engine::Ref<Label>(Unkeyed(turn));
    // The developer's spawn control, a figure under the labels, where the right column's buttons and the moon leave
    // no room. Show decides whether it is seen.
    auto spawn = kit::IconButton(panel, "rescue", kit::Purple, 112, kit::TopLeft(TopLeftInset, TopInset + 224));
    spawn.OnClick(hud, &HUDBattle::OnBtnSpawnMainClicked);
    spawn.GetNode().SetName("BtnSpawnMain");
    spawn.GetNode().SetActive(false);
    hud.btnSpawnMain = engine::Ref<engine::ui::Button>(spawn.Get());
}

void BuildTopRight(Node& panel, HUDBattle& hud) {
    auto extract = kit::Button(panel, "hud_exit", kit::Red, {.at = kit::TopRight(36, TopInset), .size = {210, 112}});
    extract.GetNode().SetName("BtnExtract");
    hud.btnExtract = engine::Ref<engine::ui::Button>(extract.Get());
    // Under Exit: the top row holds the gold, the clock and Exit.
    auto sound = kit::IconButton(panel, "sound_on", kit::Blue, 112, kit::TopRight(36, TopInset + 132));
    sound.GetNode().SetName("BtnSound");
    hud.OnOffSoundButton = engine::Ref<engine::ui::Button>(sound.Get());
    if (Node* icon = sound.GetNode().FindDeep("Icon"))
        if (auto* image = icon->Get<Image>()) hud.IconBlock = engine::Ref<Image>(*image);
    hud.SoundOnSprite = kit::art::Icon("sound_on");
    hud.SoundOffSprite = kit::art::Icon("sound_off");
    // Under the sound toggle: the building as the player's own squad has seen it, every room it visited open.
    auto view = kit::IconButton(panel, "eye", kit::Blue, 112, kit::TopRight(36, TopInset + 264));
    view.GetNode().SetName("BtnViewMainPlayer");
    view.OnClick(hud, &HUDBattle::OnBtnGetViewMainPlayerClicked);
}

// The leader's health: a green bar with the health written over it.
engine::ui::Slider& HpBar(Node& parent, const char* name, kit::At at, glm::vec2 size) {
    auto& hp = BarSlider(parent, name, at, size, kit::Green);
    hp.SetValueWithoutNotify(1);
    auto& hpText = kit::Label(hp.GetNode(), "", {.width = size.x - 24, .size = 34, .heavy = true});
    hpText.GetNode().SetName("HpText");
    Unkeyed(hpText);
    return hp;
}

void StatEntry(Node& block, const char* name, float x, std::string_view icon, engine::Ref<Label>& text) {
    Node& picture = block.AddChild(name);
    kit::BottomLeft(x, StatRowBottom).Apply(RectTransform::Of(picture), {StatIconSize, StatIconSize});
    auto& image = picture.Add<Image>();
    image.Sprite = kit::Picture(kit::art::Icon(icon), {StatIconSize, StatIconSize});
    image.RaycastTarget = false;
    auto& label = kit::Label(block, "0",
                             {.at = kit::BottomLeft(x + StatIconSize + 10, StatRowBottom + 2),
                              .width = StatTextWidth,
                              .size = kit::NumberTextSize,
                              .align = kit::Align::Left,
                              .heavy = true});
    label.GetNode().SetName(std::string(name) + "Text");
    text = engine::Ref<Label>(Unkeyed(label));
}

Node& BuildBottom(Node& panel, HUDBattle& hud) {
    Node& bottom = panel.AddChild("BottomContent");
    RectTransform::Of(bottom).Stretch();
    hud.bottomContentCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(bottom.Add<engine::ui::CanvasGroup>());

    Node& block = kit::Panel(bottom, {.at = kit::Bottom(24), .size = BottomPanelSize});
    block.SetName("StatPlayer");
    auto& stat = block.Add<UI_StatPlayer>();
    hud.uiStatPlayer = engine::Ref<UI_StatPlayer>(stat);

    Node& badge = block.AddChild("Level");
    kit::TopLeft(28, 28).Apply(RectTransform::Of(badge), LevelBadgeSize);
    badge.Add<Image>().Sprite = kit::Picture(kit::art::Frame(kit::Purple), LevelBadgeSize);
    auto& level = kit::Label(badge, "Lv.1", {.width = LevelBadgeSize.x - 16, .size = 44, .heavy = true});
    stat.textLevel = engine::Ref<Label>(Unkeyed(level));

    auto& hp = HpBar(block, "HpBar", kit::TopLeft(BarLeft, 30), HpBarSize);
    stat.sliderHP = engine::Ref<engine::ui::Slider>(hp);
    stat.textHpCurrent = engine::Ref<Label>(hp.GetNode().FindDeep("HpText")->Get<Label>());

    auto& xp = BarSlider(block, "XpBar", kit::TopLeft(BarLeft, 104), XpBarSize, kit::Blue);
    xp.SetValueWithoutNotify(0);
    stat.sliderXP = engine::Ref<engine::ui::Slider>(xp);

    // Under the bars, below the room kept for the stop-moving hint, over the event log.
    StatEntry(block, "Damage", BarLeft, "sword", stat.textDamage);
    StatEntry(block, "Armor", BarLeft + StatStep, "armor", stat.textArmor);
    StatEntry(block, "Dps", BarLeft + 2 * StatStep, "dps", stat.textDps);

    // Held down, it shows the bag's read-only view.
    auto hold = kit::IconButton(block, "backpack", kit::Yellow, HoldButtonSize, kit::Right(24, 0));
    hold.GetNode().SetName("BtnBagHold");
    hold.GetNode().Add<UI_BattleBagViewHoldButton>();
    // The learned-skills button shows while the bag button does, with the count of power-ups taken as a badge.
    auto skills =
        kit::IconButton(bottom, "skills", kit::Purple, 120, kit::BottomRight(36, 24 + BottomPanelSize.y + 20));
    skills.GetNode().SetName("BtnLearnedSkills");
    skills.GetNode().Add<engine::ui::CanvasGroup>();
    auto& learned = skills.GetNode().Add<UI_SkillsLearnedButton>();
    learned.bagButton = engine::Ref<Node>(hold.GetNode());
    learned.button = engine::Ref<engine::ui::Button>(&skills.Get());
    auto& count = kit::AddBadge(skills.GetNode());
    learned.badge = engine::Ref<Node>(count.GetNode());
    if (Node* digits = count.GetNode().Find("Count")) learned.badgeText = engine::Ref<Label>(digits->Get<Label>());
    count.Destroy();
    count.GetNode().SetActive(false);
    return bottom;
}

void BuildHudBattle(Node& root) {
    engine::ui::RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& hud = root.Add<HUDBattle>();

    // The units' HP bars draw first, under every panel of the screen.
    Node& bars = root.AddChild("HpBarLayer");
    RectTransform::Of(bars).Stretch();
    hud.hpBarLayer = engine::Ref<Node>(bars);

    Node& panel = root.AddChild("Panel");
    RectTransform::Of(panel).Stretch();
    hud._panelRect = engine::Ref<RectTransform>(RectTransform::Of(panel));
    BuildClock(panel, hud);
    BuildTopLeft(panel, hud);
    BuildTopRight(panel, hud);
    Node& bottom = BuildBottom(panel, hud);
    BuildClockMilestoneAndIndicatorWidgets(root, hud);
    BuildHudBattleCollectFlights(panel, hud);
    BuildHudBattleConsole(panel, bottom, hud);
}

} // namespace

engine::Node& HUDBattle::CopyHpGroup(Node& group, Node& parent, std::string name) {
    const glm::vec2 size = RectTransform::Of(group).Size();
    auto& copy = HpBar(parent, "HpBar", kit::Centre(0, 0), size);
    copy.GetNode().SetName(std::move(name));
    return copy.GetNode();
}

void RegisterHudBattleViews() {
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + HUDBattle::HudName;
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(path, BuildHudBattle);
    RegisterConsoleLogTemplates();
    RegisterConsoleBattleTemplates();
    RegisterHpBarTemplate();
    RegisterUnitStatusEffectsTemplate();
}

} // namespace marlow
