// A data asset of the resource store ("<path>.json", read into its record), shared once found: the first load that
// finds it keeps it, and while it is missing or unreadable (logged) every load looks again and gives null.
//
//     std::shared_ptr<const HpBarDelayedFillConfig> config = ResourceAsset<HpBarDelayedFillConfig>::Load();
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/json/json.h"
#include "platform/resource_store.h"

namespace marlow {

// T names its document with a static `ResourcePath`.
template <class T>
class ResourceAsset {
public:
    static std::shared_ptr<const T> Load() {
        std::shared_ptr<const T>& cached = Cached();
        if (cached) return cached;
        const std::string file = std::string(T::ResourcePath) + ".json";
        std::optional<std::string> text = platform::ResourceStore::Main().ReadText(file);
        if (!text) return nullptr;
        auto asset = std::make_shared<T>();
        if (engine::json::Status status = engine::json::Populate(*asset, *text, file); !status) {
            status.Log();
            return nullptr;
        }
        cached = asset;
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
