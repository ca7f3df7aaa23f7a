// The equipment screen under the resource bar: a panel with the hero in the middle and the six slots in two columns
// beside him, the gender choice over his head and the stats under his feet; below it the bag's well with its grid of
// cards, five a row, and the merge button in its corner. The gear tooltip is a dialog: the card and the names on
// top, the level and main stat, the tier bonuses in a scrolling list, the upgrade cost and the two buttons.
#include "items/view/equipment_views.h"

#include <string>

#include "engine/anim/rig_player.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rig.h"
#include "items/equipment_type.h"
#include "items/view/equipment_bottom_scroller.h"
#include "items/view/hud_equipment.h"
#include "items/view/tab_merge.h"
#include "items/view/tooltip_item_equipment.h"
#include "items/view/ui_card_item.h"
#include "progression/talents/view/popup_info_stats.h"
#include "tutorial/tutorial_anchor.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/home_sky.h"
#include "ui/kit/kit.h"
#include "ui/kit/screen_fill.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// One string serves both ends: RegisterEquipmentViews registers BuildRarityStatRow under it, and
// BuildBonuses hands it to the tooltip as the template of its rows. It is a fixed path, outside
// the folder that the screens' templates share.
constexpr const char* RarityStatRowPath = "HUD/Equipment/RarityStatRow";
// Keeps clear of the bottom tab bar, which is drawn over the tab screens.
constexpr float TabBarHeight = 196;
constexpr float Margin = 28;

constexpr float HeroPanelTop = 150;
constexpr glm::vec2 HeroPanelSize{1024, 800};
// The slot numbers have to fit above the stats. Three rows start at 40, 254 and 468, so the last
// one ends at 648. The stats well is 120 high and stands 20 above the panel's lower edge, so it
// begins at 660, which leaves 12 between them.
constexpr float SlotSize = 180;
constexpr float SlotGap = 34;
constexpr float SlotColumnInset = 32;
constexpr float SlotTop = 40;
// The hero stands between the two slot columns. In a panel 1024 wide a box of 420 spans 302 to
// 722, while the left column ends at 212 and the right one begins at 812. A box wider than 600
// would run into the slots.
constexpr glm::vec2 HeroBox{420, 500};
constexpr glm::vec2 GenderSize{300, 96};
constexpr glm::vec2 StatsSize{960, 120};

// Derived from the hero panel, so the bag and the merge tab move with it: 150 + 800 + 20 = 970
// from the top.
constexpr float BagTop = HeroPanelTop + HeroPanelSize.y + 20;
// The room kept free over the cards for the title and the merge button. The button is the taller
// of the two: it starts at 14 and is 96 high, so it ends at 110.
constexpr float BagHeader = 120;
constexpr float CardSize = 176;
constexpr float CardGap = 18;

constexpr glm::vec2 TooltipSize{960, 1440};
constexpr float PreviewCardSize = 220;
constexpr float BonusRowWidth = 820;
constexpr float BonusRowHeight = 96;
constexpr glm::vec2 ActionButtonSize{360, 128};
// How far the upgrade's lesson anchor reaches past the button: sideways, and up over the cost line above it.
constexpr glm::vec2 UpgradeAnchorReach{20, 72};

using kit::Unkeyed;

using kit::Named;

using kit::Picture;

// Adds a child that covers its whole parent and carries the given id for the tutorial. The node is
// returned so that the caller can still widen the area, as BuildActions does for the upgrade
// button.
Node& AddAnchor(Node& parent, const std::string& name, const std::string& id) {
    Node& node = parent.AddChild(name);
    RectTransform::Of(node).Stretch();
    node.Add<TutorialAnchor>().ArchorID = id;
    return node;
}

// ---- the slots and the hero

