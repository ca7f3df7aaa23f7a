/*
 * Writes the localized text of a key into a label: enabling, a new key and a change of language
 * all end in Apply, which looks the key up afresh.
 */
#include "foundation/localization/localized_text.h"

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"

namespace marlow {

void LocalizedText::Awake() {
    if (!text)
        if (auto* label = GetNode().Get<engine::ui::Label>()) text = engine::Ref<engine::ui::Label>(label);
}

void LocalizedText::OnEnable() {
    LocalizationManager::Instance().LanguageChanged.Add(*this, &LocalizedText::OnLanguageChanged);
    Apply();
}

void LocalizedText::OnDisable() {
    LocalizationManager::Instance().LanguageChanged.Remove(*this, &LocalizedText::OnLanguageChanged);
}

void LocalizedText::SetKey(std::string newKey) {
    key = std::move(newKey);
    Apply();
}

void LocalizedText::OnLanguageChanged(std::string /*code*/) { Apply(); }

void LocalizedText::Apply() {
    std::string found;
    // Leaving before the label is touched keeps both its words and its RichText setting when the
    // lookup fails.
    if (!text || key.empty() || !Loc::TryGet(key, found)) return;
    text->Style.RichText = true;
    text->SetText(std::move(found));
}

} // namespace marlow
