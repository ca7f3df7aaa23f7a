// The forced-update popup over the loader scene: one button that opens the store page. It stands on its own (not
// in the screen framework) so that it works before the main scene exists, and nothing closes it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine::ui {
class Button;
}

namespace marlow {

class PopupAppUpdate : public engine::Component {
public:
    // Drawn above everything else of the loader scene.
    static constexpr int CanvasSortingOrder = 32500;
    // The popup's template in the loader scene.
    static constexpr const char* TemplatePath = "Loader/PopupAppUpdate";

    // Builds the popup from its template; null, with an error, when no template is given.
    static PopupAppUpdate* Show(std::string_view templatePath);

    // The update button, set by the template and wired to OnClickUpdate when the popup wakes.
    engine::Ref<engine::ui::Button> _btnUpdate;

    // Opens the store page; a warning and nothing else when there is no link.
    void OnClickUpdate();

protected:
    void Awake() override;
};

// Registers the popup's template (once).
void RegisterPopupAppUpdate();

} // namespace marlow
