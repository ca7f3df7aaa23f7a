#include "tutorial/view/tutorial_templates.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/controllers/tut_controller_close_bag.h"
#include "tutorial/controllers/tut_controller_drag_item.h"
#include "tutorial/controllers/tut_controller_enter_game.h"
#include "tutorial/controllers/tut_controller_full_bag.h"
#include "tutorial/controllers/tut_controller_merge_item.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/controllers/tut_controller_pick_skill.h"
#include "tutorial/controllers/tut_controller_room_type_introduce.h"
#include "tutorial/controllers/tut_controller_talent_tree.h"
#include "tutorial/controllers/tut_controller_time_line.h"
#include "tutorial/controllers/tut_controller_use_equipment.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/tut_screen_layout.h"
#include "tutorial/view/ui_tut_click.h"
#include "tutorial/view/ui_tut_dialouge.h"
#include "tutorial/view/ui_tut_hand.h"
#include "ui/kit/kit.h"

namespace marlow {

using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

// ---- the look of the overlays

constexpr std::string_view BubbleArt = "ui/tutorial/bubble.svg";
constexpr std::string_view HoleArt = "ui/tutorial/hole.svg";
constexpr std::string_view HandArt = "ui/tutorial/hand.svg";
constexpr std::string_view PointerArt = "ui/tutorial/pointer.svg";
constexpr glm::vec2 BubbleArtSize{160, 160};
constexpr glm::vec4 BubbleBorder{56, 64, 56, 56};
constexpr glm::vec2 HoleArtSize{160, 160};
constexpr glm::vec4 HoleBorder{56, 56, 56, 56};
// The hand graphic, and where its fingertip lies on it (a fraction from the bottom-left): the point it shows.
constexpr glm::vec2 HandSize{150, 188};
constexpr glm::vec2 HandFingertip{0.44f, 0.95f};
constexpr glm::vec2 PointerSize{110, 130};
// The ring stands this far outside the hole.
constexpr float RingMargin = 14;
// The finger hovers above the hole and bobs.
constexpr float PointerGap = 18;
constexpr float PointerBob = 22;
constexpr float PointerBobSeconds = 0.45f;
constexpr float RingPulseScale = 1.06f;
constexpr float RingPulseSeconds = 0.6f;
constexpr float DimAlpha = 0.72f;
constexpr float ItemPreviewSize = 140;
constexpr glm::vec2 ItemPreviewAtFingertip{-36, 40};
constexpr float DialogueTextSize = 42;
constexpr float DialogueMargin = 44;
constexpr float DialogueHandSize = 130;
constexpr glm::vec2 DialogueHandTap{-70, 36};
constexpr float DialogueHandTilt = 24; // degrees, leaning in from the right
constexpr float TapHintSize = 32;
constexpr std::string_view TapToContinueKey = "tut_tap_to_continue";
// A transparent graphic still takes taps.
constexpr glm::vec4 Clear{1, 1, 1, 0};

// Against the top or bottom edge the offset's y is the inset from that edge; in the centre it is a shift, up.
kit::At PlaceOf(TutScreenPlace place, glm::vec3 offset) {
    switch (place) {
    case TutScreenPlace::Top:
        return kit::Top(offset.y, offset.x);
    case TutScreenPlace::Bottom:
        return kit::Bottom(offset.y, offset.x);
    case TutScreenPlace::Centre:
        break;
    }
    return kit::Centre(offset.x, offset.y);
}

Node& FullScreenChild(Node& parent, std::string name) {
    Node& node = parent.AddChild(std::move(name));
    RectTransform::Of(node).Stretch();
    return node;
}

Image& ArtImage(Node& node, std::string_view path, glm::vec2 size, glm::vec4 border = glm::vec4(0)) {
    auto& image = node.Add<Image>();
    image.Sprite = kit::Picture(path, size, border);
    if (border != glm::vec4(0)) image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    return image;
}

// Keeps the dim's hole around the click mask's rectangle, wherever the lesson moves it.
class TutDimHole : public engine::Component {
public:
    engine::Ref<engine::ui::DimLayer> dim;
    engine::Ref<RectTransform> mask;

protected:
    void LateUpdate() override {
        if (!dim || !mask) return;
        dim->HighlightRect(*mask, 0);
    }
};

// A slow bob or pulse, looping on real time, restarted each time the node is shown.
class TutLoopMotion : public engine::Component {
public:
    enum class Kind { Bob, Pulse } kind = Kind::Bob;

protected:
    void OnEnable() override {
        Node& node = GetNode();
        engine::tween::Kill(&node);
        if (kind == Kind::Bob) {
            base_ = RectTransform::Of(node).AnchoredPosition();
            engine::tween::MoveAnchored(RectTransform::Of(node), base_ + glm::vec2(0, PointerBob), PointerBobSeconds)
                .SetEase(engine::tween::Ease::InOutSine)
                .SetLoops(-1, engine::tween::LoopType::Yoyo)
                .RealTime();
        } else {
            node.SetLocalScale(glm::vec3(1));
            engine::tween::Scale(node, RingPulseScale, RingPulseSeconds)
                .SetEase(engine::tween::Ease::InOutSine)
                .SetLoops(-1, engine::tween::LoopType::Yoyo)
                .RealTime();
        }
    }
    void OnDisable() override {
        Node& node = GetNode();
        engine::tween::Kill(&node);
        if (kind == Kind::Bob)
            RectTransform::Of(node).SetAnchoredPosition(base_);
        else
            node.SetLocalScale(glm::vec3(1));
    }

private:
    glm::vec2 base_{0};
};

// Holds the finger just outside the hole, on the first side of it (above, left, right, below) where it stays on the
// screen and covers no text, else on the side where it covers the least; it follows the hole as lessons move it.
class TutPointerLift : public engine::Component {
public:
    engine::Ref<RectTransform> mask;

protected:
    void OnEnable() override { framesToCheck_ = 0; }
    void LateUpdate() override {
        if (!mask) return;
        const glm::vec2 holeSize = mask->SizeDelta();
        const glm::vec3 holeAt = mask->GetNode().WorldPosition();
        const bool moved = holeSize != lastSize_ || glm::distance(glm::vec2(holeAt), lastAt_) > 1;
        if (--framesToCheck_ > 0 && !moved) return;
        framesToCheck_ = RecheckFrames;
        lastSize_ = holeSize;
        lastAt_ = holeAt;
        const Side side = ChooseSide(holeSize, holeAt);
        RectTransform::Of(GetNode()).SetAnchoredPosition(side.Direction * Reach(side, holeSize));
        GetNode().SetLocalEuler({0, 0, side.Degrees});
    }

private:
    struct Side {
        glm::vec2 Direction;
        float Degrees; // the picture points down; turned to point back at the hole
    };
    static constexpr int RecheckFrames = 8;
    static constexpr std::array<Side, 4> Sides{{{{0, 1}, 0}, {{-1, 0}, 90}, {{1, 0}, -90}, {{0, -1}, 180}}};

