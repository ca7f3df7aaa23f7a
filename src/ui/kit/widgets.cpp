/*
 * Builds the kit's widgets as nodes with components under a parent the caller gives, and hands
 * back the node, the component or a handle of pointers for later changes. Larger widgets are put
 * together from the same small helpers for placing a node, slicing a picture and fitting a label,
 * with pictures asked of the shared PictureStore. Labels built from a text key carry a TextKey
 * beside them, which is how RefreshTexts finds them again. Stateful widgets need their parts
 * attached before their first value is set, since their setters draw through those parts at once.
 */
#include "ui/kit/widgets.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "ui/kit/home_warm.h"
#include "ui/kit/hooks.h"
#include "ui/kit/text_key.h"

namespace marlow::kit {

using engine::Node;
using engine::ui::Image;
using engine::ui::ImageType;
using engine::ui::RectTransform;

namespace {

// A sliced picture: the size its SVG is drawn at and its nine-slice border (left, bottom, right, top), in units.
struct Slice {
    glm::vec2 Size;
    glm::vec4 Border;
};
// In these slices the borders leave a middle that can stretch: the panel keeps 128 - 2 * 44 = 40
// units each way, the fill 64 - 40 = 24 across but just 40 - 36 = 4 upwards. Borders that add up
// to the whole size would leave nothing to stretch, so change a size and its border together.
constexpr Slice PanelSlice{{128, 128}, glm::vec4(44)};
constexpr Slice WellSlice{{96, 96}, glm::vec4(32)};
constexpr Slice DialogSlice{{160, 160}, glm::vec4(56)};
constexpr Slice ButtonSlice{{160, 128}, glm::vec4(44)};
constexpr Slice RibbonSlice{{320, 140}, {104, 48, 104, 48}};
constexpr Slice PillSlice{{96, 64}, {32, 30, 32, 30}};
constexpr Slice TrackSlice{{64, 48}, {24, 22, 24, 22}};
constexpr Slice FillSlice{{64, 40}, {20, 18, 20, 18}};
constexpr Slice TabSlice{{160, 160}, glm::vec4(48)};

// The lip under a button's face, in units: text and icons centre on the face above it.
constexpr float ButtonLip = 18;
constexpr float TitleOutline = 5;
constexpr float BadgeSize = 64;
constexpr float PillHeight = 80;
// 16 more than PillHeight, so the icon stands taller than the strip behind it.
constexpr float PillIconSize = 96;
// The same as RibbonSlice's height, so a ribbon is stretched sideways and not upwards; change the
// two together.
constexpr float RibbonHeight = 140;
// Air beside a ribbon's words, so that its title does not run into the tails.
constexpr float RibbonTextRoom = 24;
// A dialog's close button: its size, and how far it stands out over the frame's corner.
constexpr float CloseSize = 104;
constexpr float CloseInset = 28;
constexpr float TabRaise = 24; // how much taller the tab that is on stands

// The place decides what the size means: callers that pass Fill give {0, 0}, as the rectangle then
// comes from the margins and the parent.
Node& Child(Node& parent, std::string_view name, const At& at, glm::vec2 size) {
    Node& node = parent.AddChild(std::string(name));
    at.Apply(RectTransform::Of(node), size);
    return node;
}

// The border goes to the store with the picture and the type goes on the image; nine-slicing needs
// both. DrawPicturesScaled also goes by this type to leave such images alone.
Image& SlicedImage(Node& node, std::string_view path, const Slice& slice) {
    auto& image = node.Add<Image>();
    image.Sprite = Picture(path, slice.Size, slice.Border);
    image.Type = ImageType::Sliced;
    return image;
}

// Centre leaves the switch and shares the last return, so a value the switch does not name comes
// out centred too.
engine::text::HorizontalAlignment ToHorizontal(Align align) {
    switch (align) {
    case Align::Left:
        return engine::text::HorizontalAlignment::Left;
    case Align::Right:
        return engine::text::HorizontalAlignment::Right;
    case Align::Centre:
        break;
    }
    return engine::text::HorizontalAlignment::Center;
}

// A label stretched over its parent with margins (left, bottom, right, top), for text on buttons and pills.
engine::ui::Label& FittedLabel(Node& parent, std::string_view name, std::string text, glm::vec4 margins, float size,
                               bool heavy = true) {
    Node& node = Child(parent, name, Fill(margins), {0, 0});
    auto& label = node.Add<engine::ui::Label>();
    label.Style.Font = heavy ? engine::text::FontStyle::Title : engine::text::FontStyle::Body;
    // The asked size is raised to MinTextSize and then serves as the upper bound, so fitting can
    // shrink the words down to MinTextSize but not grow them. Asked for less than MinTextSize,
    // both bounds are equal and the size is fixed.
    label.Style.Size = std::max(size, MinTextSize);
    label.Style.MaxSize = label.Style.Size;
    label.Style.MinSize = MinTextSize;
    label.Style.AutoSize = true;
    label.Style.Wrap = false;
    label.Style.Outline = heavy ? TitleOutline : engine::text::TextLayout::AutomaticOutline;
    label.SetText(std::move(text));
    return label;
}

// A dialog's title ribbon grows to the width of its words, between its least width and the room the dialog leaves
// it, whenever the words change (a change of language, a title set by its screen), so that a long title keeps its
// size rather than shrinking to small print.
class RibbonFit : public engine::Component {
public:
    // Held as a Ref and looked up at each fit; once the label is gone, Fit does nothing and the
    // ribbon keeps its width.
    engine::Ref<engine::ui::Label> label;
    float minWidth = 0;
    float maxWidth = 0;
    // Room beside the words, left and right together, added to their measured width.
    float textMargins = 0;

