// A label that shows the text of a key and follows changes of language. A key the table lacks leaves the
// label's own words in place.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Label;
}

namespace marlow {

class LocalizedText : public engine::Component {
public:
    // Set by the template; or later with SetKey.
    std::string key;
    // The label it drives; the label on the same node when the template leaves it unset.
    engine::Ref<engine::ui::Label> text;

    const std::string& Key() const { return key; }
    // Shows the new key's text at once.
    void SetKey(std::string newKey);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLanguageChanged(std::string code);
    void Apply();
};

} // namespace marlow
