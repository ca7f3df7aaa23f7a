// The store of the game's SVG pictures, the face that screens ask for pictures: each is rasterised once at the
// window's scale into the page atlas (page_packer.h), or into a texture of its own when it is large. The store hands
// pictures out and keeps the record of every picture made; what stays and what goes it leaves to its parts, each in a
// file of its own: room on the pages (picture_room.h), the lending of hidden graphics' places (picture_lending.h),
// large pictures in textures of their own (large_pictures.h), pixels drawn ahead (pictures_ahead.h) and pictures
// put apart settling on a page (picture_settling.h). docs/engine-pictures.md follows one picture's life through them.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/page_packer.h"
#include "engine/render/svg_raster.h"

namespace engine::render {

struct PictureJob;
class PictureWorkers;
class PictureStore;
class PictureLending;
class PageRoom;
class LargePictures;
class DrawnAhead;
class PictureSettling;

// A picture that a store placed on a page: its file, its size in pixels as drawn, the part of the page it was drawn
// in, and the store, which a region that lent its place back asks for the picture again.
struct PictureKey {
    std::string Path;
    int Width = 0, Height = 0;
    glm::vec2 UvMin{0, 0}, UvMax{1, 1};
    std::weak_ptr<PictureStore*> Store;
};

// The game's pictures by resource path ("Icons/coin.svg"), at a size in design units (the 1080 x 1920 frame),
// rasterised at the window's scale the first time each size is asked for. A picture keeps its place while any copy
// of its region is alive, and afterwards until its place is wanted for another that would otherwise open a new
// page: screens that size pictures to a layout (a bag's cells) ask for new sizes run after run. Screens are built once
// and kept hidden, so before a page opens the graphics that nothing shows lend their places back too (see Lend); one
// shown again asks for its picture anew (Reclaim). With workers, a picture asked for gets its place in the atlas at
// once and its pixels from another thread; they are all in before anything is drawn.
class PictureStore {
public:
    // Gives a file's text, or none when there is no such resource.
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;

    static PictureStore& Main();
    PictureStore();
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    void SetReader(Reader reader) { reader_ = std::move(reader); }
    // Pixels per design unit: what the screens show a unit at. Pictures already made keep their pixels.
    void SetScale(float pixelsPerDesignUnit) { scale_ = pixelsPerDesignUnit; }
    float Scale() const { return scale_; }

    // The picture, or an empty region (and one logged error per path) when it is missing or unreadable.
    // Border (left, bottom, right, top) is in design units and becomes the region's nine-slice border.
    Region Get(const std::string& path, glm::vec2 designSize, glm::vec4 border = glm::vec4(0));
    // The name under which a picture is drawn stretched over the size asked for, as a screen that stretches it over
    // a rectangle of another shape shows it, rather than fitted inside it: Get(Stretched("ui/card.svg"), {316, 580})
    // is a 316 x 500 card drawn 316 x 580. A name of its own, so that the fitted picture of the same size is another.
    static std::string Stretched(std::string_view path);
    // The picture in a texture of its own, which goes once no region of it is left; asked for again, it is drawn
    // anew. While a graphic that no frame shows keeps it, its pixels are let go after ForgetAfterSeconds as a large
    // picture's are, but no packed copy of them is kept: asked for again (a card dealt anew), it is drawn anew on the
    // workers ahead of the frame that shows it, and shown again without being asked for, that frame draws it. For a
    // large effect drawn at a size of its own now and then (a card's glow for each rarity), which in the atlas would
    // keep its place for good and, around the small pictures held there, seldom find one whole again.
    Region GetOwnTexture(const std::string& path, glm::vec2 designSize);
    bool Has(const std::string& path) const;
    // Draws the picture at this size ahead of need, behind every picture asked for with Get, so that a later Get of
    // the same size finds its pixels made (packed while they wait). Its place in the atlas is taken only by that
    // Get, so that the atlas packs as it would without it. A large picture made already whose pixels the driver let
    // go is drawn anew so, unless it keeps them packed: they wait in those runs already. It needs workers: without them
    // it does nothing rather than hold the caller up.
    void Warm(const std::string& path, glm::vec2 designSize);
    // Whether a warmed picture of exactly this size is drawn and waits for its Get.
    bool Warmed(const std::string& path, glm::vec2 designSize);
    // Whether the picture has its place at exactly this size (drawn, or being drawn).
    bool Made(const std::string& path, glm::vec2 designSize) const;
    // A screen has no more use for this size of a large picture (a layer shown at another height now): once no region
    // of it is left outside the store and no frame shows it, it goes, with the pixels it keeps packed, rather than
    // being kept for good for a size that may never be asked for again. A Get of it before then keeps it; one after
    // draws it anew. A picture on a page needs none of this: its place goes to a picture that wants the room.
    void LetGo(const std::string& path, glm::vec2 designSize);
    // Forgets every picture (after a change of scale, for instance).
    void Clear();

