// The talent lesson on the home screen, in two steps: tap the Talent tab, then buy the lowest talent that can be
// bought. Taps on the overlay never advance it; the highlight of each step runs the lesson's own action, and the
// talent screen reports the purchase, which ends it.
#pragma once

#include "engine/core/routine.h"
#include "tutorial/controllers/tut_controller_base.h"

namespace marlow {

class HUDTalents;

class TutController_TalentTree : public TutControllerBase {
public:
    static constexpr int StepOpenTalentTab = 0;
    static constexpr int StepBuyLowestPurchasable = 1;
    // The talent tab's button, registered by the home screen before the lesson opens.
    static constexpr const char* AnchorTalentTab = "TUT_TalentTree_Tab";
    // The detail panel's buy button, registered by the talent screen when the lesson asks.
    static constexpr const char* AnchorBuyLevel1 = "TUT_TalentTree_BuyLevel1";

    bool SuppressAutoNextStepOnTap() const override { return true; }
    void OnTutorialInit() override;
    void OpenStep(int index) override;
    void OnTutorialClosing() override;

    // ---- what the talent screen reports
    // Each time the screen is shown and ready: at the buy step the buy control is prepared again.
    void OnTalentHudShown(HUDTalents& hud);
    // The tutorial's purchase was made: at the buy step the lesson ends.
    void OnTalentPurchased();

    // ---- the highlights' actions
    void OnTalentTabStepClicked();
    void OnBuyStepClicked();

    void BeginPrepareBuyLowestPurchasable(HUDTalents& hud);
    // The buy control is registered: the buy step is shown at it.
    void OnBuyAnchorReady();

private:
    engine::Routine CoOpenTalentTabThenAdvance();
    engine::Routine CoPrepareBuyLowestPurchasable(engine::Ref<HUDTalents> hud);

    engine::RoutineHandle _prepareBuyRoutine;
    bool _isAdvancingFromTabStep = false;
};

void BuildTalentTreeTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
