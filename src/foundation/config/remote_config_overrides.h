// Remote patches of the shipped tuning documents: each patchable document has a remote key ("config_" + its name)
// whose value, a JSON patch, is deep-merged onto the shipped text whenever the document is loaded. Any problem
// leaves the shipped document in force.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace marlow {

// A text that is not JSON, raised by Parse and Merge.
class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RemoteConfigOverrides {
public:
    // The remote key of a resource path ("Configs/GameConfig" gives "config_game"); exact, case-sensitive.
    static bool TryGetKey(std::string_view resourcePath, std::string& key);
    // The patch text for the document, when remote configuration is on and holds a non-blank value for its key.
    static bool TryGetPatch(std::string_view resourcePath, std::string& patch);
    // The shipped text with the document's patch merged onto it; false (and mergedJson empty) when there is no
    // patch or it is not JSON.
    static bool TryApply(std::string_view resourcePath, std::string_view localJson,
                         std::optional<std::string>& mergedJson);

    // Objects are deep-merged (arrays replaced whole, null members of the patch ignored, missing ones added);
    // otherwise the patch replaces the document. The result is compact JSON. Throws JsonParseError.
    static std::string Merge(std::string_view localJson, std::string_view patch);
    // The first JSON value of the text (comments skipped; text after it is not examined). Throws JsonParseError.
    static engine::json::Value Parse(std::string_view json);

    // Forgets that the disabled notice was logged (a new run, for tests).
    static void ResetForTests() { _disabledLogged = false; }

private:
    inline static bool _disabledLogged = false;
};

} // namespace marlow
