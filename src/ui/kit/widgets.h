// Builders for the pieces that every screen is made of, in the style of the game: panels and wells, dialogs that
// dim what is behind them, titles and body text, buttons with a lip that shrink when pressed, rows and columns,
// resource pills, progress bars, badges, tabs, item frames and icons. Each builder adds a child to the parent it is
// given, places it with a kit::At and returns what a screen keeps or wires.
//
//     auto& panel = kit::Dialog(root, {.title = "common_confirm", .size = {860, 560}});
//     auto& message = kit::Body(panel, {.at = kit::Top(160), .width = 740});
//     auto& buttons = kit::Row(panel, {.at = kit::Bottom(60), .gap = 40});
//     kit::Button(buttons, "common_no", kit::Red).OnClick(popup, &ConfirmDialog::Decline);
//
// Texts given as keys go through kit::Text (the localization hook); Label takes words as they stand.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "ui/kit/place.h"
#include "ui/kit/style.h"

namespace engine {
class Node;
namespace ui {
class ListView;
class ScrollView;
class VerticalLayoutGroup;
} // namespace ui
} // namespace engine

namespace marlow::kit {

// ---- surfaces

struct BoxOptions {
    At at = Centre();
    glm::vec2 size{600, 400};
};
// A raised panel (#4a4685 with an ink outline) and a sunken well (#2b2757) for slots and lists.
engine::Node& Panel(engine::Node& parent, const BoxOptions& options = {});
engine::Node& Well(engine::Node& parent, const BoxOptions& options = {});

// A full-size layer that dims what is behind it and takes the taps meant for it.
engine::ui::Image& Dim(engine::Node& parent);

struct DialogOptions {
    std::string_view title; // a text key; none: no ribbon
    glm::vec2 size{860, 560};
    bool closable = true; // a close button in the top-right corner (see CloseButtonOf)
    bool dim = true;
};
// A popup: the dim over the whole parent, then the dialog frame centred on it with its title ribbon. Returns the
// frame, inside which the content goes.
engine::Node& Dialog(engine::Node& root, const DialogOptions& options);
// The close button of a dialog built with `closable`, or null.
engine::ui::Button* CloseButtonOf(const engine::Node& dialog);

// ---- text

enum class Align : uint8_t { Left, Centre, Right };

struct TextOptions {
    At at = Centre();
    float width = 600;
    float height = 0; // 0: room for one line at the size
    float size = BodyTextSize;
    glm::vec4 color = White;
    Align align = Align::Centre;
    bool wrap = true;
    // Lato Black (titles, numbers, buttons) rather than Lato Bold.
    bool heavy = false;
    // Text that does not fit shrinks, down to the smallest allowed size.
    bool shrink = true;
    // A keyed text's authored words, shown while its key has none of its own; empty: the key itself.
    std::string_view authored;
};
// Words as they stand (numbers, names, rich text).
engine::ui::Label& Label(engine::Node& parent, std::string_view text, const TextOptions& options = {});
// A title: Lato Black, white with an ink outline; the key is looked up.
engine::ui::Label& Title(engine::Node& parent, std::string_view key, TextOptions options = {});
// Body text for messages: wraps inside its width. `key` may be empty and the text set later.
struct BodyOptions {
    At at = Centre();
    float width = 600;
    float height = 200;
    std::string_view key;
    float size = BodyTextSize;
    glm::vec4 color = White;
    Align align = Align::Centre;
};
engine::ui::Label& Body(engine::Node& parent, const BodyOptions& options = {});

// ---- buttons

struct ButtonOptions {
    At at = Centre();
    glm::vec2 size{320, 128};
    std::string_view icon;    // an icon name ("coin"): drawn left of the text, or alone when the key is empty
    std::string_view caption; // a second, smaller line under the text (a price, a cost); words as they stand
    float textSize = ButtonTextSize;
};

// A kit button as a screen wires it: the engine's button, its face and its label.
class ButtonHandle {
public:
    ButtonHandle(engine::ui::Button& button, engine::ui::Image& face, engine::ui::Label* label)
        : button_(&button), face_(&face), label_(label) {}

    // Binds the handler for the button's whole life (what the template wires).
    template <class Owner>
    ButtonHandle& OnClick(Owner& owner, void (Owner::*method)()) {
        button_->OnClick.Bind(owner, method);
        return *this;
    }
    template <class F>
    ButtonHandle& OnClick(F callable) {
        button_->OnClick.Bind(std::move(callable));
        return *this;
    }
    // Greys the button out and stops it taking taps, or brings it back.
    ButtonHandle& SetEnabled(bool enabled);

