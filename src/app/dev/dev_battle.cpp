#include "app/dev/dev_battle.h"

#include <string>
#include <vector>

#include "battlebag/battle_bag_item_data.h"
#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/units/agent.h"
#include "combat/units/agent_config.h"
#include "combat/units/unit_manager.h"
#include "engine/core/log.h"
#include "engine/render/box_renderer.h"
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "map/templates/map_box_builder.h"
#include "map/templates/map_theme_looks.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"

namespace marlow::dev {
namespace {

constexpr const char* LogKey = "[Dev]";
constexpr const char* StageName = "DevBattle";
// World units: one room of the building, the camera far enough back that it fills the portrait screen's width.
constexpr glm::vec3 RoomSize{2.9f, 2.3f, 2.6f};
constexpr float FloorY = -RoomSize.y * 0.5f;
constexpr float SquadGap = 0.5f; // from the room's middle to each squad
// The squads: the hero against an apartment room's three kinds.
constexpr const char* HeroId = "Agent_Guard";
constexpr const char* RoomEnemies[] = {"Enemy_Apartment_Rat", "Enemy_Apartment_Blob", "Enemy_Apartment_Roach"};
// The hero's bag weapons in the room, with their levels: spawned as a run spawns a bag's weapons, each hovers round
// the hero and takes its own turns.
constexpr std::pair<const char*, int> BagWeapons[] = {{"Handgun", 1}, {"Knife", 2}, {"Bat", 5}, {"SMG", 3}};
constexpr int OverPanelSortOrder = 25; // over the panel (15), under the popups' toasts

std::string Text(std::string_view key) { return LocalizationManager::Instance().Get(key); }

engine::BoxRenderer& Box(engine::Node& parent, std::string name, glm::vec3 at, glm::vec3 size, glm::vec4 color) {
    engine::Node& node = parent.AddChild(std::move(name));
    node.SetLocalPosition(at);
    auto& box = node.Add<engine::BoxRenderer>();
    box.SetSize(size);
    box.SetAllFaceColors(color);
    return box;
}

// An apartment's furniture against the back wall, in the theme's colours as the building draws them: a sofa with
// its cushion, a potted plant, and a framed landscape over the sofa.
void BuildFurniture(engine::Node& stage, const maptemplates::ThemeLook& look) {
    using maptemplates::Shade;
    const float back = RoomSize.z * 0.5f;
    const glm::vec4 sofa = look.Furniture[0];
    const glm::vec3 seat{1.1f, 0.22f, 0.38f};
    const float sofaX = -0.75f;
    Box(stage, "SofaSeat", {sofaX, FloorY + seat.y / 2, back - 0.12f - seat.z / 2}, seat, sofa);
    Box(stage, "SofaBack", {sofaX, FloorY + 0.22f, back - 0.07f}, {seat.x, 0.44f, 0.12f}, Shade(sofa, 0.9f));
    for (const float side : {-1.0f, 1.0f})
        Box(stage, side < 0 ? "SofaArmL" : "SofaArmR",
            {sofaX + side * (seat.x / 2 - 0.05f), FloorY + 0.15f, back - 0.12f - seat.z / 2}, {0.1f, 0.3f, seat.z},
            Shade(sofa, 0.85f));
    Box(stage, "SofaCushion", {sofaX - 0.25f, FloorY + seat.y + 0.07f, back - 0.2f}, {0.22f, 0.15f, 0.08f},
        look.Furniture[3]);

    const float plantX = 1.1f;
    Box(stage, "PlantPot", {plantX, FloorY + 0.09f, back - 0.3f}, {0.18f, 0.18f, 0.18f}, look.Trim);
    Box(stage, "PlantLeaves", {plantX, FloorY + 0.38f, back - 0.3f}, {0.26f, 0.4f, 0.24f}, kit::Rgb(0x5fd35f));
    Box(stage, "PlantTop", {plantX, FloorY + 0.64f, back - 0.3f}, {0.16f, 0.13f, 0.16f}, kit::Rgb(0x2f9647));

    // The picture: a wooden frame, a dusk sky and a green hill, each a thin layer in front of the last.
    const glm::vec2 frame{0.7f, 0.45f};
    const float frameY = 0.35f;
    Box(stage, "Frame", {0, frameY, back - 0.02f}, {frame.x, frame.y, 0.03f}, look.Trim);
    Box(stage, "Picture", {0, frameY, back - 0.04f}, {frame.x - 0.08f, frame.y - 0.08f, 0.01f}, look.Furniture[1]);
    Box(stage, "Hill", {0.08f, frameY - 0.09f, back - 0.05f}, {frame.x - 0.26f, 0.11f, 0.01f}, kit::Rgb(0x5fd35f));
    Box(stage, "Sun", {-0.18f, frameY + 0.07f, back - 0.05f}, {0.09f, 0.09f, 0.01f}, kit::Rgb(0xffc533));
}

void BuildRoom(engine::Node& stage) {
    engine::Node& cameraNode = stage.AddChild("Camera");
    cameraNode.SetTag("MainCamera");
    cameraNode.SetLocalPosition({0, -0.2f, -8.5f});
    auto& camera = cameraNode.Add<engine::Camera>();
    camera.SetFieldOfView(30);
    camera.SetFarClip(100);
    camera.SetBackgroundColor(kit::Backdrop);
    auto& dusk = stage.AddChild("Dusk").Add<engine::Light>();
    dusk.SetKind(engine::LightKind::Ambient);
    dusk.SetColor({0.42f, 0.40f, 0.62f});

    auto& room = Box(stage, "Room", {0, 0, 0}, RoomSize, kit::Rgb(0xf2c98a));
    room.SetInside(true);
    room.SetFaceShown(engine::render::BoxFace::Front, false);
    room.SetFaceColor(engine::render::BoxFace::Bottom, kit::Rgb(0xc98a4a));
    room.SetFaceColor(engine::render::BoxFace::Top, kit::Rgb(0xf2c98a) * 0.8f);
    auto& lamp = stage.AddChild("Lamp").Add<engine::Light>();
    lamp.GetNode().SetLocalPosition({0, RoomSize.y * 0.38f, -0.2f});
    lamp.SetColor({1, 0.85f, 0.6f});
    lamp.SetIntensity(1.6f);
    lamp.SetRange(4.2f);
    Box(stage, "Shade", {0, RoomSize.y * 0.5f - 0.08f, 0.2f}, {0.5f, 0.14f, 0.3f}, kit::Rgb(0xfff3c4));
    BuildFurniture(stage, maptemplates::LookOf(ThemeType::Apartment));
    Box(stage, "Street", {0, FloorY - 0.35f, 0}, {16, 0.6f, RoomSize.z + 2}, kit::Rgb(0x2b2757));
}

// The open battle room: its squads, the screens it hid and its buttons.
class DevBattle : public engine::Component {
public:
    std::vector<engine::Ref<engine::Node>> hidden;
    // Shows who won once the battle ends (the toasts are hidden with the screens).
    engine::Ref<engine::ui::Label> result;

