// Pixels drawn ahead of need. A screen about to open warms the pictures it will ask for, and the pictures moved for
// room are drawn anew for their holders before they ask for them again; either way the workers draw them and their
// pixels wait here, packed, for the Get that places them. This decides how long such pixels wait and when they go:
// a warm-up's until its Get, a moved picture's while a graphic still names it as it lay and ForgetAfterSeconds at
// most; one let go while a thread draws it is held (and counted) until the thread is done.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/atlas.h"

namespace engine::render {

class DrawnAhead {
public:
    using MadeKey = std::tuple<std::string, int, int>;

    explicit DrawnAhead(PictureStore& store) : store_(store) {}

    // Has the workers draw a picture at this size, its pixels waiting for its Get: later, behind every picture asked
    // for, or at once, ahead of the warmed ones. The job, or none when it is drawn ahead already or missing.
    std::shared_ptr<PictureJob> Draw(const MadeKey& key, PictureStore::ReadFor why, bool later);
    // The job whose pixels wait for this size, or none; Taken once its Get has placed it.
    std::shared_ptr<PictureJob> Find(const MadeKey& key) const;
    void Taken(const MadeKey& key) { warming_.erase(key); }
    // Whether the pixels of this size are drawn, without error, and wait for their Get.
    bool Ready(const MadeKey& key) const;
    // Drawn for the holders of a picture moved for room, who name it by named until they ask for it again.
    void NoteMoved(const MadeKey& key, const std::shared_ptr<PictureJob>& job,
                   const std::weak_ptr<const PictureKey>& named, double now);
    // A screen wants that size too: its pixels wait for a Get as a warm-up's do, whatever becomes of those holders.
    void KeepForAWarmUp(const MadeKey& key);
    // Lets go of what was drawn for the holders of moved pictures that no holder wants any more, and of dropped jobs
    // that a thread has finished.
    void LetGoOfUnwanted();
    // Whether nothing waits here, drawn or being drawn.
    bool Empty() const { return warming_.empty() && droppedAhead_.empty(); }
    // The workers have finished every job: those let go meanwhile are gone.
    void AllDone() { droppedAhead_.clear(); }
    // Forgets everything (with the threads that drew it, or the whole store).
    void Clear();
    // A new world's clock: what was timed by the old one starts now.
    void Restart(double now);
    // Each job whose pixels are held here, for the store's count of what it holds.
    template <class Visit>
    void ForEachHeld(const Visit& visit) const {
        for (const auto& [key, job] : warming_)
            visit(*job);
        for (const std::shared_ptr<PictureJob>& job : droppedAhead_)
            visit(*job);
    }

private:
    // Lets go of a picture drawn ahead that nothing wants any more: its job is taken off the queue, or, while a
    // thread draws it, kept here (and counted as held) until it is done.
    void Drop(const std::shared_ptr<PictureJob>& job);

    PictureStore& store_;
    // Pictures warmed and not yet asked for: their pixels wait in the job.
    std::map<MadeKey, std::shared_ptr<PictureJob>> warming_;
    // Those drawn ahead for the holders of pictures moved for room. They wait while a region still names the picture
    // as it lay (a holder that has not asked for it again: a sprite out of every camera's view, a screen hidden for
    // a frame), for ForgetAfterSeconds of real time at most; then, or once no region names it, Settle lets them go:
    // shown later, their holders have it drawn anew, as they would without the move, rather than it waiting for good
    // for a screen that may never be shown again. A Warm of the same size keeps them as a warm-up's.
    struct MovedAhead {
        MadeKey Key;
        std::weak_ptr<PictureJob> Job;
        std::weak_ptr<const PictureKey> Named;
        double Since = 0; // real seconds, at the move
    };
    std::vector<MovedAhead> movedAhead_;
    std::vector<std::shared_ptr<PictureJob>> droppedAhead_;
};

} // namespace engine::render