    engine::ui::Button& Get() const { return *button_; }
    engine::ui::Image& Face() const { return *face_; }
    engine::ui::Label* Text() const { return label_; }
    engine::Node& GetNode() const;
    operator engine::ui::Button&() const { return *button_; }

private:
    engine::ui::Button* button_;
    engine::ui::Image* face_;
    engine::ui::Label* label_;
};

// On every kit button: it plays the tap sound itself, so code that wires a click sound of its own adds none to it.
class PlaysTapSound : public engine::Component {};
// A kit button whose handler plays what its tap sounds like (a claim's chime, the start of a battle, a click it
// plays only when the tap does something, or nothing at all): the kit's tap sound is taken off it, so that one tap
// never plays both. Does nothing to a button that is not the kit's.
void TakesOwnSound(engine::ui::Button& button);
// Whether a tap on the button plays the kit's tap sound.
bool PlaysTap(const engine::ui::Button& button);

ButtonHandle Button(engine::Node& parent, std::string_view key, Style style = Yellow,
                    const ButtonOptions& options = {});
// A square button that shows only an icon (close, settings, back).
ButtonHandle IconButton(engine::Node& parent, std::string_view icon, Style style = Blue, float size = 112,
                        At at = Centre());
// Re-styles a button: its face, and the grey face it shows while disabled.
void SetStyle(engine::ui::Button& button, Style style);

// ---- rows and columns: children keep their own sizes and are centred along the line

struct LineOptions {
    At at = Centre();
    float gap = 24;
    // 0 on an axis: the line fits its content on that axis.
    glm::vec2 size{0, 0};
};
engine::Node& Row(engine::Node& parent, const LineOptions& options = {});
engine::Node& Column(engine::Node& parent, const LineOptions& options = {});

// ---- counters

struct PillOptions {
    At at = Centre();
    float width = 260;
    std::string_view icon = "coin";
    std::string_view text; // words as they stand ("12.4K", "40/45")
    bool plus = false;     // a small green plus at the right end (buy more)
};
// A resource counter: a dark pill with the resource's icon overlapping its left end and the amount in it.
struct PillHandle {
    engine::Node* Root;
    engine::ui::Label* Amount;
    engine::ui::Button* Plus; // null without `plus`
};
PillHandle Pill(engine::Node& parent, const PillOptions& options = {});

struct BarOptions {
    At at = Centre();
    glm::vec2 size{480, 48};
    Style style = Green;
    float value = 0;
    std::string_view text; // words over the bar ("412/520"); none: no caption
};

// A progress bar's value and the fill that shows it.
class ProgressBar : public engine::Component {
public:
    float Value() const { return value_; }
    // 0..1; the fill never gets narrower than its rounded ends.
    void SetValue(float value);
    void SetStyle(Style style);
    engine::ui::Label* Caption() const { return caption_.Get(); }

private:
    friend ProgressBar& Bar(engine::Node&, const BarOptions&);
    void Layout();
    engine::Ref<engine::ui::Image> fill_;
    engine::Ref<engine::ui::Label> caption_;
    float value_ = 0;
};
ProgressBar& Bar(engine::Node& parent, const BarOptions& options = {});

// A red dot with a count at the top-right corner of its parent; hidden at 0, "!" for a mark without a number.
class Badge : public engine::Component {
public:
    int Count() const { return count_; }
    void SetCount(int count);
    // A dot with "!" whatever the count (something new to see).
    void SetMark(bool on);

private:
    friend Badge& AddBadge(engine::Node&, int);
    void Show();
    engine::Ref<engine::ui::Label> label_;
    int count_ = 0;
    bool mark_ = false;
};
Badge& AddBadge(engine::Node& parent, int count = 0);

struct TabsOptions {
    At at = Bottom(0);
    std::vector<std::string_view> keys;  // one text key a tab
    std::vector<std::string_view> icons; // optional: one icon name a tab
    glm::vec2 tabSize{216, 176};
    float gap = 0;
    int selected = 0;
};

// A row of tabs of which one is on; the one on is raised and blue.
class TabBar : public engine::Component {
public:
    int Selected() const { return selected_; }
    // Turns a tab on (and the others off) and tells the listeners; out of range is ignored.
    void Select(int index);
    size_t Count() const { return tabs_.size(); }
    engine::ui::Button* TabAt(size_t index) const;
    engine::Event<int> OnChanged;

private:
    friend TabBar& Tabs(engine::Node&, const TabsOptions&);
    void Show();
    struct Tab {
        engine::Ref<engine::ui::Button> Button;
        engine::Ref<engine::ui::Image> Face;
        engine::Ref<engine::ui::Label> Text;
    };
    std::vector<Tab> tabs_;
    int selected_ = 0;
};
TabBar& Tabs(engine::Node& parent, const TabsOptions& options);

// ---- lists

// A vertical list filling its parent (a well) but for an inset (left, bottom, right, top): a masked viewport that
// takes drags between the rows, its scroll view, the content the rows go under and the list that lays them out.
struct ScrollListHandle {
    engine::Node* Viewport;
    engine::ui::ScrollView* Scroll;
    engine::Node* Content;
    engine::ui::ListView* List;
};
ScrollListHandle ScrollList(engine::Node& parent, glm::vec4 inset);

// A vertical column that lays out its own rows and scrolls inside its parent but for an inset (left, bottom, right,
// top): the masked "Scroll" viewport with its scroll view, and the "Content" column under it, of the given width and
// as tall as its rows, that the rows go under.
struct ScrollColumnOptions {
    glm::vec4 inset{0};
    float width = 0;
    float spacing = 0;
    glm::vec4 padding{0}; // left, right, top, bottom
    // Whether the column sets its rows' width and height (else they keep their own and are only placed).
    bool controlWidth = true;
    bool controlHeight = true;
    // Whether the viewport takes the drags and the wheel between the rows.
    bool catchDrags = true;
};
struct ScrollColumnHandle {
    engine::Node* Viewport;
    engine::ui::ScrollView* Scroll;
    engine::Node* Content;
    engine::ui::VerticalLayoutGroup* Column;
};
ScrollColumnHandle ScrollColumn(engine::Node& parent, const ScrollColumnOptions& options);

// ---- items and icons

struct ItemFrameOptions {
    At at = Centre();
    float size = 160;
    Style style = Grey;        // the rarity's colour: kit::RarityStyle(rarity)
    std::string_view icon;     // an icon name, drawn inside
    std::string_view quantity; // words in the bottom-right corner ("x3", "Lv.2"); none: nothing
};
// A tile in the rarity's colour with an item's picture in it.
engine::Node& ItemFrame(engine::Node& parent, const ItemFrameOptions& options);
// Shows another item in a frame (rows of a list are bound again as they scroll).
void SetItemFrame(engine::Node& frame, Style style, std::string_view icon, std::string_view quantity = {});

// A widget shown scaled (a card at 0.65 in a row): its whole pictures are drawn again at the size they are shown,
// their rectangles times the scale, so that they are as sharp as unscaled ones.
void DrawPicturesScaled(engine::Node& root, float scale);

// An icon by name ("coin" for icons/coin.svg), keeping its shape inside the square.
engine::ui::Image& Icon(engine::Node& parent, std::string_view name, float size = 96, At at = Centre());

// The kit's picture for a resource path at a size in design units, sliced with a border when given.
engine::render::Region Picture(std::string_view path, glm::vec2 size, glm::vec4 border = glm::vec4(0));
// The same picture stretched over the size rather than fitted inside it, for an image that shows it stretched over a
// rectangle of another shape (a card's frame over a taller card): drawn at the size it is shown, looking the same.
engine::render::Region StretchedPicture(std::string_view path, glm::vec2 size);
// Draws an image's picture as tall as the image is shown, at the width it was drawn for and stretched as the image
// stretches it, from now on: a tall phone stretches a picture laid over the whole screen from top to bottom, and one
// of the design's height would be shown scaled up. Across it keeps the width it was drawn for: what a wide window
// stretches so (a sky's level bands, a glow's soft edge) loses nothing that shows. The image needs no picture before:
// it gets the one at the height its rectangle has now (placed first), so that one built hidden finds it made when it
// first shows, and none at a height it is never shown at; the picture of a height it leaves is let go.
void DrawAtShownHeight(engine::ui::Image& image, std::string_view path, glm::vec2 drawn);
// Asks again for the picture of such a layer at the height it has, ahead of a frame that is about to show it: one
// whose pixels were let go, no frame having shown it for a while, is laid out again on the workers meanwhile rather
// than by that frame, and let go again if no frame shows it soon after. Nothing for an image drawn otherwise.
void AskAheadOfShowing(engine::ui::Image& image);
// A picture on a child node of its own, named and placed, that takes no taps: the resource path (none: the sprite is
// set later) at its size, sliced with a border when given.
engine::ui::Image& Picture(engine::Node& parent, std::string_view name, std::string_view path, glm::vec2 size, At at,
                           glm::vec4 border = glm::vec4(0));

} // namespace marlow::kit
