/*
 * Replaces files through a temporary sibling and reads whole files back. WriteFileAtomic first
 * clears old temporaries, then writes, flushes, closes and renames, in that order; a failure
 * before the rename takes effect leaves the old file untouched. A process-wide probe, when set, is
 * called from the write loop.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Written in pieces so that a crash test can stop the program part-way.
constexpr std::size_t PieceBytes = 64 * 1024;

std::function<void(std::size_t)>& Probe() {
    static std::function<void(std::size_t)> probe;
    return probe;
}

// For "save.dat" this gives ".save.dat.tmp-". RemoveLeftovers and the writer must share it, or
// leftovers would not be recognised.
std::string TemporaryPrefix(const fs::path& file) { return "." + file.filename().string() + ".tmp-"; }

// Temporary files of earlier writes that a crash left behind.
void RemoveLeftovers(const fs::path& file) {
    // This matches every temporary of the file, including one still being written, so a file must
    // have one writer at a time.
    const std::string prefix = TemporaryPrefix(file);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error))
        if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), error);
}

// A write may take fewer bytes than asked, so the loop goes on from the count so far. With 150000
// bytes and full writes, the probe sees 65536, 131072 and 150000. Empty content succeeds without a
// write.
bool WriteAll(int fd, std::span<const std::byte> content) {
    std::size_t written = 0;
    while (written < content.size()) {
        const std::size_t piece = std::min(PieceBytes, content.size() - written);
        const ssize_t n = ::write(fd, content.data() + written, piece);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
        if (Probe()) Probe()(written);
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool WriteFileAtomic(const fs::path& file, std::span<const std::byte> content) {
    // A bare file name has no parent path, so "." stands in. The temporary must share the target's
    // folder because a rename cannot cross file systems.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    RemoveLeftovers(fs::path(folder) / file.filename());
    std::string temporary = (folder / (TemporaryPrefix(file) + "XXXXXX")).string();
    // mkostemp replaces the X's inside the string, so from here on it holds the real name. The new
    // file has mode 0600, which the rename carries over.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        engine::Log::Error("[Files] Cannot write '{}': {}", file.string(), std::strerror(errno));
        return false;
    }
    // Used for each failure once the temporary exists: it logs the step and removes the temporary.
    const auto fail = [&](const char* what) {
        const int code = errno;
        engine::Log::Error("[Files] Cannot write '{}' ({}): {}", file.string(), what, std::strerror(code));
        ::unlink(temporary.c_str());
        return false;
    };
    if (!WriteAll(fd, content)) {
        ::close(fd);
        return fail("write");
    }
    // The content must be on disk before the rename, or a power cut could leave the final name on
    // incomplete data.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("flush");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("rename");
    // The rename itself must reach the disk, or a power cut could bring the old name back.
    if (!SyncFolder(folder)) engine::Log::Warning("[Files] Could not flush the folder of '{}'", file.string());
    // Still true when only the folder flush failed, since the new content is already in place.
    return true;
}

bool WriteFileAtomic(const fs::path& file, std::string_view content) {
    return WriteFileAtomic(file, std::as_bytes(std::span(content.data(), content.size())));
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An empty function switches the probe off.
void SetAtomicWriteProbe(std::function<void(std::size_t)> probe) { Probe() = std::move(probe); }

} // namespace platform
