// The text key a label shows, kept beside the label so that its words can be looked up again (after a change of
// language) and so that tools can tell a key from words.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class Node;
namespace ui {
class Label;
}
} // namespace engine

namespace marlow::kit {

class TextKey : public engine::Component {
public:
    std::string Key;
};

// Looks up the words of every keyed label under the node again (inactive ones included); a label whose key has no
// words of its own keeps what it shows.
void RefreshTexts(engine::Node& root);

// Drops a label's key, for a label whose words the code sets itself (names, numbers, times), so that a change of
// language does not write the key's words over them. The pointer form lets a missing label through.
engine::ui::Label& Unkeyed(engine::ui::Label& label);
engine::ui::Label* Unkeyed(engine::ui::Label* label);
// Names a label's node (what scripts and tools find it by).
engine::ui::Label& Named(engine::ui::Label& label, std::string_view name);

} // namespace marlow::kit
