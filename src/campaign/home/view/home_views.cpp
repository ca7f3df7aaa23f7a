// The home screen over the dusk sky: the resource bar on top, the profile bar and the sound toggle under it, the
// chapter's title, level and progress, the tower with its boss in front, and the play button with the energy a
// run costs. The tab bar is a screen of its own, drawn over the bottom edge of whichever tab screen shows.
#include "campaign/home/view/home_views.h"
#include "sidemodes/view/side_mode_views.h"

#include <string>

#include "campaign/home/hud_main_game.h"
#include "campaign/home/main_tabs_bottom.h"
#include "campaign/home/ui_campaign_boss_preview.h"
#include "dailylibs/adapters/view/daily_lib_views.h"
#include "dailylibs/adapters/view/daily_mission_views.h"
#include "engine/anim/rig_player.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_rig.h"
#include "offers/chests/view/chest_views.h"
#include "offers/chests/view/ui_battle_chest_slots.h"
#include "offers/view/offer_home_buttons.h"
#include "progression/premium/view/premium_card_views.h"
#include "progression/profile/view/popup_edit_user_profile.h"
#include "tutorial/tutorial_anchor.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/home_sky.h"
#include "ui/kit/kit.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/ui_tab_button.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

constexpr glm::vec2 TowerSize{480, 640};
constexpr glm::vec2 BossBox{380, 440};
constexpr glm::vec2 PlaySize{560, 210};
constexpr float SoundIconSize = 72;
constexpr float TopButtonSize = 112;
// Seven buttons stack in one column from under the top bar down to the chest slots on a 16:9 phone.
constexpr float FeatureTile = 110;
constexpr float FeatureIcon = 84;
// Wider than the button, for its label ("Collection" in every language on one line).
constexpr float FeatureWidth = 168;
constexpr float FeatureColumnTop = 300;
// Room for the notice badge that stands over the top corner of the button below.
constexpr float FeatureGap = 20;
// Above the tab screens, which share the screen canvas's order; below the popups.
constexpr int TabBarSortOrder = 11;
constexpr float TabBarHeight = 196;
// From the bottom: the tab bar, the chest slots, then the play button just under the street.
constexpr float ChestSlotsBottom = TabBarHeight + 24;
constexpr float ChestSlotsHeight = 200;
constexpr float PlayBottom = ChestSlotsBottom + ChestSlotsHeight + 32;

using kit::Unkeyed;

using kit::Picture;

// The boss stands on the street in front of the tower's door, a little to the right.
void BuildBoss(Node& parent, HUDMainGame& home) {
    Node& host = parent.AddChild("BossImage");
    kit::Centre(250, 30).Apply(RectTransform::Of(host), BossBox);
    auto& image = host.Add<Image>();
    image.Color = glm::vec4(0); // no static picture: the figure is the boss
    image.RaycastTarget = false;
    auto& preview = host.Add<UI_CampaignBossPreview>();
    preview.previewSize = BossBox;
    Node& figure = host.AddChild("Figure");
    RectTransform::Of(figure).Place({0.5f, 0}, {0, 0}, BossBox, {0.5f, 0});
    figure.Add<engine::RigPlayer>();
    auto& rig = figure.Add<engine::ui::UiRig>();
    rig.Detail = 1.5f;
    preview.graphicReference = engine::Ref<engine::ui::UiRig>(rig);
    home.bossImg = engine::Ref<Image>(image);
    home.campaignBossPreview = engine::Ref<UI_CampaignBossPreview>(preview);
}

