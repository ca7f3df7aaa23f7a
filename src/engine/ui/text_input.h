// A one-line text field: tapped, it takes typed text (the device's text input is switched on), with a caret that
// backspace, delete, the arrow keys, home and end move and edit. Return or a tap elsewhere ends the edit.
#pragma once

#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class TextInput : public Selectable, public input::PointerClickHandler, public input::DeselectHandler {
public:
    // ---- parts and style
    Ref<Label> TextLabel;   // shows the text (as typed: tags are not read)
    Ref<Label> Placeholder; // shown while the text is empty
    Ref<Image> Caret;       // made under the text label when unset
    glm::vec4 CaretColor{1, 1, 1, 1};
    float CaretWidth = 4;
    float CaretBlinkSeconds = 0.5f;
    // At most this many characters; 0 for no limit.
    int CharacterLimit = 0;

    ControlEvent<std::string> OnValueChanged;
    ControlEvent<std::string> OnEndEdit;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // The caret's place, in bytes of the UTF-8 text (always at a character boundary).
    size_t CaretPosition() const { return caret_; }
    void SetCaretPosition(size_t position);

    bool IsFocused() const { return focused_; }
    void Focus();
    void Unfocus();

    void OnPointerClick(input::PointerEvent& event) override;
    void OnDeselect() override;

protected:
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string text, bool notify);
    void Insert(const std::string& typed);
    void Backspace();
    void DeleteForward();
    void Refresh();
    void PlaceCaret();
    Image& CaretImage();

    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    double focusTime_ = 0;
    text::TextLayout measure_;
};

} // namespace engine::ui
