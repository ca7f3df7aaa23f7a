#include "playtest/screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/view/ui_battle_bag_cells.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "combat/units/unit_base.h"
#include "engine/input/event_system.h"
#include "engine/render/box_renderer.h"
#include "engine/render/camera_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "map/room_map.h"
#include "playtest/lookup.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/eventrooms/notify_room_marker.h"
#include "rooms/rescue/rescue_npc_controller.h"
#include "rooms/rescue/rescue_run_state.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/boss_room/boss_room_controller.h"
#include "run/boss_room/boss_room_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/ui_tut_hand.h"

namespace playtest {
namespace {

// The path ends with these whole segments ("Home/Play" matches "Canvas/Home/Play", not "Canvas/MyHome/Play").
bool PathMatches(std::string_view path, std::string_view wanted) {
    if (path == wanted) return true;
    return path.size() > wanted.size() && path.ends_with(wanted) && path[path.size() - wanted.size() - 1] == '/';
}

engine::Node* FindNode(engine::World& world, std::string_view wanted) {
    engine::Node* found = nullptr;
    std::function<void(engine::Node&)> visit = [&](engine::Node& node) {
        for (size_t i = 0; i < node.ChildCount() && !found; ++i) {
            engine::Node& child = node.Child(i);
            if (!child.ActiveInHierarchy() || child.IsDestroying()) continue;
            if (PathMatches(child.Path(), wanted)) {
                found = &child;
                return;
            }
            visit(child);
        }
    };
    visit(world.ActiveScene().Root());
    if (!found) visit(world.PersistentScene().Root());
    return found;
}

// A world object's place on screen, through the main camera; none when it is behind the camera or off screen.
std::optional<glm::vec2> ThroughCamera(const engine::Node& node, const DesignSpace& space) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(node.WorldPosition());
    const glm::vec2 design = space.ToDesign({screen.x, screen.y});
    if (screen.z <= 0 || !space.Bounds().Contains(design)) return std::nullopt;
    return design;
}

std::string Quoted(const std::string& text) { return fmt::format("\"{}\"", text); }

// The screen rectangle of world bounds through the camera, in design units; none when any corner is behind it
// or the rectangle misses the screen.
std::optional<Rect> Project(const engine::Camera& camera, const engine::render::Bounds& bounds,
                            const DesignSpace& space) {
    Rect rect{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 world{corner & 1 ? bounds.Max.x : bounds.Min.x, corner & 2 ? bounds.Max.y : bounds.Min.y,
                              corner & 4 ? bounds.Max.z : bounds.Min.z};
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        if (screen.z <= 0) return std::nullopt;
        const glm::vec2 design = space.ToDesign({screen.x, screen.y});
        rect.Min = glm::min(rect.Min, design);
        rect.Max = glm::max(rect.Max, design);
    }
    const Rect screen = space.Bounds();
    rect.Min = glm::max(rect.Min, screen.Min);
    rect.Max = glm::min(rect.Max, screen.Max);
    if (rect.Min.x >= rect.Max.x || rect.Min.y >= rect.Max.y) return std::nullopt;
    return rect;
}

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
    const Rect both{glm::max(a.Min, b.Min), glm::min(a.Max, b.Max)};
    if (both.Min.x >= both.Max.x || both.Min.y >= both.Max.y) return std::nullopt;
    return both;
}

