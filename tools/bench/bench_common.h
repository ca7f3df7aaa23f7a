// What the benches share: the CPU clock they measure with and the size of the largest building they generate.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "campaign/model/campaign_config.h"
#include "campaign/sizes/building_layout_catalog.h"
#include "foundation/config/config_helpers.h"

namespace bench {

struct LevelSize {
    int Width = 0;
    int Height = 0;
};

// The largest building a level of the shipped campaign asks for: the widest and the tallest of every level's size
// range, or of its authored layout. Read once; the benches cannot measure without the campaign document.
inline LevelSize LargestShippedLevel() {
    static const LevelSize largest = [] {
        constexpr const char* Document = "Configs/CampaignConfig";
        const auto text = marlow::config_detail::ReadDocument(Document);
        engine::json::Status status;
        const auto campaign =
            text ? marlow::config_detail::Deserialize<marlow::CampaignConfig>(*text, Document, status) : nullptr;
        LevelSize size;
        if (campaign)
            for (const auto& [chapterId, chapter] : campaign->Chapters)
                for (const auto& [levelKey, level] : chapter.Levels) {
                    std::shared_ptr<const marlow::NamedBuildingLayout> layout;
                    if (level.UsesFixedBuildingLayout() &&
                        marlow::BuildingLayoutCatalogSO::TryGetLayout(level.BuildingLayoutId, layout)) {
                        size.Width = std::max(size.Width, int(layout->Layout.Width));
                        size.Height = std::max(size.Height, int(layout->Layout.Height));
                        continue;
                    }
                    int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
                    level.ResolveBuildingSizePreset().GetSizeMapRange(minWidth, maxWidth, minHeight, maxHeight);
                    size.Width = std::max(size.Width, maxWidth);
                    size.Height = std::max(size.Height, maxHeight);
                }
        if (size.Width < 1 || size.Height < 1) {
            std::fprintf(stderr, "bench: no level size in %s.json\n", Document);
            std::exit(EXIT_FAILURE);
        }
        return size;
    }();
    return largest;
}

inline const int LargestWidth = LargestShippedLevel().Width;
inline const int LargestHeight = LargestShippedLevel().Height;

// Milliseconds of CPU this thread has used: the budgets are CPU time, so a busy machine does not fail a bench.
inline double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) * 1e-6;
}

// What the kernel's scheduler says of the calling thread since it started: milliseconds it ran on a CPU and
// milliseconds it was ready to run but waited for one. The wall time beside neither it spent asleep (a lock, a disk,
// another thread). Unknown (both negative) where the kernel does not say.
struct Schedule {
    double RunMs = -1;
    double ReadyMs = -1;
    bool Known() const { return RunMs >= 0; }
};

inline Schedule ThreadSchedule() {
    std::ifstream stat("/proc/thread-self/schedstat");
    double run = 0, ready = 0;
    if (!(stat >> run >> ready)) return {};
    return {run * 1e-6, ready * 1e-6};
}

} // namespace bench
