#include "engine/render/spare_region.h"

#include <utility>

#include "engine/render/atlas.h"

namespace engine::render {

SpareRegion::SpareRegion() = default;

SpareRegion::SpareRegion(Region region) : region_(std::move(region)) {}

// A copy is a spare of its own in the list of holders, whatever the original's place in it.
SpareRegion::SpareRegion(const SpareRegion& other) : PictureHolder(), region_(other.region_) {}

SpareRegion& SpareRegion::operator=(const SpareRegion& other) {
    region_ = other.region_;
    return *this;
}

SpareRegion& SpareRegion::operator=(Region region) {
    region_ = std::move(region);
    return *this;
}

void SpareRegion::LendPictures() { PictureStore::Lend(region_); }

} // namespace engine::render
