// Screens are built once and kept hidden: when the pictures' atlas is full, what a hidden screen shows lends its
// place to a new picture rather than a new page opening, and draws as before when it is shown again.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/drawable.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "support/no_surface.h"
#include "support/picture_places.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;
using engine::render::PictureStore;

using testsupport::NoSurface;

// Four of these fill a page with their padding; each file has a colour of its own, and a corner of another, so that
// pixels drawn from the wrong place or turned about would show.
constexpr glm::vec2 Quarter{1020, 1020};

std::string Svg(const std::string& path) {
    const size_t hash = std::hash<std::string>{}(path);
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<rect width="100" height="100" fill="#{:06x}"/><rect width="30" height="20" fill="#{:06x}"/></svg>)",
                       hash & 0xffffff, (hash >> 24) & 0xffffff);
}

// A picture that takes the rasteriser a while at a tile's size: overlapping outlined discs.
std::string BusySvg() {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)";
    for (int i = 0; i < 600; ++i)
        svg += fmt::format(R"(<circle cx="{}" cy="{}" r="{}" fill="#{:06x}" stroke="#1b1733" stroke-width="1.5"/>)",
                           (i * 37) % 100, (i * 53) % 100, 20 + i % 30, 0x4a4685 + i * 97);
    return svg + "</svg>";
}

class PictureLending : public UiFixture {
protected:
    PictureLending() {
        store.SetScale(1);
        store.SetReader([this](const std::string& path) -> std::optional<std::string> {
            ++reads[path];
            if (busy.contains(path)) return BusySvg();
            return path.starts_with("stripes/") ? testsupport::StripedSvg() : Svg(path);
        });
    }

    // A screen of pictures, side by side, with the group that hides it.
    CanvasGroup& Screen(const std::string& name, const std::vector<std::string>& pictures) {
        Node& screen = canvasNode->AddChild(name);
        RectTransform::Of(screen).Stretch();
        auto& group = screen.Add<CanvasGroup>();
        for (size_t i = 0; i < pictures.size(); ++i) {
            Node& node = Box(screen, pictures[i], {0, 1}, {150 + 260 * float(i), -150}, {200, 200});
            Image& image = *node.Get<Image>();
            image.Sprite = store.Get(pictures[i], Quarter);
            EXPECT_TRUE(image.Sprite) << pictures[i];
        }
        return group;
    }

    // A settings screen whose language dropdown shows a picture for its list and one for each of its two options.
    Dropdown& LanguageDropdown() {
        CanvasGroup& settings = Screen("Settings", {});
        Node& control = Box(settings.GetNode(), "Language", {0, 1}, {150, -150}, {200, 200});
        auto& dropdown = control.Add<Dropdown>();
        dropdown.ListSprite = store.Get("list.svg", Quarter);
        dropdown.Options = {{"A", store.Get("flag_a.svg", Quarter)}, {"B", store.Get("flag_b.svg", Quarter)}};
        dropdown.BuildItem = [](Node& item, int, const Dropdown::Option& option, bool) {
            item.Add<Image>().Sprite = option.Picture;
        };
        return dropdown;
    }

    // A shop whose two pictures fill the rest of the page, built on one page, drawn once and hidden again.
    void ShowAShopThatFillsThePageAndHideIt() {
        CanvasGroup& shop = Screen("Shop", {"shop_a.svg", "shop_b.svg"});
        EXPECT_EQ(store.Pictures().PageCount(), 1);
        Frame();
        shop.SetAlpha(0);
        Frame();
    }

    // What a frame draws: each quad's corners and colour, and the pixels of the picture it samples.
    struct Drawn {
        std::vector<float> Shape;
        std::vector<uint8_t> Pixels;
        bool operator==(const Drawn&) const = default;
        bool operator<(const Drawn& other) const {
            return std::tie(Shape, Pixels) < std::tie(other.Shape, other.Pixels);
        }
    };
    // In any order: quads on two pages may be batched by page.
    static std::vector<Drawn> Sorted(std::vector<Drawn> drawn) {
        std::sort(drawn.begin(), drawn.end());
        return drawn;
    }
    std::vector<Drawn> Draw() {
        renderer.Collect({1080, 1920});
        std::vector<Drawn> drawn;
        for (const render::QueuedQuad& quad : renderer.Ui().Quads()) {
            Drawn one;
            for (size_t corner = 0; corner < 4; ++corner)
                for (float value : {quad.Shape.Corners[corner].x, quad.Shape.Corners[corner].y,
                                    quad.Shape.Colors[corner].r, quad.Shape.Colors[corner].a})
                    one.Shape.push_back(value);
            const render::Atlas& atlas = store.Pictures();
            for (int page = 0; page < atlas.PageCount(); ++page) {
                const render::Texture& texture = *atlas.Page(page);
                if (texture.Id() != quad.TextureId) continue;
                const glm::vec2 low = glm::min(quad.Shape.Uvs[0], quad.Shape.Uvs[2]) * float(texture.Width());
                const glm::vec2 high = glm::max(quad.Shape.Uvs[0], quad.Shape.Uvs[2]) * float(texture.Width());
                for (int y = int(low.y + 0.5f); y < int(high.y + 0.5f); y += 7)
                    for (int x = int(low.x + 0.5f); x < int(high.x + 0.5f); x += 7)
                        for (int channel = 0; channel < 4; ++channel)
                            one.Pixels.push_back(
                                texture.Pixels()[(size_t(y) * size_t(texture.Width()) + size_t(x)) * 4 + channel]);
            }
            EXPECT_FALSE(one.Pixels.empty()) << "every quad samples a page";
            drawn.push_back(std::move(one));
        }
        return drawn;
    }

    // Frames for a while, then one drawn as the renderer draws it: the store settles, the frame is gathered and
    // the pictures it shows are finished.
    void DrawnFrame(int framesBefore) {
        Frames(framesBefore);
        store.Settle();
        renderer.Collect({1080, 1920});
        const render::Pass* passes[] = {&renderer.Ui()};
        store.FinishDrawn(passes);
    }

    PictureStore store;
    std::map<std::string, int> reads;
    std::set<std::string> busy; // pictures that take the rasteriser a while
    NoSurface surface;
    render::SceneRenderer renderer{surface};
};

