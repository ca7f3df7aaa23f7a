#include "ui/kit/text_key.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "ui/kit/hooks.h"

namespace marlow::kit {

void RefreshTexts(engine::Node& root) {
    std::vector<TextKey*> keys;
    root.GetAllInChildren(keys, true);
    // A key without words of its own leaves the label as it stands, so its authored words stay.
    for (TextKey* key : keys)
        if (auto* label = key->GetNode().Get<engine::ui::Label>())
            if (std::optional<std::string> words = TryText(key->Key)) label->SetText(std::move(*words));
}

engine::ui::Label& Unkeyed(engine::ui::Label& label) {
    if (auto* key = label.GetNode().Get<TextKey>()) key->Destroy();
    return label;
}

engine::ui::Label* Unkeyed(engine::ui::Label* label) {
    if (label) Unkeyed(*label);
    return label;
}

engine::ui::Label& Named(engine::ui::Label& label, std::string_view name) {
    label.GetNode().SetName(std::string(name));
    return label;
}

} // namespace marlow::kit
