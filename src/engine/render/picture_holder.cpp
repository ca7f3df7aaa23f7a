#include "engine/render/picture_holder.h"

#include <vector>

#include "engine/render/atlas.h"

namespace engine::render {
namespace {

// Never destroyed: a holder may outlive the statics, in a world kept to the end.
std::vector<PictureHolder*>& LiveHolders() {
    static auto* holders = new std::vector<PictureHolder*>;
    return *holders;
}

} // namespace

PictureHolder::PictureHolder() {
    static const bool lends = (PictureStore::AddLender(&PictureHolder::LendAll), true);
    (void)lends;
    liveIndex_ = LiveHolders().size();
    LiveHolders().push_back(this);
}

PictureHolder::~PictureHolder() {
    std::vector<PictureHolder*>& holders = LiveHolders();
    holders[liveIndex_] = holders.back();
    holders[liveIndex_]->liveIndex_ = liveIndex_;
    holders.pop_back();
}

void PictureHolder::LendAll() {
    for (PictureHolder* holder : LiveHolders())
        holder->LendPictures();
}

} // namespace engine::render