    void Fight() {
        auto* manager = BattleTurnBaseManager::Instance();
        if (!manager) return;
        manager->StopAllBattles();
        ClearSquads();
        if (result) result->SetText("");
        GroupUnit& heroes = Squad("Heroes", -SquadGap, {HeroId});
        if (auto* hero = dynamic_cast<Agent*>(heroes.Leader())) Arm(*hero);
        // The run screen's leader panel follows the hero while the room stands in for a run.
        if (auto* hud = HUDBattle::Instance()) hud->SetupStatPlayer(heroes.Leader());
        GroupUnit& enemies =
            Squad("Enemies", SquadGap, std::vector<const char*>(std::begin(RoomEnemies), std::end(RoomEnemies)));
        manager->StartBattle(
            &heroes, &enemies,
            [label = result](BattleInstance& battle) {
                bool heroesStand = false;
                for (const auto& unit : battle.TeamA)
                    if (unit && unit->Stats && !unit->Stats->isDead) heroesStand = true;
                engine::Log::Info("{} The battle ended after {} turns: {}", LogKey, battle.TurnCount,
                                  heroesStand ? "the heroes won" : "the enemies won");
                if (label) label->SetText(Text(heroesStand ? "dev_battle_won" : "dev_battle_lost"));
            },
            false, true, glm::vec3(1, 0, 0));
    }

    void Close() {
        if (auto* manager = BattleTurnBaseManager::Instance()) manager->StopAllBattles();
        ClearSquads();
        for (auto& node : hidden)
            if (node) node->SetActive(true);
        GetNode().Destroy();
    }

private:
    GroupUnit& Squad(const char* name, float x, const std::vector<const char*>& members) {
        engine::Node& node = GetNode().AddChild(name);
        node.SetWorldPosition({x, FloorY, 0});
        auto& squad = node.Add<GroupUnit>();
        for (const char* id : members)
            if (auto* agent = UnitManager::SpawnAgent<Agent>(id, node.WorldPosition(), &GetNode()))
                squad.AddNewTeamMember(nullptr, agent);
        squads_.push_back(engine::Ref<GroupUnit>(squad));
        return squad;
    }
    // Outside a bag: no skill cell lifts their attack.
    static void Arm(Agent& hero) {
        for (auto [id, level] : BagWeapons) {
            const BattleBagItemData entry(id, {}, 0, level);
            PlayerInstance::TrySpawnWeaponOnAgent(&hero, &entry, nullptr);
        }
    }
    void ClearSquads() {
        for (auto& squad : squads_)
            // The run reset's squad clean-up: the members go back to their pools, then the squad.
            if (squad) squad->RemoveGroupUnit();
        squads_.clear();
        std::vector<Agent*> left;
        GetNode().GetAllInChildren<Agent>(left, true);
        for (Agent* agent : left)
            agent->GetNode().Destroy();
    }