    static float Reach(const Side& side, glm::vec2 holeSize) {
        const float half = side.Direction.x != 0 ? holeSize.x / 2 : holeSize.y / 2;
        return half + PointerGap + PointerSize.y / 2;
    }

    Side ChooseSide(glm::vec2 holeSize, glm::vec3 holeAt) const {
        const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetNode());
        const float scale = canvas ? canvas->ScaleFactor() : 1;
        const std::vector<tutlayout::ScreenRect> texts = tutlayout::ShownTexts(GetNode());
        const tutlayout::ScreenRect screen = tutlayout::ScreenBounds();
        const Side* best = nullptr;
        float bestCovered = std::numeric_limits<float>::max();
        for (const Side& side : Sides) {
            // Where the finger goes, with its bob away from the hole.
            const float reach = Reach(side, holeSize);
            const glm::vec2 along = side.Direction;
            const glm::vec2 across{std::abs(along.y), std::abs(along.x)};
            const glm::vec2 nearEnd = glm::vec2(holeAt) + along * (reach - PointerSize.y / 2) * scale;
            const glm::vec2 farEnd = glm::vec2(holeAt) + along * (reach + PointerSize.y / 2 + PointerBob) * scale;
            const glm::vec2 halfWidth = across * (PointerSize.x / 2) * scale;
            const tutlayout::ScreenRect footprint{glm::min(nearEnd, farEnd) - halfWidth,
                                                  glm::max(nearEnd, farEnd) + halfWidth};
            const bool onScreen = footprint.Min.x >= screen.Min.x && footprint.Min.y >= screen.Min.y &&
                                  footprint.Max.x <= screen.Max.x && footprint.Max.y <= screen.Max.y;
            if (!onScreen) continue;
            const float covered = tutlayout::CoveredArea(footprint, texts);
            if (covered <= 0) return side;
            if (covered < bestCovered) {
                bestCovered = covered;
                best = &side;
            }
        }
        return best ? *best : Sides.front();
    }

