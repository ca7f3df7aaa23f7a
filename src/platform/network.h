// Whether the machine can reach a network, and how: the desktop's stand-in for a phone's reachability report.
// A test or the playtest tool can pretend to be offline (or on a carrier's network).
#pragma once

#include <optional>

namespace platform {

enum class Reachability {
    None,      // no network at all
    Carrier,   // through a mobile carrier's data network
    LocalArea, // through a local network (wired or wireless)
};

class Network {
public:
    // The pretended state when one is set, else what the machine's interfaces say: any interface that is up and
    // not the loopback counts; mobile broadband modems count as the carrier.
    static Reachability Current();
    static bool Reachable() { return Current() != Reachability::None; }
    // Pretends a state from now on (none: the machine's own again). Any thread.
    static void Pretend(std::optional<Reachability> state);
};

} // namespace platform
