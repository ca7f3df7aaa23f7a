// The merge lesson: the drag hand carries an item onto the partner it merges with, and its picture shows what the
// merge will make. The pick popup finds the pair, reports the drags and completes the lesson at the first merge.
#pragma once

#include <memory>

#include "tutorial/controllers/tut_controller_bag_hand.h"

namespace marlow {

class BattleBagItemData;

class TutController_MergeItem : public TutBagHandLesson {
public:
    static constexpr const char* AnchorMergeSource = "TUT_MergeItem_Source";
    static constexpr const char* AnchorMergeTarget = "TUT_MergeItem_Target";

    // The hand step, then the popup is asked for its pair.
    void OpenStep(int index) override;
    void OnTutorialClosing() override;

    // Points the hand from the source to the target; nothing unless both have data.
    void BindMergePair(UI_BattleBagItemView* source, UI_BattleBagItemView* target);
    void OnMergeDragBegan();
    void OnMergeDragEnded();
    // The hand lost an anchor: the popup binds the pair again. True when both anchors are back.
    bool TryRepairMergeTutorialAnchors();
    void EnsureMergeAnchorsBound();
    void RefreshMergeHand();
    // The merge result's picture on the preview; off when it has none.
    void ApplyMergedItemPreview(const std::shared_ptr<BattleBagItemData>& source,
                                const std::shared_ptr<BattleBagItemData>& target);
};

void BuildMergeItemTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