    void Fit() {
        engine::ui::Label* words = label.Get();
        // Runs every frame through LateUpdate, so unchanged words leave here before anything is
        // measured. A change to the width limits alone is therefore not picked up until the words
        // change as well.
        if (!words || words->Text() == fitted_) return;
        fitted_ = words->Text();
        // The upper bound is raised to minWidth because std::clamp needs its bounds in order. A
        // closable dialog 500 wide has a least width of 440 but room for 500 - 160 = 340, and its
        // ribbon stays at 440. One 1000 wide with words measuring 500 gets 500 + 216 = 716,
        // between 620 and 840.
        const float width = std::clamp(words->PreferredSize(0) + textMargins, minWidth, std::max(minWidth, maxWidth));
        auto& rect = RectTransform::Of(GetNode());
        rect.SetSizeDelta({width, rect.SizeDelta().y});
    }

protected:
    void LateUpdate() override { Fit(); }

private:
    // The words last measured. It starts empty, so a label without words counts as fitted and the
    // ribbon keeps the width it was built with.
    std::string fitted_;
};

// Marks a kit button whose handler plays its own sound.
class OwnSound : public engine::Component {};

// Shared by Button and Tabs. It has to run before a caller can bind a handler of its own, or the
// tap would no longer sound first.
void ShowPressFeedback(engine::ui::Button& button) {
    // The shrink comes from the button itself; the sound is ours, bound first so that it plays before handlers.
    button.PressedScale = 0.92f;
    // The reference stays good because the handler is kept in the button's own OnClick. PlaysTap
    // is asked at the click, not here, so TakesOwnSound still works on a button that is already
    // built.
    button.OnClick.Bind([&button] {
        if (PlaysTap(button)) PlayTap();
    });
    // Marks the button as one that has the tap bound; TakesOwnSound and PlaysTap both look for
    // this mark.
    button.GetNode().GetOrAdd<PlaysTapSound>();
}

} // namespace

// Call it on a finished kit button: without the mark that ShowPressFeedback leaves, it does
// nothing. Calling it twice is harmless, as GetOrAdd keeps to one OwnSound.
void TakesOwnSound(engine::ui::Button& button) {
    if (button.GetNode().Get<PlaysTapSound>()) button.GetNode().GetOrAdd<OwnSound>();
}

// True for a button that has the tap bound and has not been given OwnSound; a button made outside
// the kit's builders answers false unless it was marked elsewhere.
bool PlaysTap(const engine::ui::Button& button) {
    return button.GetNode().Get<PlaysTapSound>() && !button.GetNode().Get<OwnSound>();
}

// The store is asked by path, size and border together, so letting a picture go later takes the
// same path and size it was asked with.
engine::render::Region Picture(std::string_view path, glm::vec2 size, glm::vec4 border) {
    return engine::render::PictureStore::Main().Get(std::string(path), size, border);
}

// Asks under the name Stretched makes from the path, which keeps this request apart from a plain
// Picture of the same file. LetGo has to build the same name to reach it.
engine::render::Region StretchedPicture(std::string_view path, glm::vec2 size) {
    return engine::render::PictureStore::Main().Get(engine::render::PictureStore::Stretched(path), size);
}

namespace {

// Asks for the image's picture again whenever the height it is shown at changes.
class DrawnAtShownHeight : public engine::Component {
public:
    std::string Path;
    // The picture's own size. The width is used at any height; the height decides between the
    // plain picture and a stretched one.
    glm::vec2 Drawn{0};

