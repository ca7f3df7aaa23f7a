/*
 * Answers questions about the machine by reading firmware files, environment variables, uname and
 * SDL, and controls when glibc gives heap memory back. Lookups fall through an ordered list of
 * sources and end in a fixed default, so a missing file or variable yields a usable answer, not an
 * error. Counters, the longest trim time and the DPI override live in file-level atomics shared by
 * all callers. The setting for large blocks affects later allocations, so it belongs before the
 * first big ones.
 */
#include "platform/device.h"

#include <SDL.h>
#include <langinfo.h>
#include <locale.h>
#include <malloc.h>
#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "engine/core/log.h"
#include "platform/md5.h"

namespace platform {
namespace {

constexpr const char* AppVersionName = "1.0.0";
// Part of the text hashed by UniqueId: changing it changes the identifier on every machine.
constexpr const char* AppPackageId = "com.marlow.game";
constexpr const char* AppProductName = "Marlow";

std::atomic<int> vibrations{0};
std::atomic<int> freePagesReturns{0};
std::atomic<double> longestFreePagesReturn{0};

std::string Trimmed(std::string text) {
    // Takes unsigned char because std::isspace is undefined for negative values, which a plain
    // char above 0x7F can be.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() turns the reverse iterator into the position just after the last non-space character,
    // so the erase keeps that character. Blank text is already empty by now, and the erase does
    // nothing.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// A file that is missing or unreadable gives an empty string, the same as a blank first line;
// callers test for empty to try their next source.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

// The value of NAME="..." in /etc/os-release.
std::string OsReleaseValue(const std::string& name) {
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        // The "=" is part of the match, so asking for VERSION does not stop at VERSION_ID=.
        if (!line.starts_with(name + "=")) continue;
        std::string value = line.substr(name.size() + 1);
        // The length check keeps a lone quote from making size() - 2 wrap around. A quoted
        // "Debian" is 8 characters, and substr(1, 6) leaves the bare word.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

std::string Device::Model() {
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    const std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    if (product.empty()) return "Linux PC";
    // Avoids naming the vendor twice: vendor "Acme" with product "Z1" gives "Acme Z1", while
    // product "Acme Z1" stays as it is.
    return vendor.empty() || product.starts_with(vendor) ? product : vendor + " " + product;
}

std::string Device::OperatingSystem() {
    std::string name = OsReleaseValue("PRETTY_NAME");
    utsname system{};
    // If uname fails, the distribution's name stands alone; if both sources fail, the result is
    // "Linux".
    if (uname(&system) == 0) {
        const std::string kernel = std::string(system.sysname) + " " + system.release;
        name = name.empty() ? kernel : name + ", " + kernel;
    }
    return name.empty() ? "Linux" : name;
}

std::string Device::Language() {
    // The first variable that is set and not empty decides, even when it names no language:
    // LC_ALL=C with LANG=ru_RU gives "en".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string code;
        // Stops at the first character that is not a letter, so "pt_BR.UTF-8" becomes "pt" and
        // "C.UTF-8" becomes "c", which the length check below turns into "en".
        for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        // "C" and "POSIX" name no language.
        if (code.size() < 2 || code == "posix") return "en";
        return code;
    }
    return "en";
}

char Device::DecimalSeparator() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // Builds a separate locale object, leaving the process's global locale and its number
        // formatting untouched. It fails when the system lacks the named locale, and the language
        // table below decides then.
        if (locale_t locale = newlocale(LC_NUMERIC_MASK, value, static_cast<locale_t>(nullptr))) {
            const char* radix = nl_langinfo_l(RADIXCHAR, locale);
            // The text belongs to the locale object, so the character is copied out before
            // freelocale.
            const char separator = radix && *radix ? radix[0] : '.';
            freelocale(locale);
            return separator;
        }
        // Same reduction as in Language: "pt_BR" becomes "pt", found in the table, so ','; "en_US"
        // becomes "en", not found, so '.'.
        std::string code;
        for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        // The languages whose numbers are written with a decimal comma.
        static constexpr std::string_view CommaLanguages[] = {
            "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fr", "gl",
            "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "nb", "nl", "nn",
            "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};
        return std::find(std::begin(CommaLanguages), std::end(CommaLanguages), code) != std::end(CommaLanguages) ? ','
                                                                                                                 : '.';
    }
    return '.';
}

std::string Device::UniqueId() {
    std::string machine = FirstLine("/etc/machine-id");
    if (machine.empty()) machine = FirstLine("/var/lib/dbus/machine-id");
    // Last resort without a machine id: the host name, so the identifier then changes when the
    // machine is renamed.
    if (machine.empty()) {
        utsname system{};
        machine = uname(&system) == 0 ? system.nodename : "unknown";
    }
    return Md5Hex(machine + ":" + AppPackageId);
}

std::string Device::AppVersion() { return AppVersionName; }
std::string Device::PackageId() { return AppPackageId; }
std::string Device::ProductName() { return AppProductName; }

void Device::ReturnLargeBlocksWhenFreed() {
#ifdef __GLIBC__
    // A fixed threshold: the allocator's own one rises with every large block freed, until pages of pixels stay in
    // the heap for good. At a megabyte, the pictures laid out below it left 4 to 5 MB more of the heap resident after
    // a run, and no frame was slower at this one.
    constexpr int LargeBlockBytes = 256 << 10;
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
#endif
}

// Without glibc the trim is compiled out, yet the call is still timed and counted.
void Device::ReturnFreePages() {
    const auto start = std::chrono::steady_clock::now();
#ifdef __GLIBC__
    // No padding kept at the top: what the game allocates next takes fresh pages, which costs less than holding them.
    malloc_trim(0);
#endif
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (took > longestFreePagesReturn.load()) longestFreePagesReturn = took;
    ++freePagesReturns;
}

int Device::FreePagesReturns() { return freePagesReturns.load(); }
double Device::LongestFreePagesReturnMilliseconds() { return longestFreePagesReturn.load(); }

void Device::Vibrate() {
    // Takes the number from the increment itself, so concurrent requests log different numbers.
    const int count = ++vibrations;
    engine::Log::Info("[Device] Vibrate (request {})", count);
}

int Device::VibrationCount() { return vibrations.load(); }
void Device::ResetVibrationCount() { vibrations = 0; }

namespace {
// Negative means no override; 0 is a valid override and makes ScreenDpi report an unknown density.
std::atomic<float> screenDpiOverride{-1};
} // namespace

void Device::OverrideScreenDpi(float dpi) { screenDpiOverride = dpi; }

float Device::ScreenDpi() {
    if (const float overridden = screenDpiOverride.load(); overridden >= 0) return overridden;
    // Display queries need SDL's video subsystem, so without it the answer is 0 and SDL is not
    // asked.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
    float diagonal = 0;
    // Asks about the first display and uses its diagonal density; the horizontal and vertical ones
    // are not requested.
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal > 0 ? diagonal : 0;
}

} // namespace platform