    // What keeps the graphics that nothing shows: each lender lends back the places of its hidden graphics' regions
    // (Lend). Before a new page would open, once a frame at most, the store asks every lender, and the places that
    // nothing holds then go to the new picture.
    static void AddLender(std::function<void()> lender);
    // The region lets its place go and keeps its key and look, unless its picture was asked for in this frame (a
    // screen being built). A region in a texture of its own keeps what it has, unless it took one only because the
    // pages had its room in pieces (see InPieces).
    static void Lend(Region& region);
    // A region that lent its place holds a place again: the same one when no other picture took it, else its picture
    // drawn anew (on the workers, ready before a frame that shows it is drawn). It keeps its size, border and the part
    // of the picture it shows. Nothing changes for a region that holds its place.
    static void Reclaim(Region& region);
    // The same, but only when its place is still its own; false (and still lent) otherwise. For a lender, so that
    // the places of graphics shown again but not yet drawn do not go to another picture.
    static bool Rehold(Region& region);
    // Whether the store is asking its lenders for the places of the graphics that frames show too: a lender then
    // passes every region it holds to Lend, shown or not. The store only counts them, to know which pictures lenders
    // alone hold; any of them may be found lent afterwards (see MovedForRoom), and is asked for again as it draws.
    static bool LendingShown();

    // When a new page would open while the pages have the room in pieces, a spot where only lenders' pictures lie
    // (shown ones included, never one that a region of another kind holds) is cleared for the new picture: those
    // pictures lend their places and take new ones as their holders next draw them; for a picture that settles from
    // a texture of its own, only a spot where they are few pixels (see Settle). With workers they are drawn anew from
    // the move on, ahead of the warmed pictures, so that the next frame finds them ready or nearly; else that frame
    // draws them. Those that no holder asks for again (hidden meanwhile, or out of view) wait ForgetAfterSeconds at
    // most, and are let go sooner once no region names them. Not while a frame's quads are being gathered, since
    // those queued already show the places as they are.
    struct Moves {
        int Times = 0;           // spots cleared so
        int Pictures = 0;        // pictures that lent their places for them
        long long Pixels = 0;    // and their pixels, drawn anew
        int Tries = 0;           // looked for, with or without a spot found
        double Milliseconds = 0; // spent looking and clearing, on the wall
    };
    const Moves& MovedForRoom() const;

