// The crowded backpack's lesson, in four steps: a word about the full bag (a tap goes on), the expansion button lit
// with its cost in red (a tap goes on), the hand carrying the cheapest item to the recycle box (any recycle goes
// on), and the expansion itself (only a finished expansion ends it). While it is open nothing is saved.
#pragma once

#include <string>

#include "tutorial/controllers/tut_controller_bag_hand.h"

namespace engine::ui {
class RectTransform;
}

namespace marlow {

class TutController_FullBag : public TutBagHandLesson {
public:
    static constexpr const char* AnchorExpand = "TUT_FullBag_Expand";
    static constexpr const char* AnchorRecycleSource = "TUT_FullBag_RecycleSource";
    static constexpr const char* AnchorRecycleBin = "TUT_FullBag_RecycleBin";
    static constexpr int StepIndexDialogue = 0;
    static constexpr int StepIndexExpandIntro = 1;
    static constexpr int StepIndexRecycle = 2;
    static constexpr int StepIndexExpandAction = 3;

    // At the expand step only the expansion moves the lesson on.
    bool SuppressAutoNextStepOnTap() const override { return CurrentStepIndex() == StepIndexExpandAction; }
    void OpenStep(int index) override;
    void OnTutorialClosing() override;

    // Points the hand from the item to the recycle box; nothing without an item with data or without the box.
    void BindRecyclePair(UI_BattleBagItemView* source, engine::ui::RectTransform* recycleAnchor);
    // At the recycle step: the view is the bound source, or shows the same item (after it moved into the bag).
    bool WasBoundRecycleSource(UI_BattleBagItemView* view) const;
    bool IsRecycleTutorialSource(UI_BattleBagItemView* view) const { return WasBoundRecycleSource(view); }
    void OnRecycleDragBegan(UI_BattleBagItemView* source);
    void OnRecycleDragEnded(UI_BattleBagItemView* source, bool placedInBagFromLoot);
    // An item was recycled at the recycle step: on to the expand step.
    void CompleteRecycleStep();
    // The expansion finished at the expand step: the lesson closes, completed.
    void CompleteExpandStep();
    // The hand lost an anchor at the recycle step: the popup picks the source again. True when it is back.
    bool TryRepairRecycleTutorialAnchors();

    // The base's repointing, then the expand introduction's rule: its highlight shows no pointer.
    void RefreshCurrentStepAnchor(const std::string& anchorId, const std::string& dialogueText = {},
                                  float maskWidth = -1, float maskHeight = -1);

    void OpenRecycleStep(int index);
    void OpenExpandHighlightStep(int index);
    void HideClickPointerOnExpandIntroStep();
    void RefreshRecycleHand();
    void EnsureRecycleAnchorsBound();
    void RebindAndRefreshRecycleHand();

    UI_BattleBagItemView* RecycleSourceView() const { return _recycleSourceView.Get(); }

private:
    engine::Ref<UI_BattleBagItemView> _recycleSourceView;
    std::string _recycleSourceItemKey;
};

void BuildFullBagTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
