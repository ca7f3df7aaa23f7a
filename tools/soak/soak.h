// The two soaks: kills at random frames, and damaged files. Each returns the process's exit code: 0 when the game
// came through every round, 1 at the first fault (reported on standard error with the child's last lines).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soak {

struct SoakOptions {
    int Rounds = 10;
    uint64_t Seed = 1;
    // The profiles played: "early", "mid", "late", in turn.
    std::vector<std::string> Stages{"early", "mid", "late"};
    // The kill comes at a frame from 1 to this (60 a game second); the profile goes on from one kill to the next, so
    // that the kills fall in runs, on results and in claims.
    int MaxKillFrame = 4800;
    // Kills: how many games play at once, each on its own profile (at most one a stage).
    int Jobs = 1;
    // Where the data folders go; empty: a temporary folder, removed at the end unless a round failed.
    std::filesystem::path WorkFolder;
};

int RunKills(const SoakOptions& options);
int RunDamage(const SoakOptions& options);

// The profile of each stage, made once in its own data folder: false with the child's output when it failed.
bool MakeProfile(const std::filesystem::path& folder, const std::string& stage, std::string& error);
// A fresh work folder (or the one asked for).
std::filesystem::path WorkFolderFor(const SoakOptions& options, const char* what);
// Seconds since 1970.
int64_t UnixSeconds(std::chrono::system_clock::time_point time);
// Real seconds since a moment, and how many an hour `count` in that time makes ("in 12.5 min, 96 an hour").
double SecondsSince(std::chrono::steady_clock::time_point since);
std::string PaceOf(int count, std::chrono::steady_clock::time_point since);

} // namespace soak
