#include "engine/render/atlas.h"

#include <algorithm>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/large_pictures.h"
#include "engine/render/picture_lending.h"
#include "engine/render/picture_room.h"
#include "engine/render/picture_settling.h"
#include "engine/render/picture_workers.h"
#include "engine/render/pictures_ahead.h"
#include "engine/render/svg_root.h"

namespace engine::render {

PictureStore& PictureStore::Main() {
    static PictureStore store;
    return store;
}

PictureStore::PictureStore()
    : lending_(std::make_unique<PictureLending>(*this)), room_(std::make_unique<PageRoom>(*this)),
      large_(std::make_unique<LargePictures>(*this)), ahead_(std::make_unique<DrawnAhead>(*this)),
      settling_(std::make_unique<PictureSettling>(*this)) {}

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
    ahead_->Clear();
    large_->Clear();
    lending_->AskAgain();
    broken_.clear();
    atlas_ = Atlas();
    settling_->Clear();
    room_->Clear();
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
    settling_->Restart();
    lending_->AskAgain();
    for (auto& [key, made] : made_)
        made.AskedFrame = AskedInNoFrame;
    ahead_->Restart(now);
    large_->Restart(now);
}

void PictureStore::SetWorkers(int threads) {
    threads = std::max(threads, 0);
    if (threads == Workers()) return;
    Finish();
    // Warmed pictures go with the threads that drew them, and so do large ones drawn anew ahead of their frame.
    ahead_->Clear();
    large_->DropRedraws();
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
    const bool redrawing = large_->Redrawing();
    if (pending_.empty() && ahead_->Empty() && !redrawing) return;
    workers_->Wait();
    ahead_->AllDone();
    CollectDone();
}

namespace {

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
    large_->Keep(passes);
}

void PictureStore::Settle() { settling_->Settle(); }

int PictureStore::Settled() const { return settling_->Settled(); }

int PictureStore::SettleTries() const { return settling_->SettleTries(); }

std::vector<uint32_t> PictureStore::TakeForgotten() { return large_->TakeForgotten(); }

bool PictureStore::IsLarge(int width, int height) const { return large_->IsLarge(width, height); }

const PictureStore::Moves& PictureStore::MovedForRoom() const { return room_->Moved(); }

Region PictureStore::PlaceFor(int width, int height) {
    return large_->IsLarge(width, height) ? large_->Place(width, height) : room_->Reserve(width, height);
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
                      settling_->HeldForLenders(region.Hold)
                : 0});
        if (picture.Page < 0 && region.Texture) {
            picture.CpuBytes = region.Texture->Pixels().size();
            const LargePictures::Large* large = large_->Find(region.Texture->Id());
            picture.LetGo = large && large->Forgotten;
            if (large) picture.PackedBytes = large->Packed.size() * sizeof(uint32_t);
        }
    }
    for (const auto& [key, texture] : ownTextures_)
        if (const TextureRef alive = texture.lock()) {
            HeldPicture& picture =
                held.Pictures.emplace_back(HeldPicture{std::get<0>(key), std::get<1>(key), std::get<2>(key), -1, true});
            picture.CpuBytes = alive->Pixels().size();
            const LargePictures::Large* large = large_->Find(alive->Id());
            picture.LetGo = large && large->Forgotten;
            if (large) picture.PackedBytes = large->Packed.size() * sizeof(uint32_t);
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
    ahead_->ForEachHeld(waiting);
    large_->ForEachRedraw(waiting);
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
            large_->KeepPacked(picture.Place.Texture, *picture.Job);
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

PictureStore::MadeKey PictureStore::KeyOf(const std::string& path, glm::vec2 designSize) const {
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
    if (LargePictures::Large* large = large_->Find(found->second.Place.Texture->Id())) large->Unwanted = true;
}

void PictureStore::Warm(const std::string& path, glm::vec2 designSize) {
    if (!workers_) return;
    FollowClock();
    const auto key = KeyOf(path, designSize);
    if (const auto found = made_.find(key); found != made_.end()) {
        // A large picture that the driver let go is drawn anew, as it would be for the screen that asks for it.
        if (found->second.Place.Texture) large_->StartRedraw(found->second.Place.Texture->Id(), true);
        return;
    }
    // Drawn ahead already for the holders of a picture moved for room: a screen wants it too, so its pixels wait for
    // a Get as a warm-up's do, whatever becomes of those holders.
    ahead_->KeepForAWarmUp(key);
    ahead_->Draw(key, ReadFor::Warmed, true);
}

bool PictureStore::Warmed(const std::string& path, glm::vec2 designSize) {
    return ahead_->Ready(KeyOf(path, designSize));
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
                large_->StartRedraw(region.Texture->Id());
                return region;
            }
    } else if (const auto found = made_.find(key); found != made_.end()) {
        found->second.AskedFrame = frame;
        Region region = found->second.Place;
        region.Border = border;
        // A screen built again over a large picture the driver let go: the workers draw it anew meanwhile.
        if (region.Texture) {
            if (LargePictures::Large* large = large_->Find(region.Texture->Id())) large->Unwanted = false;
            large_->StartRedraw(region.Texture->Id());
        }
        return region;
    }
    if (missing_.contains(path)) return {};
    // Every size is drawn as asked, never scaled from a copy of another: a copy that no screen holds any more
    // gives its place back when the atlas is full, so sizes that wander with a layout do not fill new pages.
    if (!ownTexture) {
        if (const std::shared_ptr<PictureJob> warmed = ahead_->Find(key)) {
            // Its pixels are made or being made: it takes its place now, as it would have unwarmed.
            Region region = PlaceFor(width, height);
            if (PlacedApart && !large_->IsLarge(width, height) && !atlas_.OnPage(region))
                PlacedApart(path, width, height);
            Label(region, key);
            large_->LayWholeFor(region, warmed);
            pending_.push_back({key, region, warmed});
            made_[key] = {region, frame};
            large_->Note(path, region);
            ahead_->Taken(key);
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
        if (PlacedApart && !large_->IsLarge(width, height) && !atlas_.OnPage(region)) PlacedApart(path, width, height);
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
        large_->LayWholeFor(region, job);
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
    large_->Note(path, region);
    // Without workers its runs are packed here, as a worker would, to lay it out again from once it is let go.
    if (!workers_ && !atlas_.OnPage(region))
        if (LargePictures::Large* large = large_->Find(region.Texture->Id())) large->Packed = PackPixels(pixels);
    region.Border = border;
    return region;
}

void PictureStore::Label(Region& place, const MadeKey& key) {
    if (!place.Hold) return;
    place.Key = std::make_shared<const PictureKey>(
        PictureKey{std::get<0>(key), std::get<1>(key), std::get<2>(key), place.UvMin, place.UvMax, self_});
}

void PictureStore::AddLender(std::function<void()> lender) { PictureLending::Add(std::move(lender)); }

void PictureStore::Lend(Region& region) { PictureLending::Lend(region); }

bool PictureStore::Rehold(Region& region) { return PictureLending::Rehold(region); }

void PictureStore::Reclaim(Region& region) { PictureLending::Reclaim(region); }

bool PictureStore::LendingShown() { return PictureLending::Counting(); }

Region PictureStore::PlaceOf(const PictureKey& key) {
    return MakeAt(std::make_tuple(key.Path, key.Width, key.Height), glm::vec4(0), false, ReadFor::Reclaimed);
}

} // namespace engine::render
