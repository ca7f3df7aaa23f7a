// A resource store of the test's own: files written into a temporary folder stand in for the shipped data until
// the object goes, when the game's store comes back.
#pragma once

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "platform/data_folder.h"
#include "platform/resource_store.h"

namespace testsupport {

class TempResources {
public:
    TempResources() : saved_(platform::ResourceStore::Main()) {
        root_ = platform::DataFolder::Path() / "test-resources";
        std::filesystem::create_directories(root_);
        platform::ResourceStore::SetMain(platform::ResourceStore({root_}));
    }
    ~TempResources() { platform::ResourceStore::SetMain(saved_); }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    // Writes the file at the resource path ("Localization/Localization.csv").
    void Write(std::string_view path, std::string_view content) const {
        const auto file = root_ / std::string(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    void Write(std::string_view path, std::span<const std::byte> content) const {
        const auto file = root_ / std::string(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    platform::ResourceStore saved_;
    std::filesystem::path root_;
};

} // namespace testsupport
