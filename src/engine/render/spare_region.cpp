#include "engine/render/spare_region.h"

#include <utility>
#include <vector>

#include "engine/render/atlas.h"

namespace engine::render {
namespace {

// Never destroyed: a spare may outlive the statics, in a world kept to the end.
std::vector<SpareRegion*>& LiveSpares() {
    static auto* spares = new std::vector<SpareRegion*>;
    return *spares;
}

} // namespace

SpareRegion::SpareRegion() {
    static const bool lends = (PictureStore::AddLender(&SpareRegion::LendAll), true);
    (void)lends;
    liveIndex_ = LiveSpares().size();
    LiveSpares().push_back(this);
}

SpareRegion::SpareRegion(Region region) : SpareRegion() { region_ = std::move(region); }

SpareRegion::SpareRegion(const SpareRegion& other) : SpareRegion() { region_ = other.region_; }

SpareRegion& SpareRegion::operator=(const SpareRegion& other) {
    region_ = other.region_;
    return *this;
}

SpareRegion& SpareRegion::operator=(Region region) {
    region_ = std::move(region);
    return *this;
}

SpareRegion::~SpareRegion() {
    std::vector<SpareRegion*>& spares = LiveSpares();
    spares[liveIndex_] = spares.back();
    spares[liveIndex_]->liveIndex_ = liveIndex_;
    spares.pop_back();
}

void SpareRegion::LendAll() {
    for (SpareRegion* spare : LiveSpares())
        PictureStore::Lend(spare->region_);
}

} // namespace engine::render