void BuildSlot(Node& container, EquipmentType type, kit::At at) {
    Node& node = container.AddChild(std::string("Slot_") + std::string(engine::EnumName(type)));
    at.Apply(RectTransform::Of(node), {SlotSize, SlotSize});
    auto& slot = node.Add<UI_EquipedSlot>();
    // HUDEquipment files the slot under this type when it collects the children of the container.
    // It looks at direct children only, so the slot's node has to stay directly under the
    // container.
    slot.equipmentType = type;
    // The empty slot: a sunken well with the slot type's picture, faded.
    Node& empty = kit::Well(node, {.at = kit::Fill(), .size = {SlotSize, SlotSize}});
    empty.SetName("Empty");
    Image& icon = Picture(empty, "TypeIcon", SpriteStoreConfig::GetEquipmentTypeIcon(type),
                          {SlotSize * 0.62f, SlotSize * 0.62f}, kit::Centre());
    icon.PreserveAspect = true;
    icon.Color = {1, 1, 1, 0.28f};
    slot.backGround = engine::Ref(&empty);
    UI_InventoryGearCard& card = BuildInventoryGearCard(node.AddChild("Gear"), SlotSize);
    slot.visualItem = engine::Ref<UI_CardItem>(&card);
    // A slot starts out empty: the well with the faded picture shows, and the gear card over it
    // stays inactive until an item is put in.
    card.GetNode().SetActive(false);
}

// Builds the preview without loading a rig or choosing a skin. HUDEquipment::UpdatePreview finds
// the player through the rig view, loads the rig when it has none yet, and sets skin and idle from
// the save and the equipped weapon.
void BuildHero(Node& panel, HUDEquipment& hud) {
    Node& host = panel.AddChild("HeroPreview");
    kit::Centre(0, 10).Apply(RectTransform::Of(host), HeroBox);
    Node& figure = host.AddChild("Figure");
    RectTransform::Of(figure).Stretch();
    auto& player = figure.Add<engine::RigPlayer>();
    player.SetRealTime(true);
    auto& rig = figure.Add<engine::ui::UiRig>();
    rig.Detail = 1.5f;
    rig.Player = engine::Ref(&player);
    hud.skeletonPreview = engine::Ref(&rig);

    Node& gender = kit::Well(panel, {.at = kit::Top(24), .size = GenderSize});
    gender.SetName("Gender");
    // The whole well is the dropdown's tap area, so its image has to take pointer hits. The arrow
    // further down gives them up, so that a tap on it reaches the dropdown as well.
    gender.Get<Image>()->RaycastTarget = true;
    auto& dropdown = gender.Add<engine::ui::Dropdown>();
    auto& caption =
        Unkeyed(kit::Label(gender, "", {.at = kit::Fill(glm::vec4(20, 0, 70, 0)), .size = 38, .heavy = true}));
    dropdown.CaptionLabel = engine::Ref(&caption);
    kit::Icon(gender, "arrow_down", 44, kit::Right(18)).RaycastTarget = false;
    // These texts are stand-bys: HUDEquipment::LocalizeGenderOptions replaces each one for which
    // it finds a translation. The order matters, because HeroSkinHelper turns the option's index
    // into the gender and back.
    dropdown.SetOptions({"Hero", "Heroine"});
    dropdown.ItemHeight = 96;
    dropdown.ItemText.Size = 38;
    hud.genderDropdown = engine::Ref(&dropdown);
}

// Health, damage and armor of the hero with his gear, and the button to the full list.
void BuildStats(Node& panel) {
    Node& well = kit::Well(panel, {.at = kit::Bottom(20), .size = StatsSize});
    well.SetName("InfoStats");
    auto& stats = well.Add<UI_InfoStats>();
    // Each column names the member of UI_InfoStats that its label is stored in, so one loop can
    // fill three different fields. The columns are 290 apart: an icon of 80, the label 92 from the
    // column's start and 180 wide, then 18 free before the next.
    const struct {
        const char* name;
        const char* icon;
        float x;
        engine::Ref<Label> UI_InfoStats::* field;
    } columns[] = {{"Health", "ui/talents/icons/Health.svg", 36, &UI_InfoStats::textHealth},
                   {"Damage", "ui/talents/icons/Damage.svg", 326, &UI_InfoStats::textDamage},
                   {"Armor", "ui/talents/icons/Armor.svg", 616, &UI_InfoStats::textArmor}};
    for (const auto& column : columns) {
        Image& icon = Picture(well, std::string(column.name) + "Icon", column.icon, {80, 80}, kit::Left(column.x));
        icon.PreserveAspect = true;
        auto& value = Unkeyed(kit::Label(
            well, "0",
            {.at = kit::Left(column.x + 92), .width = 180, .size = 46, .align = kit::Align::Left, .heavy = true}));
        stats.*column.field = engine::Ref(&Named(value, std::string("Text") + column.name));
    }
    auto more = kit::IconButton(well, "info", kit::Blue, 96, kit::Right(14));
    more.GetNode().SetName("AllStats");
    stats.btnShowAllStats = engine::Ref(&more.Get());
}