void BuildCampaign(Node& root, HUDMainGame& home) {
    auto& title = Unkeyed(kit::Title(root, "", {.at = kit::Top(300), .width = 960, .size = 84, .heavy = true}));
    title.GetNode().SetName("TextChapter");
    home.TextChapter = engine::Ref<Label>(title);
    auto& level = Unkeyed(kit::Label(root, "", {.at = kit::Top(408), .width = 700, .size = 42, .heavy = true}));
    level.GetNode().SetName("TextLevel");
    home.TextLevel = engine::Ref<Label>(level);
    auto& bar = kit::Bar(root, {.at = kit::Top(470), .size = {440, 40}, .style = kit::Yellow});
    bar.GetNode().SetName("CampaignProgress");
    home.CampaignProgressSlider = engine::Ref<kit::ProgressBar>(bar);

    Image& tower = Picture(root, "Tower", "ui/towers/tower_apartment.svg", TowerSize, kit::Centre(-90, 130));
    tower.PreserveAspect = true;
    home.towerImg = engine::Ref<Image>(tower);
    // The tower is the way into the chapter list.
    tower.RaycastTarget = true;
    auto& towerButton = tower.GetNode().Add<engine::ui::Button>();
    towerButton.PressedScale = 0.97f;
    towerButton.OnClick.Bind(home, &HUDMainGame::OnTowerClicked);
    BuildBoss(root, home);
}

void BuildPlay(Node& root, HUDMainGame& home) {
    auto play =
        kit::Button(root, "home_play", kit::Yellow, {.at = kit::Bottom(PlayBottom), .size = PlaySize, .textSize = 80});
    play.GetNode().SetName("StartBattleButton");
    if (Label* text = play.Text()) engine::ui::RectTransform::Of(text->GetNode()).SetAnchoredPosition({0, 26});
    auto& cost = Unkeyed(kit::Label(play.GetNode(), "",
                                    {.at = kit::Bottom(30), .width = 300, .size = 44, .heavy = true, .shrink = false}));
    cost.GetNode().SetName("TextUseEnergyToRun");
    home.StartBattleButton = engine::Ref<engine::ui::Button>(play.Get());
    Node& dot = play.GetNode().AddChild("PlayNoti");
    kit::TopRight(-8, -8).Apply(RectTransform::Of(dot), {56, 56});
    kit::AddBadge(dot).SetMark(true);
    dot.SetActive(false);
    home.playNotiIcon = engine::Ref<Node>(dot);
}

void BuildTopBar(Node& root, HUDMainGame& home) {
    Node& top = root.AddChild("TopBar");
    RectTransform::Of(top).Stretch();
    top.Add<engine::ui::SafeArea>();
    ResourceBar& resources = BuildResourceBar(top, {.at = kit::Top(28), .pillWidth = 300});
    home.resourceBar = engine::Ref<ResourceBar>(resources);
    if (Label* energy = resources.energyText.Get()) {
        // A tap on the energy pill offers more energy.
        auto& button = energy->GetNode().Parent()->Add<engine::ui::Button>();
        home.energyParentIconButton = engine::Ref<engine::ui::Button>(button);
    }

    Node& profile = root.GetWorld().Instantiate(UI_UserProfileBar::Build, &top, "UserProfileBar");
    kit::TopLeft(28, 150).Apply(RectTransform::Of(profile), RectTransform::Of(profile).SizeDelta());
    home.userProfileBar = engine::Ref<UI_UserProfileBar>(profile.Get<UI_UserProfileBar>());

    auto sound = kit::IconButton(top, "sound_on", kit::Blue, 112, kit::TopRight(28, 154));
    sound.GetNode().SetName("OnOffSoundButton");
    home.OnOffSoundButton = engine::Ref<engine::ui::Button>(sound.Get());
    // The two top icons are drawn at the size they are shown.
    if (Node* icon = sound.GetNode().Find("sound_on")) {
        RectTransform::Of(*icon).SetSizeDelta({SoundIconSize, SoundIconSize});
        if (auto* image = icon->Get<Image>()) {
            image->Sprite = kit::Picture(kit::art::Icon("sound_on"), {SoundIconSize, SoundIconSize});
            home.IconBlock = engine::Ref<Image>(*image);
        }
    }
    home.SoundOnSprite = kit::art::Icon("sound_on");
    home.SoundOffSprite = kit::art::Icon("sound_off");

    auto setting =
        kit::IconButton(top, "settings", kit::Blue, TopButtonSize, kit::TopRight(28 + TopButtonSize + 20, 154));
    setting.GetNode().SetName("SettingButton");
    if (Node* icon = setting.GetNode().Find("settings")) {
        RectTransform::Of(*icon).SetSizeDelta({SoundIconSize, SoundIconSize});
        if (auto* image = icon->Get<Image>())
            image->Sprite = kit::Picture(kit::art::Icon("settings"), {SoundIconSize, SoundIconSize});
    }
    home.settingButton = engine::Ref<engine::ui::Button>(setting.Get());
}