    std::vector<engine::Ref<GroupUnit>> squads_;
};

void BuildButtons(engine::Node& root, DevBattle& battle) {
    root.Add<engine::ui::Canvas>().SetSortOrder(OverPanelSortOrder);
    auto& rootScaler = root.Add<engine::ui::CanvasScaler>();
    rootScaler.MatchWidthOrHeight = 0.5f;
    rootScaler.KeepReferenceWhole = true;
    engine::Ref<DevBattle> owner(battle);
    battle.result = engine::Ref<engine::ui::Label>(
        kit::Title(root, "dev_battle_title", {.at = kit::Top(260), .width = 900, .size = 72, .heavy = true}));
    // Above the run screen's bottom panel.
    kit::Button(root, "dev_battle_again", kit::Yellow, {.at = kit::Bottom(360, -190), .size = {340, 124}})
        .OnClick([owner] {
            if (owner) owner->Fight();
        });
    kit::Button(root, "dev_battle_close", kit::Red, {.at = kit::Bottom(360, 190), .size = {340, 124}}).OnClick([owner] {
        if (owner) owner->Close();
    });
}

} // namespace

void OpenDevBattle() {
    engine::World& world = engine::World::Require();
    if (auto* open = world.FindFirst<DevBattle>()) {
        open->Fight();
        return;
    }
    engine::Scene& scene = world.ActiveScene();
    // The screens and the panel would cover the room: hidden while it is open.
    std::vector<engine::Ref<engine::Node>> hidden;
    // Shows who won once the battle ends (the toasts are hidden with the screens).
    engine::Ref<engine::ui::Label> result;
    // The screens make way for the room: the main scene's canvases, and the screens of the canvas kept across
    // loads (the home screen's, which also carries the fighters' HP bars, so the canvas itself stays).
    for (engine::Scene* owner : {&scene, &world.PersistentScene()}) {
        std::vector<engine::ui::Canvas*> canvases;
        owner->Root().GetAllInChildren<engine::ui::Canvas>(canvases);
        for (engine::ui::Canvas* canvas : canvases) {
            engine::Node& node = canvas->GetNode();
            if (!node.ActiveSelf() || (node.Parent() && node.Parent() != &owner->Root())) continue;
            if (node.Get<ScreenManagerHUD>()) {
                for (size_t i = 0; i < node.ChildCount(); ++i)
                    if (engine::Node& child = node.Child(i); child.ActiveSelf() && child.Get<BaseHUD>())
                        hidden.push_back(engine::Ref<engine::Node>(child));
                continue;
            }
            if (owner == &scene) hidden.push_back(engine::Ref<engine::Node>(node));
        }
    }
    // The room brings its own dusk and lamp: the building's white light would wash it out.
    for (size_t i = 0; i < scene.Root().ChildCount(); ++i)
        if (engine::Node& node = scene.Root().Child(i); node.ActiveSelf() && node.Get<engine::Light>())
            hidden.push_back(engine::Ref<engine::Node>(node));
    // The room's camera is the main one while it is open: the HP bars follow the units through it.
    std::vector<engine::Camera*> cameras;
    scene.Root().GetAllInChildren<engine::Camera>(cameras);
    for (engine::Camera* camera : cameras)
        if (camera->GetNode().CompareTag("MainCamera") && camera->GetNode().ActiveSelf())
            hidden.push_back(engine::Ref<engine::Node>(camera->GetNode()));
    if (!world.FindFirst<BattleTurnBaseManager>()) scene.CreateNode("BattleManager").Add<BattleTurnBaseManager>();
    if (!world.FindFirst<UnitManager>()) scene.CreateNode("UnitManager").Add<UnitManager>();
    engine::Node& stage = scene.CreateNode(StageName);
    BuildRoom(stage);
    auto& battle = stage.Add<DevBattle>();
    for (auto& node : hidden)
        node->SetActive(false);
    battle.hidden = std::move(hidden);
    // The run screen over the room, so that its HP bars and leader panel can be seen before a run shows them.
    engine::Node& hudCanvas = stage.AddChild("RunScreen");
    hudCanvas.Add<engine::ui::Canvas>().SetSortOrder(OverPanelSortOrder - 1);
    auto& hudCanvasScaler = hudCanvas.Add<engine::ui::CanvasScaler>();
    hudCanvasScaler.MatchWidthOrHeight = 0.5f;
    hudCanvasScaler.KeepReferenceWhole = true;
    if (engine::Node* screen =
            world.Instantiate(std::string(BaseManagerHUD::TemplateFolder) + HUDBattle::HudName, &hudCanvas))
        if (auto* hud = screen->Get<HUDBattle>()) hud->Show(true);
    world.Instantiate([&battle](engine::Node& root) { BuildButtons(root, battle); }, &stage, "DevBattleButtons");
    engine::Log::Info("{} The battle room is open", LogKey);
    battle.Fight();
}

} // namespace marlow::dev