TEST_F(PictureLending, AHiddenScreenLendsItsPlacesToANewScreenAndDrawsAsBeforeWhenShownAgain) {
    CanvasGroup& home = Screen("Home", {"home.svg"});
    CanvasGroup& rooms = Screen("Rooms", {"room_a.svg", "room_b.svg", "room_c.svg"});
    Frame();
    ASSERT_EQ(store.Pictures().PageCount(), 1);
    rooms.SetAlpha(0);
    home.SetAlpha(0);
    Frame();
    home.SetAlpha(1);
    const std::vector<Drawn> homeAlone = Draw();
    home.SetAlpha(0);
    rooms.SetAlpha(1);
    const std::vector<Drawn> roomsShown = Draw();
    ASSERT_EQ(roomsShown.size(), 3u);
    home.SetAlpha(1);
    rooms.SetAlpha(0);
    Frame();

    // The page is full; the hidden screen's places go to the new one's pictures.
    CanvasGroup& shop = Screen("Shop", {"shop_a.svg", "shop_b.svg"});
    EXPECT_EQ(store.Pictures().PageCount(), 1);
    Frame();
    std::vector<Drawn> withShop = Draw();
    ASSERT_EQ(withShop.size(), 3u);
    EXPECT_EQ(withShop[0], homeAlone[0]) << "what is shown keeps its place";

    // Shown again, it draws exactly as before, from the places the hidden shop lends back in turn.
    shop.SetAlpha(0);
    Frame();
    rooms.SetAlpha(1);
    home.SetAlpha(0);
    EXPECT_EQ(Draw(), roomsShown);
    EXPECT_EQ(store.Pictures().PageCount(), 1);
    // Only the pictures whose places were taken were drawn anew; the one nobody took was found where it was.
    EXPECT_EQ(reads["room_a.svg"] + reads["room_b.svg"] + reads["room_c.svg"], 3 + 2);
    EXPECT_EQ(reads["home.svg"], 1);

    // With everything shown there is nothing to lend: a new page opens, and nothing shown is drawn over.
    home.SetAlpha(1);
    shop.SetAlpha(1);
    Frame();
    std::vector<Drawn> expected = roomsShown;
    expected.push_back(homeAlone[0]);
    expected.insert(expected.end(), withShop.begin() + 1, withShop.end());
    EXPECT_EQ(Sorted(Draw()), Sorted(expected));
    EXPECT_EQ(store.Pictures().PageCount(), 2);
}

TEST_F(PictureLending, AHiddenScreensButtonsLendTheirPicturesToo) {
    CanvasGroup& home = Screen("Home", {"home.svg"});
    CanvasGroup& rooms = Screen("Rooms", {"room_a.svg", "room_b.svg", "room_c.svg"});
    std::vector<Image*> images;
    rooms.GetNode().GetAllInChildren(images);
    for (Image* image : images)
        image->GetNode().Add<Button>();
    Frame();
    ASSERT_EQ(store.Pictures().PageCount(), 1);
    rooms.SetAlpha(0);
    Frame();

    // The buttons keep no picture of their own: the hidden screen's places go to the new one's pictures.
    ShowAShopThatFillsThePageAndHideIt();
    home.SetAlpha(0);
    rooms.SetAlpha(1);
    EXPECT_EQ(Draw().size(), 3u);
    for (Image* image : images)
        EXPECT_FALSE(image->Sprite.Lent());
}

// Eight of these fill a page in two columns of four, the padding included; two one above the other hold a Quarter.
constexpr glm::vec2 Tile{1020, 508};

TEST_F(PictureLending, APictureThatWouldOpenAPageTakesASpotThatOnlyLendersPicturesHoldAndTheyDrawAsBeforeNextFrame) {
    struct Case {
        const char* Why;
        std::vector<int> AlsoHeldElsewhere; // shown tiles that a region of another kind holds too
        bool OnPage;                        // the new picture: else a texture of its own, the room being in pieces
        bool WhileGathering = false;        // asked for while a frame's quads are gathered
        int Workers = 0;
    };
    // Tiles lie row by row, two to a row: those let go alternate with the shown ones down each column, so no two
    // places that nothing holds lie one above the other.
    const std::vector<int> letGo{0, 3, 4, 7}, shown{1, 2, 5, 6};
    const Case cases[] = {
        {"only the screen's images hold the shown tiles", {}, true},
        {"one shown tile is a component's field too: the spot is beside it", {2}, true},
        {"every shown tile is held elsewhere too: none moves", {1, 2, 5, 6}, false},
        {"asked for while a frame is gathered, whose quads show the places as they are: none moves", {}, false, true},
        {"on workers: the tile moved is drawn anew from the move on, not by the next frame", {}, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        store.Clear();
        store.SetWorkers(c.Workers);
        reads.clear();
        Node& screen = canvasNode->AddChild(c.Why);
        RectTransform::Of(screen).Stretch();
        std::vector<render::Region> tiles, elsewhere;
        for (int i = 0; i < 8; ++i)
            tiles.push_back(store.Get(fmt::format("tile{}.svg", i), Tile));
        store.Finish();
        ASSERT_EQ(store.Pictures().PageCount(), 1);
        std::vector<Image*> images;
        for (int i : shown) {
            Node& node =
                Box(screen, fmt::format("tile{}", i), {0, 1}, {150 + 120 * float(images.size()), -150}, {100, 50});
            images.push_back(node.Get<Image>());
            images.back()->Sprite = tiles[size_t(i)];
        }
        for (int i : c.AlsoHeldElsewhere)
            elsewhere.push_back(tiles[size_t(i)]);
        tiles.clear();
        Frame();
        const std::vector<Drawn> before = Sorted(Draw());
        ASSERT_EQ(before.size(), shown.size());
        const std::vector<std::vector<float>> looks = testsupport::PictureLooks(screen);
        const std::vector<render::Region> placesBefore(elsewhere);
        Frame();
        const auto drawnAgain = [&] {
            int drawn = 0;
            for (int i : shown)
                drawn += reads[fmt::format("tile{}.svg", i)] - 1;
            return drawn;
        };

        const PictureStore::Moves movedBefore = store.MovedForRoom();
        if (c.WhileGathering) render::Drawable::BeginGathering();
        const render::Region card = store.Get("card.svg", Quarter);
        if (c.WhileGathering) render::Drawable::EndGathering();
        ASSERT_TRUE(card);
        EXPECT_EQ(store.Pictures().PageCount(), 1) << "no page opens";
        EXPECT_EQ(store.Pictures().OnPage(card), c.OnPage);
        EXPECT_EQ(store.MovedForRoom().Times - movedBefore.Times, c.OnPage ? 1 : 0);
        EXPECT_EQ(store.MovedForRoom().Pictures - movedBefore.Pictures, c.OnPage ? 1 : 0) << "one tile drawn anew";
        EXPECT_EQ(drawnAgain(), c.OnPage && c.Workers > 0 ? 1 : 0) << "drawn anew before any frame asks for it";
        EXPECT_EQ(store.Held().Warmed, c.OnPage && c.Workers > 0 ? 1 : 0);
        // What a region of another kind holds stays where it is, with its pixels.
        for (size_t i = 0; i < elsewhere.size(); ++i) {
            EXPECT_FALSE(elsewhere[i].Lent());
            EXPECT_EQ(elsewhere[i].UvMin, placesBefore[i].UvMin);
            if (store.Pictures().OnPage(card)) {
                const glm::vec2 low = glm::max(card.UvMin, elsewhere[i].UvMin);
                const glm::vec2 high = glm::min(card.UvMax, elsewhere[i].UvMax);
                EXPECT_TRUE(low.x >= high.x || low.y >= high.y) << "the card lies beside what is held elsewhere";
            }
        }

        // The next frame draws the screen as before, the tile that gave up its place from its new one.
        Frame();
        if (c.Workers > 0) {
            Draw();
            store.Finish();
        }
        EXPECT_EQ(Sorted(Draw()), before);
        EXPECT_EQ(testsupport::PictureLooks(screen), looks);
        EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(screen, renderer.Ui()));
        EXPECT_EQ(store.Pictures().PageCount(), 1);
        EXPECT_EQ(drawnAgain(), c.OnPage ? 1 : 0);
        EXPECT_EQ(store.Held().Warmed, 0) << "the frame took it";
        screen.Destroy();
        Frame();
    }
}

