/*
 * Checks a link's length, characters and scheme, then passes it to a replaceable opener or, when
 * none is set, starts xdg-open as a child process. Open runs the check before either path, so an
 * opener set for tests receives just the links that the desktop would get. The opener is shared
 * static state without a lock.
 */
#include "platform/links.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace platform {
namespace {

constexpr std::array AllowedSchemes = {"http", "https", "mailto", "market"};
constexpr std::size_t MaxLinkLength = 8192;

Links::Opener& CurrentOpener() {
    static Links::Opener opener;
    return opener;
}

// True means that the handler was started, not that it managed to open the link.
bool OpenOnDesktop(const std::string& url) {
    // An argument vector, never a command line: the link cannot become part of a command.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number directly instead of setting
    // errno.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::Log::Warning("[Platform] Could not start the desktop's link handler: {}", std::strerror(error));
        return false;
    }
    // Collects the handler's exit so it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace

bool Links::IsAllowed(std::string_view url) {
    if (url.empty() || url.size() > MaxLinkLength) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    const std::size_t colon = url.find(':');
    // Needs a scheme before the colon: "example.com" and ":80" are both refused.
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(AllowedSchemes.begin(), AllowedSchemes.end(), scheme) != AllowedSchemes.end();
}

bool Links::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        engine::Log::Warning("[Platform] Refused to open the link '{}': only http, https, mailto and market links open",
                             url.substr(0, 200));
        return false;
    }
    // Copied because a string_view need not end in a null, which the argument vector requires.
    const std::string link(url);
    engine::Log::Info("[Platform] Opening the link '{}'", link);
    if (const auto& opener = CurrentOpener()) return opener(link);
    return OpenOnDesktop(link);
}

void Links::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

} // namespace platform
