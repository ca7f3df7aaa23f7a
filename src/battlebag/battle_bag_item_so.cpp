/*
 * Loads item definitions from the resource folder into one process-wide registry and answers
 * lookups by id, chest type and mission trigger. EnsureCache fills the registry on first use, and
 * the lookups call it themselves. The registry owns the definitions and hands out plain pointers,
 * which hold until UseDefinitions or ReloadFromResources replaces it and raises the generation.
 * The remaining methods derive names, icon presentation and tiers from a definition or its id,
 * with tier parsing and stripping following slightly different rules.
 */
#include "battlebag/battle_bag_item_so.h"

#include <tsl/ordered_map.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/json/json.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "platform/resource_store.h"

namespace marlow {
namespace {

// The two settings documents that share the folder with the definitions.
constexpr std::string_view DragFeelDocument = "BattleBag/BattleBagDragFeel.json";
constexpr std::string_view RunEndPresentationDocument = "BattleBag/RunEndBagPresentation.json";

// Replaced as a whole, so the definitions and the tables derived from them go together. Only the
// generation is carried over.
struct Registry {
    bool Loaded = false;
    uint32_t Generation = 1;
    // Registration order is visible: mission icons take the first definition met of a display name.
    tsl::ordered_map<std::string, std::shared_ptr<const BattleBagItemSO>> _cache;
    // Every definition read from the folder in load order, those the registry refused included: a chest's picture
    // comes from the last chest definition of its type, whatever its id.
    std::vector<std::shared_ptr<const BattleBagItemSO>> _loaded;
    // Unset means not built yet, as opposed to built and empty. The pointers are kept alive by
    // _loaded.
    std::optional<std::map<ChestType, const BattleBagItemSO*>> _chestPresentationByType;
    // Every equipment type, for rolled blueprint types.
    std::vector<EquipmentType> _allEquipmentTypes;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string LowerInvariant(std::string_view text) {
    std::string lower(text);
    // Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters pass
    // through unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return LowerInvariant(a) == LowerInvariant(b); }

std::string DocumentName(std::string_view path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    // "BattleBag/Sword_2.json" gives "Sword_2".
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    if (const size_t dot = name.rfind(".json"); dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

const std::string& BattleBagItemSO::BaseId() const {
    // Kept after the first call, so itemId and the name must be final before anyone asks for the
    // base id.
    if (!_baseId) _baseId = StripTierSuffix(ConfigId());
    return *_baseId;
}

float BattleBagItemSO::IconPresentationScale() const {
    // Icons turned by more than a thousandth of a degree are enlarged to 1.2; the tolerance avoids
    // an exact float comparison with 0.
    return std::fabs(iconRotationZ) > 0.001f ? IconRotationScale : 1.0f;
}

std::string BattleBagItemSO::LocalizedName() const { return GetLocalizedName(BaseId(), displayName); }

std::string BattleBagItemSO::LocalizedDescription() const {
    std::string text;
    // The key uses the base id in lower case, so all tiers of an item share one text; the
    // definition's own description is the fallback.
    if (Loc::TryGet("item_desc_" + LowerInvariant(BaseId()), text)) return text;
    return description;
}

std::vector<BagCell> BattleBagItemSO::GetShapeCopy() const { return shape; }

EquipmentType BattleBagItemSO::ResolveRunEndBlueprintType() const {
    if (!runEndBlueprintRandomType) return runEndBlueprintType;
    std::vector<EquipmentType>& types = TheRegistry()._allEquipmentTypes;
    // Filled on the first roll, and again after the registry has been replaced, since that empties
    // the list.
    if (types.empty())
        for (const auto& entry : engine::EnumEntries<EquipmentType>())
            types.push_back(entry.Value);
    return types[size_t(engine::Random::Range(0, int(types.size())))];
}

void BattleBagItemSO::ApplyIconPresentation(engine::ui::RectTransform* rect) const {
    if (!rect) return;
    const float s = IconPresentationScale();
    rect->GetNode().SetLocalEuler({0, 0, iconRotationZ});
    rect->GetNode().SetLocalScale({s, s, 1});
}

void BattleBagItemSO::ResetIconPresentation(engine::ui::RectTransform* rect) {
    if (!rect) return;
    // Undoes both settings of ApplyIconPresentation; otherwise a reused rectangle would keep the
    // turn and scale of its previous icon.
    rect->GetNode().SetLocalEuler({0, 0, 0});
    rect->GetNode().SetLocalScale({1, 1, 1});
}

// ---- registry

void BattleBagItemSO::Register(std::shared_ptr<BattleBagItemSO> definition) {
    if (!definition) return;
    const std::string id = definition->ConfigId();
    if (id.empty()) return;
    Registry& registry = TheRegistry();
    // The first definition of an id wins. A refused one is logged and stays out of id lookups,
    // though it may still be held in _loaded.
    if (registry._cache.contains(id)) {
        engine::Log::Error("[BattleBag] Duplicate BattleBagItemSO id: {}", id);
        return;
    }
    registry._cache.emplace(id, std::move(definition));
}

void BattleBagItemSO::EnsureCache() {
    Registry& registry = TheRegistry();
    if (registry.Loaded) return;
    // Set before reading, so a missing or broken document is not tried again on each later lookup.
    registry.Loaded = true;
    const platform::ResourceStore& store = platform::ResourceStore::Main();
    for (const std::string& path : store.List(ResourceFolder, {".json"})) {
        if (path == DragFeelDocument || path == RunEndPresentationDocument) continue;
        std::optional<std::string> text = store.ReadText(path);
        if (!text) continue;
        auto definition = std::make_shared<BattleBagItemSO>();
        // A document that cannot be parsed is logged and skipped; the others still load.
        if (auto status = engine::json::Populate(*definition, *text, path); !status) {
            status.Log();
            continue;
        }
        // The name must be set before Register, because ConfigId() falls back to it when itemId is
        // empty.
        definition->SetName(DocumentName(path));
        // Must precede the next line, which moves the pointer away.
        registry._loaded.push_back(definition);
        Register(std::move(definition));
    }
}

void BattleBagItemSO::UseDefinitions(std::vector<std::shared_ptr<BattleBagItemSO>> definitions) {
    Registry& registry = TheRegistry();
    // Read before the registry is overwritten, because a fresh Registry starts at 1 again and item
    // caches could then mistake old pointers for current ones.
    const uint32_t generation = registry.Generation + 1;
    registry = Registry{};
    // Keeps EnsureCache from adding the shipped definitions to the given ones.
    registry.Loaded = true;
    registry.Generation = generation;
    for (auto& definition : definitions) {
        if (definition) registry._loaded.push_back(definition);
        Register(std::move(definition));
    }
}

void BattleBagItemSO::ReloadFromResources() {
    Registry& registry = TheRegistry();
    const uint32_t generation = registry.Generation + 1;
    // Loaded is false again here, which makes the EnsureCache call below read the folder. Pointers
    // obtained earlier must not be used after this.
    registry = Registry{};
    registry.Generation = generation;
    EnsureCache();
}

uint32_t BattleBagItemSO::Generation() { return TheRegistry().Generation; }

std::vector<const BattleBagItemSO*> BattleBagItemSO::All() {
    EnsureCache();
    std::vector<const BattleBagItemSO*> all;
    for (const auto& [id, definition] : TheRegistry()._cache)
        all.push_back(definition.get());
    return all;
}

const BattleBagItemSO* BattleBagItemSO::GetFromID(std::string_view id) {
    if (id.empty()) return nullptr;
    EnsureCache();
    const auto& cache = TheRegistry()._cache;
    auto found = cache.find(std::string(id));
    return found == cache.end() ? nullptr : found->second.get();
}

void BattleBagItemSO::EnsureChestPresentationByTypeCache() {
    Registry& registry = TheRegistry();
    if (registry._chestPresentationByType) return;
    EnsureCache();
    // An empty map is stored first, so a catalogue without chests is not scanned again.
    registry._chestPresentationByType.emplace();
    for (const auto& definition : registry._loaded)
        if (definition->chest) (*registry._chestPresentationByType)[definition->battleChestType] = definition.get();
}

const BattleBagItemSO* BattleBagItemSO::GetPresentationForChestTypeId(std::string_view chestTypeId) {
    if (chestTypeId.empty()) return nullptr;
    // Only the type's name counts here, not its number.
    std::optional<ChestType> type;
    for (const auto& entry : engine::EnumEntries<ChestType>())
        if (EqualsIgnoringCase(entry.Name, chestTypeId)) type = entry.Value;
    if (!type) return nullptr;
    EnsureChestPresentationByTypeCache();
    const auto& map = *TheRegistry()._chestPresentationByType;
    auto found = map.find(*type);
    return found == map.end() ? nullptr : found->second;
}

const BattleBagItemSO* BattleBagItemSO::GetMissionRelatedItem(std::string_view triggerId) {
    if (triggerId.empty()) return nullptr;
    // This trigger names no item, so it has a fixed one.
    if (triggerId == "OpenChest_Times") return GetFromID("Chest_1");
    if (!triggerId.starts_with(EarnItemMissionPrefix)) return nullptr;
    const std::string_view name = triggerId.substr(EarnItemMissionPrefix.size());
    if (name.empty()) return nullptr;
    // "EarnItem_Sword" looks for "Sword_1" first; only when that id is not registered is the name
    // compared with display names.
    if (const auto* first = GetFromID(std::string(name) + "_1")) return first;
    const BattleBagItemSO* best = nullptr;
    int32_t bestTier = INT32_MAX;
    for (const BattleBagItemSO* definition : All()) {
        if (!EqualsIgnoringCase(definition->displayName, name)) continue;
        const int32_t tier = ParseTierSuffix(definition);
        // The lowest tier wins, and on a tie the one registered first stays. The test for null
        // lets a definition with an unreadable tier, ranked INT32_MAX, win when nothing better
        // matches.
        if (!best || tier < bestTier) {
            best = definition;
            bestTier = tier;
        }
    }
    return best;
}

// ---- ids

int32_t BattleBagItemSO::ParseTierSuffix(const BattleBagItemSO* definition) {
    if (!definition || definition->ConfigId().empty()) return INT32_MAX;
    const std::string& id = definition->ConfigId();
    const size_t underscore = id.rfind('_');
    // An id without a usable suffix, such as "Gear" or "Sword_", counts as tier 1.
    if (underscore == std::string::npos || underscore == 0 || underscore == id.size() - 1) return 1;
    const std::string_view suffix = std::string_view(id).substr(underscore + 1);
    int32_t tier = 0;
    auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), tier);
    // A suffix that is not a positive number ranks last: "Sword_x" and "Sword_0" give INT32_MAX.
    if (error != std::errc{} || end != suffix.data() + suffix.size() || tier < 1) return INT32_MAX;
    return tier;
}

std::string BattleBagItemSO::StripTierSuffix(std::string_view id) {
    if (id.empty()) return {};
    const size_t underscore = id.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0 || underscore == id.size() - 1) return std::string(id);
    // Any run of digits is removed, zero and oversized numbers included: "Big_Sword_3" gives
    // "Big_Sword" and "Sword_0" gives "Sword", while "Sword_x" stays whole.
    if (!AllDigits(id.substr(underscore + 1))) return std::string(id);
    return std::string(id.substr(0, underscore));
}

std::string BattleBagItemSO::GetLocalizedName(std::string_view baseId, std::string_view fallback) {
    std::string text;
    if (!baseId.empty() && Loc::TryGet("item_name_" + LowerInvariant(baseId), text)) return text;
    return std::string(fallback);
}

int32_t BattleBagItemSO::ResolveRecycleResourceValue(int32_t configuredValue, int32_t tier) {
    // A configured value of 1 or more overrides the tier rule.
    if (configuredValue >= 1) return configuredValue;
    // Merging two items of a tier into the next keeps the pair's value.
    if (tier >= 2) return tier >= 32 ? INT32_MAX : int32_t(1u << std::min(tier - 1, 30));
    // Tier 1 and lower are worth 1, so an item with a definition never recycles for nothing.
    return 1;
}

} // namespace marlow
