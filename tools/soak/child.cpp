/*
 * Starts a program with fork and execv, sends both of its output streams to one file, and polls
 * until it ends or its time runs out. RunChild blocks its caller throughout and reads the file
 * back only once the child has been reaped. How then decides what Code means: an exit status, a
 * signal number, or nothing.
 */
#include "soak/child.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace soak {
namespace {

constexpr auto PollInterval = std::chrono::milliseconds(20);

} // namespace

std::string ChildResult::Describe() const {
    switch (How) {
    case End::Exited:
        return fmt::format("exit {}", Code);
    case End::Signalled:
        return fmt::format("signal {} ({})", Code, strsignal(Code));
    case End::TimedOut:
        return "no end within its time";
    case End::NotStarted:
        break;
    }
    return "not started";
}

// Counts one newline more than asked, because the output's own last newline is the first one
// found. For "a\nb\n" and one line, it stops at the newline after "a" and returns "\nb\n".
std::string ChildResult::Tail(size_t lines) const {
    size_t at = Output.size();
    for (size_t found = 0; at > 0 && found <= lines; --at)
        if (Output[at - 1] == '\n') ++found;
    return Output.substr(at);
}

ChildResult RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     double timeoutSeconds, const std::filesystem::path& outputFile) {
    ChildResult result;
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, so words must be complete before this loop
    // and outlive the execv.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
        result.Command += (result.Command.empty() ? "" : " ") + word;
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        // The copies dup2 makes don't inherit O_CLOEXEC, so the two streams survive execv while
        // this descriptor closes.
        const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails, which the parent sees as Exited with code 127. _exit
        // skips flushing the stdio buffers copied from the parent, which would print their text
        // twice.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL can't be caught, so this blocking wait ends and leaves no zombie.
            waitpid(pid, &status, 0);
            result.How = ChildResult::End::TimedOut;
            result.Output = ReadText(outputFile);
            return result;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    if (WIFEXITED(status)) {
        result.How = ChildResult::End::Exited;
        result.Code = WEXITSTATUS(status);
    } else {
        result.How = ChildResult::End::Signalled;
        result.Code = WTERMSIG(status);
    }
    result.Output = ReadText(outputFile);
    return result;
}

std::filesystem::path PlaytestBesideMe() {
    std::error_code error;
    const std::filesystem::path me = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : me.parent_path()) / "playtest";
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace soak
