// The one file format of the stand-ins that record what the game sent: one JSON object a line, in the data folder,
// kept under a size bound by dropping its oldest half. The last records also stay in memory, for tests to read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::vendors {

// Appends the line (without its newline) to the file in the data folder. A failed write is logged, never thrown.
void AppendJsonLine(std::string_view fileName, std::string_view line, size_t maxBytes);
// The file's lines, oldest first; empty when it does not exist.
std::vector<std::string> ReadJsonLines(std::string_view fileName);

// How many of the last records each stand-in keeps in memory besides its file. The game reads none of them, so by
// default they keep only a few (at 512 each, four stand-ins held about a megabyte for good once a few runs had
// filled them); tests, which read what the game sent, raise the limit. A lower limit drops the oldest at the next
// record.
inline constexpr size_t DefaultRecentRecords = 16;
void SetRecentRecords(size_t records);
size_t RecentRecords();

// Adds the record to those kept in memory, the oldest going past RecentRecords().
template <class Record>
void KeepRecent(std::vector<Record>& recent, Record record) {
    recent.push_back(std::move(record));
    if (recent.size() > RecentRecords()) recent.erase(recent.begin(), recent.end() - std::ptrdiff_t(RecentRecords()));
}

} // namespace platform::vendors