// Asks for its lenders' regions: each time, every lender walks its own.
struct LenderWalks : render::PictureHolder {
    int Walks = 0;
    void LendPictures() override { ++Walks; }
};

class PicturePutApart : public PictureLending {
protected:
    // A page of eight tiles, every other one down each column shown by a run's screen, the rest held by nothing:
    // half the page is free, in pieces that no Quarter fits. Shown tiles listed are a component's field too. With a
    // thin strip, the second shown tile is a strip a few pixels high, shown, over a place that nothing holds.
    CanvasGroup& RunOnAPageInPieces(const std::vector<int>& alsoHeld = {}, bool thinStrip = false) {
        run = &canvasNode->AddChild("Run");
        RectTransform::Of(*run).Stretch();
        std::vector<render::Region> tiles;
        shownTiles.clear();
        for (int i = 0; i < 8; ++i) {
            const std::string name = thinStrip && i == 2 ? "strip.svg" : fmt::format("tile{}.svg", i);
            tiles.push_back(store.Get(name, name == "strip.svg" ? ThinStrip : Tile));
            if (i == 1 || i == 2 || i == 5 || i == 6) shownTiles.push_back(name);
            // Under the strip, once the tile beside it lies on the same row: the rest of its tile's room.
            if (thinStrip && i == 3) store.Get("under.svg", Tile - glm::vec2(0, ThinStrip.y + 2 * 2));
        }
        int shown = 0;
        for (int i : {1, 2, 5, 6})
            Box(*run, fmt::format("tile{}", i), {0, 1}, {150 + 120 * float(shown++), -150}, {100, 50})
                .Get<Image>()
                ->Sprite = tiles[size_t(i)];
        for (int i : alsoHeld)
            elsewhere.push_back(tiles[size_t(i)]);
        // Drawn, on workers too, so that only what shows them holds them.
        store.Finish();
        return run->Add<CanvasGroup>();
    }
    // An image of a screen shown again, asking for its Quarter picture while a frame is gathered, when nothing shown
    // may move: on the page above, it takes a texture of its own.
    Image& ShownWhileGathering(const std::string& path, glm::vec2 at) {
        Node& node = Box(*canvasNode, path, {0, 1}, at, {400, 400});
        Image& image = *node.Get<Image>();
        render::Drawable::BeginGathering();
        image.Sprite = store.Get(path, Quarter);
        render::Drawable::EndGathering();
        EXPECT_FALSE(store.Pictures().OnPage(image.Sprite)) << path;
        return image;
    }
    int TilesDrawnAnew() {
        int drawn = 0;
        for (const std::string& tile : shownTiles)
            drawn += reads[tile] - 1;
        return drawn;
    }

    // A tile's width, few enough pixels high that settling a picture may have it drawn anew elsewhere.
    static constexpr glm::vec2 ThinStrip{1020, 20};
    Node* run = nullptr;
    std::vector<std::string> shownTiles;
    std::vector<render::Region> elsewhere;
};

// On workers, a new picture that takes the spot of a tile the run's screen shows has the tile drawn anew at once, for
// the frame that asks for it again.
class DrawnAhead : public PicturePutApart {
protected:
    // The run's screen over its tiles, on workers, drawn.
    CanvasGroup& RunDrawn() {
        store.SetWorkers(2);
        CanvasGroup& group = RunOnAPageInPieces();
        Frame();
        DrawnFrame(0);
        return group;
    }
    // The shown tile that moves for a new picture, drawn anew on the workers.
    std::string MoveATile() {
        Frame();
        card = store.Get("card.svg", Quarter);
        EXPECT_TRUE(store.Pictures().OnPage(card));
        EXPECT_EQ(store.Held().Warmed, 1) << "the moved tile is drawn ahead";
        for (const std::string& tile : shownTiles)
            if (reads[tile] == 2) return tile;
        ADD_FAILURE() << "no tile moved";
        return {};
    }

    render::Region card;
};

