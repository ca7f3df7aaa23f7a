// Remote configuration as the SDK needs it: fetch the values from the server, activate them, read one by key with
// where it came from. The stand-in of this desktop serves "remote_config.json" of the data folder (an object of
// key to value) as if it were the server's template, works offline, and answers on a later frame, never inside the
// call. Tests script it: silence, failure, offline (through platform::Network).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::vendors {

enum class RemoteValueSource {
    Static,  // the key is not in the template: numeric 0, empty text
    Default, // an in-app default
    Remote,  // a key of the fetched template
};

struct RemoteValue {
    RemoteValueSource Source = RemoteValueSource::Static;
    // Texts as they are; any other JSON value as compact JSON.
    std::string Text;
};

class RemoteConfigService {
public:
    // Called on the main thread with no error, or with what went wrong.
    using Done = std::function<void(std::optional<std::string> error)>;

    virtual ~RemoteConfigService() = default;
    // Fetches the template from the server, ignoring any cache.
    virtual void Fetch(Done done) = 0;
    // Makes the last fetched values the ones read.
    virtual void Activate(Done done) = 0;
    virtual RemoteValue GetValue(const std::string& key) const = 0;
    // Every activated value by key.
    virtual std::map<std::string, RemoteValue> AllValues() const = 0;

    // The service in use: the stand-in unless a test put another.
    static RemoteConfigService& Current();
    static void Use(std::unique_ptr<RemoteConfigService> service);
};

class RemoteConfigStandIn : public RemoteConfigService {
public:
    static constexpr const char* FileName = "remote_config.json";

    enum class Behaviour {
        Answer,  // fetches the file (fails while offline)
        Silence, // never answers
        Fail,    // every fetch fails
    };
    void Script(Behaviour behaviour) { behaviour_ = behaviour; }
    Behaviour Scripted() const { return behaviour_; }
    int FetchCount() const { return fetches_; }

    void Fetch(Done done) override;
    void Activate(Done done) override;
    RemoteValue GetValue(const std::string& key) const override;
    std::map<std::string, RemoteValue> AllValues() const override;

    // The stand-in of Current(), or null when a test put another service.
    static RemoteConfigStandIn* Main();
    // Writes the server's template: key to JSON text of the value.
    static void WriteTemplate(const std::map<std::string, std::string>& jsonValues);

private:
    Behaviour behaviour_ = Behaviour::Answer;
    int fetches_ = 0;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::map<std::string, std::string> active_;
};

} // namespace platform::vendors
