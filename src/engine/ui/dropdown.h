// A control that shows the chosen one of several options and, when tapped, opens a list of them over everything
// else on its canvas; tapping outside the list closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/spare_region.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace engine::ui {

class Dropdown : public Selectable, public input::PointerClickHandler {
public:
    // An option's picture and the list's are kept to build the list from: nothing draws them from here.
    struct Option {
        std::string Text;
        render::SpareRegion Picture;
    };

    // ---- content and style
    std::vector<Option> Options;
    Ref<Label> CaptionLabel; // shows the chosen option's text
    Ref<Image> CaptionImage; // shows its picture, when options have them
    float ItemHeight = 100;  // units
    int MaxVisibleItems = 6; // more than this scroll
    float ListWidth = 0;     // 0: as wide as the control
    glm::vec4 ListColor{0.17f, 0.15f, 0.34f, 1};
    render::SpareRegion ListSprite;
    glm::vec4 ItemColor{0, 0, 0, 0};
    glm::vec4 ChosenItemColor{1, 1, 1, 0.15f};
    TextStyle ItemText;
    // Builds an item's look under its node (a button is added to the node afterwards); the default is a
    // coloured background and a label.
    std::function<void(Node& item, int index, const Option& option, bool chosen)> BuildItem;

    ControlEvent<int> OnValueChanged;

    void SetOptions(const std::vector<std::string>& texts);
    int Value() const { return value_; }
    void SetValue(int index);
    // For code that restores a saved choice: no listener is told.
    void SetValueWithoutNotify(int index);
    // Shows the chosen option in the caption again (after the options changed).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return bool(list_); }
    // The open list's node, or null.
    Node* List() const { return list_.Get(); }

    void OnPointerClick(input::PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Just before the list and its tap blocker are made, and just before an open list goes.
    virtual void OnListOpening() {}
    virtual void OnListClosing() {}

private:
    void Set(int index, bool notify);
    void Choose(int index);
    void BuildDefaultItem(Node& item, const Option& option, bool chosen) const;

    int value_ = 0;
    Ref<Node> list_;
    Ref<Node> blocker_;
};

} // namespace engine::ui
