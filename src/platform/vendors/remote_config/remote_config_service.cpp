#include "platform/vendors/remote_config/remote_config_service.h"

#include "engine/core/main_queue.h"
#include "engine/json/json.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/network.h"

namespace platform::vendors {
namespace {

std::unique_ptr<RemoteConfigService>& Slot() {
    static std::unique_ptr<RemoteConfigService> service = std::make_unique<RemoteConfigStandIn>();
    return service;
}

// Answers on a later frame, as a server would.
void Later(RemoteConfigService::Done done, std::optional<std::string> error) {
    engine::MainQueue::Post([done = std::move(done), error = std::move(error)] {
        // Calling an empty std::function throws, so this test lets a caller pass no callback.
        if (done) done(error);
    });
}

} // namespace

RemoteConfigService& RemoteConfigService::Current() { return *Slot(); }

void RemoteConfigService::Use(std::unique_ptr<RemoteConfigService> service) {
    Slot() = service ? std::move(service) : std::make_unique<RemoteConfigStandIn>();
}

RemoteConfigStandIn* RemoteConfigStandIn::Main() { return dynamic_cast<RemoteConfigStandIn*>(Slot().get()); }

void RemoteConfigStandIn::WriteTemplate(const std::map<std::string, std::string>& jsonValues) {
    engine::json::Value document;
    engine::json::Writer root = document.Write();
    root.SetObject();
    for (const auto& [key, json] : jsonValues) {
        engine::json::Value value;
        // Text that does not parse is stored as a JSON string: 5 stays a number, while hello
        // becomes "hello".
        if (!engine::json::Parse(json, value, key)) {
            root.Member(key).SetString(json);
            continue;
        }
        root.Member(key).Copy(value.Read());
    }
    WriteFileAtomic(DataFolder::Path() / FileName, document.Dump(engine::json::Style::Indented));
}

void RemoteConfigStandIn::Fetch(Done done) {
    ++fetches_;
    switch (behaviour_) {
    case Behaviour::Silence:
        return;
    case Behaviour::Fail:
        Later(std::move(done), "the server refused the request");
        return;
    case Behaviour::Answer:
        break;
    }
    if (!Network::Reachable()) {
        Later(std::move(done), "the network is unreachable");
        return;
    }
    std::map<std::string, std::string> values;
    const std::filesystem::path file = DataFolder::Path() / FileName;
    // A missing file counts as an empty template: the fetch succeeds, and the next Activate clears
    // all values. An unusable file returns before fetched_ is assigned, so the previous fetch
    // survives.
    if (std::filesystem::exists(file)) {
        std::optional<std::string> text = ReadFile(file);
        engine::json::Value document;
        if (!text || !engine::json::Parse(*text, document, FileName) || !document.Read().IsObject()) {
            Later(std::move(done), "the template is not a JSON object");
            return;
        }
        const engine::json::View root = document.Read();
        for (size_t i = 0; i < root.Size(); ++i)
            values[std::string(root.Key(i))] = root.At(i).Text();
    }
    fetched_ = std::move(values);
    Later(std::move(done), std::nullopt);
}

void RemoteConfigStandIn::Activate(Done done) {
    // Copied rather than moved, so activating twice gives the same values. Before the first
    // successful fetch this changes nothing and still answers without an error.
    if (fetched_) active_ = *fetched_;
    Later(std::move(done), std::nullopt);
}

RemoteValue RemoteConfigStandIn::GetValue(const std::string& key) const {
    auto found = active_.find(key);
    if (found == active_.end()) return {};
    return {RemoteValueSource::Remote, found->second};
}

std::map<std::string, RemoteValue> RemoteConfigStandIn::AllValues() const {
    std::map<std::string, RemoteValue> values;
    for (const auto& [key, text] : active_)
        values[key] = {RemoteValueSource::Remote, text};
    return values;
}

} // namespace platform::vendors
