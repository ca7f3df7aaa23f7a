// The one file format of the stand-ins that record what the game sent: one JSON object a line, in the data folder,
// kept under a size bound by dropping its oldest half.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::vendors {

// Appends the line (without its newline) to the file in the data folder. A failed write is logged, never thrown.
void AppendJsonLine(std::string_view fileName, std::string_view line, size_t maxBytes);
// The file's lines, oldest first; empty when it does not exist.
std::vector<std::string> ReadJsonLines(std::string_view fileName);

} // namespace platform::vendors
