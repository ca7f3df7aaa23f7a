// The per-chapter counters, keyed like the lifetime statistics and kept in each chapter's run record. Chapter
// missions read them; the lifetime statistics copy most additions of a chapter run here.
#pragma once

#include <cstdint>
#include <string_view>

namespace marlow {

struct MissionInfo;

class ChapterPlayerStatistics {
public:
    // Adds to the chapter's counter (created at 0) and tells the chapter missions with the id as given. The sum
    // saturates at the 32-bit bounds.
    static void AddStatistic(std::string_view zoneId, std::string_view key, int32_t value);
    // 0 when the id or key is empty or the key is absent (the chapter record is created when missing).
    static int32_t GetStatistic(std::string_view zoneId, std::string_view key);
    // A chapter mission's progress: the counter less startValue (at least 0) when counting from assignment.
    static int32_t GetProgressForMission(std::string_view zoneId, std::string_view triggerId,
                                         const MissionInfo& tierInfo, bool isRestValue, int32_t startValue);
};

} // namespace marlow
