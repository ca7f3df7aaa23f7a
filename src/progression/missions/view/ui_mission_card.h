// One rank mission on a card: its name, its progress and the claim button, which grants the rewards and flies the
// gold to the resource bar. The card follows the manager's and the statistics' changes while it is enabled.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "progression/missions/view/mission_card_views.h"

namespace marlow {

class UI_MissionCard : public engine::Component {
public:
    MissionCardParts parts;

    const std::string& Code() const { return _code; }
    void SetData(const std::string& code);
    void UpdateUI();
    void OnClaimMission();

    // Builds a card's template (a node sized as a card).
    static void Build(engine::Node& root);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateAvatar();
    void UpdateRewardIcon();
    std::string _code;
    bool _subscribed = false;
};

} // namespace marlow