// The slots get a container of their own that covers the panel, since HUDEquipment walks its
// children to find them. The hero and the stats are added after it, straight to the panel.
void BuildHeroPanel(Node& root, HUDEquipment& hud) {
    Node& panel = kit::Panel(root, {.at = kit::Top(HeroPanelTop), .size = HeroPanelSize});
    panel.SetName("HeroPanel");
    Node& slots = panel.AddChild("EquippedSlots");
    RectTransform::Of(slots).Stretch();
    const EquipmentType left[] = {EquipmentType::Weapon, EquipmentType::Helmet, EquipmentType::Armor};
    const EquipmentType right[] = {EquipmentType::Gloves, EquipmentType::Boots, EquipmentType::Artifact};
    for (int row = 0; row < 3; ++row) {
        const float y = SlotTop + row * (SlotSize + SlotGap);
        BuildSlot(slots, left[row], kit::TopLeft(SlotColumnInset, y));
        BuildSlot(slots, right[row], kit::TopRight(SlotColumnInset, y));
    }
    hud.equippedContainer = engine::Ref(&slots);
    BuildHero(panel, hud);
    BuildStats(panel);
}

// ---- the bag

Node& BuildBag(Node& root, HUDEquipment& hud) {
    Node& well =
        kit::Well(root, {.at = kit::Fill(glm::vec4(Margin, TabBarHeight + 12, Margin, BagTop)), .size = {0, 0}});
    well.SetName("Bag");
    // Takes the same bottom and top insets as the well's own placement above, so a change to one
    // has to be made in both. The width is the design width less a margin on either side.
    kit::Column(RectTransform::Of(well), kit::DesignSize.x - 2 * Margin, TabBarHeight + 12, BagTop);
    kit::Title(well, "equipment_bag",
               {.at = kit::TopLeft(36, 26), .width = 400, .size = 52, .align = kit::Align::Left});

    // Only the button is built here. HUDEquipment::Show attaches the handler that opens and closes
    // the merge tab, and it clears the button's listeners first, so one added here would be lost.
    auto merge = kit::Button(well, "equipment_merge", kit::Purple, {.at = kit::TopRight(20, 14), .size = {260, 96}});
    merge.GetNode().SetName("BtnSetupMerge");
    hud.btnSetupMerge = engine::Ref(&merge.Get());
    Node& dot = merge.GetNode().AddChild("MergeNoti");
    kit::TopRight(-10, -10).Apply(RectTransform::Of(dot), {52, 52});
    kit::AddBadge(dot).SetMark(true);
    // Hidden until HUDEquipment::CheckNotiIcon finds that the inventory holds something to merge.
    // The negative offsets above let the badge stick out 10 past the button's corner.
    dot.SetActive(false);
    hud.mergeNotiIcon = engine::Ref(&dot);

    kit::ScrollListHandle rows = kit::ScrollList(well, glm::vec4(8, 10, 8, BagHeader));
    Node& view = *rows.Viewport;
    auto& list = *rows.List;
    list.PaddingTop = 10;
    list.PaddingBottom = 20;
    auto& grid = view.Add<EquipmentBottomScroller>();
    grid.scroller = engine::Ref(&list);
    // The builder makes rows of DefaultCellsPerRow cards, and the grid's numberOfCellsPerRow is
    // left at that same default. The two have to agree: changing the count on the grid alone would
    // not change how many cards a row has.
    grid.cellViewPrefab = BuildEquipmentCellRow;
    hud.scroller = engine::Ref(&grid);
    return well;
}

