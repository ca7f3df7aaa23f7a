#include "engine/render/picture_lending.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "engine/core/clock.h"
#include "engine/render/atlas.h"

namespace engine::render {

namespace {

std::vector<std::function<void()>>& Lenders() {
    static std::vector<std::function<void()>> lenders;
    return lenders;
}

// Where a texture coordinate of a picture's old place falls in its new one; the place's own edges map exactly.
float Moved(float uv, float oldMin, float oldMax, float newMin, float newMax) {
    if (uv == oldMin) return newMin;
    if (uv == oldMax) return newMax;
    return newMin + (uv - oldMin) / (oldMax - oldMin) * (newMax - newMin);
}

} // namespace

void PictureLending::Add(std::function<void()> lender) { Lenders().push_back(std::move(lender)); }

bool PictureLending::Ask() {
    const uint64_t frame = Clock::Main().FrameCount();
    if (lentFrame_ == frame) return false;
    lentFrame_ = frame;
    for (const std::function<void()>& lender : Lenders())
        lender();
    return true;
}

std::map<const void*, std::vector<Region*>> PictureLending::Count() {
    // Every lender passes what it holds to Lend, which counts the regions here and changes none.
    census_.clear();
    counting_ = &store_;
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

bool PictureLending::AskedThisFrame(const PictureKey& key) const {
    const auto found = store_.made_.find(std::make_tuple(key.Path, key.Width, key.Height));
    return found != store_.made_.end() && found->second.Place.Key.get() == &key &&
           found->second.AskedFrame == Clock::Main().FrameCount();
}

void PictureLending::Lend(Region& region) {
    if (!region.Hold || !region.Key) return;
    const std::shared_ptr<PictureStore*> store = region.Key->Store.lock();
    if (store && (*store)->lending_->AskedThisFrame(*region.Key)) return;
    if (counting_) {
        // Counted, not lent: whether it lends is decided once every lender has passed its regions.
        if (store && *store == counting_) counting_->lending_->census_.push_back(&region);
        return;
    }
    region.Hold.reset();
}

bool PictureLending::Rehold(Region& region) {
    if (!region.Lent()) return region.Hold != nullptr;
    const std::shared_ptr<PictureStore*> store = region.Key->Store.lock();
    if (!store) return false;
    const auto found = (*store)->made_.find(std::make_tuple(region.Key->Path, region.Key->Width, region.Key->Height));
    if (found == (*store)->made_.end() || found->second.Place.Key != region.Key) return false;
    region.Hold = found->second.Place.Hold;
    return true;
}

void PictureLending::Reclaim(Region& region) {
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
