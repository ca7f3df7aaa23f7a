/*
 * Edits one line of UTF-8 text while focused and draws its caret. Each frame Update takes the
 * pressed keys, then the typed text; edits build a new string and move caret_ before handing it to
 * Set, which filters, limits, stores, redraws and notifies. caret_ is a byte offset that must stay
 * on a character boundary, since erasing and measuring cut the string there. Focus and Unfocus
 * keep the event system's selection and the device's text input in step with focused_.
 */
#include "engine/ui/text_input.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"

namespace engine::ui {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// In "aé" (bytes 61 C3 A9), going back from 3 passes A9 and stops at 1. At 0 it stays.
size_t PreviousBoundary(const std::string& text, size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && IsContinuation(text[at]))
        --at;
    return at;
}

// The mirror of PreviousBoundary: in "aé", 1 leads to 3. At or past the end it gives the size.
size_t NextBoundary(const std::string& text, size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && IsContinuation(text[at]))
        ++at;
    return at;
}

// Counts code points, not bytes: "aé" is 3 bytes and 2 characters. A separate combining accent
// counts as one more.
size_t CountCharacters(const std::string& text) {
    size_t count = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++count;
    return count;
}

// Typed text without control characters (a pasted line break, a tab): a one-line field keeps none.
std::string Printable(std::string_view typed) {
    // Compared as unsigned, because bytes from 0x80 up are negative where char is signed and would
    // be dropped, taking every non-ASCII character along.
    std::string out;
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    return out;
}

} // namespace

void TextInput::SetText(std::string text) { Set(std::move(text), true); }
void TextInput::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void TextInput::Set(std::string text, bool notify) {
    text = Printable(text);
    // Trims whole characters off the end, so the cut never leaves half of one. Zero or a negative
    // limit means no limit.
    if (CharacterLimit > 0)
        while (CountCharacters(text) > size_t(CharacterLimit))
            text.erase(PreviousBoundary(text, text.size()));
    if (text == text_) return;
    text_ = std::move(text);
    // The new text may be shorter, or have a character's middle byte where the caret was, so the
    // caret is clamped and then moved back to a boundary.
    caret_ = std::min(caret_, text_.size());
    while (caret_ > 0 && caret_ < text_.size() && IsContinuation(text_[caret_]))
        --caret_;
    Refresh();
    if (notify) OnValueChanged.Invoke(text_);
}

void TextInput::SetCaretPosition(size_t position) {
    caret_ = std::min(position, text_.size());
    while (caret_ > 0 && caret_ < text_.size() && IsContinuation(text_[caret_]))
        --caret_;
    // Restarts the blink, so the caret is visible right after a move.
    focusTime_ = Clock::Main().RealTime();
    PlaceCaret();
}

void TextInput::Focus() {
    if (!IsInteractable()) return;
    focused_ = true;
    caret_ = text_.size();
    focusTime_ = Clock::Main().RealTime();
    if (auto* events = input::EventSystem::Current()) {
        // Select first, then ask for text input: if the selection leaves another field, that
        // field's Unfocus switches text input off, and the request has to come after it.
        events->SetSelected(&GetNode());
        events->GetInput().SetTextInputWanted(true);
    }
    Refresh();
}

void TextInput::Unfocus() {
    if (!focused_) return;
    // Cleared before the selection is touched: should that lead to OnDeselect, the nested Unfocus
    // returns at the guard and OnEndEdit is raised once.
    focused_ = false;
    if (auto* events = input::EventSystem::Current()) {
        // When the selection has already moved to another node, it is left there.
        if (events->Selected() == &GetNode()) events->SetSelected(nullptr);
        events->GetInput().SetTextInputWanted(false);
    }
    Refresh();
    OnEndEdit.Invoke(text_);
}

void TextInput::OnPointerClick(input::PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (!focused_)
        Focus();
    else
        SetCaretPosition(text_.size());
}

void TextInput::OnDeselect() { Unfocus(); }

void TextInput::OnDisable() {
    Selectable::OnDisable();
    // Disabling the field in the middle of an edit ends it like any other, OnEndEdit included.
    Unfocus();
}

void TextInput::Insert(const std::string& typed) {
    std::string add = Printable(typed);
    if (add.empty()) return;
    if (CharacterLimit > 0) {
        // The inner min keeps the unsigned subtraction from wrapping when the text is already over
        // a limit lowered later; room is then 0 and nothing is added.
        const size_t room = size_t(CharacterLimit) - std::min(size_t(CharacterLimit), CountCharacters(text_));
        size_t end = 0, count = 0;
        while (end < add.size() && count < room) {
            end = NextBoundary(add, end);
            ++count;
        }
        add.resize(end);
        if (add.empty()) return;
    }
    std::string next = text_;
    next.insert(caret_, add);
    // Moved before Set, which clamps the caret against the new text. Set's own clamp would
    // otherwise leave it in front of the inserted characters.
    caret_ += add.size();
    Set(std::move(next), true);
}