// The merge tab takes the bag's place and the tab bar's room below it while it is open.
void BuildMergeTab(Node& root, Node& bag, HUDEquipment& hud) {
    // The area starts at the same height as the bag but ends 28 above the bottom instead of 208,
    // which makes it 180 taller. That room is free only because the tab bar is hidden while the
    // merge tab is open.
    Node& area = root.AddChild("MergeArea");
    kit::Column(RectTransform::Of(area), kit::DesignSize.x - 2 * Margin, Margin, BagTop);
    Tab_Merge& tab = BuildTabMerge(area);
    // The tab is given the bag's node. HUDEquipment reads it back through EquipmentTab() to tell
    // whether the bag is on view and to find the grid under it.
    tab.tabEquipment = engine::Ref(&bag);
    tab.host = engine::Ref<engine::Component>(hud);
    hud.tab_Merge = engine::Ref(&tab);
}

// Builds the screen from back to front, since later children are drawn over earlier ones: sky,
// shade, resource bar, hero panel, bag and merge area. The HUDEquipment component is added before
// the parts because each builder stores references in it.
void BuildHUDEquipment(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    Image& sky = kit::HomeSky(root);
    // The backdrop takes pointer hits, so a tap that misses every control ends here instead of
    // reaching what lies behind the screen.
    sky.RaycastTarget = true;
    kit::ScreenFill(root, "Shade", kit::Rgb(0x322e63, 0.72f));
    auto& hud = root.Add<HUDEquipment>();

    Node& top = root.AddChild("TopBar");
    RectTransform::Of(top).Stretch();
    top.Add<engine::ui::SafeArea>();
    hud.resourceBar =
        engine::Ref(&BuildResourceBar(top, {.at = kit::Top(28), .energy = false, .pillWidth = 300, .gap = 40}));
    BuildHeroPanel(root, hud);
    // BuildBag runs first, as an argument of the call. The merge area therefore becomes a later
    // child than the bag and is drawn over it, and it can be handed the finished bag node.
    BuildMergeTab(root, BuildBag(root, hud), hud);
}

// The plain counterpart of the equipment screen, with neither hero nor merge tab. It uses the same
// grid component and the same row builder, and HUDInventory fills it with the items that are not
// equipment.
void BuildHUDInventory(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    Image& sky = kit::HomeSky(root);
    sky.RaycastTarget = true;
    auto& hud = root.Add<HUDInventory>();
    // The well reaches up to 150, where the equipment screen has its hero panel, and stops at the
    // same height over the tab bar as the bag does.
    Node& well =
        kit::Well(root, {.at = kit::Fill(glm::vec4(Margin, TabBarHeight + 12, Margin, HeroPanelTop)), .size = {0, 0}});
    well.SetName("Items");
    kit::ScrollListHandle rows = kit::ScrollList(well, glm::vec4(8, 10, 8, 10));
    Node& view = *rows.Viewport;
    auto& list = *rows.List;
    auto& grid = view.Add<EquipmentBottomScroller>();
    grid.scroller = engine::Ref(&list);
    grid.cellViewPrefab = BuildEquipmentCellRow;
    hud.scroller = engine::Ref(&grid);
}

// ---- the tooltip

void BuildRarityStatRow(Node& root) {
    RectTransform::Of(root).SetSizeDelta({BonusRowWidth, BonusRowHeight});
    // The list that holds these rows sizes its children by their preferred size. Without this
    // element the row would have no height of its own to offer the layout.
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = BonusRowWidth;
    element.PreferredHeight = BonusRowHeight;
    auto& row = root.Add<UI_RarityStat>();
    row.itemsInfoUi = ItemsInfoUiCatalog::Load();
    // The two stripes cover the same area, and the rarity and lock pictures further down share one
    // spot as well. Each pair is meant for showing one of the two at a time; the text starts at
    // 96, clear of the pictures, which end at 76.
    Image& odd = Picture(root, "Background1", "", {BonusRowWidth, BonusRowHeight}, kit::Fill());
    odd.Color = kit::Rgb(0x4a4685, 0.55f);
    Image& even = Picture(root, "Background2", "", {BonusRowWidth, BonusRowHeight}, kit::Fill());
    even.Color = kit::Rgb(0x322e63, 0.55f);
    row.background1 = engine::Ref(&odd);
    row.background2 = engine::Ref(&even);
    row.imgRarity = engine::Ref(&Picture(root, "Rarity", "ui/equipment/rhombus_gray.svg", {56, 56}, kit::Left(20)));
    row.imgLock = engine::Ref(&Picture(root, "Lock", "ui/equipment/lock_gray.svg", {56, 56}, kit::Left(20)));
    auto& text = Unkeyed(kit::Label(
        root, "", {.at = kit::Fill(glm::vec4(96, 6, 20, 6)), .size = 32, .align = kit::Align::Left, .heavy = true}));
    row.textRarity = engine::Ref(&Named(text, "Text"));
}

