// The gallery's pages: the kit's widgets in every colour, rich text in three languages, a long list and a backpack
// grid with an item to drag.
#include <string>

#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "gallery.h"
#include "ui/kit/kit.h"

namespace gallery {
namespace kit = marlow::kit;
using engine::Node;
using engine::ui::RectTransform;

namespace {

// A caption at the top-left of a section.
void Heading(Node& parent, std::string_view key, float fromTop) {
    kit::Title(parent, key, {.at = kit::TopLeft(40, fromTop), .width = 600, .size = 40, .align = kit::Align::Left});
}

} // namespace

// ---- kit: buttons in every colour, bars and badges, icon buttons

void BuildKitPage(Node& page) {
    Heading(page, "gallery_buttons", 24);
    Node& first = kit::Row(page, {.at = kit::Top(88), .gap = 24});
    // Gets no handler here. BuildScene finds this button by the name "gallery_play" once the pages
    // are built and binds it to open the dialog.
    kit::Button(first, "gallery_play", kit::Yellow, {.size = {310, 140}, .icon = "energy", .caption = "5"});
    auto claim = kit::Button(first, "gallery_claim", kit::Green, {.size = {310, 140}});
    claim.OnClick([] { Clicked("claim"); });
    kit::AddBadge(claim.GetNode(), 2);
    kit::Button(first, "gallery_craft", kit::Blue, {.size = {310, 140}, .caption = "7"}).OnClick([] {
        Clicked("craft");
    });

    Node& second = kit::Row(page, {.at = kit::Top(248), .gap = 24});
    kit::Button(second, "gallery_exit", kit::Red, {.size = {310, 128}}).OnClick([] { Clicked("exit"); });
    kit::Button(second, "gallery_boost", kit::Purple, {.size = {310, 128}, .icon = "star"}).OnClick([] {
        Clicked("boost");
    });
    // Disabled and without a handler, to show the locked look.
    kit::Button(second, "gallery_locked", kit::Grey, {.size = {310, 128}, .icon = "lock"}).SetEnabled(false);

    Heading(page, "gallery_bars", 396);
    // The fill and the text are given separately: 412 / 520 fills about 79% of the bar, and the
    // two have to be changed together.
    kit::Bar(page, {.at = kit::TopLeft(40, 462),
                    .size = {600, 52},
                    .style = kit::Green,
                    .value = 412.0f / 520,
                    .text = "412/520"});
    kit::Bar(page, {.at = kit::TopLeft(40, 536), .size = {290, 40}, .style = kit::Blue, .value = 0.3f});
    kit::Bar(page, {.at = kit::TopLeft(350, 536), .size = {290, 40}, .style = kit::Purple, .value = 0.75f});
    kit::Bar(page, {.at = kit::TopLeft(40, 596), .size = {290, 40}, .style = kit::Red, .value = 0.08f});
    kit::Bar(page, {.at = kit::TopLeft(350, 596), .size = {290, 40}, .style = kit::Grey, .value = 0.5f});
    // A chest slot with a mark, as on the home screen.
    auto chest = kit::Button(page, "", kit::Green, {.at = kit::TopRight(40, 400), .size = {300, 236}, .icon = "key"});
    chest.OnClick([] { Clicked("chest"); });
    // The count is 0 because this badge carries a mark, set right after, and not a number.
    kit::AddBadge(chest.GetNode(), 0).SetMark(true);

    // Seven buttons of 112 with six gaps of 22 take 784 + 132 = 916 units, which fits the 1048
    // that the panel's side insets of 16 leave of the 1080 design.
    Node& icons = kit::Row(page, {.at = kit::Bottom(28), .gap = 22});
    const std::pair<std::string_view, kit::Style> iconButtons[] = {
        {"close", kit::Red}, {"back", kit::Purple},     {"check", kit::Green},      {"plus", kit::Green},
        {"info", kit::Blue}, {"arrow_left", kit::Blue}, {"arrow_right", kit::Blue},
    };
    for (const auto& [icon, style] : iconButtons) {
        auto button = kit::IconButton(icons, icon, style, 112);
        // The handler keeps its own copy of the name, since it runs long after the loop's
        // variables are gone.
        button.OnClick([name = std::string(icon)] { Clicked(name); });
    }
}

// ---- text: rich text in English, Portuguese and Russian

void BuildTextPage(Node& page) {
    struct Sample {
        std::string_view Language;
        std::string_view Text;
    };
    // Together the samples exercise colour, size, bold and inline sprites, with accented Latin and
    // Cyrillic letters. They are finished texts and not keys, so they go to the labels without a
    // lookup.
    const Sample samples[] = {
        {"English", "Defeat the <color=#ff5a5f>boss</color> to earn <size=52><b>500</b></size> <sprite name=coin> "
                    "and a <color=#b56cff><b>purple chest</b></color>! <size=28>tiny</size> <size=56>BIG</size>"},
        {"Português", "Derrote o <color=#ff5a5f>chefe</color> e ganhe <size=52><b>500</b></size> <sprite name=coin> "
                      "e um <color=#b56cff><b>baú roxo</b></color>! Ação, coração e pão."},
        {"Русский", "Победите <color=#ff5a5f>босса</color> и получите <size=52><b>500</b></size> <sprite name=gem> "
                    "и <color=#b56cff><b>фиолетовый сундук</b></color>! Ещё <color=#5fd35f>+18</color> к силе."},
    };
    float top = 26;
    for (const Sample& sample : samples) {
        Node& well = kit::Well(page, {.at = kit::Top(top), .size = {980, 236}});
        kit::Label(well, sample.Language,
                   {.at = kit::TopLeft(32, 18), .width = 400, .size = 40, .align = kit::Align::Left, .heavy = true});
        // The width is the well's 980 less 32 on either side, in line with the language's name
        // above. The box ends at 72 + 150 = 222, inside the well's 236.
        kit::Label(well, sample.Text,
                   {.at = kit::Top(72), .width = 916, .height = 150, .size = 36, .align = kit::Align::Left});
        // A well of 236 and a gap of 18. The tops fall at 26, 280 and 534, so the third well ends
        // at 770 on a page 800 high; a fourth would not fit.
        top += 254;
    }
}

// ---- list: a hundred rows in a scroll view

void BuildListPage(Node& page) {
    constexpr int RowCount = 100;
    constexpr float RowHeight = 150;
    // Static, as is Icons, so that BindRow can use them without capturing: the lambda outlives
    // this function, and its locals would be gone by the time a row is bound.
    static const std::string_view Names[] = {"Rusty pipe", "Bat",   "Pistol", "Shield",
                                             "Soda can",   "Rifle", "Helmet", "Boots"};
    static const std::string_view Icons[] = {"key", "star", "gem", "lock", "energy", "coin", "check", "info"};

    Node& well = kit::Well(page, {.at = kit::Fill(24)});
    Node& viewport = well.AddChild("Viewport");
    // On the design's 800-unit page, the well's inset of 24 and this one of 12 leave 800 - 48 - 24
    // = 728 units of height, a little under five rows.
    RectTransform::Of(viewport).Stretch(glm::vec4(12));
    viewport.Add<engine::ui::RectMask>();
    // The viewport takes the drags that begin between the rows.
    viewport.Add<engine::ui::Image>().Color = {0, 0, 0, 0};
    auto& scroll = viewport.Add<engine::ui::ScrollView>();
    Node& content = viewport.AddChild("Content");
    auto& contentRect = RectTransform::Of(content);
    // Stretched across the viewport's width and pinned, like the pivot below, to its top edge, so
    // that the content starts at the first row and extends downwards.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    scroll.Content = contentRect;

    // Only the rows in view exist; they are bound again to the entries that scroll in.
    auto& list = viewport.Add<engine::ui::ListView>();
    list.RowHeight = RowHeight;
    // Makes a row's parts without any entry's data. BindRow finds them again by name: "Name" and
    // "Stats" are set here, while the item frame and the button are looked up as "Item" and
    // "gallery_buy". BindRow does not check the results for null, so a name must be changed in
    // both places.
    list.BuildRow = [](Node& row) {
        row.Add<engine::ui::Image>();
        kit::ItemFrame(row, {.at = kit::Left(16), .size = 112});
        kit::Label(row, "",
                   {.at = kit::Left(150, 18), .width = 460, .size = 40, .align = kit::Align::Left, .heavy = true})
            .GetNode()
            .SetName("Name");
        kit::Label(
            row, "",
            {.at = kit::Left(150, -28), .width = 460, .size = 30, .color = kit::Muted, .align = kit::Align::Left})
            .GetNode()
            .SetName("Stats");
        kit::Button(row, "gallery_buy", kit::Green,
                    {.at = kit::Right(16), .size = {230, 116}, .icon = "coin", .textSize = 40});
    };
    // A row may still show another entry, so everything that depends on i is set anew. For i = 9
    // the row takes the odd colour, the icon "star", the name "#10  Bat" (9 % 8 = 1) and the stats
    // "Lv.1" with +32, from 1 + 9 % 9 and 5 + 9 * 3.
    list.BindRow = [](Node& row, int i) {
        row.Get<engine::ui::Image>()->Color = i % 2 ? kit::Rgb(0x3b3770) : kit::Rgb(0x433f7e);
        kit::SetItemFrame(*row.Find("Item"), kit::RarityStyle((i * 7) % kit::RarityCount),
                          Icons[size_t(i) % std::size(Icons)]);
        row.Find("Name")->Get<engine::ui::Label>()->SetText("#" + std::to_string(i + 1) + "  " +
                                                            std::string(Names[size_t(i) % std::size(Names)]));
        row.Find("Stats")->Get<engine::ui::Label>()->SetText("Lv." + std::to_string(1 + i % 9) + "  <color=#5fd35f>+" +
                                                             std::to_string(5 + i * 3) + "</color> DPS");
        auto& buy = *row.Find("gallery_buy")->Get<engine::ui::Button>();
        // Without this a reused row would keep its earlier handlers: one bound first to entry 0
        // and then to entry 8 would log both "buy 1" and "buy 9" for a single tap.
        buy.OnClick.RemoveAllListeners();
        buy.OnClick.Add([i] { Clicked("buy " + std::to_string(i + 1)); });
    };
    // Set last, when the row height and both callbacks are in place.
    list.SetCount(RowCount);
}

// ---- items: a backpack of slots and an item that can be dragged between them

namespace {

constexpr int Columns = 6;
constexpr int Rows = 4;
// Also the size of the items, so that an item covers its slot exactly.
constexpr float SlotSize = 136;
constexpr float SlotGap = 10;

// A slot that takes the item dropped on it.
class Slot : public engine::Component, public engine::input::DropHandler {
public:
    void OnDrop(engine::input::PointerEvent& event) override;
};

// An item that follows the finger and settles in the slot it is dropped on, or goes back where it was.
class Draggable : public engine::Component,
                  public engine::input::BeginDragHandler,
                  public engine::input::DragHandler,
                  public engine::input::EndDragHandler {
public:
    engine::Ref<Node> Home;  // the slot it sits in
    engine::Ref<Node> Above; // where it is carried while dragged, over every slot

    // The one way into a slot, used when the page is built, after an accepted drop and when a drag
    // fails. It makes the slot the new home, centres the item and undoes the enlargement from
    // OnBeginDrag.
    void SettleIn(Node& slot) {
        Home = slot;
        GetNode().SetParent(&slot, false);
        RectTransform::Of(GetNode()).Place({0.5f, 0.5f}, {0, 0}, {SlotSize, SlotSize});
        GetNode().SetLocalScale(glm::vec3(1));
    }

    void OnBeginDrag(engine::input::PointerEvent&) override {
        // Cleared for each drag. Left over from an earlier success, it would make a miss look like
        // a drop, and the item would stay where it was let go.
        dropped_ = false;
        // Moved out of the slot for the length of the drag, which also leaves its old slot without
        // an item.
        if (Node* above = Above.Get()) GetNode().SetParent(above, true);
        GetNode().SetLocalScale(glm::vec3(1.1f));
        // Let the pointer see the slots under the item while it is carried.
        if (auto* image = GetNode().Get<engine::ui::Image>()) image->RaycastTarget = false;
    }
    void OnDrag(engine::input::PointerEvent& event) override {
        const auto* canvas = engine::ui::Canvas::Of(GetNode());
        // The pointer moves in pixels and the item in canvas units: at a scale of 0.5, a move of
        // 10 pixels shifts it by 20 units. Without a canvas the two are taken as equal.
        const float scale = canvas ? canvas->ScaleFactor() : 1;
        auto& rect = RectTransform::Of(GetNode());
        rect.SetAnchoredPosition(rect.AnchoredPosition() + event.Delta / scale);
    }
    // Relies on the slot's OnDrop having run before it. If a slot took the item, dropped_ is set
    // and the item already sits there; otherwise it returns to Home.
    void OnEndDrag(engine::input::PointerEvent&) override {
        // Restored on either outcome, or the item could not be picked up again.
        if (auto* image = GetNode().Get<engine::ui::Image>()) image->RaycastTarget = true;
        if (!dropped_)
            if (Node* home = Home.Get()) SettleIn(*home);
        // After an accepted drop the parent is the new slot, so the line reads, for example, "drop
        // Slot8".
        Clicked(dropped_ ? "drop " + GetNode().Parent()->Name() : std::string("drag back"));
    }
    // Called by the slot that accepts the item, so that OnEndDrag does not send it home.
    void Dropped() { dropped_ = true; }

private:
    bool dropped_ = false;
};

// Refusing takes no more than returning: the item is not told, so its OnEndDrag takes it back.
// What is dragged may be gone or may not be a Draggable, and is then ignored. The item's own slot
// is empty while it is carried, so letting go over it counts as a drop.
void Slot::OnDrop(engine::input::PointerEvent& event) {
    Node* dragged = event.Drag.Get();
    auto* item = dragged ? dragged->Get<Draggable>() : nullptr;
    if (!item) return;
    // One item a slot: an occupied slot sends the item home.
    for (size_t i = 0; i < GetNode().ChildCount(); ++i)
        if (GetNode().Child(i).Name() == "Item") return;
    item->Dropped();
    item->SettleIn(GetNode());
}

} // namespace

void BuildItemsPage(Node& page) {
    kit::Label(page, kit::Text("gallery_drag"),
               {.at = kit::Top(22), .width = 900, .size = 36, .color = kit::Muted, .heavy = true});
    // The last 40 is a margin of 20 on each side: 6 * 136 + 5 * 10 + 40 = 906 wide and 4 * 136 + 3
    // * 10 + 40 = 614 high.
    const glm::vec2 gridSize{Columns * SlotSize + (Columns - 1) * SlotGap + 40,
                             Rows * SlotSize + (Rows - 1) * SlotGap + 40};
    Node& grid = kit::Well(page, {.at = kit::Top(80), .size = gridSize});
    std::vector<Node*> slots;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            Node& slot = kit::Well(
                grid, {.at = kit::TopLeft(20 + column * (SlotSize + SlotGap), 20 + row * (SlotSize + SlotGap)),
                       .size = {SlotSize, SlotSize}});
            // Numbered from 1, row by row: row 1, column 2 is Slot9. These names appear in the log
            // after a drop, while the indices into slots start at 0.
            slot.SetName("Slot" + std::to_string(row * Columns + column + 1));
            slot.Add<Slot>();
            slots.push_back(&slot);
        }
    // One item of each rarity, with their counts.
    const std::string_view icons[] = {"key", "energy", "star", "lock", "coin", "gem"};
    const std::string_view counts[] = {"x2", "", "x12", "", "999", ""};
    // Indices into slots, one for each rarity, so this and the two arrays above need at least
    // RarityCount entries. They differ from one another and leave index 4 free for the gem.
    const int places[] = {0, 2, 7, 9, 14, 21};
    for (int rarity = 0; rarity < kit::RarityCount; ++rarity)
        kit::ItemFrame(*slots[size_t(places[rarity])], {.at = kit::Centre(),
                                                        .size = SlotSize,
                                                        .style = kit::RarityStyle(rarity),
                                                        .icon = icons[rarity],
                                                        .quantity = counts[rarity]});

    // The gem can be dragged; it is carried above the grid.
    Node& gem = kit::ItemFrame(*slots[4], {.at = kit::Centre(), .size = SlotSize, .style = kit::Blue, .icon = "gem"});
    auto& drag = gem.Add<Draggable>();
    // The page and not the grid, so that the carried item is outside every slot.
    drag.Above = page;
    // Gives the gem its first Home. Without it, a first drag that misses would have nowhere to
    // return to.
    drag.SettleIn(*slots[4]);

    // Every icon of the kit, in a row of wells.
    const std::string_view all[] = {"coin", "gem",  "energy", "key",   "close", "back",     "settings",
                                    "lock", "star", "plus",   "check", "info",  "arrow_up", "arrow_down"};
    // Fourteen icons of 64 with thirteen gaps of 6 take 896 + 78 = 974 units, within the panel's
    // 1048.
    Node& shelf = kit::Row(page, {.at = kit::Bottom(22), .gap = 6});
    for (std::string_view icon : all)
        kit::Icon(shelf, icon, 64);
}

} // namespace gallery
