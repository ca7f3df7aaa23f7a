// Facts about the device and the app, and the device's vibration. A desktop has no motor: a vibration request is
// logged and counted so that tests and the playtest tool can see it.
#pragma once

#include <string>

namespace platform {

class Device {
public:
    // The computer's model as its firmware names it ("ThinkPad X1"), else "Linux PC".
    static std::string Model();
    // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64"
    static std::string OperatingSystem();
    // The user's language as a lower-case code ("en", "ru", "pt") from LC_ALL, LC_MESSAGES or LANG; "en" without one.
    static std::string Language();
    // The decimal separator of the user's number format, from LC_ALL, LC_NUMERIC or LANG: what the system's locale
    // says when it has the locale, else what the language writes (a comma for "pt_BR" or "ru_RU"); '.' without one.
    static char DecimalSeparator();
    // The display's dots per inch as the system reports them; 0 when it reports none (no display is open, or the
    // display is drawn offscreen).
    static float ScreenDpi();
    // Makes ScreenDpi report this value instead (tests); a negative value ends the override.
    static void OverrideScreenDpi(float dpi);
    // Stable for this app on this machine, and not the machine's own id: an MD5 of it with the package identifier.
    static std::string UniqueId();

    static std::string AppVersion();  // "1.0.0"
    static std::string PackageId();   // reverse-domain identifier of the app
    static std::string ProductName(); // "Marlow"

    // Blocks of 256 KB and more (pictures' pixels, large pictures laid out for their textures, atlas pages waiting to
    // be drawn) come from the system and go back to it when freed, instead of leaving holes in the heap that the
    // process goes on holding. Once, at the start.
    static void ReturnLargeBlocksWhenFreed();
    // Gives the system back the heap's pages that hold nothing but free space, in every thread's arena: a phone's
    // allocator does so by itself, and the system counts those pages as the app's until then. For the moments when
    // much was just freed (a run over, the app sent to the background); it takes a few milliseconds at most.
    static void ReturnFreePages();
    // How often the game asked for that since the start, and the longest it took.
    static int FreePagesReturns();
    static double LongestFreePagesReturnMilliseconds();

    static void Vibrate();
    // Vibrations requested since the start (or since the last reset).
    static int VibrationCount();
    static void ResetVibrationCount();
};

} // namespace platform