// Lays out the card on the left and the texts to its right, and stores each part in the tooltip.
// The labels are left blank, since their content depends on the item being shown.
void BuildTopSection(Node& frame, TooltipItem_Equipment& tooltip) {
    Node& top = kit::Well(frame, {.at = kit::Top(40), .size = {880, 300}});
    top.SetName("TopSection");
    tooltip.imgBgTopPanel = engine::Ref(top.Get<Image>());
    UI_InventoryGearCard& card = BuildInventoryGearCard(top.AddChild("Preview"), PreviewCardSize);
    kit::Left(40).Apply(RectTransform::Of(*card.GetNode().Parent()), {PreviewCardSize, PreviewCardSize});
    // The preview shows the item the tooltip is already about, so it takes no taps of its own.
    card.SetPointerInteractionEnabled(false);
    card.SetVisualOnly(true);
    tooltip.itemPreviewCard = engine::Ref(&card);

    // Left edge of the texts. The card spans 40 to 260, so they start 40 past it, and a name 540
    // wide ends at 840, as far from the right edge of the well (880) as the card is from the left.
    constexpr float column = 300;
    auto& name = Unkeyed(kit::Label(
        top, "", {.at = kit::TopLeft(column, 30), .width = 540, .size = 54, .align = kit::Align::Left, .heavy = true}));
    tooltip.nameItem = engine::Ref(&Named(name, "Name"));
    Node& badge = top.AddChild("RarityBadge");
    kit::TopLeft(column - 6, 108).Apply(RectTransform::Of(badge), {250, 64});
    auto& badgeImage = badge.Add<Image>();
    // Drawn at the pill's own proportions and stretched by its slices: drawn at the badge's, it comes out a blob.
    badgeImage.Sprite = kit::Picture(kit::art::Pill, {96, 64}, {32, 30, 32, 30});
    badgeImage.Type = engine::ui::ImageType::Sliced;
    badgeImage.RaycastTarget = false;
    tooltip.rarityFrame = engine::Ref(&badgeImage);
    auto& rarity =
        Unkeyed(kit::Label(badge, "", {.at = kit::Fill(glm::vec4(14, 4, 14, 4)), .size = 34, .heavy = true}));
    rarity.Style.Color = glm::vec4(1);
    tooltip.nameRarity = engine::Ref(&Named(rarity, "Rarity"));
    auto& type = Unkeyed(kit::Label(top, "",
                                    {.at = kit::TopLeft(column + 270, 114),
                                     .width = 270,
                                     .size = 36,
                                     .color = kit::Muted,
                                     .align = kit::Align::Left}));
    tooltip.nameTypeEquipment = engine::Ref(&Named(type, "Type"));
    auto& level = Unkeyed(kit::Label(
        top, "",
        {.at = kit::TopLeft(column + 150, 200), .width = 200, .size = 40, .align = kit::Align::Left, .heavy = true}));
    kit::Title(top, "equipment_level",
               {.at = kit::TopLeft(column, 200), .width = 140, .size = 40, .align = kit::Align::Left});
    tooltip.textLevel = engine::Ref(&Named(level, "LevelText"));
    auto& guid = Unkeyed(kit::Label(top, "",
                                    {.at = kit::BottomRight(20, 10),
                                     .width = 200,
                                     .size = kit::MinTextSize,
                                     .color = kit::Rgb(0xc9c6f0, 0.45f),
                                     .align = kit::Align::Right}));
    tooltip.nameGuid = engine::Ref(&Named(guid, "Guid"));
}

