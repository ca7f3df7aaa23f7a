#include "ui/kit/text_key.h"

#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "ui/kit/hooks.h"

namespace marlow::kit {

void RefreshTexts(engine::Node& root) {
    std::vector<TextKey*> keys;
    root.GetAllInChildren(keys, true);
    for (TextKey* key : keys)
        if (auto* label = key->GetNode().Get<engine::ui::Label>()) label->SetText(Text(key->Key));
}

} // namespace marlow::kit
