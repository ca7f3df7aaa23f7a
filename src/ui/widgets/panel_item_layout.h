// A titled panel with a content container that screens fill with widgets (shop pages, chest drop rates, the card
// row of the level-up pick, the stat list).
#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/object.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "items/rarity.h"

namespace engine::ui {
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class PanelItem_Layout : public engine::Component {
public:
    engine::Ref<engine::ui::Image> backgroundImg;
    tsl::ordered_map<Rarity, engine::render::SpareRegion> rarityBackgroundSprites;
    engine::Ref<engine::ui::Label> namePanel;
    engine::Ref<engine::ui::Label> ratePanel;
    engine::Ref<engine::Node> sGradeIcon;
    // The panel's cells are placed by its template and survive initialisation.
    bool usePreplacedChildren = false;
    engine::Ref<engine::Node> contentContainer;

    bool UsePreplacedChildren() const { return usePreplacedChildren; }
    // The set container, else the child named "GridLayout", else the panel itself.
    engine::Node& ResolveContentContainer();
    // Sets the title and empties the container (unless its cells are preplaced).
    void InitPanel(const std::string* namePanelText);
    void InitDropRateSection(const std::string& rarityTitle, const std::string& rateLine, bool showSGradeIcon,
                             Rarity rarity);
    void ApplyRarityBackground(Rarity rarity);
    void Clear();
    // Instantiates a template (a template path) under the container and returns its T.
    template <class T>
    T* AddContent(const std::string& templatePath) {
        engine::Node* copy = InstantiateContent(templatePath);
        return copy ? copy->Get<T>() : nullptr;
    }
    // The T of each direct child of the container that has one, in child order.
    template <class T>
    std::vector<T*> GetDirectContentItems() {
        std::vector<T*> items;
        for (engine::Node* child : ContainerChildren())
            if (T* item = child->Get<T>()) items.push_back(item);
        return items;
    }

private:
    engine::Node* InstantiateContent(const std::string& templatePath);
    std::vector<engine::Node*> ContainerChildren();
};

} // namespace marlow
