// Test doubles for remote configuration and the resource store: a remote source whose values the test sets, and a
// resource store of files written into a temporary folder for the length of one test.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "foundation/config/remote_config_overrides.h"
#include "foundation/config/remote_config_source.h"
#include "platform/data_folder.h"
#include "platform/resource_store.h"

namespace testsupport {

class FakeRemoteConfig : public marlow::RemoteConfigSource {
public:
    bool Enabled = true;
    bool InitSuccess = true;
    bool FetchFinished = true;
    int Version = 7;
    std::map<std::string, std::string, std::less<>> Values;
    marlow::AppUpdateConfigData AppUpdate;

    bool FirebaseRemoteconfig() const override { return Enabled; }
    bool IsInitSuccess() const override { return InitSuccess; }
    bool IsFetchRemoteConfigFinish() const override { return FetchFinished; }
    int64_t localConfigVersion() const override { return Version; }
    std::string GetRemoteConfigValue(std::string_view key) const override {
        auto found = Values.find(key);
        return found == Values.end() ? std::string() : found->second;
    }
    const marlow::AppUpdateConfigData& AppUpdateConfig() const override { return AppUpdate; }

    // Makes a new source current for the test; cleared again by ~RemoteScope.
    static std::shared_ptr<FakeRemoteConfig> Install() {
        auto fake = std::make_shared<FakeRemoteConfig>();
        marlow::RemoteConfigSource::SetCurrent(fake);
        marlow::RemoteConfigOverrides::ResetForTests();
        return fake;
    }
};

// Clears the remote source when the test ends.
struct RemoteScope {
    ~RemoteScope() {
        marlow::RemoteConfigSource::SetCurrent(nullptr);
        marlow::RemoteConfigOverrides::ResetForTests();
    }
};

// The main resource store replaced by one folder of the test's own files; the game's store comes back afterwards.
class ScopedResourceStore {
public:
    ScopedResourceStore() : saved_(platform::ResourceStore::Main()) {
        root_ = platform::DataFolder::Path() / "resources";
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        platform::ResourceStore::SetMain(platform::ResourceStore({root_}));
    }
    ~ScopedResourceStore() { platform::ResourceStore::SetMain(saved_); }

    void Write(const std::string& resourceFile, const std::string& text) const {
        auto file = root_ / resourceFile;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    platform::ResourceStore saved_;
    std::filesystem::path root_;
};

} // namespace testsupport
