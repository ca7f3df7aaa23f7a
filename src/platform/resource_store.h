// The files shipped with the game, addressed by resource path ("Configs/GameConfig", "HUD/PopupMessage.json").
// A store looks in its roots in order: the data folder and the folder of files the build generates (sounds).
// No path leaves the store: absolute paths, "..", and links that resolve outside a root are refused.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ResourceStore {
public:
    explicit ResourceStore(std::vector<std::filesystem::path> roots);

    // The game's store: "data" and "generated" beside the executable, or one or two folders up (tools, tests).
    static ResourceStore& Main();
    static void SetMain(ResourceStore store);

    const std::vector<std::filesystem::path>& Roots() const { return roots_; }

    // The file of a resource path: the file of exactly that name, else the one whose name without its extension is
    // the last part of the path, preferring `extensions` in their order (".json"), else the first by name.
    std::optional<std::filesystem::path> Find(std::string_view path,
                                              const std::vector<std::string>& extensions = {}) const;
    bool Exists(std::string_view path, const std::vector<std::string>& extensions = {}) const;
    std::optional<std::string> ReadText(std::string_view path, const std::vector<std::string>& extensions = {}) const;
    std::optional<std::vector<std::byte>> ReadBytes(std::string_view path,
                                                    const std::vector<std::string>& extensions = {}) const;

    // Resource paths (with extensions) of every file under the folder and its subfolders, sorted; with
    // `extensions`, only files that have one of them. A file in an earlier root hides one of the same path later.
    std::vector<std::string> List(std::string_view folder, const std::vector<std::string>& extensions = {}) const;

    // A relative path of plain names joined by "/": no "..", ".", empty parts, backslashes or control characters.
    static bool IsSafePath(std::string_view path);

private:
    std::vector<std::filesystem::path> roots_; // canonical
};

} // namespace platform
