/*
 * Finds and reads resource files by relative path across an ordered list of root folders. A path
 * is first checked as text, then looked up in each root, and a hit counts only if its real
 * location, with symbolic links resolved, is still inside that root. ReadText, ReadBytes and
 * Exists go through Find, while List walks the folders itself with the same containment check. The
 * main store is built from folders near the executable on first use, unless SetMain supplied one
 * earlier.
 */
#include "platform/resource_store.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Folders above the executable that may hold the data folder: the build folder for the game, tools and tests.
constexpr int FolderLevelsSearched = 3;

// Compares whole path components, not characters, so /game/data2/a is not inside /game/data. Both
// paths must already be resolved for the answer to mean anything.
bool Inside(const fs::path& file, const fs::path& root) {
    auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return rootEnd == root.end();
}

// The real location of a file in a root, provided that it is a regular file and stays inside the root.
std::optional<fs::path> Contained(const fs::path& candidate, const fs::path& root) {
    std::error_code error;
    if (!fs::is_regular_file(candidate, error)) return std::nullopt;
    // Resolves symbolic links, so that a link within the root pointing elsewhere is caught by the
    // next check.
    const fs::path real = fs::canonical(candidate, error);
    if (error) return std::nullopt;
    if (!Inside(real, root)) {
        engine::Log::Error("[Resources] Refused '{}': it leads outside the resource store", candidate.string());
        return std::nullopt;
    }
    return real;
}

bool HasExtension(const fs::path& file, const std::vector<std::string>& extensions) {
    if (extensions.empty()) return true;
    // Includes the dot, and the comparison is case-sensitive: the list must say ".png", which does
    // not match "A.PNG".
    const std::string extension = file.extension().string();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::optional<fs::path> FindInRoot(const fs::path& root, const fs::path& relative,
                                   const std::vector<std::string>& extensions) {
    // An exact name wins, and the extension list is not consulted for it.
    if (auto exact = Contained(root / relative, root)) return exact;
    const fs::path folder = (root / relative).parent_path();
    const std::string name = relative.filename().string();
    std::error_code error;
    if (!fs::is_directory(folder, error)) return std::nullopt;
    std::vector<fs::path> matches;
    // Matches a name given without extension: "icons/star" finds star.png, but not star.big.png,
    // whose stem is "star.big".
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().stem() == name && entry.path().has_extension() && HasExtension(entry.path(), extensions))
            matches.push_back(entry.path());
    // Directory order is unspecified; sorting makes the choice repeatable.
    std::sort(matches.begin(), matches.end());
    // The caller's order of extensions is the order of preference: with {".ogg", ".wav"}, an .ogg
    // file is taken even if a .wav one exists.
    for (const auto& extension : extensions)
        for (const auto& match : matches)
            if (match.extension() == extension)
                if (auto found = Contained(match, root)) return found;
    // Serves an empty extension list, where the first match by path wins: star.jpg before
    // star.png.
    for (const auto& match : matches)
        if (auto found = Contained(match, root)) return found;
    return std::nullopt;
}

std::optional<fs::path> ExecutableFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return self.parent_path();
}

std::vector<fs::path> DefaultRoots() {
    auto folder = ExecutableFolder();
    // Three levels count the executable's own folder: for /opt/game/build/bin/tool it tries
    // build/bin, build and then game.
    for (int level = 0; folder && level < FolderLevelsSearched; ++level, folder = folder->parent_path()) {
        std::error_code error;
        // Only "data" has to exist. "generated" is added unchecked, and while it is missing it
        // simply yields no files.
        if (fs::is_directory(*folder / "data", error)) return {*folder / "data", *folder / "generated"};
    }
    engine::Log::Error("[Resources] No data folder beside the executable; the game has no resources");
    return {};
}

std::optional<ResourceStore>& MainStore() {
    static std::optional<ResourceStore> store;
    return store;
}

} // namespace

ResourceStore::ResourceStore(std::vector<fs::path> roots) {
    for (auto& root : roots) {
        std::error_code error;
        // Roots are made absolute and resolved once, because Inside compares them with canonical
        // file paths; an unresolved link in a root would make its files look as if they were
        // outside. The weak form accepts a root that does not exist yet.
        fs::path real = fs::weakly_canonical(fs::absolute(root, error), error);
        roots_.push_back(error ? root : real);
    }
}

