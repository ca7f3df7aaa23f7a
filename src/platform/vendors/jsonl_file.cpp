/*
 * Appends lines to files in the data folder, cuts a file back once it outgrows its limit, and
 * reads the lines back. It also holds the process-wide count of records that KeepRecent leaves in
 * memory.
 */
#include "platform/vendors/jsonl_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "platform/data_folder.h"

namespace platform::vendors {
namespace {

size_t recentRecords = DefaultRecentRecords;

// Keeps the newer half of the file, cut at a line break.
void Shrink(const std::filesystem::path& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    std::string text = buffer.str();
    if (text.size() <= maxBytes) return;
    // With maxBytes 100 and 130 bytes of text the search starts at byte 80, and what follows the
    // next line break is kept, so no partial line remains. If no line starts after that point, the
    // file ends up empty.
    size_t cut = text.size() - maxBytes / 2;
    cut = text.find('\n', cut);
    text = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

void AppendJsonLine(std::string_view fileName, std::string_view line, size_t maxBytes) {
    const std::filesystem::path path = DataFolder::Path() / std::string(fileName);
    {
        // The inner block closes the stream, so the size read below includes the new line.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!out) {
            engine::Log::Warning("[Vendors] Cannot write {}", path.string());
            return;
        }
        out << line << '\n';
    }
    std::error_code error;
    // The error_code overload does not throw; if the size cannot be read, shrinking is skipped.
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes) Shrink(path, maxBytes);
}

std::vector<std::string> ReadJsonLines(std::string_view fileName) {
    std::vector<std::string> lines;
    std::ifstream in(DataFolder::Path() / std::string(fileName), std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// At least one, so KeepRecent always keeps the record it has just added.
void SetRecentRecords(size_t records) { recentRecords = std::max<size_t>(records, 1); }
size_t RecentRecords() { return recentRecords; }

} // namespace platform::vendors
