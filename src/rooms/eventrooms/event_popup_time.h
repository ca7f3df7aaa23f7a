// The game-time freeze of the run's choice popups (event rooms, the rest stop, card and bag picks). A popup that closes
// gives time back only when no other choice popup still shows: a free skill that opens the bag's cell reveal as it
// closes must not let the rivals move under the reveal.
#pragma once

namespace marlow {

class BaseHUD;

class EventPopupTime {
public:
    // Time stops unless the realtime rivals keep the clock running.
    static bool ShouldFreezeTime();
    static void Freeze();
    // Time scale 1 when freezing and no other pausing popup than `leaving` shows.
    static void Release(const BaseHUD* leaving);
    // Release only while time is still stopped.
    static void ReleaseIfStillFrozen(const BaseHUD* leaving);
    static bool IsOtherPausingPopupShowing(const BaseHUD* leaving);
};

} // namespace marlow
