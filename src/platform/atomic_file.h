// Files replaced so that a crash at any moment leaves the old content or the new, never a mix: the new content
// goes to a temporary file in the same folder, is flushed to the disk, and is renamed over the old file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// False, with the reason logged, when the file could not be replaced; the old content then stays.
bool WriteFileAtomic(const std::filesystem::path& file, std::span<const std::byte> content);
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// For crash tests: called after each piece of a temporary file is written, with the bytes written so far.
void SetAtomicWriteProbe(std::function<void(std::size_t written)> probe);

} // namespace platform