// A UI node's rectangle on screen in design units, cut by the masks above it and the screen; none when nothing
// of it is left or it belongs to no canvas.
std::optional<Rect> UiRect(engine::Node& node, const DesignSpace& space) {
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(node);
    if (!canvas || !canvas->IsActiveAndEnabled()) return std::nullopt;
    auto onScreen = [&](engine::Node& of) {
        Rect rect{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
        for (const glm::vec3& corner : engine::ui::RectTransform::Of(of).WorldCorners()) {
            const glm::vec2 design = space.ToDesign(canvas->WorldToScreen(corner));
            rect.Min = glm::min(rect.Min, design);
            rect.Max = glm::max(rect.Max, design);
        }
        return rect;
    };
    std::optional<Rect> rect = Intersect(onScreen(node), space.Bounds());
    for (engine::Node* above = node.Parent(); above && rect; above = above->Parent())
        if (above->Get<engine::ui::RectMask>()) rect = Intersect(*rect, onScreen(*above));
    return rect;
}

bool Faded(const engine::Node& node) { return engine::ui::CanvasGroup::For(node).Alpha <= 0.01f; }

// The text a control shows: its first shown label, tags removed.
std::string ControlText(const engine::Node& control) {
    std::vector<engine::ui::Label*> labels;
    AllInChildren(control, labels);
    for (engine::ui::Label* label : labels)
        if (label->IsActiveAndEnabled() && !label->Text().empty()) return engine::text::StripRichText(label->Text());
    return {};
}

// Why a tap at the centre of a control's rectangle would not reach it (the front-most hit there must be the control
// or something inside it); empty when it would.
std::string TapBlocker(const engine::Node& node, const Rect& rect, const DesignSpace& space) {
    const engine::input::EventSystem* events = engine::input::EventSystem::Current();
    if (!events) return {};
    const auto hits = events->RaycastAll(space.ToPixels(rect.Center()));
    engine::Node* front = hits.empty() ? nullptr : hits.front().Target.Get();
    if (front && (front == &node || front->IsChildOf(node))) return {};
    return front ? "it is covered by " + front->Path() : "nothing there takes the tap";
}

// Shown labels, and controls marked tappable when they take input and a tap at their centre reaches them.
void ScanUi(engine::World& world, const DesignSpace& space, std::vector<ScreenItem>& items) {
    const engine::input::EventSystem* events = engine::input::EventSystem::Current();
    std::vector<engine::Component*> found;
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        AllInChildren(scene->Root(), found);
    for (engine::Component* component : found) {
        if (!component->IsActiveAndEnabled()) continue;
        engine::Node& node = component->GetNode();
        if (auto* label = dynamic_cast<engine::ui::Label*>(component)) {
            std::string plain = engine::text::StripRichText(label->Text());
            if (plain.empty() || label->DrawColor().a <= 0.01f || Faded(node)) continue;
            if (auto rect = UiRect(node, space))
                items.push_back({.Path = node.Path(), .Text = std::move(plain), .Box = *rect});
        } else if (auto* control = dynamic_cast<engine::ui::Selectable*>(component)) {
            if (Faded(node)) continue;
            auto rect = UiRect(node, space);
            if (!rect) continue;
            ScreenItem item{.Path = node.Path(), .Text = ControlText(node), .Box = *rect, .Control = true};
            // A power-up card is weighed by the game's own words for it, the same in every language: its name, or
            // its description where the card shows no name.
            if (const auto* card = OwnComponent<marlow::UI_CardRoguelike>(node); card && card->Config())
                item.Kind =
                    card->Config()->RequiresWeaponForPool() ? card->Config()->Description : card->Config()->DisplayName;
            if (!control->IsInteractable()) {
                item.Blocker = "it is not interactable";
            } else if (events) {
                item.Blocker = TapBlocker(node, *rect, space);
                item.Tappable = item.Blocker.empty();
            }
            items.push_back(std::move(item));
        }
    }
}

// Texts in the world (titles, room labels, damage numbers) that the main camera shows.
void ScanWorldTexts(engine::World& world, const DesignSpace& space, std::vector<ScreenItem>& items) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    std::vector<engine::TextMesh*> texts;
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        AllInChildren(scene->Root(), texts);
    for (engine::TextMesh* text : texts) {
        if (!text->IsActiveAndEnabled() || text->Alpha() <= 0 || text->Color().a <= 0) continue;
        if ((camera->CullingMask() & (1u << text->DrawLayer())) == 0) continue;
        std::string plain = engine::text::StripRichText(text->Text());
        const auto bounds = text->WorldBounds();
        if (plain.empty() || !bounds) continue;
        if (auto rect = Project(*camera, *bounds, space))
            items.push_back({.Path = text->GetNode().Path(), .Text = std::move(plain), .Box = *rect});
    }
}

