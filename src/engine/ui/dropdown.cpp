/*
 * Keeps a chosen index in step with its caption and builds the list of options on demand under the
 * canvas's root node. The index changes in Set, or in SetOptions when the options shrink, and both
 * then redraw the caption. A click on the control toggles between Show and Hide; a click on an
 * item goes through Choose, which sets the value and then hides the list. The list and its blocker
 * live outside this control's own node, so two references track them and Hide has to destroy them.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {

void Dropdown::SetOptions(const std::vector<std::string>& texts) {
    Options.clear();
    for (const std::string& text : texts)
        Options.push_back({text, {}});
    // The inner max keeps the upper bound at 0 when there are no options. Going from 5 options to
    // 3 with value 4 gives 2, and no listener is told.
    value_ = std::clamp(value_, 0, std::max(0, int(Options.size()) - 1));
    RefreshShownValue();
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
    index = std::clamp(index, 0, std::max(0, int(Options.size()) - 1));
    // An unchanged index tells no listener, but the caption is redrawn because the option behind
    // it may have changed.
    if (index == value_) {
        RefreshShownValue();
        return;
    }
    value_ = index;
    RefreshShownValue();
    if (notify) OnValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // Options is public and can shrink without a new clamp, so an index past the end shows an
    // empty caption.
    const Option* option = value_ < int(Options.size()) ? &Options[size_t(value_)] : nullptr;
    if (Label* caption = CaptionLabel.Get()) caption->SetText(option ? option->Text : std::string());
    if (Image* picture = CaptionImage.Get()) {
        picture->Sprite = option ? option->Picture.Get() : render::Region{};
        picture->GetNode().SetActive(option && option->Picture);
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The open list hangs under the canvas root and would otherwise stay on screen without its
    // control.
    Hide();
}

void Dropdown::OnPointerClick(input::PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Choose(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::BuildDefaultItem(Node& item, const Option& option, bool chosen) const {
    auto& background = item.Add<Image>();
    background.Color = chosen ? ChosenItemColor : ItemColor;
    Node& text = item.AddChild("Text");
    RectTransform::Of(text).Stretch({24, 0, 24, 0});
    auto& label = text.Add<Label>();
    label.Style = ItemText;
    label.SetText(option.Text);
}

void Dropdown::Show() {
    if (IsExpanded() || Options.empty()) return;
    Canvas* canvas = Canvas::Of(GetNode());
    if (!canvas) return;
    Node& root = canvas->GetNode();
    const RectTransform& self = RectTransform::Of(GetNode());
    OnListOpening();

    // A transparent cover over the whole canvas: a tap on it closes the list and reaches nothing else.
    Node& blocker = root.AddChild("DropdownBlocker");
    // Added before the list, so the canvas walk draws it beneath the list and hit-tests it after.
    RectTransform::Of(blocker).Stretch();
    blocker.Add<Image>().Color = {0, 0, 0, 0};
    Ref<Dropdown> owner(*this);
    blocker.Add<Button>().OnClick.Bind([owner] {
        if (owner) owner->Hide();
    });
    blocker_ = Ref<Node>(blocker);

    // The list hangs below the control, as wide as it, in the canvas's space.
    glm::vec2 min(1e30f), max(-1e30f);
    for (const glm::vec3& corner : self.WorldCorners()) {
        const glm::vec2 at(root.InverseTransformPoint(corner));
        min = glm::min(min, at);
        max = glm::max(max, at);
    }
    // With 10 options, a limit of 6 and items of 100 units, the list is 600 high; a limit of 0 or
    // less counts as 1.
    const int shown = std::min(int(Options.size()), std::max(1, MaxVisibleItems));
    const float width = ListWidth > 0 ? ListWidth : max.x - min.x;
    const float height = float(shown) * ItemHeight;
    Node& list = root.AddChild("DropdownList");
    RectTransform& listRect = RectTransform::Of(list);
    const Rect canvasRect = RectTransform::Of(root).LocalRect();
    // Opens upwards when there is no room below.
    const bool below = min.y - height >= canvasRect.Min.y;
    listRect.Place({0.5f, 0.5f}, {min.x + width * 0.5f, below ? min.y - height * 0.5f : max.y + height * 0.5f},
                   {width, height});
    auto& panel = list.Add<Image>();
    panel.Color = ListColor;
    panel.Sprite = ListSprite;
    if (ListSprite) panel.Type = ImageType::Sliced;
    list.Add<RectMask>();
    Node& content = list.AddChild("Content");
    RectTransform& contentRect = RectTransform::Of(content);
    // Anchored and pivoted at the top edge, so a positive y moves the content up, which is
    // scrolling down.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, float(Options.size()) * ItemHeight});
    contentRect.SetAnchoredPosition({0, 0});
    auto& scroll = list.Add<ScrollView>();
    scroll.Content = Ref<RectTransform>(contentRect);
    scroll.MovementType = ScrollView::Movement::Clamped;

    for (int i = 0; i < int(Options.size()); ++i) {
        Node& item = content.AddChild("Item" + std::to_string(i));
        RectTransform& rect = RectTransform::Of(item);
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({0, ItemHeight});
        rect.SetAnchoredPosition({0, -float(i) * ItemHeight});
        const bool chosen = i == value_;
        if (BuildItem)
            BuildItem(item, i, Options[size_t(i)], chosen);
        else
            BuildDefaultItem(item, Options[size_t(i)], chosen);
        // A custom BuildItem may add no graphic; the button then needs this transparent one for
        // the pointer to hit.
        if (!item.Get<Graphic>()) item.Add<Image>().Color = {0, 0, 0, 0};
        item.Add<Button>().OnClick.Bind([owner, i] {
            if (owner) owner->Choose(i);
        });
    }
    // Opened scrolled to the chosen option.
    if (int(Options.size()) > shown)
        contentRect.SetAnchoredPosition(
            {0, std::min(float(value_) * ItemHeight, float(int(Options.size()) - shown) * ItemHeight)});
    // Set last, so IsExpanded() is still false while BuildItem runs.
    list_ = Ref<Node>(list);
}

void Dropdown::Hide() {
    // Hide also runs on every disable, so this test keeps OnListClosing to lists that were opened.
    if (blocker_) OnListClosing();
    if (Node* list = list_.Get()) list->Destroy();
    if (Node* blocker = blocker_.Get()) blocker->Destroy();
    list_.Reset();
    blocker_.Reset();
}

} // namespace engine::ui
