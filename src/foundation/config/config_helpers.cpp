#include "foundation/config/config_helpers.h"

#include <algorithm>
#include <cctype>

#include "platform/resource_store.h"

namespace marlow::config_detail {

std::optional<std::string> ReadDocument(std::string_view resourcePath) {
    // Only a JSON document counts: a picture or sound of the same name is not a tuning document.
    std::string file(resourcePath);
    if (!file.ends_with(".json")) file += ".json";
    return platform::ResourceStore::Main().ReadText(file);
}

std::vector<std::string> ListDocuments(std::string_view folder) {
    return platform::ResourceStore::Main().List(folder, {".json"});
}

std::string DocumentName(std::string_view resourcePath) {
    auto slash = resourcePath.rfind('/');
    if (slash != std::string_view::npos) resourcePath.remove_prefix(slash + 1);
    if (resourcePath.ends_with(".json")) resourcePath.remove_suffix(5);
    return std::string(resourcePath);
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace marlow::config_detail
