/*
 * Registers the text popup templates, then the popup text template.
 */
#include "ui/effects/effect_templates.h"

#include "ui/effects/text_popup.h"
#include "ui/effects/ui_popup_text.h"

namespace marlow {

void RegisterEffectTemplates() {
    RegisterTextPopupTemplates();
    RegisterPopupTextTemplate();
}

} // namespace marlow