// When the update hides its screen before that frame, the pixels wait for it while it may be shown again soon; hidden
// for longer than a picture that no frame shows is kept, they go rather than wait for a frame that may never come.
// Shown again, the screen draws as before, the tile drawn anew only if its pixels went.
TEST_F(DrawnAhead, PixelsDrawnAheadForAMovedPictureWaitForAScreenHiddenAWhileAndGoIfItStaysHidden) {
    struct Case {
        const char* Why;
        int HiddenFrames;
        bool Kept;
    };
    const Case cases[] = {
        {"hidden for the frame after the move", 1, true},
        {"hidden for half a second", 30, true},
        {"hidden for longer than a picture that no frame shows is kept",
         int(60 * (PictureStore::ForgetAfterSeconds + 1)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        store.Clear();
        reads.clear();
        CanvasGroup& group = RunDrawn();
        const std::vector<Drawn> before = Sorted(Draw());
        ASSERT_EQ(before.size(), 4u);
        const std::string moved = MoveATile();

        group.SetAlpha(0);
        DrawnFrame(0);
        DrawnFrame(c.HiddenFrames);
        store.Finish();
        EXPECT_EQ(store.Held().Warmed, c.Kept ? 1 : 0);
        if (!c.Kept) EXPECT_EQ(store.Held().WarmedBytes, 0u);

        group.SetAlpha(1);
        DrawnFrame(1);
        store.Finish();
        EXPECT_EQ(Sorted(Draw()), before);
        EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(*run, renderer.Ui()));
        EXPECT_EQ(store.Pictures().PageCount(), 1);
        EXPECT_EQ(reads[moved], c.Kept ? 2 : 3) << "drawn ahead, and once more only if those pixels went";
        EXPECT_EQ(store.Held().Warmed, 0) << "taken by the frame";
        run->Destroy();
        Frame();
    }
}

// When its screen goes while a thread draws the tile anew, what is drawn for nobody is counted as held until it is
// done, and Finish returns only once no thread draws it.
TEST_F(DrawnAhead, PixelsDrawnAheadForAScreenThatWentAreCountedWhileDrawnAndFinishWaitsForThem) {
    busy = {"tile1.svg", "tile2.svg", "tile5.svg", "tile6.svg"};
    RunDrawn();
    MoveATile();
    const size_t drawing = size_t(Tile.x) * size_t(Tile.y) * 4;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (store.Held().WarmedBytes != drawing && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    ASSERT_EQ(store.Held().WarmedBytes, drawing) << "a thread draws it";
    run->Destroy();
    DrawnFrame(1);
    PictureStore::Holdings held = store.Held();
    EXPECT_EQ(held.Warmed, 1) << "still drawn, so still held";
    EXPECT_EQ(held.WarmedBytes, drawing);

    store.Finish();
    held = store.Held();
    EXPECT_EQ(held.Warmed, 0);
    EXPECT_EQ(held.WarmedBytes, 0u);
    EXPECT_EQ(store.Pictures().PageCount(), 1);
}

// A screen that warms the moved tile at its size in the frame of the move keeps those pixels as its warm-up's: they
// wait for its Get even once the screen that showed the tile is gone.
TEST_F(DrawnAhead, AWarmUpOfAMovedPictureKeepsThePixelsDrawnAheadForItsGet) {
    RunDrawn();
    const std::string moved = MoveATile();
    store.Warm(moved, Tile);
    run->Destroy();
    Frame();
    DrawnFrame(1);
    store.Finish();
    EXPECT_TRUE(store.Warmed(moved, Tile));

    const render::Region again = store.Get(moved, Tile);
    store.Finish();
    EXPECT_TRUE(store.Pictures().OnPage(again));
    EXPECT_EQ(reads[moved], 2) << "found drawn";
    EXPECT_EQ(store.Held().Warmed, 0);
}

TEST_F(PicturePutApart, APicturePutInATextureOfItsOwnWhileAFrameWasGatheredGoesToAPageBeforeTheNext) {
    struct Case {
        const char* Why;
        bool RunHidden;                     // the run's screen gone from view after that frame
        std::vector<int> AlsoHeldElsewhere; // shown tiles that a region of another kind holds too
        bool OnPage;
        bool HomeHidden = false;         // the home screen hidden at once, and shown again a while later
        bool TowerHeldElsewhere = false; // the home screen's picture a component's field too
        const char* Tower = "tower.svg";
        int Workers = 0;
        bool SentUp = false;    // its texture sent up to the driver, which lets the store's copy of its pixels go
        bool ThinStrip = false; // the second shown tile a thin strip (see RunOnAPageInPieces)
    };
    const Case cases[] = {
        {"the run's screen still shows its tiles: none is drawn anew for it, and it keeps its texture",
         false,
         {},
         false},
        {"the run's screen is gone: its tiles lend their places", true, {}, true},
        {"only a thin strip that the run's screen shows lies in its way: that is drawn anew elsewhere for it",
         false,
         {},
         true,
         false,
         false,
         "tower.svg",
         0,
         false,
         true},
        {"every shown tile is a component's field too: nothing moves, and it keeps its texture",
         false,
         {1, 2, 5, 6},
         false},
        {"the home screen hidden: the driver lets its texture go at once; shown again, it is laid out from its runs",
         false,
         {},
         false,
         true},
        {"the home screen hidden, then the run's: it goes to a page as a place nothing holds, and is found there",
         true,
         {},
         true,
         true},
        {"the tower is a component's field too: it keeps its texture rather than a second copy on a page",
         false,
         {},
         false,
         false,
         true},
        {"drawn on workers in pixels that pack into no runs, and sent up: drawn anew from its file, it would hold the "
         "next frame up, so it keeps its texture",
         true,
         {},
         false,
         false,
         false,
         "stripes/tower.svg",
         2,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        store.Clear();
        store.SetWorkers(c.Workers);
        (void)store.TakeForgotten(); // what the cases before let go
        reads.clear();
        elsewhere.clear();
        CanvasGroup& runGroup = RunOnAPageInPieces(c.AlsoHeldElsewhere, c.ThinStrip);
        const std::vector<render::Region> placesBefore(elsewhere);
        Frame();
        ASSERT_EQ(store.Pictures().PageCount(), 1);
        const PictureStore::Moves movedBefore = store.MovedForRoom();

        Image& tower = ShownWhileGathering(c.Tower, {600, -700});
        Node& home = tower.GetNode();
        store.Finish();
        std::optional<render::Region> towerElsewhere;
        if (c.TowerHeldElsewhere) towerElsewhere = tower.Sprite;
        const std::weak_ptr<render::Texture> own = tower.Sprite.Texture;
        const std::vector<std::vector<float>> looks = testsupport::PictureLooks(home);
        const std::vector<std::vector<float>> runLooks = testsupport::PictureLooks(*run);
        if (c.SentUp) tower.Sprite.Texture->UploadedPixels();
        // Frames for a second and a half, the last one drawn.
        const auto frame = [&] {
            const int settled = store.Settled();
            DrawnFrame(90);
            if (store.Settled() > settled) {
                // Held where it now lies before the frame is gathered, so no picture asked for meanwhile takes it.
                EXPECT_FALSE(tower.Sprite.Lent());
                EXPECT_TRUE(store.Pictures().OnPage(tower.Sprite));
            }
        };
        auto& homeGroup = home.Add<CanvasGroup>();
        if (c.HomeHidden) homeGroup.SetAlpha(0);
        frame();
        if (c.HomeHidden) {
            EXPECT_TRUE(tower.Sprite.Lent());
            EXPECT_EQ(store.TakeForgotten(), std::vector<uint32_t>{own.lock()->Id()});
        }
        if (c.RunHidden) runGroup.SetAlpha(0);
        frame();
        if (c.RunHidden) {
            runGroup.SetAlpha(1);
            frame();
        }
        if (c.HomeHidden) {
            EXPECT_TRUE(tower.Sprite.Lent());
            // On a page that had its room, else in a texture of its own whose pixels wait packed.
            const PictureStore::Holdings held = store.Held();
            const auto kept = std::ranges::find(held.Pictures, std::string(c.Tower), &PictureStore::HeldPicture::Path);
            ASSERT_NE(kept, held.Pictures.end());
            EXPECT_EQ(kept->Page >= 0, c.OnPage);
            EXPECT_EQ(kept->LetGo, !c.OnPage);
            EXPECT_EQ(kept->PackedBytes > 0, !c.OnPage);
            homeGroup.SetAlpha(1);
            frame();
            frame();
        }

        EXPECT_EQ(store.Pictures().OnPage(tower.Sprite), c.OnPage);
        EXPECT_EQ(own.expired(), c.OnPage) << "its texture of its own goes with it";
        EXPECT_EQ(store.Pictures().PageCount(), 1) << "no page opens";
        EXPECT_EQ(reads[c.Tower], 1) << "laid out from what it keeps, or kept where it is, never drawn anew";
        // No picture that a frame shows gave its place up for it, to be drawn anew, but a thin strip.
        EXPECT_EQ(store.MovedForRoom().Times - movedBefore.Times, c.ThinStrip ? 1 : 0);
        if (!c.RunHidden) EXPECT_EQ(TilesDrawnAnew(), c.ThinStrip ? 1 : 0);
        // Every picture draws as before, from where it lies now (one kept in a texture sent up, from its driver copy).
        if (!c.SentUp || c.OnPage) EXPECT_EQ(testsupport::PictureLooks(home), looks);
        EXPECT_EQ(testsupport::PictureLooks(*run), runLooks);
        EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(home, renderer.Ui()));
        EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(*run, renderer.Ui()));
        for (size_t i = 0; i < elsewhere.size(); ++i) {
            EXPECT_FALSE(elsewhere[i].Lent());
            EXPECT_EQ(elsewhere[i].UvMin, placesBefore[i].UvMin);
        }
        if (towerElsewhere) EXPECT_EQ(towerElsewhere->Texture, tower.Sprite.Texture) << "one copy, drawn by both";
        towerElsewhere.reset();
        elsewhere.clear();
        run->Destroy();
        home.Destroy();
        Frame();
    }
}

// A picture put apart that its screen shows beyond the view (no frame draws it) is hidden by the update of a look's
// frame after a picture asked for earlier in that update had the lenders lend already: the look has them lend again,
// and the driver lets its texture go at once rather than at a later look.
TEST_F(PicturePutApart, APictureApartHiddenAfterTheLendersWereAskedInThatFrameLetsItsTextureGoAtTheLook) {
    RunOnAPageInPieces();
    Frame();
    Image& tower = ShownWhileGathering("tower.svg", {600, 3000});
    auto& homeGroup = tower.GetNode().Add<CanvasGroup>();
    const std::weak_ptr<render::Texture> own = tower.Sprite.Texture;
    DrawnFrame(90); // a look: shown, though beyond the view, it keeps its texture
    ASSERT_FALSE(tower.Sprite.Lent());
    ASSERT_TRUE(store.TakeForgotten().empty());

    Frames(150);
    const render::Region filler = store.Get("filler.svg", Tile);
    ASSERT_TRUE(store.Pictures().OnPage(filler)) << "the page full, a place that nothing holds is given to it";
    homeGroup.SetAlpha(0);
    DrawnFrame(0);
    EXPECT_TRUE(tower.Sprite.Lent());
    EXPECT_EQ(store.TakeForgotten(), std::vector<uint32_t>{own.lock()->Id()});
}

// A picture put apart that the last frame showed and the update then hid lets its texture go at the look, as it does
// alone, when another one put apart, hidden a frame earlier, has the look ask the lenders for their places first.
// Both go to the page at that look, each to a place of its own.
TEST_F(PicturePutApart, APictureApartJustHiddenLetsItsTextureGoAtTheLookBesideOneHiddenBefore) {
    CanvasGroup& runGroup = RunOnAPageInPieces();
    Frame();
    Image& tower = ShownWhileGathering("tower.svg", {600, -700});
    Image& sign = ShownWhileGathering("sign.svg", {100, -1300});
    auto& homeGroup = tower.GetNode().Add<CanvasGroup>();
    auto& shopGroup = sign.GetNode().Add<CanvasGroup>();
    const std::weak_ptr<render::Texture> towerOwn = tower.Sprite.Texture, signOwn = sign.Sprite.Texture;
    DrawnFrame(90); // a look, which finds both held
    ASSERT_TRUE(store.TakeForgotten().empty());

    // The next look comes a second after this one: the sign's screen is hidden half a second before it, the home's
    // and the run's by the update just before it.
    shopGroup.SetAlpha(0);
    DrawnFrame(30);
    ASSERT_TRUE(store.TakeForgotten().empty()) << "no look yet";
    runGroup.SetAlpha(0);
    homeGroup.SetAlpha(0);
    DrawnFrame(31);
    const std::vector<uint32_t> forgotten = store.TakeForgotten();
    ASSERT_TRUE(std::ranges::count(forgotten, signOwn.lock()->Id()) == 1) << "a look, which puts the sign away";
    EXPECT_TRUE(std::ranges::count(forgotten, towerOwn.lock()->Id()) == 1) << "the driver lets the tower's go too";
    EXPECT_TRUE(towerOwn.lock()->PixelsLetGo());

    homeGroup.SetAlpha(1);
    shopGroup.SetAlpha(1);
    DrawnFrame(1);
    EXPECT_TRUE(store.Pictures().OnPage(tower.Sprite));
    EXPECT_TRUE(store.Pictures().OnPage(sign.Sprite));
    EXPECT_TRUE(towerOwn.expired());
    EXPECT_EQ(reads["tower.svg"], 1) << "laid out from its pixels";
    EXPECT_EQ(reads["sign.svg"], 1) << "laid out from its pixels, its place not given to the tower put away after it";
    EXPECT_EQ(store.Pictures().PageCount(), 1);
}

TEST_F(PicturePutApart, APictureApartThatAnotherHolderKeepsIsLookedAtOnceALookAndLessAndLessOften) {
    CanvasGroup& runGroup = RunOnAPageInPieces();
    Frame();
    LenderWalks lenders;
    Image& tower = ShownWhileGathering("tower.svg", {600, -700});
    Image& sign = ShownWhileGathering("sign.svg", {100, -1300});
    elsewhere = {tower.Sprite, sign.Sprite};

    // A minute of frames, four drawn a second: each look walks the lenders once for both pictures, and a look that
    // finds them held elsewhere again comes later each time.
    for (int i = 0; i < 240; ++i)
        DrawnFrame(15);
    EXPECT_LE(lenders.Walks, 8) << "a look a second would walk them 60 times, twice each";
    EXPECT_EQ(store.Settled(), 0);

    // Let go elsewhere while the page has the room: a later look still moves both to it.
    elsewhere.clear();
    runGroup.SetAlpha(0);
    for (int i = 0; i < 4 * 17; ++i)
        DrawnFrame(15);
    EXPECT_EQ(store.Settled(), 2);
    EXPECT_TRUE(store.Pictures().OnPage(tower.Sprite));
    EXPECT_TRUE(store.Pictures().OnPage(sign.Sprite));
    EXPECT_EQ(store.Pictures().PageCount(), 1);
    EXPECT_EQ(reads["tower.svg"] + reads["sign.svg"], 2) << "laid out from their pixels";
}

// A small picture (a tab's frame) asked for while a frame is gathered, on a page whose room that nothing holds lies in
// cells too small for it between the cells that frame shows, none of which may move then.
TEST_F(PicturePutApart, ASmallPictureAskedForWhileAFrameIsGatheredWaitsApartRatherThanOpeningAPage) {
    struct Case {
        const char* Why;
        bool LetGoAllButOneInFour; // else one cell in four is let go: the page is nearly full
        bool RunHidden;            // the run's screen gone from view after that frame
        bool Apart;                // else a page opens for it, as the pages lack its room
        bool OnPageAfter;
        int Workers = 0;
    };
    const Case cases[] = {
        {"the run's screen still shows its cells: it keeps its texture, and no page opens", true, false, true, false},
        {"the run's screen gone after that frame: it goes to the page", true, true, true, true},
        {"the same, drawn on workers", true, true, true, true, 2},
        {"a quarter of the page held by nothing: the pages lack its room, and a page opens", false, false, false, true},
    };
    // An 8 x 8 grid of cells fills a page with their padding; the new picture spans two cells each way.
    constexpr glm::vec2 Cell{250, 250}, Tab{300, 300};
    const auto lookOnAPage = [&] {
        PictureStore fresh;
        fresh.SetReader([](const std::string& path) { return std::optional<std::string>(Svg(path)); });
        Node& node = Box(*canvasNode, "alone", {0, 1}, {600, -1500}, {400, 400});
        node.Get<Image>()->Sprite = fresh.Get("tab.svg", Tab);
        EXPECT_TRUE(fresh.Pictures().OnPage(node.Get<Image>()->Sprite));
        const std::vector<std::vector<float>> look = testsupport::PictureLooks(node);
        node.Get<Image>()->Sprite = {};
        node.Destroy();
        return look;
    };
    const std::vector<std::vector<float>> onPage = lookOnAPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        store.Clear();
        store.SetWorkers(c.Workers);
        (void)store.TakeForgotten();
        reads.clear();
        Node& cells = canvasNode->AddChild("Run");
        RectTransform::Of(cells).Stretch();
        std::vector<render::Region> places;
        for (int i = 0; i < 64; ++i)
            places.push_back(store.Get(fmt::format("cell{}.svg", i), Cell));
        ASSERT_EQ(store.Pictures().PageCount(), 1);
        // Shown: the cells of even rows and columns, or all but those of odd ones. Any spot of the tab's size
        // overlaps a cell of an even row and column.
        for (int i = 0; i < 64; ++i) {
            const bool even = i % 2 == 0 && i / 8 % 2 == 0, odd = i % 2 == 1 && i / 8 % 2 == 1;
            if (c.LetGoAllButOneInFour ? !even : odd) continue;
            Box(cells, fmt::format("cell{}", i), {0, 1}, {60 + 130 * float(i % 8), -60 - 130 * float(i / 8)},
                {100, 100})
                .Get<Image>()
                ->Sprite = places[size_t(i)];
        }
        places.clear();
        store.Finish();
        auto& runGroup = cells.Add<CanvasGroup>();
        Frame();
        const std::vector<std::vector<float>> runLooks = testsupport::PictureLooks(cells);

        Node& home = Box(*canvasNode, "Tab", {0, 1}, {600, -1500}, {400, 400});
        Image& tab = *home.Get<Image>();
        render::Drawable::BeginGathering();
        tab.Sprite = store.Get("tab.svg", Tab);
        render::Drawable::EndGathering();
        EXPECT_EQ(store.Pictures().PageCount(), c.Apart ? 1 : 2);
        EXPECT_EQ(store.Pictures().OnPage(tab.Sprite), !c.Apart);
        const std::weak_ptr<render::Texture> own = tab.Sprite.Texture;
        // That frame draws it from where it lies, as it would look on a page.
        renderer.Collect({1080, 1920});
        const render::Pass* passes[] = {&renderer.Ui()};
        store.FinishDrawn(passes);
        EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(home, renderer.Ui()));
        EXPECT_EQ(testsupport::PictureLooks(home), onPage);

        if (c.RunHidden) runGroup.SetAlpha(0);
        DrawnFrame(90);
        DrawnFrame(90);
        EXPECT_EQ(store.Pictures().OnPage(tab.Sprite), c.OnPageAfter);
        EXPECT_EQ(own.expired(), c.Apart && c.OnPageAfter) << "its texture of its own goes with it";
        EXPECT_EQ(store.Pictures().PageCount(), c.Apart ? 1 : 2) << "no page opens later either";
        EXPECT_EQ(reads["tab.svg"], 1) << "laid out from what it keeps, never drawn anew";
        EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(home, renderer.Ui()));
        EXPECT_EQ(testsupport::PictureLooks(home), onPage);
        // No cell that a frame shows gave its place up for it.
        int cellsDrawnAnew = 0;
        for (const auto& [path, count] : reads)
            if (path.starts_with("cell")) cellsDrawnAnew += count - 1;
        EXPECT_EQ(cellsDrawnAnew, 0);
        if (!c.RunHidden) EXPECT_EQ(testsupport::PictureLooks(cells), runLooks);
        cells.Destroy();
        home.Destroy();
        Frame();
    }
}