ResourceStore& ResourceStore::Main() {
    auto& store = MainStore();
    if (!store) store.emplace(DefaultRoots());
    return *store;
}

// Called before the first Main, this also avoids the search for the default folders.
void ResourceStore::SetMain(ResourceStore store) { MainStore() = std::move(store); }

// Looks at the text alone and never at the disk. Bytes from 0x80 up pass, so UTF-8 names are
// allowed.
bool ResourceStore::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\') return false;
    std::size_t at = 0;
    while (at <= path.size()) {
        // Without another slash, find gives npos and min turns it into the end of the path. For
        // "a/" the parts are "a" and an empty one ending at size 2, which is accepted as a
        // trailing slash.
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view part = path.substr(at, slash - at);
        if (part.empty() && slash != path.size()) return false; // "a//b"; a trailing "/" is allowed
        if (part == "." || part == "..") return false;
        at = slash + 1;
    }
    return true;
}

std::optional<fs::path> ResourceStore::Find(std::string_view path, const std::vector<std::string>& extensions) const {
    // A trailing slash passes IsSafePath for the sake of folders, but cannot name a file. The
    // empty path is refused by IsSafePath first, so back() is not called on it.
    if (!IsSafePath(path) || path.back() == '/') {
        engine::Log::Error("[Resources] Refused the resource path '{}'", path);
        return std::nullopt;
    }
    const fs::path relative{std::string(path)};
    // Roots are tried in order, so an earlier root wins even when it matches by stem and a later
    // one has the exact name.
    for (const auto& root : roots_)
        if (auto found = FindInRoot(root, relative, extensions)) return found;
    return std::nullopt;
}

bool ResourceStore::Exists(std::string_view path, const std::vector<std::string>& extensions) const {
    return Find(path, extensions).has_value();
}

std::optional<std::string> ResourceStore::ReadText(std::string_view path,
                                                   const std::vector<std::string>& extensions) const {
    const auto file = Find(path, extensions);
    if (!file) return std::nullopt;
    // Opened at its end, so that tellg gives the size; binary mode keeps the bytes as they are.
    std::ifstream in(*file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // In one read: a character at a time, reading the sounds took a second of every start under the sanitizers.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    // A file that shrank since it was measured fails here rather than returning padded text. An
    // empty file gives empty text, not nullopt.
    if (!in.read(text.data(), size)) return std::nullopt;
    return text;
}

std::optional<std::vector<std::byte>> ResourceStore::ReadBytes(std::string_view path,
                                                               const std::vector<std::string>& extensions) const {
    auto text = ReadText(path, extensions);
    if (!text) return std::nullopt;
    std::vector<std::byte> bytes(text->size());
    std::transform(text->begin(), text->end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

std::vector<std::string> ResourceStore::List(std::string_view folder,
                                             const std::vector<std::string>& extensions) const {
    // Trailing slashes are dropped, so "icons/" and "icons" list the same; an empty folder means
    // the whole of each root.
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    if (!folder.empty() && !IsSafePath(folder)) {
        engine::Log::Error("[Resources] Refused the resource folder '{}'", folder);
        return {};
    }
    // A path present in several roots is listed once, and the result comes out sorted.
    std::set<std::string> found;
    for (const auto& root : roots_) {
        const fs::path start = folder.empty() ? root : root / fs::path(std::string(folder));
        std::error_code error;
        if (!fs::is_directory(start, error)) continue;
        const fs::path realStart = fs::canonical(start, error);
        // A folder that is a link leading out of its root is skipped before it is walked.
        if (error || !Inside(realStart, root)) continue;
        for (auto it = fs::recursive_directory_iterator(start, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (!HasExtension(it->path(), extensions) || !Contained(it->path(), root)) continue;
            // Names are relative to the root, not to the folder asked for, so "icons/star.png" can
            // be passed straight to Find.
            found.insert(it->path().lexically_relative(root).generic_string());
        }
    }
    return {found.begin(), found.end()};
}

} // namespace platform