// The strip sits 24 under the top section, which ends at 40 + 300 = 340, and ends itself at 484.
// The bonuses start another 24 lower, at 508, so a change of height in one section means moving
// those below it.
void BuildMainStat(Node& frame, TooltipItem_Equipment& tooltip) {
    Node& line = kit::Panel(frame, {.at = kit::Top(364), .size = {880, 120}});
    line.SetName("MainStat");
    Image& icon = Picture(line, "Icon", "ui/talents/icons/Damage.svg", {84, 84}, kit::Left(30));
    icon.PreserveAspect = true;
    tooltip.mainStatIcon = engine::Ref(&icon);
    auto& name = Unkeyed(kit::Label(
        line, "", {.at = kit::Left(132), .width = 420, .size = 44, .align = kit::Align::Left, .heavy = true}));
    tooltip.mainStatNameText = engine::Ref(&Named(name, "StatName"));
    auto& value = Unkeyed(kit::Label(line, "",
                                     {.at = kit::Right(36),
                                      .width = 300,
                                      .size = 56,
                                      .color = kit::Rgb(0x7ee07e),
                                      .align = kit::Align::Right,
                                      .heavy = true}));
    tooltip.mainStatBuffText = engine::Ref(&Named(value, "StatValue"));
    // The authored stat list the tooltip leaves alone.
    Node& unused = frame.AddChild("StatSection");
    unused.SetActive(false);
    tooltip.statSectionRoot = engine::Ref(&unused);
}

void BuildBonuses(Node& frame, TooltipItem_Equipment& tooltip) {
    // The well is the list's parent: it hides with the list when a piece has no tier bonuses.
    Node& section = kit::Well(frame, {.at = kit::Top(508), .size = {880, 600}});
    section.SetName("Bonuses");
    kit::Title(section, "equipment_bonuses", {.at = kit::Top(18), .width = 800, .size = 40});
    // The mask cuts off rows that scroll past the well's edges. Mask and scroll view sit on the
    // well itself, while the title is a child of the well and not of the content, so it stays put
    // as the rows move.
    section.Add<engine::ui::RectMask>();
    auto& scroll = section.Add<engine::ui::ScrollView>();
    scroll.Horizontal = false;
    Node& content = section.AddChild("Content");
    // Pinned by its top centre and created with no height: the size fitter below sets the height
    // from the rows, and the content grows downwards. Five rows take 78 + 5 * 96 + 4 * 6 + 16 =
    // 598 and fit the well's 600; a sixth makes the list scroll.
    RectTransform::Of(content).Place({0.5f, 1}, {0, 0}, {BonusRowWidth, 0}, {0.5f, 1});
    scroll.Content = engine::Ref(&RectTransform::Of(content));
    tooltip.statsScrollRect = engine::Ref(&scroll);
    auto& column = content.Add<engine::ui::VerticalLayoutGroup>();
    column.SetSpacing(6);
    column.SetPadding({0, 0, 78, 16}); // under the title
    // Lets the column set the size of its rows, which is why each row states a preferred width and
    // height.
    column.SetChildControl(true, true);
    column.SetChildForceExpand(false, false);
    column.SetChildAlignment(engine::ui::Alignment::UpperCenter);
    content.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                        engine::ui::ContentSizeFitter::Fit::PreferredSize);
    tooltip.LayoutRarityStat = engine::Ref(&content.Add<PanelItem_Layout>());
    tooltip.uiRarityStatPrefab = RarityStatRowPath;
}