    int framesToCheck_ = 0;
    glm::vec2 lastSize_{-1};
    glm::vec2 lastAt_{0};
};

// Moves the bubble up or down from where the lesson places it until it covers no text and nothing the step points at
// (its hole and finger, the drag hand's two ends, and over the building the squad's, the glowing and the boss rooms);
// where no place is free, to the one that covers the least, the step's targets weighing most.
class TutBubbleKeepClear : public engine::Component {
public:
    engine::Ref<RectTransform> bubble;
    engine::Ref<Node> step;
    glm::vec2 base{0};
    bool keepClearOfMap = false;

protected:
    void OnEnable() override {
        framesToCheck_ = 0;
        if (RectTransform* rect = bubble.Get()) rect->SetAnchoredPosition(base);
    }
    void LateUpdate() override {
        RectTransform* rect = bubble.Get();
        if (!rect || --framesToCheck_ > 0) return;
        const float grown = rect->GetNode().LocalScale().x;
        // Wait for the pop-in to show the bubble's size.
        if (grown < 0.05f) return;
        framesToCheck_ = RecheckFrames;
        const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetNode());
        const float scale = canvas ? canvas->ScaleFactor() : 1;
        const float shift = (rect->AnchoredPosition().y - base.y) * scale;
        const tutlayout::ScreenRect atBase = Footprint(*rect, grown).Moved({0, -shift});
        const std::vector<tutlayout::ScreenRect> texts = tutlayout::ShownTexts(GetNode());
        const std::vector<tutlayout::ScreenRect> named =
            step ? tutlayout::StepTargets(*step, keepClearOfMap) : std::vector<tutlayout::ScreenRect>{};
        const tutlayout::ScreenRect screen = tutlayout::ScreenBounds();
        float bestCost = std::numeric_limits<float>::max();
        float bestShift = 0;
        const float step = SearchStepUnits * scale;
        for (int i = 0; i <= 2 * int(screen.Size().y / step) + 1; ++i) {
            const float dy = (i % 2 == 0 ? 1.0f : -1.0f) * float((i + 1) / 2) * step;
            const tutlayout::ScreenRect moved = atBase.Moved({0, dy});
            if (moved.Min.y < screen.Min.y || moved.Max.y > screen.Max.y) continue;
            const float cost =
                tutlayout::CoveredArea(moved, named) * NamedWeight + tutlayout::CoveredArea(moved, texts);
            if (cost < bestCost) {
                bestCost = cost;
                bestShift = dy;
            }
            if (cost <= 0) break;
        }
        rect->SetAnchoredPosition(base + glm::vec2(0, bestShift / scale));
    }

