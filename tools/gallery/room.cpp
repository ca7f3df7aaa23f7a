// The cutaway: two rooms of a building at dusk, real boxes lit from inside, seen through a perspective camera,
// with a rigged figure in each.
#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/render/box_renderer.h"
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "gallery.h"
#include "ui/kit/kit.h"

namespace gallery {
namespace kit = marlow::kit;
using engine::BoxRenderer;
using engine::Node;
using engine::render::BoxFace;

namespace {

// World units: a room is about three wide; the camera stands back so that the building fills the upper screen.
constexpr glm::vec3 RoomSize{2.9f, 2.3f, 2.6f};
constexpr float Wall = 0.14f;
// Lifts the building into the band between the title and the page panel.
constexpr float RoomsY = 2.45f;

// Two figures of the squad rig sparring: each breathes (idle) and strikes every few seconds, and the other flinches
// when the blow lands.
class Sparring : public engine::Component {
public:
    float Every = 4;        // seconds between strikes
    float FirstAfter = 1.5; // seconds before the first
    engine::Ref<engine::RigPlayer> Opponent;

protected:
    void Start() override {
        next_ = FirstAfter;
        Player().OnEvent.Add(*this, &Sparring::Struck);
    }
    void Update() override {
        time_ += GetWorld().GetClock().DeltaTime();
        if (time_ < next_) return;
        next_ += Every;
        Player().SetAnimation("attack", false);
        Player().QueueAnimation("idle", true);
    }

private:
    engine::RigPlayer& Player() { return *GetNode().Get<engine::RigPlayer>(); }
    void Struck(const std::string& event) {
        if (event != "strike" || !Opponent) return;
        Opponent->SetAnimation("hit", false);
        Opponent->QueueAnimation("idle", true);
    }