void BuildActions(Node& frame, TooltipItem_Equipment& tooltip) {
    // The cost over the upgrade button, which stands left of the equip button; alone, the equip button is centred.
    auto& cost = Unkeyed(kit::Label(
        frame, "", {.at = kit::Bottom(196, -(ActionButtonSize.x + 40) / 2), .width = 420, .size = 40, .heavy = true}));
    // The label's offset of -(360 + 40) / 2 = -200 is the middle of the left button when two
    // buttons of 360 with a gap of 40 are centred. It stands at 196, which is 20 above the
    // buttons' top edge at 48 + 128 = 176.
    Node& costRoot = cost.GetNode();
    costRoot.SetName("UpgradeCost");
    tooltip.resourceRequirementRoot = engine::Ref(&costRoot);
    tooltip.textCostCoinUpgrade = engine::Ref(&cost);

    Node& row = kit::Row(frame, {.at = kit::Bottom(48), .gap = 40});
    row.SetName("Actions");
    auto upgrade = kit::Button(row, "equipment_upgrade", kit::Green, {.size = ActionButtonSize});
    upgrade.GetNode().SetName("BtnUpgrade");
    tooltip.upgradeBtn = engine::Ref(&upgrade.Get());
    tooltip.upgradeLabel = engine::Ref(upgrade.Text());
    // The chest lesson's hole takes in the cost over the button as well: the lesson is about what it costs.
    Node& upgradeAnchor =
        AddAnchor(upgrade.GetNode(), "TutAnchor_OpenChest", TooltipItem_Equipment::OpenChestUpgradeAnchorId);
    // The anchor starts out as large as the button. Moving its upper right corner by (20, 72) and
    // its lower left one by (-20, 0) turns 360 by 128 into 400 by 200, with the lower edge still
    // level with the button's.
    RectTransform::Of(upgradeAnchor).SetOffsetMax({UpgradeAnchorReach.x, UpgradeAnchorReach.y});
    RectTransform::Of(upgradeAnchor).SetOffsetMin({-UpgradeAnchorReach.x, 0});

    Node& actions = row.AddChild("LayoutAction");
    RectTransform::Of(actions).SetSizeDelta(ActionButtonSize);
    // The equip button fills this holder, and the row places the holder, so the holder has to
    // state the button's size for the row to keep room for it.
    auto& element = actions.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = ActionButtonSize.x;
    element.PreferredHeight = ActionButtonSize.y;
    tooltip.layoutAction = engine::Ref(&actions);
    auto equip = kit::Button(actions, "equipment_equip", kit::Yellow, {.at = kit::Fill(), .size = ActionButtonSize});
    equip.GetNode().SetName("BtnEquip");
    if (Label* label = equip.Text()) Unkeyed(*label);
    tooltip.equipBtn = engine::Ref(&equip.Get());

    // Never shown: only code reaches the quick upgrade.
    auto quick = kit::Button(frame, "equipment_upgrade", kit::Green, {.at = kit::Bottom(48), .size = ActionButtonSize});
    quick.GetNode().SetName("BtnQuickUpgrade");
    quick.GetNode().SetActive(false);
    tooltip.quickUpgradeBtn = engine::Ref(&quick.Get());
}

// Builds the dialog around a TooltipItem_Equipment on the root. The component comes first because
// the section builders store their parts in it, and the frame comes from kit::Dialog, which also
// supplies the close button and the dim looked up below.
void BuildTooltipItemEquipment(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& tooltip = root.Add<TooltipItem_Equipment>();
    tooltip.itemsInfoUi = ItemsInfoUiCatalog::Load();
    Node& panel = root.AddChild("Panel");
    RectTransform::Of(panel).Stretch();
    tooltip._panelRect = engine::Ref(&RectTransform::Of(panel));
    Node& frame = kit::Dialog(panel, {.size = TooltipSize});
    frame.SetName("Dialog");
    if (auto* close = kit::CloseButtonOf(frame)) {
        // The handler keeps a plain pointer to the tooltip. The button lives under the same root
        // as the tooltip component, so both belong to one tree. The back action is the one a tap
        // on the dim runs too.
        BaseHUD* hud = &tooltip;
        close->OnClick.Bind([hud] { hud->OnButtonBack(); });
    }
    // A tap on the dim closes the tooltip.
    if (Node* dim = panel.Find("Dim")) {
        dim->SetName("Backdrop");
        BaseHUD* hud = &tooltip;
        dim->Add<engine::ui::Button>().OnClick.Bind([hud] { hud->OnButtonBack(); });
    }
    BuildTopSection(frame, tooltip);
    BuildMainStat(frame, tooltip);
    BuildBonuses(frame, tooltip);
    BuildActions(frame, tooltip);
}