private:
    static constexpr int RecheckFrames = 8;
    static constexpr float SearchStepUnits = 12;
    static constexpr float NamedWeight = 10;

    // The bubble and what hangs from it (the tap hint, the glove), as it stands once popped in.
    static tutlayout::ScreenRect Footprint(const RectTransform& rect, float grown) {
        const glm::vec2 pivot{rect.GetNode().WorldPosition()};
        tutlayout::ScreenRect all;
        std::vector<engine::ui::Graphic*> graphics;
        rect.GetNode().GetAllInChildren(graphics);
        for (const engine::ui::Graphic* graphic : graphics) {
            if (!graphic->IsActiveAndEnabled()) continue;
            const auto* part = graphic->GetNode().Get<RectTransform>();
            if (!part) continue;
            tutlayout::ScreenRect unscaled = tutlayout::UiRect(*part);
            if (unscaled.Empty()) continue;
            unscaled.Min = pivot + (unscaled.Min - pivot) / grown;
            unscaled.Max = pivot + (unscaled.Max - pivot) / grown;
            all = all.Union(unscaled);
        }
        return all;
    }

    int framesToCheck_ = 0;
};

} // namespace

// ---- the pieces of a step

UI_TutClick& BuildClickMask(Node& step, const TutClickRecord& record) {
    // The hole: a ring around it, and the highlight button that the click-through recognises.
    Node& mask = step.AddChild("MaskArea");
    RectTransform::Of(mask).Place({0.5f, 0.5f}, {0, 0}, {record.Width, record.Height});
    Node& ring = mask.AddChild("Ring");
    RectTransform::Of(ring).Stretch(glm::vec4(-RingMargin));
    ArtImage(ring, HoleArt, HoleArtSize, HoleBorder);
    ring.Add<TutLoopMotion>().kind = TutLoopMotion::Kind::Pulse;
    engine::ui::Button* highlight = nullptr;
    if (record.Highlight) {
        Node& target = mask.AddChild(UI_TutClick::HighlightName);
        RectTransform::Of(target).Stretch();
        target.Add<Image>().Color = Clear;
        highlight = &target.Add<engine::ui::Button>();
    }

    // The view on its full-screen blocker, drawn last so that every tap reaches it first.
    Node& blocker = FullScreenChild(step, "Click");
    blocker.Add<Image>().Color = Clear;
    auto& view = blocker.Add<UI_TutClick>();
    view.MaskArea = engine::Ref<RectTransform>(RectTransform::Of(mask));
    view.ArchorID = record.ArchorID;
    view.Offset = record.Offset.ToVector3();
    if (highlight) view.buttonClick = engine::Ref<engine::ui::Button>(*highlight);

    // The finger above the hole, pointing down at it; it follows the mask. A step without one has none to show.
    if (record.Pointer) {
        Node& pointer = blocker.AddChild(UI_TutClick::PointerName);
        RectTransform::Of(pointer).Place({0.5f, 0.5f}, {0, 0}, PointerSize, {0.5f, 0.5f});
        Node& lift = pointer.AddChild("Lift");
        RectTransform::Of(lift).Place({0.5f, 0.5f}, {0, record.Height / 2 + PointerGap + PointerSize.y / 2},
                                      PointerSize);
        lift.Add<TutPointerLift>().mask = view.MaskArea;
        Node& finger = lift.AddChild("Finger");
        RectTransform::Of(finger).Place({0.5f, 0.5f}, {0, 0}, PointerSize);
        ArtImage(finger, PointerArt, PointerSize);
        finger.Add<TutLoopMotion>().kind = TutLoopMotion::Kind::Bob;
        view.pointer = engine::Ref<Node>(pointer);
    }
    return view;
}

