/*
 * Judges reachability from the state of the network interfaces, without sending anything. A
 * pretended state, held in an atomic, takes precedence over the interfaces.
 */
#include "platform/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <string_view>

namespace platform {
namespace {

// -1: nothing pretended; otherwise a Reachability.
std::atomic<int> pretended{-1};

// Goes by the interface name's prefix: "wwan0" counts as a carrier, "eth0" and "wlan0" do not.
bool IsCarrierInterface(std::string_view name) {
    return name.starts_with("wwan") || name.starts_with("rmnet") || name.starts_with("ppp") || name.starts_with("usb");
}

Reachability FromInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::None;
    Reachability found = Reachability::None;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface may be listed without an address, and reading its family would then
        // dereference null.
        if (!entry->ifa_addr || !entry->ifa_name) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (IsCarrierInterface(entry->ifa_name)) {
            // A local network wins whatever the order of entries: carrier is recorded only while
            // nothing was found, and the other branch overwrites it.
            if (found == Reachability::None) found = Reachability::Carrier;
        } else {
            found = Reachability::LocalArea;
        }
    }
    freeifaddrs(list);
    return found;
}

} // namespace

Reachability Network::Current() {
    const int state = pretended.load();
    if (state >= 0) return static_cast<Reachability>(state);
    return FromInterfaces();
}

// Stores the enumerator's number, so None becomes 0 and stays distinct from -1, which means
// nothing is pretended.
void Network::Pretend(std::optional<Reachability> state) { pretended = state ? static_cast<int>(*state) : -1; }

} // namespace platform
