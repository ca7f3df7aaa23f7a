#include "engine/render/picture_settling.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>

#include "engine/core/clock.h"
#include "engine/render/drawable.h"
#include "engine/render/large_pictures.h"
#include "engine/render/picture_lending.h"
#include "engine/render/picture_room.h"
#include "engine/render/pictures_ahead.h"

namespace engine::render {

void PictureSettling::Settle() {
    if (Drawable::Gathering() || PictureLending::Counting()) return;
    store_.FollowClock();
    // The lenders of the pictures moved by the last look have taken their new places as that frame was gathered.
    heldForLenders_.clear();
    store_.ahead_->LetGoOfUnwanted();
    // A screen shown or hidden changes what frames show of the large pictures: the next look is not put off.
    if (!std::ranges::is_permutation(store_.large_->Shown(), settleSeen_)) {
        settleSeen_ = store_.large_->Shown();
        settleWait_ = SettleEverySeconds;
    }
    const double now = Clock::Main().RealTime();
    if (now - settledAt_ < settleWait_) return;
    settledAt_ = now;
    // Not those asked for in this frame (a region handed out in this frame would not be counted among its
    // lender's), nor those being drawn.
    const uint64_t frame = Clock::Main().FrameCount();
    std::vector<MadeKey> shown, hidden;
    bool lend = false;
    for (const auto& [key, made] : store_.made_) {
        const Region& place = made.Place;
        if (!Apart(place) || made.AskedFrame == frame ||
            std::ranges::any_of(store_.pending_,
                                [&](const PictureStore::Pending& p) { return p.Place.Hold == place.Hold; }))
            continue;
        const bool drawn =
            std::ranges::find(store_.large_->Shown(), place.Texture->Id()) != store_.large_->Shown().end();
        // One that frames show moves only when it can be laid out from what it keeps: drawn anew from its file, it
        // would have the next frame wait for its rasterising to save one texture.
        if (drawn && !store_.large_->KeepsItsPixels(place)) continue;
        (drawn ? shown : hidden).push_back(key);
        lend = lend || (!drawn && place.Hold.use_count() > 1);
    }
    bool changed = false;
    // Those that the last frame did not show: what hidden graphics hold lends its place first, even when a picture
    // asked for earlier in this frame had the lenders asked already (graphics hidden since hold theirs still).
    if (lend) {
        store_.lending_->AskAgain();
        store_.lending_->Ask();
        // One that the last frame showed, whose graphics the update hid since, has just lent its place with theirs:
        // nothing outside the store holds it now, so it is put away as a hidden one is, its texture let go at this
        // look as it would be were it the only one put apart.
        const auto lentNow = [this](const MadeKey& key) { return store_.made_.at(key).Place.Hold.use_count() == 1; };
        std::ranges::copy_if(shown, std::back_inserter(hidden), lentNow);
        std::erase_if(shown, lentNow);
    }
    // The places that this look puts pictures away in are held through it, so that none put away after them is given
    // one: each is found where it was laid out when shown again.
    std::vector<std::shared_ptr<const void>> putAway;
    for (const MadeKey& key : hidden)
        changed = PutAway(key, putAway) || changed;
    if (!shown.empty()) changed = SettleShown(shown) || changed;
    // A look that changed nothing (no room, or a holder of another kind) is followed by one later and later.
    settleWait_ = changed || (shown.empty() && hidden.empty()) ? SettleEverySeconds
                                                               : std::min(settleWait_ * 2, SettleAtMostEverySeconds);
}

bool PictureSettling::SettleShown(const std::vector<MadeKey>& shown) {
    // Counted once a look, whatever the number of pictures put apart: every lender walks its regions.
    const std::map<const void*, std::vector<Region*>> lenders = store_.lending_->Count();
    bool changed = false;
    for (const MadeKey& key : shown) {
        const auto& [path, width, height] = key;
        MadePicture& made = store_.made_.at(key);
        // Only one that its lenders alone hold: any other holder would go on drawing from the texture of its own,
        // keeping both copies. A region counted that has lent its place since (a hidden one, as room was looked
        // for) holds it no more.
        const auto lending = lenders.find(made.Place.Hold.get());
        if (lending == lenders.end()) continue;
        std::vector<Region*> holders;
        std::ranges::copy_if(lending->second, std::back_inserter(holders),
                             [&](const Region* region) { return region->Hold == made.Place.Hold; });
        if (long(holders.size()) != made.Place.Hold.use_count() - 1) continue;
        // As a picture asked for now would find its place, short of a new page or a texture of its own; the places
        // of pictures that frames show only when they are few pixels, as the next frame waits for them to be drawn
        // anew.
        ++settleTries_;
        std::optional<Region> spot = store_.room_->RoomNothingHolds(width, height);
        if (!spot) spot = store_.room_->MoveLendersFor(width, height, SettleMovesAtMostPixels);
        if (!spot) break;
        // Held and named as a place on a page is, so that its lenders find it there and no other picture is given it.
        spot->Hold = std::make_shared<int>(0);
        store_.Label(*spot, key);
        if (!store_.large_->LayOutKept(*spot, made.Place)) {
            store_.atlas_.Release(*spot);
            continue;
        }
        // The texture of its own goes from the driver at once, with its pixels here and its runs: a lender hidden
        // since the last frame keeps naming it until it is shown again, and then finds the picture on the page.
        if (LargePictures::Large* large = store_.large_->Find(made.Place.Texture->Id()))
            store_.large_->LetGoApart(*large, false);
        made.Place = *spot;
        ++settled_;
        changed = true;
        // Its lenders lend the texture of its own, as for a spot cleared, and each takes the new place as it next
        // draws, making its quads again from it (a world sprite's, a label's inline sprite's). The store holds the
        // place for them until then, so that the next picture settled, or one asked for while the coming frame is
        // gathered, cannot take it and none of them has it drawn anew.
        for (Region* region : holders)
            region->Hold.reset();
        heldForLenders_.push_back(spot->Hold);
    }
    return changed;
}

bool PictureSettling::PutAway(const MadeKey& key, std::vector<std::shared_ptr<const void>>& putAway) {
    const auto made = store_.made_.find(key);
    const Region& old = made->second.Place;
    if (old.Hold.use_count() != 1) return false;
    LargePictures::Large* large = store_.large_->Find(old.Texture->Id());
    const bool packed = large && !large->Packed.empty();
    // A page with its room takes it, laid out from what it keeps, as a place that nothing holds: a screen shown
    // again finds it there, and another picture may take it before a new page opens.
    std::optional<Region> spot;
    if (store_.large_->KeepsItsPixels(old) && old.Key.use_count() > 1)
        spot = store_.room_->RoomNothingHolds(std::get<1>(key), std::get<2>(key));
    if (spot) {
        spot->Hold = std::make_shared<int>(0);
        store_.Label(*spot, key);
        if (!store_.large_->LayOutKept(*spot, old)) {
            store_.atlas_.Release(*spot);
            return false;
        }
        store_.large_->LetGoApart(*large, false);
        made->second.Place = *spot;
        putAway.push_back(spot->Hold);
        return true;
    }
    // Else it keeps its runs: shown again, it is laid out from them rather than drawn anew; looked at again for a
    // page later and later while there is no room. Not once no graphic names it any more (its screen went, or asks
    // for another size now), nor when its pixels pack into no runs: it goes, and is drawn anew if asked for again.
    if (!packed || old.Key.use_count() == 1) {
        if (large) store_.large_->LetGoApart(*large, false);
        store_.made_.erase(made);
        return true;
    }
    if (large->Forgotten) return false;
    store_.large_->LetGoApart(*large, true);
    return true;
}

long PictureSettling::HeldForLenders(const std::shared_ptr<const void>& hold) const {
    return long(std::ranges::count(heldForLenders_, hold));
}

void PictureSettling::Clear() {
    Restart();
    settleSeen_.clear();
    heldForLenders_.clear();
    settled_ = settleTries_ = 0;
}

void PictureSettling::Restart() {
    settledAt_ = -SettleEverySeconds;
    settleWait_ = SettleEverySeconds;
}

} // namespace engine::render
