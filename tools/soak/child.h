// A child process of the soak: a program run with its arguments, its output kept in a file, killed when it runs
// past its time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace soak {

struct ChildResult {
    enum class End { Exited, Signalled, TimedOut, NotStarted };
    End How = End::NotStarted;
    // The exit code, or the signal's number.
    int Code = 0;
    // What it printed on both streams, and the command line that started it.
    std::string Output;
    std::string Command;

    bool Succeeded() const { return How == End::Exited && Code == 0; }
    bool KilledBy(int signal) const { return How == End::Signalled && Code == signal; }
    // "exit 1", "signal 9", "no end within 300 s".
    std::string Describe() const;
    // The last lines of the output, for a report.
    std::string Tail(size_t lines = 25) const;
};

ChildResult RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     double timeoutSeconds, const std::filesystem::path& outputFile);

// The playtest tool beside this program.
std::filesystem::path PlaytestBesideMe();

// Writes a text file; false when it could not.
bool WriteText(const std::filesystem::path& file, const std::string& text);
// The whole file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

} // namespace soak
