// The first loot's lesson: the drag hand carries one offered item from the pick list into the backpack. The pick
// popup chooses the offer, reports the player's drags, and completes the lesson when any offer lands in the bag.
#pragma once

#include "tutorial/controllers/tut_controller_bag_hand.h"

namespace engine::ui {
class RectTransform;
}

namespace marlow {

class TutController_DragItem : public TutBagHandLesson {
public:
    static constexpr const char* AnchorPickItem = "TUT_DragItem_Pick";
    static constexpr const char* AnchorBag = "TUT_DragItem_Bag";

    void OpenStep(int index) override {
        OpenHandStep(index);
        BringTutorialToFront();
    }
    void OnTutorialClosing() override;

    // Points the hand from the offer to the bag; nothing without an offer with data or without the bag.
    void BindTargetOffer(UI_BattleBagItemView* offer, engine::ui::RectTransform* bagAnchorRect);
    // Any offer of the pick list counts: true for one, and the popup then completes the lesson.
    bool HandleOfferPlacedInBag(UI_BattleBagItemView* offer);
    void OnPickOfferDragBegan(UI_BattleBagItemView* offer);
    void OnPickOfferDragEnded(UI_BattleBagItemView* offer, bool placedInBag);
    // Restarts the hand between the two anchors.
    void RefreshDragHand();
};

void BuildDragItemTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