// The feature buttons stand in two columns beside the tower, as in the campaign's look.
void BuildFeatureColumns(Node& root, HUDMainGame& home) {
    for (const auto& [name, at, pivotX] : {std::tuple{"LeftFeatures", kit::TopLeft(28, FeatureColumnTop), 0.0f},
                                           std::tuple{"RightFeatures", kit::TopRight(28, FeatureColumnTop), 1.0f}}) {
        Node& column = kit::Column(root, {.at = at, .gap = FeatureGap, .size = {FeatureWidth, 0}});
        column.SetName(name);
        // Hung from its top outer corner, so that the column grows downwards and stays inside the screen's edge.
        RectTransform::Of(column).SetPivot({pivotX, 1});
        if (auto* layout = column.Get<engine::ui::VerticalLayoutGroup>())
            layout->SetChildAlignment(engine::ui::Alignment::UpperCenter);
    }
    Node& left = *root.Find("LeftFeatures");
    Node& right = *root.Find("RightFeatures");
    // The daily reward and the seven-day challenge, then the daily tasks.
    BuildDailyLibButtons(left, right, home);
    BuildDailyMissionHomeButton(root);
    HomeFeatureButton missions =
        BuildHomeFeatureButton(left, "MissionButton", "icons/features/missions.svg", "home_missions", false);
    home.missionButton = engine::Ref<engine::ui::Button>(*missions.Button);
    home._missionRoot = engine::Ref<Node>(*missions.Root);
    HomeFeatureButton afk =
        BuildHomeFeatureButton(left, "AfkButton", "icons/features/afk.svg", "afk_home_button", true);
    home.patrolButton = engine::Ref<engine::ui::Button>(*afk.Button);
    home.afkLockFunction = engine::Ref<Node>(*afk.Lock);
    home.afkNotiIconView = engine::Ref<NotiIconView>(*afk.Dot);
    HomeFeatureButton collection =
        BuildHomeFeatureButton(right, "CollectionButton", "icons/features/collection.svg", "home_collection", false);
    home.collectionButton = engine::Ref<engine::ui::Button>(*collection.Button);
    home.collectionNotiIconView = engine::Ref<NotiIconView>(*collection.Dot);
    home.collectionRoot = engine::Ref<Node>(*collection.Root);
    BuildPremiumCardHomeButton(root, right);
    // The chapter reward, growth fund and starter pack buttons.
    BuildOfferHomeButtons(left, right, root, home);
    BuildSideModeHomeButton(right, home);
}

void BuildHUDMainGame(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    Image& sky = kit::HomeSky(root);
    sky.Type = engine::ui::ImageType::Simple;
    auto& home = root.Add<HUDMainGame>();
    BuildCampaign(root, home);
    BuildPlay(root, home);
    // Under the play button, above the tab bar: the chests won in runs.
    home._battleChestUi =
        engine::Ref<UI_BattleChestSlots>(BuildBattleChestSlotBar(root, kit::Bottom(ChestSlotsBottom)));
    BuildFeatureColumns(root, home);
    BuildTopBar(root, home);
}

// ---- the tab bar

struct TabLook {
    TabButtonEnum Tab;
    const char* Icon; // a picture path
};
constexpr TabLook TabLooks[] = {
    {TabButtonEnum::Shop, "ui/home/tab_shop.svg"},    {TabButtonEnum::Equipment, "ui/home/tab_equipment.svg"},
    {TabButtonEnum::Main, "ui/home/tab_battle.svg"},  {TabButtonEnum::Talent, "icons/star.svg"},
    {TabButtonEnum::LeaderBoard, "icons/trophy.svg"},
};

