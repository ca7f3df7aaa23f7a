/*
 * Builds the gallery's scene and answers its controls. RegisterScene keeps a copy of the options
 * and hands the engine a builder, which reads them when the scene is made: the room first, then a
 * canvas with the top bar, the pages, the tabs and the dialog. A component on the canvas node
 * holds the pages and the dialog's layer, and the tabs and buttons call it to show or hide them.
 * The builder also finds the play button by name, binds it to the dialog and keeps it for
 * TestButton.
 */
#include "gallery.h"

#include <array>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/kit.h"

namespace gallery {
namespace kit = marlow::kit;
using engine::Node;

namespace {

// Indexed by the values of Page, as are the keys and icons below, so all three must keep the
// enum's order. These names are also what ParsePage accepts, what the page nodes are called and
// what a tab's log line says.
constexpr std::array<std::string_view, PageCount> PageNames{"kit", "text", "list", "items"};
constexpr std::array<std::string_view, PageCount> PageKeys{"gallery_kit", "gallery_text", "gallery_list",
                                                           "gallery_items"};
constexpr std::array<std::string_view, PageCount> PageIcons{"star", "info", "coin", "gem"};

// The design's bands, in units from the bottom: tabs, then the page, then the room, then the top bar.
constexpr float TabsHeight = 176;
constexpr float PageBottom = TabsHeight + 16;
constexpr float PageHeight = 800;

// BuildScene receives nothing but the scene, so the options wait here from RegisterScene until it
// runs.
Options current;
engine::Ref<Node> testButton;

// Switches pages when a tab is chosen, and opens and closes the dialog.
class GalleryScreen : public engine::Component {
public:
    std::array<engine::Ref<Node>, PageCount> Pages;
    engine::Ref<Node> Layer; // the dialog's layer over everything