    // The picture at the height the image has now, unless it has it already; nothing while it has no height yet.
    void Follow() {
        // The height is read afresh on each call, as the layout may have changed it since the last
        // frame. With an unchanged height this ends at the test below, so calling it every frame
        // asks the store for nothing.
        auto* image = GetNode().Get<engine::ui::Image>();
        const float height = engine::ui::RectTransform::Of(GetNode()).Size().y;
        // Nothing before it is told its picture (the component enabled as it is added to a shown node).
        if (!image || Path.empty() || height <= 0 || height == height_) return;
        // Of no more use to this layer: once no other holds it, it goes rather than waiting for this height again.
        // Told first, so that a height that makes the same picture keeps it.
        if (height_ > 0) LetGo(height_);
        // Recorded after the old height was let go, since that call needs the old value, and
        // before the next frame compares against it. With Drawn {64, 200}, going from 260 to 300
        // lets go of the stretched {64, 260} and asks for {64, 300}; going back to 200 asks for
        // the plain picture.
        height_ = height;
        image->Sprite = PictureAt(height);
    }
    // The picture at the height it follows now, asked for again; nothing before it has one.
    void AskAgain() {
        // Unlike Follow, this asks even though the height is the same, and lets nothing go. With
        // no height followed yet there is no size to ask for, so the image is left as it is.
        auto* image = GetNode().Get<engine::ui::Image>();
        if (image && height_ > 0) image->Sprite = PictureAt(height_);
    }

protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    // An exact comparison: a height off by a fraction counts as another height and takes the
    // stretched picture.
    bool AtDrawnHeight(float height) const { return height == Drawn.y; }
    // LetGo below makes the same choice between plain and stretched. Change one and the other must
    // follow, or a picture would be let go under a name and size it was never asked with.
    engine::render::Region PictureAt(float height) const {
        return AtDrawnHeight(height) ? Picture(Path, Drawn) : StretchedPicture(Path, {Drawn.x, height});
    }
    void LetGo(float height) const {
        auto& store = engine::render::PictureStore::Main();
        if (AtDrawnHeight(height))
            store.LetGo(Path, Drawn);
        else
            store.LetGo(engine::render::PictureStore::Stretched(Path), {Drawn.x, height});
    }