    // Threads that rasterise pictures; 0 (the default) draws each one inside Get. Pictures asked for already are
    // finished first.
    void SetWorkers(int threads);
    int Workers() const;
    // Ends the threads that have nothing to draw, for what the allocator keeps for them to go back with them; a
    // picture asked for later starts them again. Waiting, it returns once they are gone.
    void LetIdleWorkersGo(bool wait = false);
    // The threads that have not ended.
    int WorkersRunning();
    // Waits for the pictures being rasterised (warmed ones too) and writes their pixels into the atlas. A picture that
    // cannot be drawn is logged as missing and stays transparent.
    void Finish();
    // The same for the pictures these passes draw in view; the others are written in if they are ready and otherwise
    // go on being made, so that a picture kept hidden, or drawn wholly beyond an edge of the view (a curtain waiting
    // to slide in), costs the frame nothing. The renderer calls it before drawing,
    // every frame: a large picture that these passes show in view after its pixels were let go is drawn anew here.
    void FinishDrawn(std::span<const Pass* const> passes);
    // The textures of pictures of their own that no frame has drawn for ForgetAfterSeconds of real time, or that
    // Settle let go: the renderer has the driver let go of them (Device::Forget), and the pixels held here (one
    // never sent up keeps them all) go too. Each is drawn anew, or laid out from its runs, when a frame shows it again.
    std::vector<uint32_t> TakeForgotten();
    static constexpr double ForgetAfterSeconds = 10;
    // A picture wider or taller than half a page takes a texture of its own: beside it a page keeps only a strip.
    bool IsLarge(int width, int height) const;
    // A picture that took a texture of its own only because the pages had its room in pieces (see InPieces) was
    // mostly asked for while a frame's quads were gathered, when no shown picture may move: a screen shown again,
    // asking for a picture whose place went meanwhile, on the frame that also drew the screen going (a run's last
    // figures on the way home). Before the next frame's quads are gathered, if the last frame showed it and lenders
    // alone hold it, it goes to a page where free room or places that nothing holds have its room: laid out there
    // from the pixels it keeps (its runs, or its texture's while they are still here), its texture of its own let go
    // at once, and the place held for its lenders through the next frame, each taking it as it draws (one hidden
    // since the last frame finds it there when shown again, unless another picture was given it meanwhile). The places
    // of pictures that frames show are taken for it only when those are few pixels (SettleMovesAtMostPixels), not as
    // many as its own as for a picture that would open a page: the next frame waits for them to be drawn anew, and
    // would wait tens of milliseconds to save one texture; it keeps its own meanwhile, as does one that keeps no pixels
    // to lay out (sent up, packing into no runs), which that frame would wait for too. One that only hidden graphics
    // hold lets its texture go from the driver at once, sooner than one that no frame shows for ForgetAfterSeconds (so
    // does one the last frame showed whose graphics the update hid since, whichever way the look finds that). It
    // goes to a page with its room as a place that nothing holds, laid out from its pixels, found there when it is
    // shown again unless its room was wanted first; else it keeps its pixels packed as runs, and shown again it is laid
    // out from them rather than drawn anew, as a large picture let go is. Those runs are kept only while a graphic
    // names it (a screen asking for a new size, or going, lets go of the old one) and while it packs at all: the
    // picture goes otherwise, to be drawn anew if it is asked for again. Looked at every SettleEverySeconds at most,
    // and after each look that changed nothing (no room, or a holder of another kind) twice as long as before, up to
    // SettleAtMostEverySeconds, until a picture is put apart so or what frames show of the large pictures changes.
    // The renderer calls it before it gathers a frame, every frame: it also lets go of pictures drawn ahead for
    // those moved for room that nothing wants any more (see MovedForRoom).
    void Settle();
    // How many pictures Settle has moved to a page so, and how many times it looked for room.
    int Settled() const;
    int SettleTries() const;
    // Writes in the pictures that are ready, waiting for none.
    void TakeFinished();
    bool Busy() const { return !pending_.empty(); }
    const Atlas& Pictures() const { return atlas_; }