// The building's rooms, which carry no text of their own: each is "Map/Room<layout id>", where its tap box shows.
void ScanMapRooms(engine::World& world, const DesignSpace& space, std::vector<ScreenItem>& items) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    std::vector<marlow::RoomMap*> rooms;
    AllInChildren(world.ActiveScene().Root(), rooms);
    for (const marlow::RoomMap* room : rooms) {
        const engine::Node* touch = room->listenerTouchBox.Get();
        const auto* box = touch ? OwnComponent<engine::BoxRenderer>(*touch) : nullptr;
        if (!room->IsActiveAndEnabled() || !box) continue;
        auto rect = Project(*camera, box->WorldBounds(), space);
        if (!rect) continue;
        const std::string path = fmt::format("Map/Room{}", room->LayoutRoomId);
        items.push_back({.Path = path, .Box = *rect});
        // What the room shows over itself: its cover while unvisited, its glow and its entry arrow on the frontier.
        const engine::Node* cover = room->hidenSpriteRenderer.Get();
        const auto* coverSprite = cover ? OwnComponent<engine::SpriteRenderer>(*cover) : nullptr;
        if (cover && cover->ActiveInHierarchy() && (!coverSprite || coverSprite->Enabled()))
            items.push_back({.Path = path + "/Cover", .Box = *rect});
        if (room->IsRoomHighlighted)
            items.push_back({.Path = path + "/Glow",
                             .Box = *rect,
                             .Danger = room->UsesHpLossHighlight() ? room->GetExpectedBattleHpLossPercent() : -1.0f});
        // The boss room's marker, while it shows over the room.
        if (const marlow::NotifyRoomMarker* marker = marlow::BossRoomController::Marker();
            marker && marker->IsShow() && marker->FollowedRoom() == room)
            items.push_back({.Path = path + "/Boss", .Box = *rect});
        if (room->IsReachableEntryArrowVisible()) items.push_back({.Path = path + "/EntryArrow", .Box = *rect});
        // The locked room's closed lock: no way in without the key.
        if (room->IsLockIconDisplayed() && !room->MainPlayerHasRoomKey())
            items.push_back({.Path = path + "/Locked", .Box = *rect});
        // A survivor waiting in the room for its guards to be beaten.
        if (const marlow::RescueNpcController* survivor = marlow::RescueRunState::GetNpcForRoom(room);
            survivor && room->HasActiveRescueEncounter() && survivor->ShouldBeVisible())
            items.push_back({.Path = path + "/Survivor", .Box = *rect});
    }
    // The squad's hero, a point where it stands: "Map/Room<id>/Squad" in its room, "Map/Squad" between rooms.
    const marlow::GamePlayManager* run = marlow::GamePlayManager::Instance();
    const marlow::PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    const marlow::UnitBase* leader = main ? main->Leader() : nullptr;
    if (!leader) return;
    if (const auto point = ThroughCamera(leader->GetNode(), space)) {
        const marlow::RoomMap* room = main->CurrRoom();
        items.push_back({.Path = room ? fmt::format("Map/Room{}/Squad", room->LayoutRoomId) : "Map/Squad",
                         .Box = {*point, *point}});
        // The squad's taps wait while the survivor it freed walks out.
        if (marlow::RescueRunState::IsBlockingMainPlayerRoomSelection())
            items.push_back({.Path = "Map/Rescuing", .Box = {*point, *point}});
    }
}

// An open bag's cells and items, which carry no text of their own: "Bag/Cell" for each usable cell (Free when
// nothing lies on it), "Bag/Item" for each item in the bag and "Bag/Offer" for each offer of the pick list.
void ScanBag(engine::World& world, const DesignSpace& space, std::vector<ScreenItem>& items) {
    std::vector<marlow::UI_BattleBagGridView*> grids;
    std::vector<marlow::UI_BattleBagItemView*> views;
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        AllInChildren(scene->Root(), grids);
        AllInChildren(scene->Root(), views);
    }
    for (marlow::UI_BattleBagGridView* view : grids) {
        const marlow::BattleBagGrid* grid = view->Grid();
        if (!view->IsActiveAndEnabled() || !grid || Faded(view->GetNode())) continue;
        for (const marlow::BagCell& cell : grid->EnabledCells()) {
            marlow::UI_BattleBagHitCell* hit = nullptr;
            if (!view->TryGetHitCell(cell, hit) || !hit) continue;
            if (auto rect = UiRect(hit->GetNode(), space))
                items.push_back({.Path = view->GetNode().Path() + "/Bag/Cell",
                                 .Box = *rect,
                                 .Free = grid->GetOccupantUid(cell).empty()});
        }
    }
    for (marlow::UI_BattleBagItemView* view : views) {
        const marlow::BattleBagItemRef& data = view->Data();
        if (!view->IsActiveAndEnabled() || view->IsGhost() || !data || Faded(view->GetNode())) continue;
        const bool offer = view->IsPickListOffer() && !view->IsPickOfferPlacedInBag();
        if (!offer && !view->GridOwner()) continue;
        auto rect = UiRect(view->GetNode(), space);
        if (!rect) continue;
        items.push_back({.Path = view->GetNode().Path() + (offer ? "/Bag/Offer" : "/Bag/Item"),
                         .Box = *rect,
                         .Kind = fmt::format("{} {}", data->itemId, data->level)});
    }
}