    // Precondition: index lies in 0..PageCount-1, since it picks a name without a check. A page
    // whose node is gone is skipped.
    void ShowPage(int index) {
        for (int i = 0; i < PageCount; ++i)
            if (Node* page = Pages[size_t(i)].Get()) page->SetActive(i == index);
        Clicked(std::string("tab ") + std::string(PageNames[size_t(index)]));
    }
    void OpenDialog() {
        Clicked("dialog_open");
        if (Node* layer = Layer.Get()) layer->SetActive(true);
    }
    void CloseDialog() {
        Clicked("dialog_close");
        if (Node* layer = Layer.Get()) layer->SetActive(false);
    }
};

void BuildTopBar(Node& canvas) {
    Node& bar = canvas.AddChild("TopBar");
    // On the 1920-unit design, a bottom inset of 1770 leaves a strip 150 units high along the top
    // edge.
    kit::Fill({0, 1920 - 150, 0, 0}).Apply(engine::ui::RectTransform::Of(bar), {0, 0});
    auto energy = kit::Pill(bar, {.at = kit::Left(24), .width = 300, .icon = "energy", .text = "40/45", .plus = true});
    (void)energy;
    kit::Pill(bar, {.at = kit::Left(352), .width = 280, .icon = "coin", .text = "12.4K"});
    kit::Pill(bar, {.at = kit::Left(660), .width = 250, .icon = "gem", .text = "320"});
    auto settings = kit::IconButton(bar, "settings", kit::Blue, 112, kit::Right(24));
    settings.OnClick([] { Clicked("settings"); });
    kit::AddBadge(settings.GetNode(), 3);

    kit::Title(canvas, "gallery_title", {.at = kit::Top(170), .width = 800, .size = 72});
    kit::Label(canvas, kit::Text("gallery_level"),
               {.at = kit::Top(260), .width = 600, .size = 36, .color = kit::Rgb(0xffe08a), .heavy = true});
    kit::Bar(canvas, {.at = kit::Top(318), .size = {420, 40}, .style = kit::Yellow, .value = 0.4f});
}

void BuildDialog(Node& canvas, GalleryScreen& screen) {
    Node& layer = canvas.AddChild("DialogLayer");
    kit::Fill().Apply(engine::ui::RectTransform::Of(layer), {0, 0});
    Node& panel = kit::Dialog(layer, {.title = "gallery_backpack", .size = {900, 700}});
    kit::Title(panel, "gallery_confirm", {.at = kit::Top(120), .width = 760, .size = 52});
    kit::Body(panel, {.at = kit::Top(200), .width = 740, .height = 150, .key = "gallery_confirm_body"});
    Node& loot = kit::Row(panel, {.at = kit::Top(370), .gap = 20});
    kit::ItemFrame(loot, {.size = 120, .style = kit::RarityStyle(2), .icon = "gem", .quantity = "x3"});
    kit::ItemFrame(loot, {.size = 120, .style = kit::RarityStyle(4), .icon = "key"});
    kit::ItemFrame(loot, {.size = 120, .style = kit::RarityStyle(3), .icon = "star", .quantity = "x12"});
    Node& buttons = kit::Row(panel, {.at = kit::Bottom(56), .gap = 40});
    // Both answers do the same as the close button: they hide the layer and log "dialog_close".
    // The choice itself is not passed on.
    kit::Button(buttons, "gallery_no", kit::Red).OnClick(screen, &GalleryScreen::CloseDialog);
    kit::Button(buttons, "gallery_yes", kit::Green).OnClick(screen, &GalleryScreen::CloseDialog);
    if (auto* close = kit::CloseButtonOf(panel)) close->OnClick.Bind(screen, &GalleryScreen::CloseDialog);
    screen.Layer = layer;
    // Set directly rather than through OpenDialog, so a dialog open from the start logs no click.
    layer.SetActive(current.OpenDialog);
}

void BuildScene(engine::Scene& scene) {
    BuildRoom(scene);

    Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.Add<engine::ui::Canvas>();
    auto& scaler = canvasNode.Add<engine::ui::CanvasScaler>();
    scaler.ReferenceResolution = kit::DesignSize;
    // Weighs width and height equally. At 540x960 both give a scale of 0.5, so the weight matters
    // only for windows of another shape than the design's.
    scaler.MatchWidthOrHeight = 0.5f;
    auto& screen = canvasNode.Add<GalleryScreen>();

    BuildTopBar(canvasNode);

    for (int i = 0; i < PageCount; ++i) {
        // The insets follow the bands: 192 units from the bottom and 1920 - 192 - 800 = 928 from
        // the top, which leaves 800 for the page.
        Node& page = kit::Panel(canvasNode, {.at = kit::Fill({16, PageBottom, 16, 1920 - PageBottom - PageHeight})});
        page.SetName(std::string("Page_") + std::string(PageNames[size_t(i)]));
        switch (Page(i)) {
        case Page::Kit:
            BuildKitPage(page);
            break;
        case Page::Text:
            BuildTextPage(page);
            break;
        case Page::List:
            BuildListPage(page);
            break;
        case Page::Items:
            BuildItemsPage(page);
            break;
        }
        screen.Pages[size_t(i)] = page;
        // Every page is built, whichever comes first, so a tab only has to switch nodes on and
        // off.
        page.SetActive(Page(i) == current.StartPage);
    }

    auto& tabs = kit::Tabs(canvasNode, {.at = kit::Bottom(0),
                                        .keys = {PageKeys.begin(), PageKeys.end()},
                                        .icons = {PageIcons.begin(), PageIcons.end()},
                                        .tabSize = {270, TabsHeight},
                                        .selected = int(current.StartPage)});
    // Added once the tabs exist with their selection; the starting page has already been made
    // active in the loop above.
    tabs.OnChanged.Add(screen, &GalleryScreen::ShowPage);

    BuildDialog(canvasNode, screen);
    // The node carries the button's text key as its name, so renaming the key in BuildKitPage
    // would leave the dialog without its opener and TestButton without its node.
    if (Node* play = canvasNode.FindDeep("gallery_play")) {
        testButton = *play;
        if (auto* button = play->Get<engine::ui::Button>()) button->OnClick.Bind(screen, &GalleryScreen::OpenDialog);
    }
}

} // namespace

// Matches the whole name, case included. On failure page is left as it was, so the caller's
// default survives.
bool ParsePage(std::string_view name, Page& page) {
    for (int i = 0; i < PageCount; ++i)
        if (PageNames[size_t(i)] == name) {
            page = Page(i);
            return true;
        }
    return false;
}

void RegisterScene(const Options& options) {
    current = options;
    engine::World::RegisterScene(SceneName, BuildScene);
}

// Filled while the scene is built, so it is of use only after that.
Node* TestButton() { return testButton.Get(); }

void Clicked(std::string_view what) { engine::Log::Info("[Gallery] Clicked: {}", what); }

} // namespace gallery
