// A picture that a component keeps to put into an image later (a tab's selected frame, a locked icon, a button's
// pressed look). Nothing draws it from here, so when the pictures' atlas is full it lends its place back, as an
// image that nothing shows does; an image given it asks for the picture again before it paints.
#pragma once

#include "engine/render/batch.h"
#include "engine/render/picture_holder.h"

namespace engine::render {

class SpareRegion : public PictureHolder {
public:
    SpareRegion();
    // Implicit both ways, so that a field kept as a region reads as one.
    SpareRegion(Region region);
    SpareRegion(const SpareRegion& other);
    SpareRegion& operator=(const SpareRegion& other);
    SpareRegion& operator=(Region region);
    ~SpareRegion() override = default;

    // The picture, lent or not: what an image takes to show it.
    const Region& Get() const { return region_; }
    operator const Region&() const { return region_; }
    explicit operator bool() const { return bool(region_); }

protected:
    void LendPictures() override;

private:
    Region region_;
};

} // namespace engine::render