void TextInput::Backspace() {
    if (caret_ == 0) return;
    const size_t from = PreviousBoundary(text_, caret_);
    std::string next = text_;
    next.erase(from, caret_ - from);
    caret_ = from;
    Set(std::move(next), true);
}

void TextInput::DeleteForward() {
    if (caret_ >= text_.size()) return;
    const size_t to = NextBoundary(text_, caret_);
    std::string next = text_;
    next.erase(caret_, to - caret_);
    // The caret stays put, as the removed character lies after it.
    Set(std::move(next), true);
}

void TextInput::Update() {
    Selectable::Update();
    if (!focused_) return;
    auto* events = input::EventSystem::Current();
    if (!events) return;
    const input::Input& in = events->GetInput();
    for (input::KeyCode key : in.KeysPressed()) {
        switch (key) {
        case input::keys::Backspace:
            Backspace();
            break;
        case input::keys::Delete:
            DeleteForward();
            break;
        case input::keys::Left:
            SetCaretPosition(PreviousBoundary(text_, caret_));
            break;
        case input::keys::Right:
            SetCaretPosition(NextBoundary(text_, caret_));
            break;
        case input::keys::Home:
            SetCaretPosition(0);
            break;
        case input::keys::End:
            SetCaretPosition(text_.size());
            break;
        case input::keys::Return:
            Unfocus();
            // The edit is over, so the frame's remaining keys and its typed text are not applied.
            return;
        default:
            break;
        }
    }
    if (!in.TypedText().empty()) Insert(in.TypedText());
    // Placed every frame, since the blink depends on time and the label's width may change.
    PlaceCaret();
}

void TextInput::Refresh() {
    if (Label* label = TextLabel.Get()) {
        // Tags show as typed, which also matches the plain-text measuring in PlaceCaret.
        label->Style.RichText = false;
        label->SetText(text_);
    }
    // Focus alone hides the placeholder, even before anything is typed.
    if (Label* placeholder = Placeholder.Get()) placeholder->GetNode().SetActive(text_.empty() && !focused_);
    PlaceCaret();
}

// Made on first need and kept in Caret, so later calls find it. It takes no raycasts, so it can't
// catch taps meant for the field.
Image& TextInput::CaretImage() {
    if (Image* caret = Caret.Get()) return *caret;
    Node& parent = TextLabel ? TextLabel->GetNode() : GetNode();
    Node& node = parent.AddChild("Caret");
    auto& image = node.Add<Image>();
    image.RaycastTarget = false;
    Caret = Ref<Image>(image);
    return image;
}

void TextInput::PlaceCaret() {
    Label* label = TextLabel.Get();
    if (!focused_ || !label) {
        if (Image* caret = Caret.Get()) caret->GetNode().SetActive(false);
        return;
    }
    Image& caret = CaretImage();
    // Blinks: shown for the first half of each period, restarting with every edit.
    const double since = Clock::Main().RealTime() - focusTime_;
    // With 0.5 s the period is 1 s: 1.3 s after the restart it shows, at 1.7 s it is hidden. Zero
    // or less keeps it lit and skips the fmod by zero.
    const bool shown = CaretBlinkSeconds <= 0 || std::fmod(since, 2.0 * CaretBlinkSeconds) < CaretBlinkSeconds;
    caret.GetNode().SetActive(shown);
    caret.Color = CaretColor;

    const TextStyle& style = label->Style;
    // Measured with the label's font and final size and without wrapping, so that the widths match
    // what the label draws.
    measure_.SetFont(style.Font);
    measure_.SetSize(label->FinalSize());
    measure_.SetRichText(false);
    measure_.SetWrap(false);
    measure_.SetText(text_.substr(0, caret_));
    const float before = text_.empty() ? 0 : measure_.PreferredSize().x;
    measure_.SetText(text_);
    const float whole = text_.empty() ? 0 : measure_.PreferredSize().x;
    const float width = label->Rect().Size().x;
    // Alignment shifts where the text begins: in a label 300 wide, text of 100 starts at 100 when
    // centred and at 200 when right-aligned. The width before the caret is added to that.
    float start = 0;
    if (style.Horizontal == text::HorizontalAlignment::Center) start = (width - whole) * 0.5f;
    if (style.Horizontal == text::HorizontalAlignment::Right) start = width - whole;
    RectTransform& rect = caret.Rect();
    rect.Place({0, 0.5f}, {start + before, 0}, {CaretWidth, label->FinalSize() * 1.15f});
}

} // namespace engine::ui