// A lesson's drag hand, while it shows: "<hand>/From" over the anchor it starts on and "<hand>/To" over the one it
// glides to, so that the autoplayer can do what it shows.
void ScanLessonHands(engine::World& world, const DesignSpace& space, std::vector<ScreenItem>& items) {
    marlow::TutManager* tutorial = marlow::TutManager::Instance();
    if (!tutorial || !tutorial->IsInTut()) return;
    std::vector<marlow::UI_TutHand*> hands;
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        AllInChildren(scene->Root(), hands);
    for (marlow::UI_TutHand* hand : hands) {
        if (!hand->IsActiveAndEnabled() || !hand->LoopActive() || !hand->imageHand ||
            !hand->imageHand->GetNode().ActiveInHierarchy())
            continue;
        engine::Node* from = tutorial->TryGetTutorialAnchor(hand->ArchorID);
        engine::Node* to = tutorial->TryGetTutorialAnchor(hand->EndArchorID);
        if (!from || !to) continue;
        const auto fromRect = UiRect(*from, space);
        const auto toRect = UiRect(*to, space);
        if (!fromRect || !toRect) continue;
        items.push_back({.Path = hand->GetNode().Path() + "/From", .Box = *fromRect});
        items.push_back({.Path = hand->GetNode().Path() + "/To", .Box = *toRect});
    }
}

} // namespace

DesignSpace DesignSpace::For(glm::ivec2 pixels) {
    // The screen canvas's scaler decides; without one, a scaler's default (matching the width). A canvas kept to the
    // reference's shape is the frame in the middle of a wide window.
    auto space = [&](const engine::ui::CanvasScaler& scaler) {
        const float scale = scaler.ScaleFor(pixels);
        const float frameWidth = scaler.CanvasSizeFor(pixels, scale).x * scale;
        return DesignSpace{.Pixels = pixels, .Scale = scale, .Origin = {(float(pixels.x) - frameWidth) / 2, 0}};
    };
    // The screens' canvases keep that shape; a full-screen layer of its own (a tap's ripple) may not.
    const engine::ui::CanvasScaler* found = nullptr;
    for (const engine::ui::Canvas* canvas : engine::ui::Canvas::All())
        if (canvas->IsTopLevel() && canvas->Mode() == engine::ui::RenderMode::ScreenOverlay)
            if (auto* scaler = OwnComponent<engine::ui::CanvasScaler>(canvas->GetNode()))
                if (!found || (scaler->KeepReferenceShape && !found->KeepReferenceShape)) found = scaler;
    if (found) return space(*found);
    return space(engine::ui::CanvasScaler{});
}

std::vector<ControlOnScreen> InteractableControls(engine::World& world, const DesignSpace& space) {
    std::vector<engine::ui::Selectable*> found;
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        AllInChildren(scene->Root(), found);
    std::vector<ControlOnScreen> controls;
    for (engine::ui::Selectable* control : found) {
        engine::Node& node = control->GetNode();
        if (!control->IsActiveAndEnabled() || !control->IsInteractable() || Faded(node)) continue;
        if (auto rect = UiRect(node, space)) controls.push_back({.Node = &node, .Box = *rect});
    }
    return controls;
}

bool TapReaches(const ControlOnScreen& control, const DesignSpace& space) {
    return engine::input::EventSystem::Current() && TapBlocker(*control.Node, control.Box, space).empty();
}

std::vector<ScreenItem> ScanScreen(engine::World& world, const DesignSpace& space) {
    std::vector<ScreenItem> items;
    ScanWorldTexts(world, space, items);
    ScanMapRooms(world, space, items);
    ScanBag(world, space, items);
    ScanLessonHands(world, space, items);
    ScanUi(world, space, items);
    return items;
}

