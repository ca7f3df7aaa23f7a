// Puts its node in the tutorial manager's anchor registry, under an id, while the node is active: the overlays of a
// lesson point at anchors by id. The id is the node's name unless one is set.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace marlow {

class TutorialAnchor : public engine::Component {
public:
    // Set on the template or by code; the node's name when empty as the node becomes active.
    std::string ArchorID;

    // Takes a new id and registers under it at once; an entry under the old id stays.
    void SetArchorID(std::string id);

    // The node's anchor component with that id (added when the node has none).
    static TutorialAnchor& Ensure(engine::Node& node, const std::string& id);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace marlow