    float time_ = 0;
    float next_ = 0;
};

BoxRenderer& Box(Node& parent, std::string name, glm::vec3 at, glm::vec3 size, glm::vec4 color) {
    Node& node = parent.AddChild(std::move(name));
    node.SetLocalPosition(at);
    auto& box = node.Add<BoxRenderer>();
    box.SetSize(size);
    box.SetAllFaceColors(color);
    return box;
}

void Room(Node& parent, std::string name, glm::vec3 at, glm::vec4 wall, glm::vec4 floor, glm::vec3 light) {
    auto& room = Box(parent, std::move(name), at, RoomSize, wall);
    room.SetInside(true);
    room.SetFaceShown(BoxFace::Front, false);
    room.SetFaceColor(BoxFace::Bottom, floor);
    room.SetFaceColor(BoxFace::Top, wall * 0.8f);
    room.SetFaceColor(BoxFace::Back, wall * 1.05f);
    Node& lamp = room.GetNode().AddChild("Lamp");
    lamp.SetLocalPosition({0, RoomSize.y * 0.38f, -0.2f});
    auto& point = lamp.Add<engine::Light>();
    point.SetColor(light);
    point.SetIntensity(1.6f);
    point.SetRange(4.2f);
    // The shade of the ceiling lamp.
    Box(room.GetNode(), "Shade", {0, RoomSize.y * 0.5f - 0.08f, 0.2f}, {0.5f, 0.14f, 0.3f}, kit::Rgb(0xfff3c4));
}

Node& Cutout(Node& parent, std::string name, std::string_view picture, glm::vec2 pictureSize, float height,
             glm::vec3 at) {
    Node& node = parent.AddChild(std::move(name));
    node.SetLocalPosition(at);
    auto& sprite = node.Add<engine::SpriteRenderer>();
    const auto region = kit::Picture(picture, pictureSize);
    sprite.SetSprite(region);
    sprite.SetPixelsPerUnit(region.PixelSize.y > 0 ? region.PixelSize.y / height : 100);
    sprite.SetPivot({0.5f, 0});
    return node;
}

// A squad figure in a skin (with a weapon merged over it, if named), standing at `at` (its feet), `height` world
// units tall, facing right or left.
engine::RigPlayer& RigFigure(Node& parent, std::string name, std::string_view skin, std::string_view weapon,
                             float height, bool facingLeft, glm::vec3 at) {
    Node& node = parent.AddChild(std::move(name));
    node.SetLocalPosition(at);
    auto& player = node.Add<engine::RigPlayer>();
    node.Add<engine::RigRenderer>();
    if (!player.SetRig("rigs/squad.json") || !player.SetSkin(skin, weapon)) return player;
    player.SetAnimation("idle", true);
    player.Advance(0);
    // Scaled from the height of the pictures in the first pose of the idle.
    const auto bounds = player.LocalBounds();
    const float scale = bounds && bounds->Size().y > 0 ? height / bounds->Size().y : 1;
    node.SetLocalScale({facingLeft ? -scale : scale, scale, 1});
    return player;
}

} // namespace

void BuildRoom(engine::Scene& scene) {
    Node& cameraNode = scene.CreateNode("Camera");
    cameraNode.SetTag("MainCamera");
    // From far back with a narrow view the cutaway reads as a front view, with only a little of each ceiling.
    cameraNode.SetLocalPosition({0, 0, -26});
    auto& camera = cameraNode.Add<engine::Camera>();
    camera.SetFieldOfView(32);
    camera.SetFarClip(100);
    camera.SetBackgroundColor(kit::Backdrop);

    Node& ambient = scene.CreateNode("Dusk");
    auto& dusk = ambient.Add<engine::Light>();
    dusk.SetKind(engine::LightKind::Ambient);
    dusk.SetColor({0.42f, 0.40f, 0.62f});

    Node& building = scene.CreateNode("Building");
    building.SetLocalPosition({0, RoomsY, 0});
    const float half = RoomSize.x * 0.5f + Wall * 0.5f;
    // The outer shell: walls between and around the rooms, the roof and the street.
    const glm::vec4 brick = kit::Rgb(0x8f4a4a);
    Box(building, "Roof", {0, RoomSize.y * 0.5f + 0.16f, 0},
        {RoomSize.x * 2 + Wall * 3 + 0.3f, 0.18f, RoomSize.z + 0.3f}, kit::Rgb(0xaab2c8));
    Box(building, "Chimney", {-1.8f, RoomSize.y * 0.5f + 0.5f, 0.6f}, {0.5f, 0.55f, 0.5f}, kit::Rgb(0x747c99));
    Box(building, "WallLeft", {-RoomSize.x - Wall, 0, 0}, {Wall, RoomSize.y, RoomSize.z}, brick);
    Box(building, "WallMiddle", {0, 0, 0}, {Wall, RoomSize.y, RoomSize.z}, brick);
    Box(building, "WallRight", {RoomSize.x + Wall, 0, 0}, {Wall, RoomSize.y, RoomSize.z}, brick);
    Box(building, "Street", {0, -RoomSize.y * 0.5f - 0.35f, 0}, {16, 0.6f, RoomSize.z + 2}, kit::Rgb(0x2b2757));
    Box(building, "Kerb", {0, -RoomSize.y * 0.5f - 0.06f, -RoomSize.z * 0.5f - 0.6f}, {16, 0.04f, 0.5f},
        kit::Rgb(0x5b57a0));

    // The town at dusk behind: dark blocks with a few lit windows, and the moon.
    const float skyline[][3] = {{-4.4f, 3.7f, 1.6f}, {-2.5f, 3.0f, 1.4f}, {2.4f, 3.3f, 1.5f}, {4.4f, 3.9f, 1.7f}};
    for (const auto& block : skyline) {
        Box(building, "Block", {block[0], -RoomSize.y * 0.5f + block[1] * 0.5f, 5}, {block[2], block[1], 1},
            kit::Rgb(0x3b3770));
        Box(building, "Window", {block[0] - 0.3f, -RoomSize.y * 0.5f + block[1] * 0.7f, 4.48f}, {0.3f, 0.35f, 0.04f},
            kit::Rgb(0xffe08a));
    }
    Node& moon = Cutout(building, "Moon", "gallery/moon.svg", {160, 160}, 1.4f, {-3.5f, RoomSize.y * 0.5f + 0.9f, 4});
    (void)moon;

    Room(building, "LivingRoom", {-half, 0, 0}, kit::Rgb(0xf2c98a), kit::Rgb(0xc98a4a), {1, 0.85f, 0.6f});
    Room(building, "Lab", {half, 0, 0}, kit::Rgb(0x7fcfb8), kit::Rgb(0x4f8f86), {0.75f, 1, 0.9f});

    // Furniture: a sofa and a plant in the living room, a cabinet in the lab.
    const float floorY = -RoomSize.y * 0.5f;
    Box(building, "Sofa", {-half - 0.55f, floorY + 0.22f, 0.7f}, {1.3f, 0.44f, 0.6f}, kit::Rgb(0xff5a5f));
    Box(building, "SofaBack", {-half - 0.55f, floorY + 0.5f, 0.98f}, {1.3f, 0.5f, 0.18f}, kit::Rgb(0xbf3048));
    Box(building, "Pot", {-half + 1.05f, floorY + 0.18f, 0.6f}, {0.32f, 0.36f, 0.32f}, kit::Rgb(0xd98a12));
    Box(building, "Plant", {-half + 1.05f, floorY + 0.6f, 0.6f}, {0.42f, 0.5f, 0.2f}, kit::Rgb(0x5fd35f));
    Box(building, "Cabinet", {half + 0.95f, floorY + 0.6f, 0.9f}, {0.6f, 1.2f, 0.5f}, kit::Rgb(0xaab2c8));
    Box(building, "Frame", {-half, 0.35f, RoomSize.z * 0.5f - 0.02f}, {0.7f, 0.45f, 0.04f}, kit::Rgb(0x45a8ff));

    // The hero faces the monster through the wall between the rooms; they take turns to strike.
    engine::RigPlayer& hero = RigFigure(building, "Hero", "hero", "bat", 1.35f, false, {-half + 0.1f, floorY, 0.1f});
    engine::RigPlayer& monster =
        RigFigure(building, "Monster", "monster", "", 1.25f, true, {half - 0.2f, floorY, 0.2f});
    auto& heroTurns = hero.GetNode().Add<Sparring>();
    heroTurns.Opponent = engine::Ref<engine::RigPlayer>(monster);
    auto& monsterTurns = monster.GetNode().Add<Sparring>();
    monsterTurns.Opponent = engine::Ref<engine::RigPlayer>(hero);
    monsterTurns.FirstAfter = 3.5f;
}

} // namespace gallery