std::optional<Resolution> Resolve(const Target& target, std::span<const ScreenItem> items, engine::World* world,
                                  const DesignSpace& space, std::string& why) {
    why.clear();
    auto from = [](const ScreenItem& item, std::string found) {
        return Resolution{.Point = item.Box.Center(),
                          .Found = std::move(found),
                          .Path = item.Path,
                          .Tappable = item.Tappable,
                          .Control = item.Control,
                          .Blocker = item.Blocker};
    };
    // Among several matches the front-most live control wins, then the front-most control, then the front-most.
    auto rank = [](const ScreenItem& item) { return item.Tappable ? 2 : item.Control ? 1 : 0; };
    auto best = [&](auto&& matches) -> const ScreenItem* {
        const ScreenItem* chosen = nullptr;
        for (const ScreenItem& item : items)
            if (matches(item) && (!chosen || rank(item) >= rank(*chosen))) chosen = &item;
        return chosen;
    };

    switch (target.Type) {
    case Target::Kind::Point: {
        if (!space.Bounds().Contains(target.Point)) {
            const glm::vec2 size = space.Bounds().Size();
            const glm::vec2 from = space.Bounds().Min;
            why = fmt::format("{} is outside the screen ({:g},{:g} to {:g},{:g})", target.Describe(), from.x, from.y,
                              from.x + size.x, from.y + size.y);
            return std::nullopt;
        }
        Resolution point{.Point = target.Point, .Found = target.Describe()};
        for (const ScreenItem& item : items)
            if (item.Box.Contains(target.Point)) {
                point.Path = item.Path;
                point.Tappable = item.Tappable;
            }
        return point;
    }
    case Target::Kind::Text: {
        if (const ScreenItem* exact = best([&](const ScreenItem& item) { return item.Text == target.Value; }))
            return from(*exact, Quoted(exact->Text));
        if (const ScreenItem* part =
                best([&](const ScreenItem& item) { return item.Text.find(target.Value) != std::string::npos; }))
            return from(*part, Quoted(part->Text));
        why = fmt::format("no text {} on screen", target.Describe());
        return std::nullopt;
    }
    case Target::Kind::Node: {
        if (const ScreenItem* item = best([&](const ScreenItem& item) { return PathMatches(item.Path, target.Value); }))
            return from(*item, item->Path);
        if (!world) {
            why = fmt::format("no node {} on screen", target.Value);
            return std::nullopt;
        }
        engine::Node* node = FindNode(*world, target.Value);
        if (!node) {
            why = fmt::format("no active node {}", target.Value);
            return std::nullopt;
        }
        // A UI node is where its rectangle is; anything else where the main camera shows its origin. An active
        // node with no place on screen (a manager) can be expected, but not tapped.
        std::optional<glm::vec2> point;
        if (engine::ui::Canvas::Of(*node) && node->Get<engine::ui::RectTransform>()) {
            if (auto rect = UiRect(*node, space)) point = rect->Center();
        } else {
            point = ThroughCamera(*node, space);
        }
        return Resolution{.Point = point.value_or(glm::vec2(0)),
                          .Found = node->Path(),
                          .Path = node->Path(),
                          .OnScreen = bool(point)};
    }
    }
    return std::nullopt;
}

std::string DescribeScreen(std::span<const ScreenItem> items) {
    if (items.empty()) return "  (nothing shown)\n";
    std::string lines;
    for (const ScreenItem& item : items) {
        const glm::vec2 size = item.Box.Size();
        const char* mark = item.Tappable ? "[tap]" : item.Control ? "[---]" : "";
        std::string detail;
        if (!item.Kind.empty()) detail = "  " + item.Kind;
        if (item.Free) detail = "  free";
        if (item.Danger >= 0) detail = fmt::format("  expected loss {:.0f}%", item.Danger);
        lines +=
            fmt::format("  {:<6} {:>5.0f},{:<5.0f} {:>4.0f}x{:<4.0f} {}{}{}\n", mark, item.Box.Min.x, item.Box.Min.y,
                        size.x, size.y, item.Text.empty() ? "" : Quoted(item.Text) + "  ", item.Path, detail);
    }
    return lines;
}

} // namespace playtest