UI_TutDialouge& BuildDialogue(Node& step, const TutDialogueRecord& record) {
    Node& node = FullScreenChild(step, "Dialogue");
    auto& view = node.Add<UI_TutDialouge>();
    if (record.TapToContinue) {
        // The whole screen is the tap target: a tap anywhere goes on.
        node.Add<Image>().Color = Clear;
        view.buttonClick = engine::Ref<engine::ui::Button>(node.Add<engine::ui::Button>());
    }
    Node& bubble = node.AddChild("Bubble");
    PlaceOf(record.Place, record.Offset.ToVector3()).Apply(RectTransform::Of(bubble), {record.Width, record.Height});
    ArtImage(bubble, BubbleArt, BubbleArtSize, BubbleBorder);
    view.TextTransform = engine::Ref<RectTransform>(RectTransform::Of(bubble));
    auto& keepClear = node.Add<TutBubbleKeepClear>();
    keepClear.bubble = view.TextTransform;
    keepClear.step = engine::Ref<Node>(step);
    keepClear.base = RectTransform::Of(bubble).AnchoredPosition();
    keepClear.keepClearOfMap = record.KeepClearOfMap;
    view.keepClearOfMap = record.KeepClearOfMap;
    auto& label =
        kit::Body(bubble, {.at = kit::Fill({DialogueMargin, DialogueMargin + 12, DialogueMargin, DialogueMargin}),
                           .width = record.Width - 2 * DialogueMargin,
                           .height = record.Height - 2 * DialogueMargin,
                           .key = record.Text,
                           .size = DialogueTextSize,
                           .color = kit::Ink});
    label.RaycastTarget = false;
    // Ink on the light bubble needs no outline.
    label.Style.Outline = 0;
    view.label = engine::Ref<engine::ui::Label>(label);
    if (record.TapToContinue) {
        auto& hint = kit::Title(bubble, TapToContinueKey,
                                {.at = kit::Bottom(-TapHintSize - 18), .width = record.Width, .size = TapHintSize});
        hint.RaycastTarget = false;
    }
    if (record.Hand) {
        // The glove taps the bubble's lower right corner, its fingertip on the bubble.
        Node& hand = bubble.AddChild("Hand");
        RectTransform::Of(hand).Place({1, 0}, DialogueHandTap,
                                      {DialogueHandSize, DialogueHandSize * HandSize.y / HandSize.x}, HandFingertip);
        hand.SetLocalEuler({0, 0, DialogueHandTilt});
        ArtImage(hand, HandArt, HandSize);
        view.imageHand = engine::Ref<RectTransform>(RectTransform::Of(hand));
    }
    return view;
}

UI_TutHand& BuildDragHand(Node& step, const TutHandRecord& record) {
    Node& node = FullScreenChild(step, "DragHand");
    auto& view = node.Add<UI_TutHand>();
    view.ArchorID = record.ArchorID;
    view.EndArchorID = record.EndArchorID;
    view.Direction = record.Direction.ToVector3();
    view.hightAnim = record.hightAnim;
    view.moveDuration = record.moveDuration;
    view.usePauseAtStart = record.usePauseAtStart;
    view.pauseAtStartDuration = record.pauseAtStartDuration;
    view.pauseAtEndDuration = record.pauseAtEndDuration;
    // The hand's node sits on the fingertip, so that placing it puts the finger on the target.
    Node& hand = node.AddChild("Hand");
    RectTransform::Of(hand).Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    if (record.ItemPreview) {
        // Held at the fingertip, drawn under the hand.
        Node& preview = hand.AddChild(UI_TutHand::ItemPreviewName);
        RectTransform::Of(preview).Place({0.5f, 0.5f}, ItemPreviewAtFingertip, glm::vec2(ItemPreviewSize));
        auto& image = preview.Add<Image>();
        image.PreserveAspect = true;
        image.RaycastTarget = false;
        view.itemPreview = engine::Ref<RectTransform>(RectTransform::Of(preview));
    }
    Node& art = hand.AddChild("HandArt");
    RectTransform::Of(art).Place({0.5f, 0.5f}, {0, 0}, HandSize, HandFingertip);
    ArtImage(art, HandArt, HandSize);
    view.imageHand = engine::Ref<RectTransform>(RectTransform::Of(hand));
    if (record.AnimateItemPreview) view.ConfigureItemPreviewDragAnimation(true);
    return view;
}

engine::Ref<Image> FirstHandItemPreview(Node& root) {
    std::vector<UI_TutHand*> hands;
    root.GetAllInChildren<UI_TutHand>(hands, true);
    for (UI_TutHand* hand : hands)
        if (engine::ui::RectTransform* preview = hand->itemPreview.Get())
            if (auto* image = preview->GetNode().Get<Image>()) return engine::Ref<Image>(*image);
    return {};
}