    // The height the present picture was asked for; 0 means none has been asked for yet, so there
    // is nothing to let go.
    float height_ = 0;
};

} // namespace

// Adding the component may already enable it, before the path is set; Follow stops at the empty
// path, and the call at the end does the real asking. If the image has no height by then,
// LateUpdate takes over once it has one.
void DrawAtShownHeight(engine::ui::Image& image, std::string_view path, glm::vec2 drawn) {
    auto& follow = image.GetNode().Add<DrawnAtShownHeight>();
    follow.Path = path;
    follow.Drawn = drawn;
    // Asked for now, as the screen is built: a layer built hidden (a notice) finds it made when it first shows.
    follow.Follow();
}

// Does nothing for an image that was not set up with DrawAtShownHeight.
void AskAheadOfShowing(engine::ui::Image& image) {
    if (auto* follow = image.GetNode().Get<DrawnAtShownHeight>()) follow->AskAgain();
}

namespace {

// A static inside a function is made at its first use, so the list is ready even when WarmWithHome
// is called while another source file's globals are being set up.
std::vector<PictureAsk>& HomeWarmList() {
    static std::vector<PictureAsk> list;
    return list;
}

} // namespace

// Adds to the list without loading anything; WarmHomePictures does the asking. The same path at
// another size is a separate entry, while a repeat of both path and size is dropped, so several
// callers may name the same picture.
void WarmWithHome(std::span<const PictureAsk> pictures) {
    std::vector<PictureAsk>& list = HomeWarmList();
    for (const PictureAsk& ask : pictures)
        if (std::none_of(list.begin(), list.end(),
                         [&ask](const PictureAsk& had) { return had.Path == ask.Path && had.Size == ask.Size; }))
            list.push_back(ask);
}

// A view into the list itself, not a copy: a later WarmWithHome that adds an entry may move the
// storage, so do not keep the span across one.
std::span<const PictureAsk> HomeWarmPictures() { return HomeWarmList(); }

// Goes through what is listed at the moment of the call; pictures added afterwards wait for the
// next call.
void WarmHomePictures() {
    for (const PictureAsk& ask : HomeWarmList())
        engine::render::PictureStore::Main().Warm(std::string(ask.Path), ask.Size);
}

// ---- surfaces

Node& Panel(Node& parent, const BoxOptions& options) {
    Node& node = Child(parent, "Panel", options.at, options.size);
    SlicedImage(node, art::Panel, PanelSlice);
    return node;
}

Node& Well(Node& parent, const BoxOptions& options) {
    Node& node = Child(parent, "Well", options.at, options.size);
    SlicedImage(node, art::Well, WellSlice);
    return node;
}

// Dialog puts this under its root beside the frame, not inside it, so it belongs to the root:
// removing the frame alone leaves the dimming in place.
Image& Dim(Node& parent) {
    Node& node = Child(parent, "Dim", Fill(), {0, 0});
    // Over the whole window, the sides of a wide one included.
    node.Add<engine::ui::ScreenWidthFill>();
    auto& image = node.Add<Image>();
    image.Sprite = Picture(art::Dim, {16, 16});
    image.RaycastTarget = true; // what is behind takes no taps
    return image;
}

Node& Dialog(Node& root, const DialogOptions& options) {
    if (options.dim) Dim(root);
    Node& frame = Child(root, "Dialog", Centre(), options.size);
    SlicedImage(frame, art::Dialog, DialogSlice);
    if (!options.title.empty()) {
        // The ribbon sits across the frame's top edge, a little wider than its words, and stops short of the close
        // button.
        const float width = std::clamp(options.size.x * 0.62f, 440.0f, options.size.x - 40);
        // 0.42 of the ribbon's 140 units, 58.8, stand above the frame's top edge and the other
        // 81.2 hang below it.
        Node& ribbon = Child(frame, "Title", Top(-RibbonHeight * 0.42f), {width, RibbonHeight});
        SlicedImage(ribbon, art::Ribbon, RibbonSlice);
        constexpr glm::vec4 TextMargins{96, 40, 96, 14};
        auto& words = FittedLabel(ribbon, "Text", Text(options.title), TextMargins, TitleTextSize);
        // The key is kept beside the words so that RefreshTexts can look them up again; RibbonFit
        // then sees the new words and sets the width anew. A screen that writes its own title
        // should drop the key with Unkeyed, or the next refresh writes over it.
        words.GetNode().Add<TextKey>().Key = std::string(options.title);
        auto& fit = ribbon.Add<RibbonFit>();
        fit.label = engine::Ref<engine::ui::Label>(&words);
        fit.minWidth = width;
        // The room for the close button is taken off both sides alike: 1000 wide and closable
        // leaves 1000 - 2 * (28 + 52) = 840, and without the button 960.
        fit.maxWidth = options.closable ? options.size.x - 2 * (CloseInset + CloseSize * 0.5f) : options.size.x - 40;
        fit.textMargins = TextMargins.x + TextMargins.z + RibbonTextRoom;
        // Fitted now rather than at the first LateUpdate, so that a long title has its width as
        // soon as the dialog is built.
        fit.Fit();
    }
    if (options.closable) {
        ButtonHandle close = IconButton(frame, "close", Red, CloseSize, TopRight(-CloseInset, -CloseInset));
        // CloseButtonOf looks for this name, so the two must change together.
        close.GetNode().SetName("Close");
    }
    return frame;
}

// Null when no node named "Close" is found, as in a dialog built without closable; callers have to
// test for it.
engine::ui::Button* CloseButtonOf(const Node& dialog) {
    Node* close = dialog.Find("Close");
    return close ? close->Get<engine::ui::Button>() : nullptr;
}

// ---- text

engine::ui::Label& Label(Node& parent, std::string_view text, const TextOptions& options) {
    // With no height given, the box is 1.3 times the text size: 40 gives 52. Text that wraps to
    // several lines needs a height of its own.
    const float height = options.height > 0 ? options.height : options.size * 1.3f;
    Node& node = Child(parent, "Label", options.at, {options.width, height});
    auto& label = node.Add<engine::ui::Label>();
    label.Style.Font = options.heavy ? engine::text::FontStyle::Title : engine::text::FontStyle::Body;
    label.Style.Size = std::max(options.size, MinTextSize);
    label.Style.Color = options.color;
    label.Style.Horizontal = ToHorizontal(options.align);
    label.Style.Wrap = options.wrap;
    label.Style.AutoSize = options.shrink;
    label.Style.MinSize = MinTextSize;
    label.Style.MaxSize = label.Style.Size;
    if (options.heavy) label.Style.Outline = TitleOutline;
    label.SetText(std::string(text));
    return label;
}

// The options are taken by value because the font and size are changed here before they go on to
// Label.
engine::ui::Label& Title(Node& parent, std::string_view key, TextOptions options) {
    options.heavy = true;
    // BodyTextSize is read as "no size chosen", so a title cannot be asked for at exactly that
    // size.
    if (options.size == BodyTextSize) options.size = TitleTextSize;
    auto& label =
        Label(parent, TryText(key).value_or(std::string(options.authored.empty() ? key : options.authored)), options);
    label.GetNode().SetName("Title");
    label.GetNode().Add<TextKey>().Key = std::string(key);
    return label;
}

engine::ui::Label& Body(Node& parent, const BodyOptions& options) {
    auto& label = Label(parent, options.key.empty() ? std::string() : Text(options.key),
                        {.at = options.at,
                         .width = options.width,
                         .height = options.height,
                         .size = options.size,
                         .color = options.color,
                         .align = options.align});
    label.GetNode().SetName("Body");
    // Without a key there is no TextKey, so RefreshTexts passes over a body whose words the screen
    // writes itself.
    if (!options.key.empty()) label.GetNode().Add<TextKey>().Key = std::string(options.key);
    return label;
}

// ---- buttons

Node& ButtonHandle::GetNode() const { return button_->GetNode(); }

// Returns the handle so that calls can be chained. The grey look comes from the disabled picture
// that SetStyle gave the button.
ButtonHandle& ButtonHandle::SetEnabled(bool enabled) {
    button_->SetInteractable(enabled);
    return *this;
}

// Can be called again on a live button. It swaps the pictures and leaves the image's type alone,
// so the face must already be sliced, as Button makes it.
void SetStyle(engine::ui::Button& button, Style style) {
    Image* face = button.GetNode().Get<Image>();
    if (face) face->Sprite = Picture(art::Button(style), ButtonSlice.Size, ButtonSlice.Border);
    // Disabled buttons turn grey rather than darker, so they read as "not now" and not as another colour.
    button.DisabledSprite = Picture(art::Button(Grey), ButtonSlice.Size, ButtonSlice.Border);
    // White tints nothing, so the grey picture shows in its own colour.
    button.Colors.Disabled = {1, 1, 1, 1};
}

// An empty key makes an icon button: the node is named "Button", the icon is centred and the
// handle's label is null. Sizes below MinTapSize are raised on each axis.
ButtonHandle Button(Node& parent, std::string_view key, Style style, const ButtonOptions& options) {
    const glm::vec2 size = glm::max(options.size, glm::vec2(MinTapSize));
    Node& node = Child(parent, key.empty() ? "Button" : std::string(key), options.at, size);
    Image& face = SlicedImage(node, art::Button(style), ButtonSlice);
    auto& button = node.Add<engine::ui::Button>();
    button.TargetGraphic = face;
    SetStyle(button, style);
    ShowPressFeedback(button);

    // The face is the part above the lip: what sits on the button centres there.
    const float faceHeight = size.y - ButtonLip;
    float textLeft = 28;
    if (!options.icon.empty()) {
        // On a button 128 tall the face is 110. Beside words the icon is min(77, 88) = 77, and the
        // words start at 22 + 77 + 8 = 107. Alone on a 128 square it is 110 * 0.62 = 68.2, as the
        // shorter of width and face decides.
        const float iconSize = key.empty() ? std::min(size.x, faceHeight) * 0.62f : std::min(faceHeight * 0.7f, 88.0f);
        const At at = key.empty() ? Centre(0, ButtonLip * 0.5f) : Left(22, ButtonLip * 0.5f);
        Icon(node, options.icon, iconSize, at);
        textLeft = 22 + iconSize + 8;
    }
    engine::ui::Label* label = nullptr;
    if (!key.empty()) {
        // The caption takes the lower 36% of the face. On a face of 110 that is 39.6: the
        // caption's box ends 18 + 39.6 = 57.6 above the button's bottom, just where the box of the
        // main words begins, so the two do not overlap.
        const float captionRoom = options.caption.empty() ? 0 : faceHeight * 0.36f;
        label = &FittedLabel(node, "Text", Text(key), {textLeft, ButtonLip + captionRoom, 28, 10}, options.textSize);
        label->GetNode().Add<TextKey>().Key = std::string(key);
        if (!options.caption.empty())
            FittedLabel(node, "Caption", std::string(options.caption),
                        {textLeft, ButtonLip + 4, 28, faceHeight - captionRoom},
                        std::max(MinTextSize, options.textSize * 0.72f));
    }
    return {button, face, label};
}

// The empty key is what makes Button centre the icon and leave out the label.
ButtonHandle IconButton(Node& parent, std::string_view icon, Style style, float size, At at) {
    return Button(parent, "", style, {.at = at, .size = {size, size}, .icon = icon});
}

// ---- rows and columns

namespace {
// Row and Column differ in the layout group and the node's name; the rest of their set-up is
// shared here.
template <class Group>
Node& Line(Node& parent, std::string_view name, const LineOptions& options) {
    Node& node = Child(parent, name, options.at, options.size);
    auto& group = node.Add<Group>();
    group.SetSpacing(options.gap);
    // The group spaces its children and leaves their sizes alone, so give them their sizes when
    // they are built.
    group.SetChildControl(false, false);
    group.SetChildForceExpand(false, false);
    group.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    // A size of zero or less on an axis means "as large as the children need". {0, 80} fits the
    // width to the children and keeps the height at 80; with both given, no fitter is added.
    if (options.size.x <= 0 || options.size.y <= 0) {
        using Fit = engine::ui::ContentSizeFitter::Fit;
        node.Add<engine::ui::ContentSizeFitter>().SetFit(options.size.x <= 0 ? Fit::PreferredSize : Fit::Unconstrained,
                                                         options.size.y <= 0 ? Fit::PreferredSize : Fit::Unconstrained);
    }
    return node;
}
} // namespace

Node& Row(Node& parent, const LineOptions& options) {
    return Line<engine::ui::HorizontalLayoutGroup>(parent, "Row", options);
}
Node& Column(Node& parent, const LineOptions& options) {
    return Line<engine::ui::VerticalLayoutGroup>(parent, "Column", options);
}

// ---- counters

PillHandle Pill(Node& parent, const PillOptions& options) {
    // A quarter of the plus button is left out of the room kept for it, and the back is inset by
    // half that room, so the button stands out past the back's right end.
    const float plusRoom = options.plus ? MinTapSize * 0.75f : 0;
    // The root is MinTapSize tall while the back is inset to PillHeight, so the plus button gets
    // its full tap height without a thicker strip.
    Node& root = Child(parent, "Pill", options.at, {options.width, MinTapSize});
    Node& back = Child(root, "Back",
                       Fill({PillIconSize * 0.4f, (MinTapSize - PillHeight) * 0.5f, plusRoom * 0.5f,
                             (MinTapSize - PillHeight) * 0.5f}),
                       {0, 0});
    SlicedImage(back, art::Pill, PillSlice);
    if (!options.icon.empty()) Icon(root, options.icon, PillIconSize, Left(0));
    auto& amount = FittedLabel(
        root, "Amount", std::string(options.text),
        {PillIconSize + 4, (MinTapSize - PillHeight) * 0.5f + 6, plusRoom + 24, (MinTapSize - PillHeight) * 0.5f + 6},
        NumberTextSize + 4);
    amount.Style.Horizontal = engine::text::HorizontalAlignment::Right;
    engine::ui::Button* plus = nullptr;
    // The handle is a temporary; the pointer kept is to the button component on its node. It stays
    // null without a plus.
    if (options.plus) plus = &IconButton(root, "plus", Green, MinTapSize, Right(0)).Get();
    return {&root, &amount, plus};
}

// Values outside 0 to 1 are drawn as empty or full and stored clamped.
void ProgressBar::SetValue(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    Layout();
}

// Changes the picture alone; the width and the slicing stay as they are.
void ProgressBar::SetStyle(Style style) {
    if (auto* fill = fill_.Get()) fill->Sprite = Picture(art::BarFill(style), FillSlice.Size, FillSlice.Border);
}

void ProgressBar::Layout() {
    auto* fill = fill_.Get();
    if (!fill) return;
    RectTransform& rect = RectTransform::Of(fill->GetNode());
    // The bar's size is read at this moment, so the fill matches the size the bar had when it was
    // last laid out.
    const float inner = RectTransform::Of(GetNode()).Size().x - 2 * OutlineWidth;
    const float height = RectTransform::Of(GetNode()).Size().y - 2 * OutlineWidth;
    // Narrower than its own height the rounded ends would fold over each other.
    const float width = value_ <= 0 ? 0 : std::max(height, inner * value_);
    fill->GetNode().SetActive(width > 0);
    rect.Place({0, 0.5f}, {OutlineWidth, 0}, {width, height}, {0, 0.5f});
}

ProgressBar& Bar(Node& parent, const BarOptions& options) {
    Node& node = Child(parent, "Bar", options.at, options.size);
    SlicedImage(node, art::BarTrack, TrackSlice);
    // Not placed here: Layout sets its rectangle when SetValue runs below.
    Node& fillNode = node.AddChild("Fill");
    Image& fill = SlicedImage(fillNode, art::BarFill(options.style), FillSlice);
    auto& bar = node.Add<ProgressBar>();
    bar.fill_ = fill;
    if (!options.text.empty()) {
        const float size = std::max(MinTextSize, options.size.y * 0.62f);
        bar.caption_ = FittedLabel(node, "Caption", std::string(options.text), {12, 0, 12, 0}, size);
    }
    // Must come after fill_ is set, as Layout returns at once without a fill.
    bar.SetValue(options.value);
    return bar;
}

// A negative count is stored as 0, which hides the badge unless its mark is on.
void Badge::SetCount(int count) {
    count_ = std::max(count, 0);
    Show();
}

// The mark and the count are kept apart, so turning the mark off brings back the count set before
// or meanwhile.
void Badge::SetMark(bool on) {
    mark_ = on;
    Show();
}

void Badge::Show() {
    // The mark wins over the count: with both set the badge reads "!". Otherwise 99 shows as it
    // is, 100 as "99+", and 0 hides the node.
    const bool shown = mark_ || count_ > 0;
    GetNode().SetActive(shown);
    if (auto* label = label_.Get())
        label->SetText(mark_ ? std::string("!") : count_ > 99 ? "99+" : std::to_string(count_));
}

Badge& AddBadge(Node& parent, int count) {
    // The dot's centre sits just inside the parent's top-right corner.
    Node& node = parent.AddChild("Badge");
    RectTransform::Of(node).Place({1, 1}, {-12, -12}, {BadgeSize, BadgeSize}, {0.5f, 0.5f});
    auto& dot = node.Add<Image>();
    dot.Sprite = Picture(art::Badge, {BadgeSize, BadgeSize});
    dot.RaycastTarget = false;
    auto& badge = node.Add<Badge>();
    // Attached before SetCount, which writes the number through it.
    badge.label_ = FittedLabel(node, "Count", "", {6, 10, 6, 6}, 34);
    badge.SetCount(count);
    return badge;
}

// Null for an index past the last tab, and for a tab whose button is gone.
engine::ui::Button* TabBar::TabAt(size_t index) const {
    return index < tabs_.size() ? tabs_[index].Button.Get() : nullptr;
}

void TabBar::Select(int index) {
    // The tab already on is ignored, so tapping it again raises nothing. The negative test comes
    // first because the cast would turn -1 into a huge number.
    if (index < 0 || size_t(index) >= tabs_.size() || index == selected_) return;
    // The state and the looks change before OnChanged is raised, so a handler that asks the bar
    // finds the new tab selected.
    selected_ = index;
    Show();
    OnChanged.Raise(index);
}

void TabBar::Show() {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const bool on = int(i) == selected_;
        if (auto* face = tabs_[i].Face.Get()) {
            face->Sprite = on ? Picture(art::TabOn, TabSlice.Size, TabSlice.Border)
                              : Picture(art::TabOff, TabSlice.Size, TabSlice.Border);
            // A tab that is off has its face cut by TabRaise at the top, while the tab's own node,
            // which carries the button, keeps its size.
            RectTransform::Of(face->GetNode()).Stretch({0, 0, 0, on ? 0 : TabRaise});
        }
        // A hidden label keeps its TextKey, and RefreshTexts includes inactive nodes, so its words
        // are up to date when its tab is chosen.
        if (auto* text = tabs_[i].Text.Get()) text->GetNode().SetActive(on);
    }
}