// A finger on a button that shows another picture while pressed, as a phone delivers it: the samples of each frame,
// handled at that frame's start.
struct Touch {
    enum Kind { Down, Move, Up } Type;
    int Finger = 0;
    glm::vec2 At{0};
};
struct Gesture {
    const char* Name;
    std::vector<std::vector<Touch>> Frames;
};
void PrintTo(const Gesture& gesture, std::ostream* out) { *out << gesture.Name; }

// The button of the screen below lies around On; Near is on it too, Off is not.
constexpr glm::vec2 On{150, 1770}, Near{190, 1730}, Off{540, 960};

class PressedPicture : public PictureLending, public testing::WithParamInterface<Gesture> {
protected:
    void Play(const std::vector<Touch>& frame) {
        for (const Touch& touch : frame) {
            if (touch.Type == Touch::Down) In().PointerDown(touch.Finger, touch.At);
            if (touch.Type == Touch::Move) In().PointerMove(touch.Finger, touch.At);
            if (touch.Type == Touch::Up) In().PointerUp(touch.Finger, touch.At);
        }
        Frame();
    }
    // As a screen hides and shows: a hidden one is transparent and lets taps through.
    static void Show(CanvasGroup& screen, bool on) {
        screen.SetAlpha(on ? 1.0f : 0.0f);
        screen.SetBlocksRaycasts(on);
    }
};

