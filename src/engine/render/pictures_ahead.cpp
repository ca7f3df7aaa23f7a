#include "engine/render/pictures_ahead.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/render/picture_workers.h"

namespace engine::render {

std::shared_ptr<PictureJob> DrawnAhead::Draw(const MadeKey& key, PictureStore::ReadFor why, bool later) {
    const auto& [path, width, height] = key;
    if (warming_.contains(key) || store_.missing_.contains(path)) return nullptr;
    std::optional<std::string> text = store_.Read(path, why, width, height);
    if (!text) {
        store_.MarkMissing(path, "no such picture");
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
    store_.workers_->Push(job, later);
    return job;
}

std::shared_ptr<PictureJob> DrawnAhead::Find(const MadeKey& key) const {
    const auto found = warming_.find(key);
    return found != warming_.end() ? found->second : nullptr;
}

bool DrawnAhead::Ready(const MadeKey& key) const {
    const auto found = warming_.find(key);
    return found != warming_.end() && store_.workers_->Done(*found->second) && found->second->Error.empty();
}

void DrawnAhead::NoteMoved(const MadeKey& key, const std::shared_ptr<PictureJob>& job,
                           const std::weak_ptr<const PictureKey>& named, double now) {
    movedAhead_.push_back({key, job, named, now});
}

void DrawnAhead::KeepForAWarmUp(const MadeKey& key) {
    std::erase_if(movedAhead_, [&](const MovedAhead& ahead) { return ahead.Key == key; });
}

void DrawnAhead::LetGoOfUnwanted() {
    if (movedAhead_.empty() && droppedAhead_.empty()) return;
    std::erase_if(droppedAhead_,
                  [this](const std::shared_ptr<PictureJob>& job) { return store_.workers_->Done(*job); });
    const double now = Clock::Main().RealTime();
    std::erase_if(movedAhead_, [&](const MovedAhead& ahead) {
        const auto found = warming_.find(ahead.Key);
        // Taken by a holder that asked for the picture again.
        if (found == warming_.end() || found->second != ahead.Job.lock()) return true;
        // A holder that still names the picture as it lay may show it again soon: a sprite out of view for a while,
        // a screen hidden for a frame or two.
        if (!ahead.Named.expired() && now - ahead.Since <= PictureStore::ForgetAfterSeconds) return false;
        Drop(found->second);
        warming_.erase(found);
        return true;
    });
}

void DrawnAhead::Drop(const std::shared_ptr<PictureJob>& job) {
    // Not started: never drawn. Drawn: its pixels go with it. Being drawn: held, and counted, until a thread is done.
    if (!store_.workers_->Cancel(job) && !store_.workers_->Done(*job)) droppedAhead_.push_back(job);
}

void DrawnAhead::Clear() {
    warming_.clear();
    movedAhead_.clear();
    droppedAhead_.clear();
}

void DrawnAhead::Restart(double now) {
    for (MovedAhead& ahead : movedAhead_)
        ahead.Since = now;
}

} // namespace engine::render
