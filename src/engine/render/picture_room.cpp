#include "engine/render/picture_room.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/render/drawable.h"
#include "engine/render/large_pictures.h"
#include "engine/render/picture_lending.h"
#include "engine/render/picture_settling.h"
#include "engine/render/pictures_ahead.h"

namespace engine::render {

std::optional<Region> PageRoom::RoomNothingHolds(int width, int height) {
    std::optional<Region> region = store_.atlas_.TryReserve(width, height);
    if (region) return region;
    // Full: a place that nothing holds goes to it, those of the graphics that nothing shows among them; else room
    // made of several such places side by side.
    store_.lending_->Ask();
    if (GiveBackPlaceFor(width, height)) region = store_.atlas_.TryReserve(width, height);
    if (!region) region = GiveBackAreaFor(width, height);
    return region;
}

std::optional<Region> PageRoom::RoomOnThePages(int width, int height) {
    std::optional<Region> region = RoomNothingHolds(width, height);
    if (!region) region = MoveLendersFor(width, height, (long long)width * height);
    return region;
}

Region PageRoom::Reserve(int width, int height) {
    std::optional<Region> region = RoomOnThePages(width, height);
    // The pages have the room but in pieces: a new page would hold this one picture, and then take the small
    // ones that the pieces would have held, and stay for good.
    if (!region && InPieces(width, height)) {
        // Held and named as a place on a page is, so that its holders lend it as they would one there, and it can
        // go to a page once one has its room whole (Settle).
        Region apart = store_.large_->Place(width, height);
        apart.Hold = std::make_shared<int>(0);
        store_.settling_->LookSoon();
        return apart;
    }
    if (!region) {
        if (store_.BeforeNewPage) store_.BeforeNewPage(width, height);
        region = store_.atlas_.Reserve(width, height);
    }
    if (store_.atlas_.OnPage(*region)) region->Hold = std::make_shared<int>(0);
    return *region;
}

bool PageRoom::InPieces(int width, int height) const {
    const int padding = store_.atlas_.Padding();
    const double page = double(store_.atlas_.PageSize()) * store_.atlas_.PageSize();
    // While a frame's quads are gathered no shown picture may move for it, so a small one waits apart too, for the
    // next update to find it a place: a page opened for it then would keep it and every small picture after it.
    if (!Drawable::Gathering() && double(width + 2 * padding) * (height + 2 * padding) <= page * LargeInPiecesShare)
        return false;
    double held = 0;
    const auto area = [&](const Region& place) {
        const Atlas::Rect rect = store_.atlas_.PlaceOf(place);
        held += double(rect.Width) * rect.Height;
    };
    for (const auto& [key, made] : store_.made_)
        if (store_.atlas_.OnPage(made.Place) && (!made.Place.Hold || made.Place.Hold.use_count() != 1))
            area(made.Place);
    for (const Region& place : store_.broken_)
        area(place);
    return double(store_.atlas_.PageCount()) * page - held >= page * UnheldInPiecesShare;
}

bool PageRoom::GiveBackPlaceFor(int width, int height) {
    auto best = store_.made_.end();
    for (auto at = store_.made_.begin(); at != store_.made_.end(); ++at) {
        const Region& region = at->second.Place;
        // Only the store holds it (a picture being drawn is held by its pending entry too).
        if (!region.Hold || region.Hold.use_count() != 1 || !store_.atlas_.OnPage(region)) continue;
        const glm::vec2 size = region.PixelSize;
        if (size.x < float(width) || size.y < float(height)) continue;
        if (best == store_.made_.end() ||
            size.x * size.y < best->second.Place.PixelSize.x * best->second.Place.PixelSize.y)
            best = at;
    }
    if (best == store_.made_.end()) return false;
    store_.atlas_.Release(best->second.Place);
    store_.made_.erase(best);
    return true;
}

template <class Classify>
std::optional<PageRoom::Area> PageRoom::FindArea(int width, int height, const Classify& under,
                                                 long long mostMoved) const {
    const int padding = store_.atlas_.Padding(), size = store_.atlas_.PageSize();
    const int w = width + 2 * padding, h = height + 2 * padding;
    if (w > size || h > size) return std::nullopt;
    std::optional<Area> best;
    struct Piece {
        Atlas::Rect Rect;
        long long Moved = 0; // the whole picture is drawn anew, however little of it the spot covers
    };
    std::vector<Atlas::Rect> held;
    std::vector<Piece> given;
    std::vector<const Atlas::Rect*> band;
    std::vector<const Piece*> givenBand;
    for (int page = 0; page < store_.atlas_.PageCount(); ++page) {
        held.clear();
        given.clear();
        for (const auto& [key, made] : store_.made_) {
            if (store_.atlas_.PageOf(made.Place) != page) continue;
            const Atlas::Rect rect = store_.atlas_.PlaceOf(made.Place);
            switch (under(made)) {
            case Under::Kept:
                held.push_back(rect);
                break;
            case Under::Lost:
                given.push_back({rect});
                break;
            case Under::Moved:
                given.push_back({rect, (long long)made.Place.PixelSize.x * (long long)made.Place.PixelSize.y});
                break;
            }
        }
        for (const Region& place : store_.broken_)
            if (store_.atlas_.PageOf(place) == page) held.push_back(store_.atlas_.PlaceOf(place));
        if (given.empty()) continue;
        // A spot worth trying has a kept picture (or the page's edge) above it, and at its left one beside it, kept
        // or drawn anew elsewhere.
        std::vector<int> ys{0}, xs;
        for (const Atlas::Rect& rect : held)
            ys.push_back(rect.Y + rect.Height);
        for (const Piece& piece : given)
            if (piece.Moved > 0) ys.push_back(piece.Rect.Y + piece.Rect.Height);
        std::ranges::sort(ys);
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        for (int y : ys) {
            if (y + h > size) break;
            band.clear();
            xs.assign(1, 0);
            for (const Atlas::Rect& rect : held)
                if (rect.Y < y + h && y < rect.Y + rect.Height) {
                    band.push_back(&rect);
                    xs.push_back(rect.X + rect.Width);
                }
            givenBand.clear();
            for (const Piece& piece : given)
                if (piece.Rect.Y < y + h && y < piece.Rect.Y + piece.Rect.Height) {
                    givenBand.push_back(&piece);
                    if (piece.Moved > 0) xs.push_back(piece.Rect.X + piece.Rect.Width);
                }
            std::ranges::sort(xs);
            xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
            for (int x : xs) {
                if (x + w > size) break;
                const Atlas::Rect spot{x, y, w, h};
                if (std::ranges::any_of(band, [&](const Atlas::Rect* rect) { return Overlap(*rect, spot); })) continue;
                long long moved = 0, lost = 0;
                for (const Piece* piece : givenBand) {
                    const long long overlap = OverlapArea(piece->Rect, spot);
                    if (overlap == 0) continue;
                    if (piece->Moved > 0)
                        moved += piece->Moved;
                    else
                        lost += overlap;
                }
                if (moved > mostMoved) continue;
                if (!best || std::tie(moved, lost) < std::tie(best->Moved, best->Lost))
                    best = Area{page, x, y, moved, lost};
            }
        }
    }
    return best;
}

template <class Classify>
Region PageRoom::TakeArea(const Area& area, int width, int height, const Classify& under) {
    const int padding = store_.atlas_.Padding();
    const Atlas::Rect spot{area.X, area.Y, width + 2 * padding, height + 2 * padding};
    // The pictures under it go; what of their places it does not cover stays free.
    for (auto at = store_.made_.begin(); at != store_.made_.end();) {
        const Region& place = at->second.Place;
        if (store_.atlas_.PageOf(place) == area.Page && Overlap(store_.atlas_.PlaceOf(place), spot) &&
            under(at->second) != Under::Kept) {
            store_.atlas_.Release(place);
            at = store_.made_.erase(at);
        } else {
            ++at;
        }
    }
    return store_.atlas_.TakeAt(area.Page, area.X, area.Y, width, height);
}

std::optional<Region> PageRoom::GiveBackAreaFor(int width, int height) {
    const auto under = [](const MadePicture& made) {
        // Only the store holds it (a picture being drawn is held by its pending entry too).
        return made.Place.Hold && made.Place.Hold.use_count() == 1 ? Under::Lost : Under::Kept;
    };
    const std::optional<Area> area = FindArea(width, height, under, 0);
    if (!area) return std::nullopt;
    return TakeArea(*area, width, height, under);
}

std::optional<Region> PageRoom::MoveLendersFor(int width, int height, long long mostMoved) {
    if (Drawable::Gathering() || PictureLending::Counting()) return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    ++moved_.Tries;
    const auto timed = [&] {
        moved_.Milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::map<const void*, std::vector<Region*>> byHold = store_.lending_->Count();
    // Moved only when every region that holds it outside the store is a lender's: one of any other kind (a
    // component's field, a picture being drawn) would go on drawing from the old place.
    const auto under = [&](const MadePicture& made) {
        const Region& place = made.Place;
        if (!place.Hold) return Under::Kept;
        const long holders = place.Hold.use_count() - 1;
        if (holders == 0) return Under::Lost;
        const auto found = byHold.find(place.Hold.get());
        return found != byHold.end() && long(found->second.size()) == holders ? Under::Moved : Under::Kept;
    };
    const std::optional<Area> area = FindArea(width, height, under, mostMoved);
    if (!area) {
        timed();
        return std::nullopt;
    }
    const int padding = store_.atlas_.Padding();
    const Atlas::Rect spot{area->X, area->Y, width + 2 * padding, height + 2 * padding};
    ++moved_.Times;
    // Each with what its holders name it by until they ask for it again.
    std::vector<std::pair<PictureStore::MadeKey, std::weak_ptr<const PictureKey>>> moved;
    for (const auto& [key, made] : store_.made_) {
        if (store_.atlas_.PageOf(made.Place) != area->Page || !Overlap(store_.atlas_.PlaceOf(made.Place), spot) ||
            under(made) != Under::Moved)
            continue;
        ++moved_.Pictures;
        moved_.Pixels += (long long)made.Place.PixelSize.x * (long long)made.Place.PixelSize.y;
        // Its holders lend its place; each asks for the picture again as it next draws.
        for (Region* region : byHold[made.Place.Hold.get()])
            region->Hold.reset();
        moved.emplace_back(key, made.Place.Key);
    }
    // Lent now, those pictures go with the places nothing holds.
    Region region = TakeArea(*area, width, height, [](const MadePicture& made) {
        return made.Place.Hold && made.Place.Hold.use_count() == 1 ? Under::Lost : Under::Kept;
    });
    // Frames show them: the workers draw them anew at once, ahead of the warmed pictures, so that the next frame
    // finds them ready or nearly as its holders ask for them again and they take their new places.
    if (store_.workers_)
        for (const auto& [key, named] : moved)
            if (std::shared_ptr<PictureJob> job = store_.ahead_->Draw(key, PictureStore::ReadFor::Reclaimed, false))
                store_.ahead_->NoteMoved(key, job, named, Clock::Main().RealTime());
    timed();
    return region;
}

} // namespace engine::render