TEST_P(PressedPicture, TheButtonShowsItsNormalPictureAfterTheFingerLiftsAndItsHiddenScreenLendsItsPlace) {
    CanvasGroup& home = Screen("Home", {"home.svg"});
    CanvasGroup& rooms = Screen("Rooms", {"room.svg"});
    Image& image = *rooms.GetNode().GetInChildren<Image>();
    Button& button = image.GetNode().Add<Button>();
    button.PressedSprite = store.Get("room_pressed.svg", Quarter);
    // Where the normal picture lies (a copy of its region would hold its place).
    const render::Texture* page = image.Sprite.Texture.get();
    const glm::vec2 low = image.Sprite.UvMin, high = image.Sprite.UvMax;
    Frame();
    const std::vector<std::vector<float>> looks = testsupport::PictureLooks(rooms.GetNode());
    ASSERT_EQ(store.Pictures().PageCount(), 1);

    const std::vector<std::vector<Touch>>& frames = GetParam().Frames;
    Play(frames.front());
    EXPECT_EQ(image.Sprite.UvMin, button.PressedSprite.Get().UvMin) << "pressed";
    for (size_t frame = 1; frame < frames.size(); ++frame)
        Play(frames[frame]);
    Frames(10);
    EXPECT_EQ(button.State(), SelectionState::Normal);
    EXPECT_EQ(image.Sprite.Texture.get(), page);
    EXPECT_EQ(image.Sprite.UvMin, low);
    EXPECT_EQ(image.Sprite.UvMax, high);
    renderer.Collect({1080, 1920});
    EXPECT_EQ(testsupport::PictureLooks(rooms.GetNode()), looks);
    EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(rooms.GetNode(), renderer.Ui()));

    // Hidden, the screen lends the normal picture's place: nothing else keeps a copy that holds it.
    Show(rooms, false);
    Frame();
    CanvasGroup& shop = Screen("Shop", {"shop_a.svg", "shop_b.svg"});
    EXPECT_EQ(store.Pictures().PageCount(), 1);
    EXPECT_TRUE(testsupport::GaveAPlaceAway(rooms.GetNode()));
    Frame();

    // Shown again, it draws its normal picture as before, and a press still swaps in the pressed one.
    Show(shop, false);
    Show(home, false);
    Show(rooms, true);
    renderer.Collect({1080, 1920});
    EXPECT_EQ(testsupport::PictureLooks(rooms.GetNode()), looks);
    EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(rooms.GetNode(), renderer.Ui()));
    Play({{Touch::Down, 0, On}});
    EXPECT_EQ(image.Sprite.UvMin, button.PressedSprite.Get().UvMin);
    Play({{Touch::Up, 0, On}});
    Frames(10);
    renderer.Collect({1080, 1920});
    EXPECT_EQ(testsupport::PictureLooks(rooms.GetNode()), looks);
}

