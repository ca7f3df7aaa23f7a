#include "engine/render/atlas.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/drawable.h"
#include "engine/render/picture_workers.h"
#include "engine/render/svg_root.h"

namespace engine::render {

// --- PictureStore ---

PictureStore& PictureStore::Main() {
    static PictureStore store;
    return store;
}

PictureStore::PictureStore() = default;

PictureStore::~PictureStore() { SetWorkers(0); }

namespace {

constexpr std::string_view StretchedSuffix = "#stretched";

} // namespace

std::string PictureStore::Stretched(std::string_view path) {
    if (path.ends_with(StretchedSuffix)) return std::string(path);
    return std::string(path) + std::string(StretchedSuffix);
}

std::optional<std::string> PictureStore::Read(const std::string& path, ReadFor why, int width, int height) const {
    if (Reading) Reading(path, width, height, why);
    if (!reader_) return std::nullopt;
    if (!path.ends_with(StretchedSuffix)) return reader_(path);
    std::optional<std::string> text = reader_(path.substr(0, path.size() - StretchedSuffix.size()));
    if (!text) return text;
    return ToldToStretch(*text);
}

bool PictureStore::Has(const std::string& path) const { return Read(path, ReadFor::Look).has_value(); }

void PictureStore::Clear() {
    Finish();
    made_.clear();
    ownTextures_.clear();
    missing_.clear();
    warming_.clear();
    movedAhead_.clear();
    droppedAhead_.clear();
    large_.clear();
    lentFrame_.reset();
    broken_.clear();
    atlas_ = Atlas();
    settledAt_ = -SettleEverySeconds;
    settleWait_ = SettleEverySeconds;
    settleSeen_.clear();
    heldForLenders_.clear();
    drawnLarge_.clear();
    settled_ = settleTries_ = 0;
    moved_ = {};
}

void PictureStore::FollowClock() {
    const Clock& clock = Clock::Main();
    const double now = clock.RealTime();
    const uint64_t frame = clock.FrameCount();
    const bool back = now < clockTime_ || frame < clockFrame_;
    clockTime_ = now;
    clockFrame_ = frame;
    if (!back) return;
    // A new world's clock, started at 0 (a game started again in the same process): what the store timed by the
    // old one starts afresh, as if seen now, rather than waiting for the new clock to pass the old.
    settledAt_ = -SettleEverySeconds;
    settleWait_ = SettleEverySeconds;
    lentFrame_.reset();
    for (auto& [key, made] : made_)
        made.AskedFrame = AskedInNoFrame;
    for (MovedAhead& ahead : movedAhead_)
        ahead.Since = now;
    for (auto& [texture, picture] : large_) {
        picture.LastDrawn = now;
        if (picture.RedrawWanted >= 0) picture.RedrawWanted = now;
    }
}

void PictureStore::SetWorkers(int threads) {
    threads = std::max(threads, 0);
    if (threads == Workers()) return;
    Finish();
    // Warmed pictures go with the threads that drew them, and so do large ones drawn anew ahead of their frame.
    warming_.clear();
    movedAhead_.clear();
    droppedAhead_.clear();
    for (auto& [texture, picture] : large_)
        picture.Redraw = nullptr;
    workers_.reset();
    if (threads > 0) workers_ = std::make_unique<PictureWorkers>(threads);
}

void PictureStore::LetIdleWorkersGo(bool wait) {
    if (workers_) workers_->LetIdleThreadsGo(wait);
}

int PictureStore::WorkersRunning() { return workers_ ? workers_->ThreadsRunning() : 0; }

int PictureStore::Workers() const { return workers_ ? workers_->Threads() : 0; }

void PictureStore::MarkMissing(const std::string& path, const std::string& error) {
    // Two sizes of a broken picture may be on their way at once.
    if (missing_.contains(path)) return;
    Log::Error("[Render] missing picture {}: {}", path, error);
    missing_[path] = true;
}

void PictureStore::Finish() {
    if (!workers_) return;
    const bool redrawing =
        std::ranges::any_of(large_, [](const auto& entry) { return entry.second.Redraw != nullptr; });
    if (pending_.empty() && warming_.empty() && droppedAhead_.empty() && !redrawing) return;
    workers_->Wait();
    droppedAhead_.clear();
    CollectDone();
}

namespace {

// Whether any of the quad can show in the pass's view: one wholly beyond an edge of it (a curtain waiting above the
// screen to slide in) shows nothing yet.
bool InView(const QueuedQuad& quad, const Pass& pass) {
    std::array<glm::vec4, 4> clip;
    for (size_t corner = 0; corner < clip.size(); ++corner)
        clip[corner] = pass.ViewProjection() * glm::vec4(quad.Shape.Corners[corner], 1);
    for (int axis = 0; axis < 2; ++axis) {
        const auto beyond = [&](float side) {
            return std::ranges::all_of(clip, [&](const glm::vec4& at) { return at[axis] * side > at.w; });
        };
        if (beyond(1) || beyond(-1)) return false;
    }
    return true;
}

// Whether a quad of the passes shows part of the region in view: its texture, with the centre of its corners'
// texture coordinates inside the region's (a sliced or tiled picture's pieces each lie inside it).
bool Drawn(const Region& region, std::span<const Pass* const> passes) {
    const uint32_t id = region.Texture->Id();
    const glm::vec2 low = glm::min(region.UvMin, region.UvMax), high = glm::max(region.UvMin, region.UvMax);
    for (const Pass* pass : passes)
        for (const QueuedQuad& quad : pass->Quads()) {
            if (quad.TextureId != id) continue;
            const glm::vec2 centre = (quad.Shape.Uvs[0] + quad.Shape.Uvs[2]) * 0.5f;
            if (centre.x >= low.x && centre.x <= high.x && centre.y >= low.y && centre.y <= high.y &&
                InView(quad, *pass))
                return true;
        }
    return false;
}

} // namespace

void PictureStore::FinishDrawn(std::span<const Pass* const> passes) {
    if (!pending_.empty()) {
        std::vector<std::shared_ptr<PictureJob>> drawn;
        for (const Pending& picture : pending_)
            if (!workers_->Done(*picture.Job) && Drawn(picture.Place, passes)) drawn.push_back(picture.Job);
        workers_->WaitFor(drawn);
        CollectDone();
    }
    KeepLarge(passes);
}

void PictureStore::Settle() {
    if (Drawable::Gathering() || counting_) return;
    FollowClock();
    // The lenders of the pictures moved by the last look have taken their new places as that frame was gathered.
    heldForLenders_.clear();
    LetGoOfUnwantedAhead();
    // A screen shown or hidden changes what frames show of the large pictures: the next look is not put off.
    if (!std::ranges::is_permutation(drawnLarge_, settleSeen_)) {
        settleSeen_ = drawnLarge_;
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
    for (const auto& [key, made] : made_) {
        const Region& place = made.Place;
        if (!Apart(place) || made.AskedFrame == frame ||
            std::ranges::any_of(pending_, [&](const Pending& p) { return p.Place.Hold == place.Hold; }))
            continue;
        const bool drawn = std::ranges::find(drawnLarge_, place.Texture->Id()) != drawnLarge_.end();
        // One that frames show moves only when it can be laid out from what it keeps: drawn anew from its file, it
        // would have the next frame wait for its rasterising to save one texture.
        if (drawn && !KeepsItsPixels(place)) continue;
        (drawn ? shown : hidden).push_back(key);
        lend = lend || (!drawn && place.Hold.use_count() > 1);
    }
    bool changed = false;
    // Those that the last frame did not show: what hidden graphics hold lends its place first, even when a picture
    // asked for earlier in this frame had the lenders asked already (graphics hidden since hold theirs still).
    if (lend) {
        lentFrame_.reset();
        AskLenders();
        // One that the last frame showed, whose graphics the update hid since, has just lent its place with theirs:
        // nothing outside the store holds it now, so it is put away as a hidden one is, its texture let go at this
        // look as it would be were it the only one put apart.
        const auto lentNow = [this](const MadeKey& key) { return made_.at(key).Place.Hold.use_count() == 1; };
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

bool PictureStore::SettleShown(const std::vector<MadeKey>& shown) {
    // Counted once a look, whatever the number of pictures put apart: every lender walks its regions.
    const std::map<const void*, std::vector<Region*>> lenders = CountLenders();
    bool changed = false;
    for (const MadeKey& key : shown) {
        const auto& [path, width, height] = key;
        MadePicture& made = made_.at(key);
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
        std::optional<Region> spot = RoomNothingHolds(width, height);
        if (!spot) spot = MoveLendersFor(width, height, SettleMovesAtMostPixels);
        if (!spot) break;
        // Held and named as a place on a page is, so that its lenders find it there and no other picture is given it.
        spot->Hold = std::make_shared<int>(0);
        Label(*spot, key);
        if (!LayOutKept(*spot, made.Place)) {
            atlas_.Release(*spot);
            continue;
        }
        // The texture of its own goes from the driver at once, with its pixels here and its runs: a lender hidden
        // since the last frame keeps naming it until it is shown again, and then finds the picture on the page.
        if (const auto large = large_.find(made.Place.Texture->Id()); large != large_.end())
            LetGoApart(large->second, false);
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

bool PictureStore::PutAway(const MadeKey& key, std::vector<std::shared_ptr<const void>>& putAway) {
    const auto made = made_.find(key);
    const Region& old = made->second.Place;
    if (old.Hold.use_count() != 1) return false;
    const auto large = large_.find(old.Texture->Id());
    const bool packed = large != large_.end() && !large->second.Packed.empty();
    // A page with its room takes it, laid out from what it keeps, as a place that nothing holds: a screen shown
    // again finds it there, and another picture may take it before a new page opens.
    std::optional<Region> spot;
    if (KeepsItsPixels(old) && old.Key.use_count() > 1) spot = RoomNothingHolds(std::get<1>(key), std::get<2>(key));
    if (spot) {
        spot->Hold = std::make_shared<int>(0);
        Label(*spot, key);
        if (!LayOutKept(*spot, old)) {
            atlas_.Release(*spot);
            return false;
        }
        LetGoApart(large->second, false);
        made->second.Place = *spot;
        putAway.push_back(spot->Hold);
        return true;
    }
    // Else it keeps its runs: shown again, it is laid out from them rather than drawn anew; looked at again for a
    // page later and later while there is no room. Not once no graphic names it any more (its screen went, or asks
    // for another size now), nor when its pixels pack into no runs: it goes, and is drawn anew if asked for again.
    if (!packed || old.Key.use_count() == 1) {
        if (large != large_.end()) LetGoApart(large->second, false);
        made_.erase(made);
        return true;
    }
    if (large->second.Forgotten) return false;
    LetGoApart(large->second, true);
    return true;
}

void PictureStore::LetGoApart(Large& picture, bool keepRuns) {
    if (!picture.Forgotten)
        if (const TextureRef texture = picture.Texture.lock()) {
            texture->LetPixelsGo();
            picture.Forgotten = true;
            forgotten_.push_back(texture->Id());
        }
    picture.Redraw = nullptr;
    if (!keepRuns) std::vector<uint32_t>().swap(picture.Packed);
}

bool PictureStore::LayOutKept(const Region& spot, const Region& apart) {
    const auto large = large_.find(apart.Texture->Id());
    const int padding = large != large_.end() ? large->second.Padding : 0;
    const Texture& texture = *apart.Texture;
    if (large != large_.end() && !large->second.Packed.empty()) {
        // From the runs it keeps packed, as a frame that shows it after it was let go would.
        PictureJob runs;
        runs.Runs.swap(large->second.Packed);
        PictureJob::Rows rows(runs);
        Atlas::Fill(spot, [&rows](int, std::span<uint8_t> bytes) { rows.Next(bytes); });
        runs.Runs.swap(large->second.Packed);
        return true;
    }
    if (texture.Pixels().empty()) return false;
    // From its texture, while that still holds its pixels here.
    const std::span<const uint8_t> pixels = texture.Pixels();
    const size_t outerWidth = size_t(texture.Width());
    Atlas::Fill(spot, [&](int row, std::span<uint8_t> bytes) {
        std::memcpy(bytes.data(), &pixels[(size_t(row + padding) * outerWidth + size_t(padding)) * 4], bytes.size());
    });
    return true;
}

bool PictureStore::KeepsItsPixels(const Region& apart) const {
    const auto large = large_.find(apart.Texture->Id());
    return large != large_.end() && (!large->second.Packed.empty() || !apart.Texture->Pixels().empty());
}

std::shared_ptr<PictureJob> PictureStore::RedrawJob(const Large& picture) const {
    auto job = std::make_shared<PictureJob>();
    std::optional<std::string> text = Read(picture.Path, ReadFor::Redrawn, picture.Width, picture.Height);
    job->Svg = text ? std::move(*text) : std::string();
    job->Width = picture.Width;
    job->Height = picture.Height;
    job->KeepsRuns = true;
    return job;
}

void PictureStore::StartRedraw(uint32_t texture, bool later) {
    if (!workers_) return;
    const auto found = large_.find(texture);
    if (found == large_.end() || !found->second.Forgotten) return;
    if (!later) found->second.RedrawWanted = Clock::Main().RealTime();
    std::shared_ptr<PictureJob>& redraw = found->second.Redraw;
    if (!redraw && !found->second.Packed.empty()) {
        // Ahead of need its pixels wait in the runs it keeps, as a warmed picture's do: a copy of them would be the
        // same pixels twice, until a frame shows it (for a popup never opened again, for good).
        if (later) return;
        // Kept packed, it is only laid out again from its runs, which a worker does ahead of the frame.
        redraw = std::make_shared<PictureJob>();
        redraw->Width = found->second.Width;
        redraw->Height = found->second.Height;
        redraw->Runs = found->second.Packed;
        redraw->KeepsRuns = true;
        workers_->LayWhole(redraw, found->second.Padding);
        return;
    }
    if (!redraw) {
        redraw = RedrawJob(found->second);
        redraw->Started = true;
        // Drawn ahead of need, its pixels may wait a while.
        redraw->Packs = later;
        workers_->Push(redraw, later);
    }
    // Wanted by a screen being built: a worker lays it out for its texture meanwhile, even one drawn ahead.
    if (!later) workers_->LayWhole(redraw, found->second.Padding);
}

void PictureStore::NoteLarge(const std::string& path, const Region& region) {
    if (!region.Texture || atlas_.OnPage(region)) return;
    large_[region.Texture->Id()] = {.Texture = region.Texture,
                                    .Path = path,
                                    .Width = int(region.PixelSize.x),
                                    .Height = int(region.PixelSize.y),
                                    .LastDrawn = Clock::Main().RealTime(),
                                    .Padding = (region.Texture->Width() - int(region.PixelSize.x)) / 2};
}

bool PictureStore::IsLarge(int width, int height) const {
    const int half = atlas_.PageSize() / 2;
    return width + 2 * atlas_.Padding() > half || height + 2 * atlas_.Padding() > half;
}

Region PictureStore::LargePlace(int width, int height) {
    const int padding = atlas_.Padding();
    const int outerWidth = width + 2 * padding, outerHeight = height + 2 * padding;
    Region region = Atlas::OwnTexture(outerWidth, outerHeight);
    region.UvMin = glm::vec2(float(padding) / float(outerWidth), float(padding) / float(outerHeight));
    region.UvMax = glm::vec2(float(padding + width) / float(outerWidth), float(padding + height) / float(outerHeight));
    region.PixelSize = glm::vec2(width, height);
    return region;
}

namespace {

// Whether the texture is among these (the pictures asked for with GetOwnTexture).
template <class Textures>
bool Holds(const Textures& textures, const TextureRef& texture) {
    return std::ranges::any_of(textures, [&](const auto& entry) { return entry.second.lock() == texture; });
}

} // namespace

void PictureStore::KeepLarge(std::span<const Pass* const> passes) {
    if (large_.empty()) return;
    FollowClock();
    drawnLarge_.clear();
    // A picture drawn wholly beyond the view (a curtain waiting to slide in) is not shown: it is let go once it has
    // waited so for a while, and drawn anew by the frame that brings it into view, which the frame that opens its
    // screen does not wait for.
    for (const Pass* pass : passes) {
        uint32_t last = 0;
        bool large = false; // the last texture is a large picture not yet seen in view
        for (const QueuedQuad& quad : pass->Quads()) {
            if (quad.TextureId != last) {
                last = quad.TextureId;
                large = large_.contains(last) && std::ranges::find(drawnLarge_, last) == drawnLarge_.end();
            }
            if (large && InView(quad, *pass)) {
                drawnLarge_.push_back(last);
                large = false;
            }
        }
    }
    const double now = Clock::Main().RealTime();
    // Those shown again after their pixels were let go are drawn anew, side by side on the workers if there are any.
    std::vector<std::pair<Large*, std::shared_ptr<PictureJob>>> again;
    for (auto at = large_.begin(); at != large_.end();) {
        Large& picture = at->second;
        const TextureRef texture = picture.Texture.lock();
        if (!texture) {
            at = large_.erase(at);
            continue;
        }
        const bool drawn = std::ranges::find(drawnLarge_, at->first) != drawnLarge_.end();
        // Held by its place in made_ and here alone: no screen names it, nor a picture being drawn into it.
        if (picture.Unwanted && !drawn && texture.use_count() == 2)
            if (const auto made = made_.find(MadeKey{picture.Path, picture.Width, picture.Height});
                made != made_.end() && made->second.Place.Texture == texture) {
                made_.erase(made);
                at = large_.erase(at);
                continue;
            }
        if (drawn) {
            picture.LastDrawn = now;
            if (picture.Forgotten) {
                std::shared_ptr<PictureJob> job = std::exchange(picture.Redraw, nullptr);
                picture.RedrawWanted = -1;
                if (!job && !picture.Packed.empty()) {
                    // Laid out again from its runs.
                    job = std::make_shared<PictureJob>();
                    job->Width = picture.Width;
                    job->Height = picture.Height;
                    job->Runs = std::move(picture.Packed);
                    job->KeepsRuns = true;
                } else if (!job) {
                    job = RedrawJob(picture);
                }
                again.emplace_back(&picture, job);
            }
        } else if (picture.Forgotten && picture.Redraw && picture.RedrawWanted >= 0 &&
                   now - picture.RedrawWanted > ForgetAfterSeconds && workers_ && workers_->Done(*picture.Redraw)) {
            // Laid out for a frame that has not come: its frame, if it comes, lays it out from its runs or draws it.
            picture.Redraw = nullptr;
            picture.RedrawWanted = -1;
        } else if (!picture.Forgotten && texture->Patches().empty() && now - picture.LastDrawn > ForgetAfterSeconds &&
                   std::ranges::none_of(pending_, [&](const Pending& p) { return p.Place.Texture == texture; })) {
            // Its pixels go from here (all of them when it was never sent up: made for a screen no frame has shown
            // yet) and from the driver.
            texture->LetPixelsGo();
            picture.Forgotten = true;
            // An effect of its own (a card's glow or ray fan at its rarity's size) keeps no packed copy either: the
            // hidden cards that hold it are dealt anew before they show again, and the deal that asks for it has the
            // workers draw it anew ahead of the frame that shows it. Kept, the last pick's effects held 2-5 MB from
            // one level-up to the next.
            if (Holds(ownTextures_, texture)) std::vector<uint32_t>().swap(picture.Packed);
            forgotten_.push_back(at->first);
        }
        ++at;
    }
    if (again.empty()) return;
    if (workers_) {
        std::vector<std::shared_ptr<PictureJob>> jobs;
        for (auto& [picture, job] : again) {
            workers_->LayWhole(job, picture->Padding);
            jobs.push_back(job);
        }
        workers_->WaitFor(jobs);
    } else {
        for (auto& [picture, job] : again) {
            if (!job->Runs.empty()) continue;
            if (!RasteriseSvg(job->Svg, job->Width, job->Height, job->Rgba, job->Error) && job->Error.empty())
                job->Error = "not drawn";
            else if (job->Error.empty())
                job->Runs = PackPixels(job->Rgba);
        }
    }
    for (auto& [picture, job] : again) {
        const TextureRef texture = picture->Texture.lock();
        const int padding = picture->Padding;
        const size_t outerWidth = size_t(picture->Width + 2 * padding);
        // Laid out whole by a worker, or here without workers.
        PixelBuffer pixels = std::move(job->Whole);
        if (pixels.empty()) {
            pixels = PixelBuffer(outerWidth * size_t(picture->Height + 2 * padding) * 4);
            if (job->Error.empty() && job->Width == picture->Width && job->Height == picture->Height) {
                PictureJob::Rows rows(*job);
                for (int row = 0; row < picture->Height; ++row)
                    rows.Next(pixels.Bytes().subspan((size_t(row + padding) * outerWidth + size_t(padding)) * 4,
                                                     size_t(picture->Width) * 4));
            } else {
                MarkMissing(picture->Path, fmt::format("cannot draw it again ({})", job->Error));
            }
        }
        texture->RestorePixels(std::move(pixels));
        // A new version, so that a device that still holds the old copy sends this one up and lets it go here.
        const std::vector<uint8_t> corner(texture->Pixels().begin(), texture->Pixels().begin() + 4);
        texture->Update(0, 0, 1, 1, corner);
        picture->Forgotten = false;
        if (job->Error.empty() && !job->Runs.empty()) picture->Packed = std::move(job->Runs);
    }
}

void PictureStore::KeepPacked(const TextureRef& texture, PictureJob& job) {
    if (job.Runs.empty()) return;
    if (const auto found = large_.find(texture->Id()); found != large_.end())
        found->second.Packed = std::move(job.Runs);
}

void PictureStore::LayWholeFor(const Region& place, const std::shared_ptr<PictureJob>& job) {
    if (!workers_ || atlas_.OnPage(place)) return;
    workers_->LayWhole(job, (place.Texture->Width() - int(place.PixelSize.x)) / 2);
}

PictureStore::Holdings PictureStore::Held() const {
    Holdings held;
    for (const auto& [key, made] : made_) {
        const Region& region = made.Place;
        // On a page its hold tells whether a region of it is alive elsewhere; in a texture of its own the texture does.
        HeldPicture& picture = held.Pictures.emplace_back(HeldPicture{
            std::get<0>(key), std::get<1>(key), std::get<2>(key), atlas_.PageOf(region),
            region.Hold ? region.Hold.use_count() > 1 : region.Texture.use_count() > 1, region.Hold.get(),
            region.Hold
                ? region.Hold.use_count() - 1 -
                      std::ranges::count_if(pending_, [&](const Pending& p) { return p.Place.Hold == region.Hold; }) -
                      std::ranges::count(heldForLenders_, region.Hold)
                : 0});
        if (picture.Page < 0 && region.Texture) {
            picture.CpuBytes = region.Texture->Pixels().size();
            const auto large = large_.find(region.Texture->Id());
            picture.LetGo = large != large_.end() && large->second.Forgotten;
            if (large != large_.end()) picture.PackedBytes = large->second.Packed.size() * sizeof(uint32_t);
        }
    }
    for (const auto& [key, texture] : ownTextures_)
        if (const TextureRef alive = texture.lock()) {
            HeldPicture& picture =
                held.Pictures.emplace_back(HeldPicture{std::get<0>(key), std::get<1>(key), std::get<2>(key), -1, true});
            picture.CpuBytes = alive->Pixels().size();
            const auto large = large_.find(alive->Id());
            picture.LetGo = large != large_.end() && large->second.Forgotten;
            if (large != large_.end()) picture.PackedBytes = large->second.Packed.size() * sizeof(uint32_t);
        }
    // A picture counts the room its pixels take: as they wait once drawn, whole while being drawn, and none while
    // its job waits in the queue.
    const auto waiting = [&](const PictureJob& job) {
        ++held.Warmed;
        if (!workers_) return;
        // Kept packed and laid out from its runs only when wanted, it holds them alone meanwhile.
        if (!job.Started && job.Svg.empty()) {
            held.WarmedBytes += job.HeldBytes();
            return;
        }
        if (workers_->Done(job))
            held.WarmedBytes += job.HeldBytes();
        else if (!workers_->Waiting(job))
            held.WarmedBytes += size_t(job.Width) * size_t(job.Height) * 4;
    };
    for (const auto& [key, job] : warming_)
        waiting(*job);
    for (const std::shared_ptr<PictureJob>& job : droppedAhead_)
        waiting(*job);
    for (const auto& [texture, picture] : large_)
        if (picture.Redraw) waiting(*picture.Redraw);
    return held;
}

void PictureStore::TakeFinished() {
    if (!pending_.empty()) CollectDone();
}

void PictureStore::CollectDone() {
    std::vector<Pending> waiting;
    for (Pending& picture : pending_) {
        if (!workers_->Done(*picture.Job)) {
            waiting.push_back(std::move(picture));
            continue;
        }
        if (!picture.Job->Error.empty()) {
            // Its place stays empty: a region handed out already draws nothing rather than someone else's pixels.
            made_.erase(picture.Key);
            if (atlas_.OnPage(picture.Place)) broken_.push_back(picture.Place);
            ownTextures_.erase(picture.Key);
            MarkMissing(std::get<0>(picture.Key), fmt::format("cannot draw it ({})", picture.Job->Error));
            continue;
        }
        if (!picture.Job->Whole.empty()) {
            // A texture of its own takes the pixels that a worker laid out for it.
            picture.Place.Texture->SetPixels(std::move(picture.Job->Whole));
            KeepPacked(picture.Place.Texture, *picture.Job);
            continue;
        }
        // Written straight into its place, unpacked on the way when it waited packed.
        PictureJob::Rows rows(*picture.Job);
        Atlas::Fill(picture.Place, [&rows](int, std::span<uint8_t> bytes) { rows.Next(bytes); });
    }
    pending_.swap(waiting);
}

Region PictureStore::Get(const std::string& path, glm::vec2 designSize, glm::vec4 border) {
    return MakeAt(KeyOf(path, designSize), border * scale_, false);
}

Region PictureStore::GetOwnTexture(const std::string& path, glm::vec2 designSize) {
    return MakeAt(KeyOf(path, designSize), glm::vec4(0), true);
}

std::tuple<std::string, int, int> PictureStore::KeyOf(const std::string& path, glm::vec2 designSize) const {
    const int width = std::max(1, int(std::lround(designSize.x * scale_)));
    const int height = std::max(1, int(std::lround(designSize.y * scale_)));
    return std::make_tuple(path, width, height);
}

bool PictureStore::Made(const std::string& path, glm::vec2 designSize) const {
    return made_.contains(KeyOf(path, designSize));
}

void PictureStore::LetGo(const std::string& path, glm::vec2 designSize) {
    const auto found = made_.find(KeyOf(path, designSize));
    // On a page, or put apart (held as a place on a page is, and settled by its own rules), it is not kept for good.
    if (found == made_.end() || !found->second.Place.Texture || found->second.Place.Hold) return;
    if (const auto large = large_.find(found->second.Place.Texture->Id()); large != large_.end())
        large->second.Unwanted = true;
}

void PictureStore::Warm(const std::string& path, glm::vec2 designSize) {
    if (!workers_) return;
    FollowClock();
    const auto key = KeyOf(path, designSize);
    if (const auto found = made_.find(key); found != made_.end()) {
        // A large picture that the driver let go is drawn anew, as it would be for the screen that asks for it.
        if (found->second.Place.Texture) StartRedraw(found->second.Place.Texture->Id(), true);
        return;
    }
    // Drawn ahead already for the holders of a picture moved for room: a screen wants it too, so its pixels wait for
    // a Get as a warm-up's do, whatever becomes of those holders.
    std::erase_if(movedAhead_, [&](const MovedAhead& ahead) { return ahead.Key == key; });
    DrawAhead(key, ReadFor::Warmed, true);
}

std::shared_ptr<PictureJob> PictureStore::DrawAhead(const MadeKey& key, ReadFor why, bool later) {
    const auto& [path, width, height] = key;
    if (warming_.contains(key) || missing_.contains(path)) return nullptr;
    std::optional<std::string> text = Read(path, why, width, height);
    if (!text) {
        MarkMissing(path, "no such picture");
        return nullptr;
    }
    auto job = std::make_shared<PictureJob>();
    job->Svg = std::move(*text);
    job->Width = width;
    job->Height = height;
    job->Packs = true;
    job->KeepsRuns = true;
    warming_[key] = job;
    // Pushed, its fields are the workers' until it is done: Held reads them only then.
    job->Started = true;
    workers_->Push(job, later);
    return job;
}

void PictureStore::LetGoOfUnwantedAhead() {
    if (movedAhead_.empty() && droppedAhead_.empty()) return;
    std::erase_if(droppedAhead_, [this](const std::shared_ptr<PictureJob>& job) { return workers_->Done(*job); });
    const double now = Clock::Main().RealTime();
    std::erase_if(movedAhead_, [&](const MovedAhead& ahead) {
        const auto found = warming_.find(ahead.Key);
        // Taken by a holder that asked for the picture again.
        if (found == warming_.end() || found->second != ahead.Job.lock()) return true;
        // A holder that still names the picture as it lay may show it again soon: a sprite out of view for a while,
        // a screen hidden for a frame or two.
        if (!ahead.Named.expired() && now - ahead.Since <= ForgetAfterSeconds) return false;
        DropAhead(found->second);
        warming_.erase(found);
        return true;
    });
}

void PictureStore::DropAhead(const std::shared_ptr<PictureJob>& job) {
    // Not started: never drawn. Drawn: its pixels go with it. Being drawn: held, and counted, until a thread is done.
    if (!workers_->Cancel(job) && !workers_->Done(*job)) droppedAhead_.push_back(job);
}

bool PictureStore::Warmed(const std::string& path, glm::vec2 designSize) {
    const auto found = warming_.find(KeyOf(path, designSize));
    return found != warming_.end() && workers_->Done(*found->second) && found->second->Error.empty();
}

std::optional<Region> PictureStore::RoomNothingHolds(int width, int height) {
    std::optional<Region> region = atlas_.TryReserve(width, height);
    if (region) return region;
    // Full: a place that nothing holds goes to it, those of the graphics that nothing shows among them; else room
    // made of several such places side by side.
    AskLenders();
    if (GiveBackPlaceFor(width, height)) region = atlas_.TryReserve(width, height);
    if (!region) region = GiveBackAreaFor(width, height);
    return region;
}

std::optional<Region> PictureStore::RoomOnThePages(int width, int height) {
    std::optional<Region> region = RoomNothingHolds(width, height);
    if (!region) region = MoveLendersFor(width, height, (long long)width * height);
    return region;
}

Region PictureStore::Reserve(int width, int height) {
    std::optional<Region> region = RoomOnThePages(width, height);
    // The pages have the room but in pieces: a new page would hold this one picture, and then take the small
    // ones that the pieces would have held, and stay for good.
    if (!region && InPieces(width, height)) {
        // Held and named as a place on a page is, so that its holders lend it as they would one there, and it can
        // go to a page once one has its room whole (Settle).
        Region apart = LargePlace(width, height);
        apart.Hold = std::make_shared<int>(0);
        settleWait_ = SettleEverySeconds;
        return apart;
    }
    if (!region) {
        if (BeforeNewPage) BeforeNewPage(width, height);
        region = atlas_.Reserve(width, height);
    }
    if (atlas_.OnPage(*region)) region->Hold = std::make_shared<int>(0);
    return *region;
}

bool PictureStore::InPieces(int width, int height) const {
    const int padding = atlas_.Padding();
    const double page = double(atlas_.PageSize()) * atlas_.PageSize();
    // While a frame's quads are gathered no shown picture may move for it, so a small one waits apart too, for the
    // next update to find it a place: a page opened for it then would keep it and every small picture after it.
    if (!Drawable::Gathering() && double(width + 2 * padding) * (height + 2 * padding) <= page * LargeInPiecesShare)
        return false;
    double held = 0;
    const auto area = [&](const Region& place) {
        const Atlas::Rect rect = atlas_.PlaceOf(place);
        held += double(rect.Width) * rect.Height;
    };
    for (const auto& [key, made] : made_)
        if (atlas_.OnPage(made.Place) && (!made.Place.Hold || made.Place.Hold.use_count() != 1)) area(made.Place);
    for (const Region& place : broken_)
        area(place);
    return double(atlas_.PageCount()) * page - held >= page * UnheldInPiecesShare;
}

bool PictureStore::GiveBackPlaceFor(int width, int height) {
    auto best = made_.end();
    for (auto at = made_.begin(); at != made_.end(); ++at) {
        const Region& region = at->second.Place;
        // Only the store holds it (a picture being drawn is held by its pending entry too).
        if (!region.Hold || region.Hold.use_count() != 1 || !atlas_.OnPage(region)) continue;
        const glm::vec2 size = region.PixelSize;
        if (size.x < float(width) || size.y < float(height)) continue;
        if (best == made_.end() || size.x * size.y < best->second.Place.PixelSize.x * best->second.Place.PixelSize.y)
            best = at;
    }
    if (best == made_.end()) return false;
    atlas_.Release(best->second.Place);
    made_.erase(best);
    return true;
}

namespace {

std::vector<std::function<void()>>& Lenders() {
    static std::vector<std::function<void()>> lenders;
    return lenders;
}

} // namespace

template <class Classify>
std::optional<PictureStore::Area> PictureStore::FindArea(int width, int height, const Classify& under,
                                                         long long mostMoved) const {
    const int padding = atlas_.Padding(), size = atlas_.PageSize();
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
    for (int page = 0; page < atlas_.PageCount(); ++page) {
        held.clear();
        given.clear();
        for (const auto& [key, made] : made_) {
            if (atlas_.PageOf(made.Place) != page) continue;
            const Atlas::Rect rect = atlas_.PlaceOf(made.Place);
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
        for (const Region& place : broken_)
            if (atlas_.PageOf(place) == page) held.push_back(atlas_.PlaceOf(place));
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
Region PictureStore::TakeArea(const Area& area, int width, int height, const Classify& under) {
    const int padding = atlas_.Padding();
    const Atlas::Rect spot{area.X, area.Y, width + 2 * padding, height + 2 * padding};
    // The pictures under it go; what of their places it does not cover stays free.
    for (auto at = made_.begin(); at != made_.end();) {
        const Region& place = at->second.Place;
        if (atlas_.PageOf(place) == area.Page && Overlap(atlas_.PlaceOf(place), spot) &&
            under(at->second) != Under::Kept) {
            atlas_.Release(place);
            at = made_.erase(at);
        } else {
            ++at;
        }
    }
    return atlas_.TakeAt(area.Page, area.X, area.Y, width, height);
}

std::optional<Region> PictureStore::GiveBackAreaFor(int width, int height) {
    const auto under = [](const MadePicture& made) {
        // Only the store holds it (a picture being drawn is held by its pending entry too).
        return made.Place.Hold && made.Place.Hold.use_count() == 1 ? Under::Lost : Under::Kept;
    };
    const std::optional<Area> area = FindArea(width, height, under, 0);
    if (!area) return std::nullopt;
    return TakeArea(*area, width, height, under);
}

bool PictureStore::LendingShown() { return counting_ != nullptr; }

std::map<const void*, std::vector<Region*>> PictureStore::CountLenders() {
    // Every lender passes what it holds to Lend, which counts the regions here and changes none.
    census_.clear();
    counting_ = this;
    for (const std::function<void()>& lender : Lenders())
        lender();
    counting_ = nullptr;
    std::ranges::sort(census_);
    census_.erase(std::unique(census_.begin(), census_.end()), census_.end());
    std::map<const void*, std::vector<Region*>> byHold;
    for (Region* region : census_)
        byHold[region->Hold.get()].push_back(region);
    census_.clear();
    return byHold;
}

std::optional<Region> PictureStore::MoveLendersFor(int width, int height, long long mostMoved) {
    if (Drawable::Gathering() || counting_) return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    ++moved_.Tries;
    const auto timed = [&] {
        moved_.Milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::map<const void*, std::vector<Region*>> byHold = CountLenders();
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
    const int padding = atlas_.Padding();
    const Atlas::Rect spot{area->X, area->Y, width + 2 * padding, height + 2 * padding};
    ++moved_.Times;
    // Each with what its holders name it by until they ask for it again.
    std::vector<std::pair<MadeKey, std::weak_ptr<const PictureKey>>> moved;
    for (const auto& [key, made] : made_) {
        if (atlas_.PageOf(made.Place) != area->Page || !Overlap(atlas_.PlaceOf(made.Place), spot) ||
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
    if (workers_)
        for (const auto& [key, named] : moved)
            if (std::shared_ptr<PictureJob> job = DrawAhead(key, ReadFor::Reclaimed, false))
                movedAhead_.push_back({key, job, named, Clock::Main().RealTime()});
    timed();
    return region;
}

Region PictureStore::MakeAt(const MadeKey& key, glm::vec4 border, bool ownTexture, ReadFor why) {
    FollowClock();
    const auto& [path, width, height] = key;
    const uint64_t frame = Clock::Main().FrameCount();
    if (ownTexture) {
        if (const auto found = ownTextures_.find(key); found != ownTextures_.end())
            if (TextureRef texture = found->second.lock()) {
                Region region = Atlas::OwnTexture(width, height, border);
                region.Texture = std::move(texture);
                StartRedraw(region.Texture->Id());
                return region;
            }
    } else if (const auto found = made_.find(key); found != made_.end()) {
        found->second.AskedFrame = frame;
        Region region = found->second.Place;
        region.Border = border;
        // A screen built again over a large picture the driver let go: the workers draw it anew meanwhile.
        if (region.Texture) {
            if (const auto large = large_.find(region.Texture->Id()); large != large_.end())
                large->second.Unwanted = false;
            StartRedraw(region.Texture->Id());
        }
        return region;
    }
    if (missing_.contains(path)) return {};
    // Every size is drawn as asked, never scaled from a copy of another: a copy that no screen holds any more
    // gives its place back when the atlas is full, so sizes that wander with a layout do not fill new pages.
    if (!ownTexture) {
        if (const auto warmed = warming_.find(key); warmed != warming_.end()) {
            // Its pixels are made or being made: it takes its place now, as it would have unwarmed.
            Region region = PlaceFor(width, height);
            if (PlacedApart && !IsLarge(width, height) && !atlas_.OnPage(region)) PlacedApart(path, width, height);
            Label(region, key);
            LayWholeFor(region, warmed->second);
            pending_.push_back({key, region, warmed->second});
            made_[key] = {region, frame};
            NoteLarge(path, region);
            warming_.erase(warmed);
            region.Border = border;
            return region;
        }
    }

    std::optional<std::string> text = Read(path, why, width, height);
    if (!text) {
        MarkMissing(path, "no such picture");
        return {};
    }
    const auto place = [&] {
        if (ownTexture) return Atlas::OwnTexture(width, height);
        Region region = PlaceFor(width, height);
        if (PlacedApart && !IsLarge(width, height) && !atlas_.OnPage(region)) PlacedApart(path, width, height);
        Label(region, key);
        return region;
    };
    Region region;
    std::vector<uint8_t> pixels;
    if (workers_) {
        auto job = std::make_shared<PictureJob>();
        job->Svg = std::move(*text);
        job->Width = width;
        job->Height = height;
        region = place();
        job->KeepsRuns = !atlas_.OnPage(region);
        pending_.push_back({key, region, job});
        job->Started = true;
        workers_->Push(job);
        LayWholeFor(region, job);
    } else {
        std::string error;
        if (!RasteriseSvg(*text, width, height, pixels, error)) {
            MarkMissing(path, fmt::format("cannot draw it ({})", error));
            return {};
        }
        region = place();
        Atlas::Fill(region, pixels);
    }
    if (ownTexture) {
        std::erase_if(ownTextures_, [](const auto& entry) { return entry.second.expired(); });
        ownTextures_[key] = region.Texture;
    } else {
        made_[key] = {region, frame};
    }
    NoteLarge(path, region);
    // Without workers its runs are packed here, as a worker would, to lay it out again from once it is let go.
    if (!workers_ && !atlas_.OnPage(region))
        if (const auto large = large_.find(region.Texture->Id()); large != large_.end())
            large->second.Packed = PackPixels(pixels);
    region.Border = border;
    return region;
}

void PictureStore::Label(Region& place, const MadeKey& key) {
    if (!place.Hold) return;
    place.Key = std::make_shared<const PictureKey>(
        PictureKey{std::get<0>(key), std::get<1>(key), std::get<2>(key), place.UvMin, place.UvMax, self_});
}

namespace {

// Where a texture coordinate of a picture's old place falls in its new one; the place's own edges map exactly.
float Moved(float uv, float oldMin, float oldMax, float newMin, float newMax) {
    if (uv == oldMin) return newMin;
    if (uv == oldMax) return newMax;
    return newMin + (uv - oldMin) / (oldMax - oldMin) * (newMax - newMin);
}

} // namespace

void PictureStore::AddLender(std::function<void()> lender) { Lenders().push_back(std::move(lender)); }

bool PictureStore::AskLenders() {
    const uint64_t frame = Clock::Main().FrameCount();
    if (lentFrame_ == frame) return false;
    lentFrame_ = frame;
    for (const std::function<void()>& lender : Lenders())
        lender();
    return true;
}

bool PictureStore::AskedThisFrame(const PictureKey& key) const {
    const auto found = made_.find(std::make_tuple(key.Path, key.Width, key.Height));
    return found != made_.end() && found->second.Place.Key.get() == &key &&
           found->second.AskedFrame == Clock::Main().FrameCount();
}

void PictureStore::Lend(Region& region) {
    if (!region.Hold || !region.Key) return;
    const std::shared_ptr<PictureStore*> store = region.Key->Store.lock();
    if (store && (*store)->AskedThisFrame(*region.Key)) return;
    if (counting_) {
        // Counted, not lent: whether it lends is decided once every lender has passed its regions.
        if (store && *store == counting_) counting_->census_.push_back(&region);
        return;
    }
    region.Hold.reset();
}

bool PictureStore::Rehold(Region& region) {
    if (!region.Lent()) return region.Hold != nullptr;
    const std::shared_ptr<PictureStore*> store = region.Key->Store.lock();
    if (!store) return false;
    const auto found = (*store)->made_.find(std::make_tuple(region.Key->Path, region.Key->Width, region.Key->Height));
    if (found == (*store)->made_.end() || found->second.Place.Key != region.Key) return false;
    region.Hold = found->second.Place.Hold;
    return true;
}

Region PictureStore::PlaceOf(const PictureKey& key) {
    return MakeAt(std::make_tuple(key.Path, key.Width, key.Height), glm::vec4(0), false, ReadFor::Reclaimed);
}

void PictureStore::Reclaim(Region& region) {
    if (!region.Lent()) return;
    const std::shared_ptr<const PictureKey> key = region.Key;
    const std::shared_ptr<PictureStore*> store = key->Store.lock();
    // Its store is gone, and with it anyone who could draw over its place.
    if (!store) {
        region.Key.reset();
        return;
    }
    const Region place = (*store)->PlaceOf(*key);
    if (!place) {
        // Missing now (logged): it draws nothing rather than what took its place.
        region.Texture.reset();
        region.Key.reset();
        return;
    }
    if (place.Key != key) {
        // Drawn anew elsewhere: the same part of the picture, in its new place.
        const glm::vec2 low = place.UvMin, high = place.UvMax;
        region.UvMin = {Moved(region.UvMin.x, key->UvMin.x, key->UvMax.x, low.x, high.x),
                        Moved(region.UvMin.y, key->UvMin.y, key->UvMax.y, low.y, high.y)};
        region.UvMax = {Moved(region.UvMax.x, key->UvMin.x, key->UvMax.x, low.x, high.x),
                        Moved(region.UvMax.y, key->UvMin.y, key->UvMax.y, low.y, high.y)};
        region.Texture = place.Texture;
        region.Key = place.Key;
    }
    region.Hold = place.Hold;
}

} // namespace engine::render