TabBar& Tabs(Node& parent, const TabsOptions& options) {
    const size_t count = options.keys.size();
    const glm::vec2 tabSize = glm::max(options.tabSize, glm::vec2(MinTapSize));
    // Three tabs of 160 with a gap of 10 take 3 * 160 + 2 * 10 = 500. Zero is tested first because
    // count is unsigned and count - 1 would wrap around.
    const float width = float(count) * tabSize.x + float(count > 0 ? count - 1 : 0) * options.gap;
    Node& root = Child(parent, "Tabs", options.at, {width, tabSize.y});
    auto& bar = root.Add<TabBar>();
    for (size_t i = 0; i < count; ++i) {
        Node& tab = Child(root, options.keys[i], BottomLeft(float(i) * (tabSize.x + options.gap), 0), tabSize);
        Node& faceNode = Child(tab, "Face", Fill(), {0, 0});
        auto& face = faceNode.Add<Image>();
        face.Type = ImageType::Sliced;
        auto& button = tab.Add<engine::ui::Button>();
        button.TargetGraphic = face;
        ShowPressFeedback(button);
        const int index = int(i);
        // Holds the bar by Ref and tests it at each tap, so a tap after the bar is gone does
        // nothing. The index is copied, since the loop's own counter moves on.
        button.OnClick.Bind([owner = engine::Ref<TabBar>(bar), index] {
            if (TabBar* tabs = owner.Get()) tabs->Select(index);
        });
        if (i < options.icons.size() && !options.icons[i].empty())
            Icon(tab, options.icons[i], std::min(tabSize.x, tabSize.y) * 0.5f, Top(TabRaise + 12));
        auto& text = FittedLabel(tab, "Text", Text(options.keys[i]), {8, 8, 8, tabSize.y * 0.62f}, 36);
        text.GetNode().Add<TextKey>().Key = std::string(options.keys[i]);
        bar.tabs_.push_back({button, face, text});
    }
    // Set directly rather than through Select, so building raises no OnChanged; the owner must
    // show the first page itself. A start of 7 among three tabs becomes 2, and an empty bar takes
    // 0.
    bar.selected_ = std::clamp(options.selected, 0, std::max(int(count) - 1, 0));
    bar.Show();
    return bar;
}