const auto FingerGestures = testing::Values(
    Gesture{"LiftedTheFrameAfterThePress", {{{Touch::Down, 0, On}}, {{Touch::Up, 0, On}}}},
    Gesture{"LiftedInTheFrameOfTheLastMove",
            {{{Touch::Down, 0, On}}, {{Touch::Move, 0, Near}}, {{Touch::Move, 0, On}, {Touch::Up, 0, On}}}},
    Gesture{"LiftedAFrameAfterTheLastMove",
            {{{Touch::Down, 0, On}}, {{Touch::Move, 0, Near}, {Touch::Move, 0, On}}, {{Touch::Up, 0, On}}}},
    Gesture{"ASecondFingerLiftsLast",
            {{{Touch::Down, 0, On}}, {{Touch::Down, 1, Near}}, {{Touch::Up, 0, On}}, {{Touch::Up, 1, Near}}}},
    Gesture{"ASecondFingerLiftsFirst",
            {{{Touch::Down, 0, On}}, {{Touch::Down, 1, Near}}, {{Touch::Up, 1, Near}}, {{Touch::Up, 0, On}}}},
    Gesture{"MovedOffBeforeTheLift", {{{Touch::Down, 0, On}}, {{Touch::Move, 0, Off}}, {{Touch::Up, 0, Off}}}},
    Gesture{"MovedOffAndLiftedInThatFrame",
            {{{Touch::Down, 0, On}}, {{Touch::Move, 0, Near}, {Touch::Move, 0, Off}, {Touch::Up, 0, Off}}}});
