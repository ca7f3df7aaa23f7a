// A data asset of the resource store ("<path>.json", read into its record), shared once found: the first load that
// finds it keeps it, and while it is missing or unreadable (logged) every load looks again and gives null.
//
//     std::shared_ptr<const HpBarDelayedFillConfig> config = ResourceAsset<HpBarDelayedFillConfig>::Load();
//     auto catalog = ReadResourceAsset<BuildingLayoutCatalogSO>("BuildingLayoutCatalog"); // read anew, kept by the
//     caller
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "platform/resource_store.h"

namespace marlow {

// The asset at a resource path (no extension), read anew; null when it is missing or unreadable (logged).
template <class T>
std::shared_ptr<T> ReadResourceAsset(std::string_view path) {
    const std::string file = std::string(path) + ".json";
    std::optional<std::string> text = platform::ResourceStore::Main().ReadText(file);
    if (!text) return nullptr;
    auto asset = std::make_shared<T>();
    if (engine::json::Status status = engine::json::Populate(*asset, *text, file); !status) {
        status.Log();
        return nullptr;
    }
    return asset;
}

// T names its document with a static `ResourcePath`.
template <class T>
class ResourceAsset {
public:
    static std::shared_ptr<const T> Load() {
        std::shared_ptr<const T>& cached = Cached();
        if (cached) return cached;
        cached = ReadResourceAsset<T>(T::ResourcePath);
        return cached;
    }
    // Forgets the kept asset (tests and resource reloads).
    static void Reset() { Cached().reset(); }

private:
    static std::shared_ptr<const T>& Cached() {
        static std::shared_ptr<const T> cached;
        return cached;
    }
};

} // namespace marlow