// The screens of the tabs; a tab whose screen does not exist yet has no entry.
DictTabToHUD TabScreens() {
    DictTabToHUD table;
    const std::pair<TabButtonEnum, EnumHUD> all[] = {{TabButtonEnum::Shop, EnumHUD::HUDShop},
                                                     {TabButtonEnum::Equipment, EnumHUD::HUDEquipment},
                                                     {TabButtonEnum::Main, EnumHUD::HUDMainGame},
                                                     {TabButtonEnum::Talent, EnumHUD::HUDTalents},
                                                     {TabButtonEnum::LeaderBoard, EnumHUD::HUD_LeaderBoard}};
    for (const auto& [tab, screen] : all)
        if (engine::World::HasTemplate(std::string(BaseManagerHUD::TemplateFolder) + engine::EnumName(screen)))
            table.emplace_back(tab, screen);
    return table;
}

UITabButton& BuildTab(Node& row, const TabLook& look) {
    auto& tab = row.AddChild(std::string("Tab_") + engine::EnumName(look.Tab)).Add<UITabButton>();
    Node& node = tab.GetNode();
    tab.tabType = look.Tab;
    RectTransform::Of(node).SetSizeDelta({tab.normalWidth, tab.normalHeight});
    tab.unSelectedSprite = kit::Picture(kit::art::TabOff, {tab.selectedWidth, tab.selectedHeight}, glm::vec4(40));
    tab.selectedSprite = kit::Picture(kit::art::TabOn, {tab.selectedWidth, tab.selectedHeight}, glm::vec4(40));
    tab.lockedFrameSprite = tab.unSelectedSprite;
    auto& background = node.Add<Image>();
    background.Sprite = tab.unSelectedSprite;
    background.Type = engine::ui::ImageType::Sliced;
    tab.background = engine::Ref<Image>(background);
    auto& button = node.Add<engine::ui::Button>();
    tab.button = engine::Ref<engine::ui::Button>(button);

    Node& icon = node.AddChild("Icon");
    RectTransform::Of(icon).Place({0.5f, 0.5f}, {0, 6}, {tab.normalIconSize, tab.normalIconSize});
    auto& iconImage = icon.Add<Image>();
    iconImage.Sprite = kit::Picture(look.Icon, {tab.normalIconSize, tab.normalIconSize});
    iconImage.PreserveAspect = true;
    iconImage.RaycastTarget = false;
    tab.icon = engine::Ref<Image>(iconImage);
    tab.lockedSprite = kit::Picture(kit::art::Icon("lock"), {tab.normalIconSize, tab.normalIconSize});

    auto& label = Unkeyed(kit::Label(node, "", {.at = kit::Bottom(8), .width = 300, .size = 40, .heavy = true}));
    label.GetNode().SetName("Label");
    label.GetNode().SetActive(false);
    tab.label = engine::Ref<Label>(label);

    Node& dot = node.AddChild("Noti");
    kit::TopRight(10, 10).Apply(RectTransform::Of(dot), {56, 56});
    dot.Add<NotiIconView>();
    kit::AddBadge(dot).SetMark(true);
    dot.SetActive(false);
    tab.notiIcon = engine::Ref<Node>(dot);
    // The chest lesson points at the Equipment tab under an id of its own; the gear lesson's id goes on the tab's
    // button when that lesson opens.
    if (look.Tab == TabButtonEnum::Equipment) {
        Node& anchor = node.AddChild("TutAnchor_OpenChest");
        RectTransform::Of(anchor).Stretch();
        anchor.Add<TutorialAnchor>().ArchorID = HUDMainGame::OpenChestEquipmentTabAnchorId;
    }
    return tab;
}

