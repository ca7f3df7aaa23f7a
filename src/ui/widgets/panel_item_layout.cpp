/*
 * Fills and empties a panel's content container, which is resolved afresh on each call rather than
 * cached. Both Init methods set the texts and then empty the container unless its cells are
 * preplaced; Clear empties it regardless of that flag.
 */
#include "ui/widgets/panel_item_layout.h"

#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace marlow {

namespace {

constexpr const char* GridLayoutChild = "GridLayout";

// Gone at once for the layout and for later look-ups; the memory goes at the end of the frame.
void DestroyChildren(engine::Node& container) {
    // Counting down keeps the indexes still to visit valid even if a child leaves the list, and an
    // empty container runs no pass.
    for (size_t i = container.ChildCount(); i-- > 0;) {
        engine::Node& child = container.Child(i);
        child.SetActive(false);
        child.Destroy();
    }
}

} // namespace

engine::Node& PanelItem_Layout::ResolveContentContainer() {
    // A reference to the panel's own node counts as unset, so a GridLayout child is still
    // preferred over the panel.
    if (contentContainer && contentContainer.Get() != &GetNode()) return *contentContainer;
    for (size_t i = 0; i < GetNode().ChildCount(); ++i) {
        engine::Node& child = GetNode().Child(i);
        if (child.Name() == GridLayoutChild && !child.IsDestroying()) return child;
    }
    return GetNode();
}

void PanelItem_Layout::InitPanel(const std::string* namePanelText) {
    // A null text keeps the current title, while an empty string blanks it.
    if (namePanelText && namePanel) namePanel->SetText(*namePanelText);
    engine::Node& container = ResolveContentContainer();
    if (!usePreplacedChildren) DestroyChildren(container);
}

void PanelItem_Layout::InitDropRateSection(const std::string& rarityTitle, const std::string& rateLine,
                                           bool showSGradeIcon, Rarity rarity) {
    if (namePanel) namePanel->SetText(rarityTitle);
    if (ratePanel) ratePanel->SetText(rateLine);
    if (sGradeIcon) sGradeIcon->SetActive(showSGradeIcon);
    ApplyRarityBackground(rarity);
    engine::Node& container = ResolveContentContainer();
    if (!usePreplacedChildren) DestroyChildren(container);
}

void PanelItem_Layout::ApplyRarityBackground(Rarity rarity) {
    // None, or a rarity without an entry in the map, leaves the current background in place.
    if (rarity == Rarity::None || !backgroundImg) return;
    if (auto found = rarityBackgroundSprites.find(rarity); found != rarityBackgroundSprites.end())
        backgroundImg->Sprite = found->second;
}

void PanelItem_Layout::Clear() { DestroyChildren(ResolveContentContainer()); }

engine::Node* PanelItem_Layout::InstantiateContent(const std::string& templatePath) {
    return GetWorld().Instantiate(templatePath, &ResolveContentContainer());
}

std::vector<engine::Node*> PanelItem_Layout::ContainerChildren() {
    engine::Node& container = ResolveContentContainer();
    std::vector<engine::Node*> children;
    // Destroyed children can stay listed until the frame ends, so a panel cleared and refilled in
    // one frame must skip them.
    for (size_t i = 0; i < container.ChildCount(); ++i)
        if (!container.Child(i).IsDestroying()) children.push_back(&container.Child(i));
    return children;
}

} // namespace marlow
