// The first level-up's lesson: the card pick popup points the click mask at one card (the middle one), and only a tap
// on that card gets through; the popup completes the lesson when the player picks.
#pragma once

#include <string>

#include "tutorial/controllers/tut_controller_base.h"

namespace marlow {

class UI_CardRoguelike;

class TutController_PickSkill : public TutControllerBase {
public:
    static constexpr const char* AnchorSkillCard = "TUT_PickSkill_Card";

    // Taps never advance this lesson: the pick ends it.
    bool SuppressAutoNextStepOnTap() const override { return true; }
    void OnTutorialClosing() override;

    // Points the current step at the card's pivot; nothing without a card.
    void BindSkillCard(UI_CardRoguelike* card);
    // Gets or adds the node's anchor and gives it the id.
    static void RegisterTutorialAnchor(const std::string& anchorId, engine::Node* host);
};

void BuildPickSkillTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
