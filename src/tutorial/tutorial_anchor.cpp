#include "tutorial/tutorial_anchor.h"

#include "engine/scene/node.h"
#include "tutorial/tut_manager.h"

namespace marlow {

void TutorialAnchor::SetArchorID(std::string id) {
    ArchorID = std::move(id);
    if (TutManager* manager = TutManager::Instance()) manager->AddTutorialAnchor(ArchorID, &GetNode());
}

TutorialAnchor& TutorialAnchor::Ensure(engine::Node& node, const std::string& id) {
    auto& anchor = node.GetOrAdd<TutorialAnchor>();
    // Registered again even under the same id: a recycled view may have lent the id to another object meanwhile.
    anchor.SetArchorID(id);
    return anchor;
}

void TutorialAnchor::OnEnable() {
    if (ArchorID.empty()) ArchorID = GetNode().Name();
    if (TutManager* manager = TutManager::Instance()) manager->AddTutorialAnchor(ArchorID, &GetNode());
}

void TutorialAnchor::OnDisable() {
    if (TutManager* manager = TutManager::Instance()) manager->RemoveTutorialAnchor(ArchorID);
}

} // namespace marlow
