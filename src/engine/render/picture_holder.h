// What keeps pictures of the store for something drawn only now and then: a sprite, a figure's parts, a particle's
// picture. While nothing shows it, the places of its pictures go back to the store when the atlas is full (see
// PictureStore::Lend), and it asks for them again before it draws (PictureStore::Reclaim), so it draws as before.
#pragma once

#include <cstddef>

namespace engine::render {

class PictureHolder {
public:
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

protected:
    PictureHolder();
    virtual ~PictureHolder();

    // Lends the places of its pictures when nothing shows them now; when something does, keeps those that lent
    // their places and have not been drawn since, while the places are still theirs (PictureStore::Rehold).
    virtual void LendPictures() = 0;

private:
    static void LendAll();

    size_t liveIndex_ = 0; // in the list of holders that may lend
};

} // namespace engine::render