const auto GestureName = [](const testing::TestParamInfo<Gesture>& info) { return std::string(info.param.Name); };
INSTANTIATE_TEST_SUITE_P(Gestures, PressedPicture, FingerGestures, GestureName);

// A dropdown opened by a finger, as a phone delivers it, shows its list's pictures as before after its closed list
// lent their places to another screen.
class DroppedList : public PressedPicture {};

TEST_P(DroppedList, ADropdownOpenedByAFingerAfterItsListLentItsPicturesShowsThemAsBefore) {
    Screen("Home", {"home.svg"});
    Dropdown& dropdown = LanguageDropdown();
    Frame();
    const auto tap = [&](glm::vec2 at) {
        Play({{Touch::Down, 0, at}});
        Play({{Touch::Up, 0, at}});
    };
    tap(On);
    ASSERT_TRUE(dropdown.IsExpanded());
    renderer.Collect({1080, 1920});
    const std::vector<std::vector<float>> looks = testsupport::PictureLooks(*dropdown.List());
    tap(Off);
    ASSERT_FALSE(dropdown.IsExpanded());
    CanvasGroup& shop = Screen("Shop", {"shop_a.svg", "shop_b.svg", "shop_c.svg"});
    Frame();
    Show(shop, false);
    Frame();

    const Gesture& gesture = GetParam();
    for (const std::vector<Touch>& frame : gesture.Frames)
        Play(frame);
    Play({});
    const bool endsOn = gesture.Frames.back().back().At != Off;
    ASSERT_EQ(dropdown.IsExpanded(), endsOn);
    if (!endsOn) return;
    renderer.Collect({1080, 1920});
    EXPECT_EQ(testsupport::PictureLooks(*dropdown.List()), looks);
    EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(*dropdown.List(), renderer.Ui()));
    EXPECT_EQ(store.Pictures().PageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Gestures, DroppedList, FingerGestures, GestureName);

TEST_F(PictureLending, AHiddenLabelLendsItsInlineSpritesAndDrawsThemAsBeforeWhenShownAgain) {
    Screen("Home", {"home.svg"});
    CanvasGroup& rooms = Screen("Rooms", {"room.svg"});
    Node& price = Box(rooms.GetNode(), "Price", {0, 1}, {700, -150}, {300, 100}, false);
    auto& label = price.Add<Label>();
    label.SetSpriteAsset(std::make_shared<const text::SpriteAsset>(text::SpriteAsset{
        "Coins", [this](std::string_view name) { return store.Get(std::string(name) + ".svg", Quarter); }}));
    label.SetText("<sprite name=coin>");
    Frame();
    const std::vector<Drawn> shown = Sorted(Draw());
    ASSERT_EQ(shown.size(), 3u) << "the home, the room and the coin in the price";
    rooms.SetAlpha(0);
    Frame();

    // The page is full: the hidden room and the coin of its price lend their places to the new screen.
    ShowAShopThatFillsThePageAndHideIt();

    rooms.SetAlpha(1);
    EXPECT_EQ(Sorted(Draw()), shown);
    EXPECT_EQ(store.Pictures().PageCount(), 1);
    EXPECT_EQ(reads["coin.svg"], 2) << "drawn anew where the shop's picture let it";
}

TEST_F(PictureLending, AClosedDropdownLendsItsListsPicturesAndOpensAsBefore) {
    Screen("Home", {"home.svg"});
    Dropdown& dropdown = LanguageDropdown();
    Frame();
    ASSERT_EQ(store.Pictures().PageCount(), 1);
    const auto tap = [&](glm::vec2 at) {
        In().PointerDown(0, at);
        Frame();
        In().PointerUp(0, at);
        Frame();
    };
    tap(On);
    ASSERT_TRUE(dropdown.IsExpanded());
    renderer.Collect({1080, 1920});
    const std::vector<std::vector<float>> looks = testsupport::PictureLooks(*dropdown.List());
    ASSERT_EQ(looks.size(), 3u) << "the list's panel and its two options";
    tap(Off);
    ASSERT_FALSE(dropdown.IsExpanded());

    // The control is still shown, its list is not: the new screen takes the places of the list's pictures.
    CanvasGroup& shop = Screen("Shop", {"shop_a.svg", "shop_b.svg", "shop_c.svg"});
    EXPECT_EQ(store.Pictures().PageCount(), 1);
    Frame();
    shop.SetAlpha(0);
    shop.SetBlocksRaycasts(false);
    Frame();

    tap(On);
    ASSERT_TRUE(dropdown.IsExpanded());
    renderer.Collect({1080, 1920});
    EXPECT_EQ(testsupport::PictureLooks(*dropdown.List()), looks);
    EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(*dropdown.List(), renderer.Ui()));
    EXPECT_EQ(store.Pictures().PageCount(), 1);
}

TEST_F(PictureLending, ASpareKeptForASwapLendsItsPlaceAndTheSwapDrawsAsBefore) {
    Screen("Home", {"home.svg"});
    CanvasGroup& rooms = Screen("Rooms", {"room_a.svg", "room_b.svg"});
    Button& door = rooms.GetNode().Find("room_a.svg")->Add<Button>();
    door.DisabledSprite = store.Get("room_locked.svg", Quarter);
    Frame();
    ASSERT_EQ(store.Pictures().PageCount(), 1);
    door.SetInteractable(false);
    const std::vector<Drawn> locked = Draw();
    ASSERT_EQ(locked.size(), 3u);
    door.SetInteractable(true);
    rooms.SetAlpha(0);
    Frame();

    // Nothing shows the locked door: its picture's place goes to the new screen with the hidden rooms' own.
    CanvasGroup& shop = Screen("Shop", {"shop_a.svg", "shop_b.svg", "shop_c.svg"});
    EXPECT_EQ(store.Pictures().PageCount(), 1);
    Frame();
    shop.SetAlpha(0);
    Frame();

    // Shown again and locked, the door asks for its picture anew and looks as it did.
    rooms.SetAlpha(1);
    door.SetInteractable(false);
    EXPECT_EQ(Sorted(Draw()), Sorted(locked));
    EXPECT_EQ(store.Pictures().PageCount(), 1);
    EXPECT_EQ(reads["room_locked.svg"], 2);
}

} // namespace