// ---- lists

ScrollListHandle ScrollList(Node& parent, glm::vec4 inset) {
    Node& view = parent.AddChild("Viewport");
    RectTransform::Of(view).Stretch(inset);
    view.Add<engine::ui::RectMask>();
    view.Add<Image>().Color = glm::vec4(0); // takes drags between the rows
    auto& scroll = view.Add<engine::ui::ScrollView>();
    scroll.Horizontal = false;
    Node& content = view.AddChild("Content");
    // Hung from the middle of the view's top edge, so added height goes downwards.
    RectTransform::Of(content).Place({0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    scroll.Content = engine::Ref(&RectTransform::Of(content));
    auto& list = view.Add<engine::ui::ListView>();
    return {&view, &scroll, &content, &list};
}

ScrollColumnHandle ScrollColumn(Node& parent, const ScrollColumnOptions& options) {
    Node& view = parent.AddChild("Scroll");
    RectTransform::Of(view).Stretch(options.inset);
    view.Add<engine::ui::RectMask>();
    // Without this clear image the view itself offers nothing to drag between its children.
    if (options.catchDrags) view.Add<Image>().Color = glm::vec4(0);
    auto& scroll = view.Add<engine::ui::ScrollView>();
    scroll.Horizontal = false;
    Node& content = view.AddChild("Content");
    RectTransform::Of(content).Place({0.5f, 1}, {0, 0}, {options.width, 0}, {0.5f, 1});
    auto& column = content.Add<engine::ui::VerticalLayoutGroup>();
    column.SetSpacing(options.spacing);
    column.SetPadding({options.padding.x, options.padding.y, options.padding.z, options.padding.w});
    column.SetChildControl(options.controlWidth, options.controlHeight);
    column.SetChildForceExpand(false, false);
    column.SetChildAlignment(engine::ui::Alignment::UpperCenter);
    // The width stays as given in the options while the height follows the children; a fixed
    // height would not give the scroll view the column's true length.
    content.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                        engine::ui::ContentSizeFitter::Fit::PreferredSize);
    scroll.Content = engine::Ref(&RectTransform::Of(content));
    return {&view, &scroll, &content, &column};
}

// ---- items and icons

Node& ItemFrame(Node& parent, const ItemFrameOptions& options) {
    const float size = std::max(options.size, MinTapSize);
    Node& node = Child(parent, "Item", options.at, {size, size});
    node.Add<Image>();
    // The picture stands on the tile's face, above its lip.
    Image& icon = Icon(node, "", size * 0.66f, Centre(0, size * 0.05f));
    // SetItemFrame finds the icon and the quantity by their names; rename them in both places.
    icon.GetNode().SetName("Icon");
    // The top margin of 60% keeps the number in the tile's lower part: on a tile of 200 its box
    // runs from 8 to 80 above the bottom, with text of 44 or MinTextSize, whichever is larger.
    auto& quantity = FittedLabel(node, "Quantity", "", {10, 8, 14, size * 0.6f}, std::max(MinTextSize, size * 0.22f));
    quantity.Style.Horizontal = engine::text::HorizontalAlignment::Right;
    SetItemFrame(node, options.style, options.icon, options.quantity);
    return node;
}

// Can be called again to show another item in the same frame. An empty icon or quantity hides its
// node and a later one shows it again; a part that is not found is passed over.
void SetItemFrame(Node& frame, Style style, std::string_view icon, std::string_view quantity) {
    const float size = RectTransform::Of(frame).Size().x;
    if (auto* tile = frame.Get<Image>()) tile->Sprite = Picture(art::Frame(style), {size, size});
    if (Node* iconNode = frame.Find("Icon")) {
        iconNode->SetActive(!icon.empty());
        if (auto* image = iconNode->Get<Image>(); image && !icon.empty()) {
            image->Sprite = Picture(art::Icon(icon), RectTransform::Of(*iconNode).Size());
        }
    }
    if (Node* quantityNode = frame.Find("Quantity")) {
        quantityNode->SetActive(!quantity.empty());
        if (auto* label = quantityNode->Get<engine::ui::Label>()) label->SetText(std::string(quantity));
    }
}

// Asks for sharper or coarser pictures without changing any rectangle. Call it after the pictures
// are set, since SetItemFrame and the builders ask at the plain size again.
void DrawPicturesScaled(Node& root, float scale) {
    if (scale <= 0 || scale == 1) return;
    std::vector<Image*> images;
    root.GetAllInChildren(images, true);
    for (Image* image : images) {
        // A sliced picture keeps its corners at the border it was asked with; a picture of its own keeps its size.
        if (image->Type != engine::ui::ImageType::Simple || !image->Sprite.Key) continue;
        // Worked out from the rectangle, not from the present picture, so repeated calls do not
        // add up: an image of 100 by 100 at 1.5 asks for 150 by 150 each time.
        image->Sprite = Picture(image->Sprite.Key->Path, RectTransform::Of(image->GetNode()).Size() * scale);
    }
}

// An empty name gives an image without a picture, to be filled in later as ItemFrame does. It
// takes no taps, so they reach the button it sits on.
Image& Icon(Node& parent, std::string_view name, float size, At at) {
    Node& node = Child(parent, name.empty() ? "Icon" : name, at, {size, size});
    auto& image = node.Add<Image>();
    if (!name.empty()) image.Sprite = Picture(art::Icon(name), {size, size});
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    return image;
}

// The border decides the type: all zeros leaves a simple image, anything else makes it sliced. An
// empty path leaves the image without a picture for the caller to set.
Image& Picture(Node& parent, std::string_view name, std::string_view path, glm::vec2 size, At at, glm::vec4 border) {
    Node& node = Child(parent, name, at, size);
    auto& image = node.Add<Image>();
    if (!path.empty()) image.Sprite = Picture(path, size, border);
    if (border != glm::vec4(0)) image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    return image;
}

} // namespace marlow::kit