    // What the store holds, to judge its memory by: every picture made, on a page or in a texture of its own, and
    // the pictures drawn ahead of need whose pixels wait for their Get (or, for a large one drawn anew, its frame),
    // with those that nothing wants any more while a thread still draws them.
    struct HeldPicture {
        std::string Path;
        int Width = 0, Height = 0;
        int Page = -1;      // -1: a texture of its own
        bool Shown = false; // a region of it is alive outside the store
        // What its regions share while they hold its place (to find them by), and how many do outside the store.
        const void* Hold = nullptr;
        long Holders = 0;
        // In a texture of its own: the bytes its pixels take on the CPU, and whether they were let go (no frame
        // showed it for a while: it is drawn anew when one does).
        size_t CpuBytes = 0;
        bool LetGo = false;
        // And the bytes of its pixels kept packed, to lay it out again from.
        size_t PackedBytes = 0;
    };
    // Called just before a new page opens for a picture of this many pixels: the moment to see who holds the
    // pictures on the others.
    std::function<void(int width, int height)> BeforeNewPage;
    // Called when a picture no larger than a page shares takes a texture of its own because the pages have its room
    // only in pieces (see InPieces): the moment to see what holds the pieces.
    std::function<void(const std::string& path, int width, int height)> PlacedApart;
    // What the store reads a picture's file for: to see that it is there (Has); a size it holds no place for, asked
    // for with Get or GetOwnTexture (never made, or made once and gone since); a graphic that lent its place asks for
    // its picture again, and another picture has taken the place; a size drawn ahead of need (Warm); a picture in a
    // texture of its own whose pixels were let go, drawn anew.
    enum class ReadFor { Look, Asked, Reclaimed, Warmed, Redrawn };
    // Told before each read of a file, with the size in pixels that it is drawn at (0 x 0 for a look): what a change
    // to the store is judged by, as each read is a picture drawn.
    std::function<void(const std::string& path, int width, int height, ReadFor why)> Reading;
    struct Holdings {
        std::vector<HeldPicture> Pictures;
        int Warmed = 0;
        size_t WarmedBytes = 0;
    };
    Holdings Held() const;

private:
    friend PictureLending;
    friend PageRoom;
    friend LargePictures;
    friend DrawnAhead;
    friend PictureSettling;

    using MadeKey = std::tuple<std::string, int, int>;
    struct MadePicture {
        Region Place;
        uint64_t AskedFrame = 0; // of the clock: a picture asked for in this frame is not lent
    };
    static constexpr uint64_t AskedInNoFrame = ~uint64_t(0);
    // A picture whose place is taken and whose pixels are being drawn.
    struct Pending {
        MadeKey Key;
        Region Place;
        std::shared_ptr<PictureJob> Job;
    };

    // Border in pixels.
    Region MakeAt(const MadeKey& key, glm::vec4 border, bool ownTexture, ReadFor why = ReadFor::Asked);
    // Names a region placed on a page, so that a copy of it can lend its place and ask for it again.
    void Label(Region& place, const MadeKey& key);
    // The picture of a region that lent its place, stamped as asked for now.
    Region PlaceOf(const PictureKey& key);
    // A place for a picture asked for with Get: a texture of its own when it is large, else on a page.
    Region PlaceFor(int width, int height);
    MadeKey KeyOf(const std::string& path, glm::vec2 designSize) const;
    // The text of a picture by the name it is asked for with (its file's, told to stretch when it is a stretched
    // name), or none.
    std::optional<std::string> Read(const std::string& path, ReadFor why, int width = 0, int height = 0) const;
    // What was timed by another world's clock starts afresh when the clock goes back.
    void FollowClock();
    // Logged once per path; later asks for it get an empty region.
    void MarkMissing(const std::string& path, const std::string& error);
    // Writes in the pending pictures whose jobs are done and keeps the rest pending.
    void CollectDone();

    Reader reader_;
    float scale_ = 1;
    std::unique_ptr<PictureWorkers> workers_;
    std::vector<Pending> pending_;
    Atlas atlas_;
    std::map<MadeKey, MadePicture, std::less<>> made_;
    // The places of pictures that could not be drawn: regions handed out already draw them, so no room is made
    // over them.
    std::vector<Region> broken_;
    // What the keys of this store's regions find it by.
    std::shared_ptr<PictureStore*> self_ = std::make_shared<PictureStore*>(this);
    // The pictures in textures of their own, held by the regions handed out alone.
    std::map<MadeKey, std::weak_ptr<Texture>, std::less<>> ownTextures_;
    std::map<std::string, bool, std::less<>> missing_;
    // The clock as the store last read it: one that went back is a new world's (see FollowClock).
    double clockTime_ = 0;
    uint64_t clockFrame_ = 0;

    std::unique_ptr<PictureLending> lending_;
    std::unique_ptr<PageRoom> room_;
    std::unique_ptr<LargePictures> large_;
    std::unique_ptr<DrawnAhead> ahead_;
    std::unique_ptr<PictureSettling> settling_;
};

} // namespace engine::render
