// The text key a label shows, kept beside the label so that its words can be looked up again (after a change of
// language) and so that tools can tell a key from words.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace marlow::kit {

class TextKey : public engine::Component {
public:
    std::string Key;
};

// Looks up the words of every keyed label under the node again (inactive ones included).
void RefreshTexts(engine::Node& root);

} // namespace marlow::kit
