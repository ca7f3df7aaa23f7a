// The rank missions' popup: one card per active mission; a claimed card is replaced by the newly drawn mission.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}

namespace marlow {

class PopupMission : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupMission";

    engine::Ref<engine::Node> MissionCardLayout;

    // Opens the popup; `onDone` runs once it has shown, or at once when the feature is off and nothing shows.
    static PopupMission* Open(std::function<void()> onDone = {});

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void UpdateUI();
    int CardCount() const;

protected:
    void OnDestroy() override;
};

// The popup's template, and the home screen's list of mission cards.
void RegisterMissionViews();
// Fills a container with one card per active mission (after dropping the ones that no longer belong).
void FillMissionCards(engine::Node& container);

} // namespace marlow