void BuildTutorialSteps(Node& root, TutControllerBase& controller, TutorialId id,
                        const TutorialTemplateRecord& record) {
    RectTransform::Of(root).Stretch();
    controller.TutorialId = id;
    controller.steps.clear();
    for (size_t i = 0; i < record.Steps.size(); ++i) {
        const TutStepRecord& stepRecord = record.Steps[i];
        Node& step = FullScreenChild(root, stepRecord.Name.empty() ? "Step" + std::to_string(i) : stepRecord.Name);
        if (stepRecord.Dim) {
            Node& dimNode = FullScreenChild(step, "Dim");
            // Over the whole window, the sides of a wide one included.
            dimNode.Add<engine::ui::ScreenWidthFill>();
            auto& dim = dimNode.Add<engine::ui::DimLayer>();
            dim.Color = {kit::Ink.r, kit::Ink.g, kit::Ink.b, DimAlpha};
            // With a click mask, its blocker takes the taps; without, the dim swallows them.
            dim.RaycastTarget = !stepRecord.Click;
            if (stepRecord.Click) {
                UI_TutClick& click = BuildClickMask(step, *stepRecord.Click);
                auto& hole = dimNode.Add<TutDimHole>();
                hole.dim = engine::Ref<engine::ui::DimLayer>(dim);
                hole.mask = click.MaskArea;
            }
        } else if (stepRecord.Click) {
            BuildClickMask(step, *stepRecord.Click);
        }
        if (stepRecord.Dialogue) BuildDialogue(step, *stepRecord.Dialogue);
        if (stepRecord.Hand) BuildDragHand(step, *stepRecord.Hand);
        // Hidden until the controller shows it, so that nothing of it starts before.
        step.SetActive(false);
        controller.steps.emplace_back(step);
    }
}

TutorialTemplateBuilder TutorialTemplateBuilderFor(TutorialId id) {
    // Each lesson with a controller class of its own adds its case here.
    switch (id) {
    case TutorialId::TUT_EnterGame:
        return BuildEnterGameTutorial;
    case TutorialId::TUT_DragItem:
        return BuildDragItemTutorial;
    case TutorialId::TUT_MergeItem:
        return BuildMergeItemTutorial;
    case TutorialId::TUT_FullBag:
        return BuildFullBagTutorial;
    case TutorialId::TUT_CloseBag:
        return BuildCloseBagTutorial;
    case TutorialId::TUT_PickSkill:
        return BuildPickSkillTutorial;
    case TutorialId::TUT_RoomTypeIntroduce:
        return BuildRoomTypeIntroduceTutorial;
    case TutorialId::TUT_TimeLine:
        return BuildTimeLineTutorial;
    case TutorialId::TUT_OpenChest:
        return BuildOpenChestTutorial;
    case TutorialId::TUT_TalentTree:
        return BuildTalentTreeTutorial;
    case TutorialId::TUT_UseEquipment:
        return BuildUseEquipmentTutorial;
    default:
        break;
    }
    return [id](Node& root, const TutorialTemplateRecord& record) {
        BuildTutorialSteps(root, root.Add<TutControllerBase>(), id, record);
    };
}

engine::Node& AddTutorialObjects(engine::Scene& scene) {
    Node& container = scene.CreateNode("TutContainer");
    container.Add<engine::ui::Canvas>().SetSortOrder(TutorialCanvasOrder);
    auto& containerScaler = container.Add<engine::ui::CanvasScaler>();
    containerScaler.MatchWidthOrHeight = 0.5f;
    containerScaler.KeepReferenceWhole = true;
    containerScaler.KeepReferenceShape = true;
    Node& managerNode = scene.CreateNode("TutManager");
    managerNode.Add<TutManager>().TutContainer = engine::Ref<Node>(container);
    return managerNode;
}

} // namespace marlow
