#include "engine/render/large_pictures.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/picture_workers.h"
#include "engine/render/svg_raster.h"

namespace engine::render {

void LargePictures::LetGoApart(Large& picture, bool keepRuns) {
    if (!picture.Forgotten)
        if (const TextureRef texture = picture.Texture.lock()) {
            texture->LetPixelsGo();
            picture.Forgotten = true;
            forgotten_.push_back(texture->Id());
        }
    picture.Redraw = nullptr;
    if (!keepRuns) std::vector<uint32_t>().swap(picture.Packed);
}

bool LargePictures::LayOutKept(const Region& spot, const Region& apart) {
    const auto large = pictures_.find(apart.Texture->Id());
    const int padding = large != pictures_.end() ? large->second.Padding : 0;
    const Texture& texture = *apart.Texture;
    if (large != pictures_.end() && !large->second.Packed.empty()) {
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

bool LargePictures::KeepsItsPixels(const Region& apart) const {
    const auto large = pictures_.find(apart.Texture->Id());
    return large != pictures_.end() && (!large->second.Packed.empty() || !apart.Texture->Pixels().empty());
}

std::shared_ptr<PictureJob> LargePictures::RedrawJob(const Large& picture) const {
    auto job = std::make_shared<PictureJob>();
    std::optional<std::string> text =
        store_.Read(picture.Path, PictureStore::ReadFor::Redrawn, picture.Width, picture.Height);
    job->Svg = text ? std::move(*text) : std::string();
    job->Width = picture.Width;
    job->Height = picture.Height;
    job->KeepsRuns = true;
    return job;
}

void LargePictures::StartRedraw(uint32_t texture, bool later) {
    if (!store_.workers_) return;
    const auto found = pictures_.find(texture);
    if (found == pictures_.end() || !found->second.Forgotten) return;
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
        store_.workers_->LayWhole(redraw, found->second.Padding);
        return;
    }
    if (!redraw) {
        redraw = RedrawJob(found->second);
        redraw->Started = true;
        // Drawn ahead of need, its pixels may wait a while.
        redraw->Packs = later;
        store_.workers_->Push(redraw, later);
    }
    // Wanted by a screen being built: a worker lays it out for its texture meanwhile, even one drawn ahead.
    if (!later) store_.workers_->LayWhole(redraw, found->second.Padding);
}

void LargePictures::Note(const std::string& path, const Region& region) {
    if (!region.Texture || store_.atlas_.OnPage(region)) return;
    pictures_[region.Texture->Id()] = {.Texture = region.Texture,
                                       .Path = path,
                                       .Width = int(region.PixelSize.x),
                                       .Height = int(region.PixelSize.y),
                                       .LastDrawn = Clock::Main().RealTime(),
                                       .Padding = (region.Texture->Width() - int(region.PixelSize.x)) / 2};
}

bool LargePictures::IsLarge(int width, int height) const {
    const int half = store_.atlas_.PageSize() / 2;
    return width + 2 * store_.atlas_.Padding() > half || height + 2 * store_.atlas_.Padding() > half;
}

Region LargePictures::Place(int width, int height) {
    const int padding = store_.atlas_.Padding();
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

void LargePictures::Keep(std::span<const Pass* const> passes) {
    if (pictures_.empty()) return;
    store_.FollowClock();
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
                large = pictures_.contains(last) && std::ranges::find(drawnLarge_, last) == drawnLarge_.end();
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
    for (auto at = pictures_.begin(); at != pictures_.end();) {
        Large& picture = at->second;
        const TextureRef texture = picture.Texture.lock();
        if (!texture) {
            at = pictures_.erase(at);
            continue;
        }
        const bool drawn = std::ranges::find(drawnLarge_, at->first) != drawnLarge_.end();
        // Held by its place among the pictures made and here alone: no screen names it, nor a picture being drawn into
        // it.
        if (picture.Unwanted && !drawn && texture.use_count() == 2)
            if (const auto made = store_.made_.find(PictureStore::MadeKey{picture.Path, picture.Width, picture.Height});
                made != store_.made_.end() && made->second.Place.Texture == texture) {
                store_.made_.erase(made);
                at = pictures_.erase(at);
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
                   now - picture.RedrawWanted > PictureStore::ForgetAfterSeconds && store_.workers_ &&
                   store_.workers_->Done(*picture.Redraw)) {
            // Laid out for a frame that has not come: its frame, if it comes, lays it out from its runs or draws it.
            picture.Redraw = nullptr;
            picture.RedrawWanted = -1;
        } else if (!picture.Forgotten && texture->Patches().empty() &&
                   now - picture.LastDrawn > PictureStore::ForgetAfterSeconds &&
                   std::ranges::none_of(store_.pending_,
                                        [&](const PictureStore::Pending& p) { return p.Place.Texture == texture; })) {
            // Its pixels go from here (all of them when it was never sent up: made for a screen no frame has shown
            // yet) and from the driver.
            texture->LetPixelsGo();
            picture.Forgotten = true;
            // An effect of its own (a card's glow or ray fan at its rarity's size) keeps no packed copy either: the
            // hidden cards that hold it are dealt anew before they show again, and the deal that asks for it has the
            // workers draw it anew ahead of the frame that shows it. Kept, the last pick's effects held 2-5 MB from
            // one level-up to the next.
            if (Holds(store_.ownTextures_, texture)) std::vector<uint32_t>().swap(picture.Packed);
            forgotten_.push_back(at->first);
        }
        ++at;
    }
    if (again.empty()) return;
    if (store_.workers_) {
        std::vector<std::shared_ptr<PictureJob>> jobs;
        for (auto& [picture, job] : again) {
            store_.workers_->LayWhole(job, picture->Padding);
            jobs.push_back(job);
        }
        store_.workers_->WaitFor(jobs);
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
                store_.MarkMissing(picture->Path, fmt::format("cannot draw it again ({})", job->Error));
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

void LargePictures::KeepPacked(const TextureRef& texture, PictureJob& job) {
    if (job.Runs.empty()) return;
    if (const auto found = pictures_.find(texture->Id()); found != pictures_.end())
        found->second.Packed = std::move(job.Runs);
}

void LargePictures::LayWholeFor(const Region& place, const std::shared_ptr<PictureJob>& job) {
    if (!store_.workers_ || store_.atlas_.OnPage(place)) return;
    store_.workers_->LayWhole(job, (place.Texture->Width() - int(place.PixelSize.x)) / 2);
}

LargePictures::Large* LargePictures::Find(uint32_t texture) {
    const auto found = pictures_.find(texture);
    return found != pictures_.end() ? &found->second : nullptr;
}

const LargePictures::Large* LargePictures::Find(uint32_t texture) const {
    const auto found = pictures_.find(texture);
    return found != pictures_.end() ? &found->second : nullptr;
}

bool LargePictures::Redrawing() const {
    return std::ranges::any_of(pictures_, [](const auto& entry) { return entry.second.Redraw != nullptr; });
}

void LargePictures::DropRedraws() {
    for (auto& [texture, picture] : pictures_)
        picture.Redraw = nullptr;
}

void LargePictures::Clear() {
    pictures_.clear();
    drawnLarge_.clear();
}

void LargePictures::Restart(double now) {
    for (auto& [texture, picture] : pictures_) {
        picture.LastDrawn = now;
        if (picture.RedrawWanted >= 0) picture.RedrawWanted = now;
    }
}

} // namespace engine::render