// Builds a small bubble over a backdrop that fills the screen. The bubble and its pointer are
// handed over as separate rects, so the tooltip can move them to the item it describes.
void BuildTooltipItemResource(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& tooltip = root.Add<TooltipItem_Resource>();
    Node& backdrop = root.AddChild("Backdrop");
    RectTransform::Of(backdrop).Stretch();
    backdrop.Add<engine::ui::ScreenWidthFill>();
    // Fully transparent, so the screen behind stays visible, yet the image is still there for the
    // button to be hit on. A tap outside the bubble closes it this way.
    backdrop.Add<Image>().Color = glm::vec4(0);
    BaseHUD* hud = &tooltip;
    backdrop.Add<engine::ui::Button>().OnClick.Bind([hud] { hud->OnButtonBack(); });
    Node& bubble = kit::Panel(root, {.at = kit::Centre(), .size = {600, 260}});
    bubble.SetName("Bubble");
    tooltip.posContent = engine::Ref(&RectTransform::Of(bubble));
    Node& frame = kit::Well(bubble, {.at = kit::TopLeft(24, 24), .size = {128, 128}});
    tooltip.imgBg = engine::Ref(frame.Get<Image>());
    Image& icon = Picture(frame, "Icon", "", {100, 100}, kit::Centre());
    icon.PreserveAspect = true;
    tooltip.iconItem = engine::Ref(&icon);
    tooltip.nameItem = engine::Ref(
        &Named(Unkeyed(kit::Label(
                   bubble, "",
                   {.at = kit::TopLeft(176, 24), .width = 400, .size = 42, .align = kit::Align::Left, .heavy = true})),
               "Name"));
    tooltip.descriptionItem = engine::Ref(&Named(Unkeyed(kit::Label(bubble, "",
                                                                    {.at = kit::TopLeft(176, 84),
                                                                     .width = 400,
                                                                     .height = 90,
                                                                     .size = 30,
                                                                     .color = kit::Muted,
                                                                     .align = kit::Align::Left})),
                                                 "Description"));
    tooltip.youOwn = engine::Ref(&Named(
        Unkeyed(kit::Label(
            bubble, "",
            {.at = kit::BottomLeft(24, 20), .width = 540, .size = 32, .align = kit::Align::Left, .heavy = true})),
        "YouOwn"));
    // The tail is 36 high and hangs 30 below the bubble's lower edge, so 6 of it overlap the
    // bubble and no gap shows between the two.
    Image& tail = Picture(bubble, "Pointer", "ui/cards/tooltip_tail.svg", {60, 36}, kit::Bottom(-30));
    tooltip.posTarget = engine::Ref(&RectTransform::Of(tail.GetNode()));
}

} // namespace

// Stays outside the unnamed namespace because the merge tab builds its rows with it too. The cards
// are stored in the order they are placed, left to right, which is the order the row's binding
// counts in.
void BuildEquipmentCellRow(Node& row) {
    auto& cells = row.Add<EquipmentCellView>();
    const int count = EquipmentBottomScroller::DefaultCellsPerRow;
    // Five cards and the four gaps between them: 5 * 176 + 4 * 18 = 952.
    const float width = count * CardSize + (count - 1) * CardGap;
    for (int index = 0; index < count; ++index) {
        Node& slot = row.AddChild("Card" + std::to_string(index));
        // Offset of the card's centre from the middle of the row. For five cards this gives -388,
        // -194, 0, 194 and 388, so the row is symmetrical for whatever count is used.
        const float x = -width / 2 + CardSize / 2 + index * (CardSize + CardGap);
        UI_InventoryGearCard& card = BuildInventoryGearCard(slot, CardSize);
        kit::Centre(x, 0).Apply(RectTransform::Of(slot), {CardSize, CardSize});
        card.SetShowLevelText(true);
        cells.rowCellViews.emplace_back(&card);
    }
}

// Has to run before one of these screens or the bonus row is created from its template. The
// builders run later, when a template is used, not during registration.
void RegisterEquipmentViews() {
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + HUDEquipment::HudName;
    // The equipment screen's template stands for the whole set: if it is there, the others were
    // registered along with it, and a repeated call changes nothing.
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(RarityStatRowPath, BuildRarityStatRow);
    engine::World::RegisterTemplate(path, BuildHUDEquipment);
    engine::World::RegisterTemplate(std::string(BaseManagerHUD::TemplateFolder) + HUDInventory::HudName,
                                    BuildHUDInventory);
    engine::World::RegisterTemplate(std::string(BaseManagerHUD::TemplateFolder) + TooltipItem_Equipment::HudName,
                                    BuildTooltipItemEquipment);
    engine::World::RegisterTemplate(std::string(BaseManagerHUD::TemplateFolder) + TooltipItem_Resource::HudName,
                                    BuildTooltipItemResource);
}

} // namespace marlow
