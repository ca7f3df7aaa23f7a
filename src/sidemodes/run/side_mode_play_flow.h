// The start button of a side mode with a run: checks that no run plays, starts the stage (ticket spent, play
// counted, profile saved), asks the launcher for the run, and when the run reports back settles it into the
// progress.
#pragma once

#include <memory>
#include <string_view>

#include "sidemodes/run/side_mode_run_types.h"
#include "sidemodes/system/side_mode_config.h"

namespace marlow {

class SideModePlayFlow {
public:
    static constexpr std::string_view FarmBPCode = "VedidazuvUvuvi";
    static constexpr std::string_view FarmGoldCode = "DivuRavi";

    static bool TryGetMode(std::string_view code, SideModeType& mode);
    static bool HasGameplay(std::string_view code) {
        SideModeType mode{};
        return TryGetMode(code, mode);
    }
    static SideModeStartResult TryStart(std::string_view code);
    // The stage and code come from the start, not from the result.
    static void OnRunFinished(std::string_view code, int stage, const std::shared_ptr<SideModeRunResult>& result);
    static int CountBlueprints(const SideModeRunResult* result);
};

} // namespace marlow