void BuildMainTabsBottom(Node& root) {
    RectTransform::Of(root).Stretch();
    auto& canvas = root.Add<engine::ui::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortOrder(TabBarSortOrder);
    root.Add<engine::ui::CanvasGroup>();
    Node& strip = root.AddChild("Strip");
    RectTransform::Of(strip).Place({0.5f, 0}, {0, 0}, {kit::DesignSize.x + 40, TabBarHeight - 40}, {0.5f, 0});
    auto& back = strip.Add<Image>();
    back.Sprite = kit::Picture(kit::art::Well, {kit::DesignSize.x + 40, TabBarHeight - 40}, glm::vec4(40));
    back.Type = engine::ui::ImageType::Sliced;
    auto& bar = root.Add<MainTabsBottom>();
    Node& row = kit::Row(root, {.at = kit::Bottom(0), .gap = 4, .size = {0, 0}});
    RectTransform::Of(row).SetPivot({0.5f, 0});
    if (auto* layout = row.Get<engine::ui::HorizontalLayoutGroup>())
        layout->SetChildAlignment(engine::ui::Alignment::LowerCenter);
    for (const TabLook& look : TabLooks)
        bar.tabButtons.emplace_back(BuildTab(row, look));
    bar.dictTabToHUD = TabScreens();
}

} // namespace

HomeFeatureButton BuildHomeFeatureButton(Node& column, std::string name, std::string_view picture,
                                         std::string_view labelKey, bool lockable, FeatureButtonOn on) {
    HomeFeatureButton built;
    Node& root = column.AddChild(std::move(name));
    RectTransform::Of(root).SetSizeDelta({FeatureWidth, FeatureTile + 40});
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = FeatureWidth;
    element.PreferredHeight = FeatureTile + 40;
    Node& tile = root.AddChild("Tile");
    kit::Top(0).Apply(RectTransform::Of(tile), {FeatureTile, FeatureTile});
    auto& face = tile.Add<Image>();
    face.Sprite = kit::Picture(kit::art::Panel, {FeatureTile, FeatureTile}, glm::vec4(44));
    face.Type = engine::ui::ImageType::Sliced;
    Image& icon = Picture(tile, "Icon", picture, {FeatureIcon, FeatureIcon}, kit::Centre(0, 4));
    icon.PreserveAspect = true;
    built.Button = &(on == FeatureButtonOn::Whole ? root : tile).Add<engine::ui::Button>();
    built.Button->TargetGraphic = engine::Ref<engine::ui::Graphic>(face);
    kit::Title(root, labelKey, {.at = kit::Bottom(0), .width = FeatureWidth, .size = 30});
    if (lockable) {
        Node& lock = tile.AddChild("LockFunction");
        RectTransform::Of(lock).Stretch();
        // The tile's own rounded panel, darkened, so that the shade keeps to the tile's corners.
        auto& shade = lock.Add<Image>();
        shade.Sprite = face.Sprite;
        shade.Type = engine::ui::ImageType::Sliced;
        shade.Color = kit::Rgb(0x1b1733, 0.55f);
        shade.RaycastTarget = false;
        kit::Icon(lock, "lock", 56, kit::Centre()).RaycastTarget = false;
        built.Lock = &lock;
    }
    Node& dot = tile.AddChild("Noti");
    kit::TopRight(-12, -12).Apply(RectTransform::Of(dot), {56, 56});
    built.Dot = &dot.Add<NotiIconView>();
    kit::AddBadge(dot).SetMark(true);
    dot.SetActive(false);
    built.Root = &root;
    return built;
}

void RegisterHomeViews() {
    RegisterBossPreviewTemplates();
    const std::string home = std::string(BaseManagerHUD::TemplateFolder) + HUDMainGame::HudName;
    if (!engine::World::HasTemplate(home)) engine::World::RegisterTemplate(home, BuildHUDMainGame);
    const std::string tabs = std::string(BaseManagerHUD::TemplateFolder) + MainTabsBottom::HudName;
    if (!engine::World::HasTemplate(tabs)) engine::World::RegisterTemplate(tabs, BuildMainTabsBottom);
}

} // namespace marlow
