// The pooled HP bar: a dark track with the trail, the shield and the fill inside it, drawn above the unit's head.
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/core/prefab_manager.h"
#include "run/view/hp_bar.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {
constexpr glm::vec2 BarSize{150, 26};
// The bar's centre sits this far below the unit's feet on screen, in design units: on the floor, clear of the
// status icons over the head, whatever the figure's size.
constexpr glm::vec2 BarLift{0, -24};
constexpr float TrackInset = 5;
constexpr glm::vec4 TrackBorder{24, 22, 24, 22};
constexpr glm::vec4 FillBorder{20, 18, 20, 18};
// White, tinted by the side's colour.
constexpr std::string_view FillPicture = "ui/bar_fill_white.svg";

// The pictures are given when a copy wakes (ApplyHpBarPictures): the pool builds its template once, dormant, where
// no picture store may be ready.
engine::ui::Image& Sliced(engine::Node& node) {
    auto& image = node.Add<engine::ui::Image>();
    image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    return image;
}

void Dress(engine::Node* node, std::string_view picture, glm::vec2 size, glm::vec4 border) {
    if (!node) return;
    if (auto* image = node->Get<engine::ui::Image>(); image && !image->Sprite)
        image->Sprite = kit::Picture(picture, size, border);
}
} // namespace

void ApplyHpBarPictures(engine::Node& root) {
    engine::Node* visual = root.Find("Visual");
    Dress(visual, kit::art::BarTrack, {64, 48}, TrackBorder);
    if (!visual) return;
    for (const char* fill : {"FillArea/Fill", "FillArea/Fill_Shield"})
        Dress(visual->Find(fill), FillPicture, {64, 40}, FillBorder);
}

void RegisterHpBarTemplate() {
    const std::string path = std::string(PrefabManager::Folder) + "UI_HPBar";
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(path, [](engine::Node& root) {
        root.SetName("UI_HPBar");
        engine::ui::RectTransform::Of(root).Place({0.5f, 0.5f}, {0, 0}, BarSize);
        auto& bar = root.Add<UI_HPBar>();
        bar.Offset = BarLift;

        engine::Node& visual = root.AddChild("Visual");
        engine::ui::RectTransform::Of(visual).Stretch();
        bar.VisualContainer = engine::Ref<engine::Node>(visual);
        Sliced(visual);

        engine::Node& area = visual.AddChild("FillArea");
        engine::ui::RectTransform::Of(area).Stretch(glm::vec4(TrackInset));
        engine::Node& shield = area.AddChild("Fill_Shield");
        engine::ui::RectTransform::Of(shield).Stretch();
        auto& shieldImage = Sliced(shield);
        engine::Node& fill = area.AddChild("Fill");
        engine::ui::RectTransform::Of(fill).Stretch();
        auto& fillImage = Sliced(fill);

        auto& slider = visual.Add<engine::ui::Slider>();
        slider.FillRect = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(fill));
        slider.SetInteractable(false);
        slider.SetValueWithoutNotify(1);
        bar.sliderHP = engine::Ref<engine::ui::Slider>(slider);
        bar.imageFill = engine::Ref<engine::ui::Image>(fillImage);
        bar.shieldFillRect = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(shield));
        bar.shieldFillImage = engine::Ref<engine::ui::Image>(shieldImage);
    });
}

} // namespace marlow
