/*
 * Keeps the combat profiles and skills in static maps, builds the skills from JSON and checks the
 * loaded data. Lookups load the documents on demand and return raw pointers that the maps own, so
 * a pointer should not be kept across Load or Clear. A skill document goes from its text, with a
 * remote patch tried first, through DeserializeDictionary, which picks a class for each entry,
 * fills it and then reads the effect fields once more. The validator only collects messages and
 * changes nothing it checks.
 */
#include "combat/skills/weapon_skill_config_registry.h"

#include <algorithm>
#include <cctype>

#include "campaign/model/weapon_inventory_config.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"

namespace marlow {

// ---- the registry

void WeaponSkillConfigRegistry::Load(std::shared_ptr<WeaponCombatProfiles> profiles,
                                     std::shared_ptr<WeaponSkillConfigs> skills) {
    // A null argument becomes an empty map because a null _profiles is what EnsureLoaded takes as
    // "not loaded"; otherwise each lookup would start another read of all documents.
    _profiles = profiles ? std::move(profiles) : std::make_shared<WeaponCombatProfiles>();
    _skills = skills ? std::move(skills) : std::make_shared<WeaponSkillConfigs>();
    // This ends the life of the skill GetDefaultSkill handed out; its next call builds a new one.
    _defaultSkill.reset();
}

void WeaponSkillConfigRegistry::EnsureLoaded() {
    // Testing _profiles is enough, since Load and Clear change both maps together.
    if (!_profiles) ConfigManager::Instance().ReadAllConfigs();
}

void WeaponSkillConfigRegistry::Clear() {
    // With _profiles null again, the next lookup that calls EnsureLoaded reads the documents anew.
    _profiles.reset();
    _skills.reset();
    _defaultSkill.reset();
}

const WeaponCombatProfile* WeaponSkillConfigRegistry::GetProfile(std::string_view weaponInventoryId) {
    EnsureLoaded();
    // The map is tested even after EnsureLoaded, so a load that left it unset gives null here
    // instead of a crash.
    if (weaponInventoryId.empty() || !_profiles) return nullptr;
    auto found = _profiles->find(std::string(weaponInventoryId));
    // An id whose entry is null looks the same to the caller as an unknown id.
    return found != _profiles->end() ? found->second.get() : nullptr;
}

bool WeaponSkillConfigRegistry::TryGetSkill(std::string_view skillId, const SkillBaseConfig*& skill) {
    EnsureLoaded();
    // Cleared first, so that a failed lookup can't leave the caller with an earlier pointer.
    skill = nullptr;
    if (skillId.empty() || !_skills) return false;
    auto found = _skills->find(std::string(skillId));
    // A null entry counts as not found: true always comes with a usable skill.
    if (found == _skills->end() || !found->second) return false;
    skill = found->second.get();
    return true;
}

const SkillBaseConfig* WeaponSkillConfigRegistry::GetSkill(std::string_view skillId) {
    const SkillBaseConfig* skill = nullptr;
    return TryGetSkill(skillId, skill) ? skill : GetDefaultSkill();
}

const SingleTargetSkillConfig* WeaponSkillConfigRegistry::GetDefaultSkill() {
    // Built on first use and then kept, so repeated calls return the same pointer until Load or
    // Clear.
    if (!_defaultSkill) {
        _defaultSkill = std::make_unique<SingleTargetSkillConfig>();
        _defaultSkill->DisplayName = "Base";
    }
    return _defaultSkill.get();
}

// ---- reading "WeaponSkillConfig"

namespace {

// The sizes are compared first because std::equal takes no end for b and would read past a shorter
// one. The casts matter too: std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The result is a view into the caller's text, which must outlive it. Text made only of whitespace
// gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// An integer is taken as the number; a text is matched against the names ignoring case.
template <class E>
bool TryReadEnum(engine::json::View entry, std::string_view key, E& value) {
    engine::json::View member = entry.Find(key);
    // value is written only on success, so an absent, null or unknown entry leaves the caller's
    // default in place.
    if (!member.Present() || member.IsNull()) return false;
    if (member.IsInteger()) {
        // The number is not compared with the names: 99 is stored as 99 and counts as a success.
        value = static_cast<E>(static_cast<int32_t>(*member.Int()));
        return true;
    }
    const std::string text = member.Text();
    for (const auto& named : engine::EnumEntries<E>())
        if (EqualsIgnoringCase(named.Name, text)) {
            value = named.Value;
            return true;
        }
    return false;
}

// A JSON boolean, or any other value whose text reads "true" or "false" in any case.
bool TryReadBool(engine::json::View entry, std::string_view key, bool& value) {
    engine::json::View member = entry.Find(key);
    if (!member.Present() || member.IsNull()) return false;
    if (member.IsBool()) {
        value = member.Bool();
        return true;
    }
    // Held in a local because the trimmed view may point into it until the comparisons are done.
    const std::string text = member.Text();
    std::string_view trimmed = Trim(member.IsString() ? std::string_view(member.String()) : std::string_view(text));
    if (EqualsIgnoringCase(trimmed, "true"))
        value = true;
    else if (EqualsIgnoringCase(trimmed, "false"))
        value = false;
    else
        return false;
    return true;
}

WeaponSkillType ReadSkillType(engine::json::View entry) {
    WeaponSkillType type = WeaponSkillType::SingleTarget;
    engine::json::View member = entry.Find("SkillType");
    if (!member.Present() || member.IsNull()) return type;
    // A number without a name is passed on as it is; 7, for example, reaches the default case of
    // DeserializeEntry and becomes a single-target skill.
    if (member.IsInteger()) return static_cast<WeaponSkillType>(static_cast<int32_t>(*member.Int()));
    return TryReadEnum(entry, "SkillType", type) ? type : WeaponSkillType::SingleTarget;
}

// Fills a T from a copy of the entry. A failure is logged and gives null, which costs only this
// entry, as DeserializeDictionary skips it and goes on.
template <class T>
std::shared_ptr<SkillBaseConfig> ReadAs(engine::json::View entry, WeaponSkillType type) {
    auto config = std::make_shared<T>();
    // The entry's own SkillType may be a number outside the names (read as single-target): the class decides.
    engine::json::Value copy(entry);
    if (auto status = engine::json::Populate(*config, copy.Read(), "Configs/WeaponSkillConfig.json"); !status) {
        engine::Log::Error("[WeaponSkill] Failed to deserialize '{}' skill entry: {}", engine::EnumName(type),
                           status.Message());
        return nullptr;
    }
    // A fresh T carries the type its constructor sets. An entry with SkillType 7 is read as
    // SingleTargetSkillConfig and so ends with SingleTarget, keeping the field and the class in
    // step.
    config->SkillType = T().SkillType;
    return config;
}

std::shared_ptr<SkillBaseConfig> DeserializeEntry(engine::json::View entry, WeaponSkillType type) {
    switch (type) {
    case WeaponSkillType::BurstRandom:
        return ReadAs<BurstRandomSkillConfig>(entry, type);
    case WeaponSkillType::SplashAdjacent:
        return ReadAs<SplashAdjacentSkillConfig>(entry, type);
    default:
        return ReadAs<SingleTargetSkillConfig>(entry, type);
    }
}

// Needs OnHitEffect and OnCritEffect to be final, because StackStatusEffects raises only the flag
// of an effect that is set. With OnHitEffect None and OnCritEffect Stun, it turns on
// StackOnCritEffect alone.
void ApplyStackFlagsFromJson(SkillBaseConfig& config, engine::json::View entry) {
    TryReadBool(entry, "StackOnHitEffect", config.StackOnHitEffect);
    TryReadBool(entry, "StackOnCritEffect", config.StackOnCritEffect);
    // Comes after the two single flags and can only switch them on, so it wins over an explicit
    // false in the same entry.
    if (TryReadBool(entry, "StackStatusEffects", config.StackStatusEffects) && config.StackStatusEffects) {
        if (config.OnHitEffect != StatusEffectType::None) config.StackOnHitEffect = true;
        if (config.OnCritEffect != StatusEffectType::None) config.StackOnCritEffect = true;
    }
}

// Runs on a config that Populate has already filled and reads these keys again, taking names in
// any case and booleans written as text. A value it can't read leaves the field as it was. The
// effects go first because the stack flags depend on them.
void ApplyEffectFieldsFromJson(SkillBaseConfig& config, engine::json::View entry) {
    TryReadEnum(entry, "OnHitEffect", config.OnHitEffect);
    TryReadEnum(entry, "OnCritEffect", config.OnCritEffect);
    ApplyStackFlagsFromJson(config, entry);
}

} // namespace

WeaponSkillConfigs WeaponSkillConfigDeserializer::DeserializeDictionary(std::string_view json) {
    WeaponSkillConfigs skills;
    // Blank text is a valid empty dictionary and logs nothing, unlike text that fails to parse.
    if (config_detail::IsBlank(json)) return skills;
    engine::json::Value document;
    // Two failures share this branch; a good status inside it means that the text parsed but its
    // root is not an object.
    if (auto status = engine::json::Parse(json, document); !status || !document.Read().IsObject()) {
        engine::Log::Error("[WeaponSkill] Failed to parse skill config JSON: {}",
                           status ? std::string("the document is not an object") : status.Message());
        return skills;
    }
    engine::json::View root = document.Read();
    for (size_t i = 0; i < root.Size(); ++i) {
        engine::json::View entry = root.At(i);
        // Members that are not objects are skipped without a message, and the remaining entries
        // are still read.
        if (!entry.IsObject()) continue;
        std::shared_ptr<SkillBaseConfig> config = DeserializeEntry(entry, ReadSkillType(entry));
        if (!config) continue;
        ApplyEffectFieldsFromJson(*config, entry);
        skills[std::string(root.Key(i))] = std::move(config);
    }
    return skills;
}

WeaponSkillConfigs WeaponSkillConfigDeserializer::ReadFromResources(std::string_view configName, const char* path) {
    const std::string resourcePath = config_detail::PathOr(path) + std::string(configName);
    std::optional<std::string> text = config_detail::ReadDocument(resourcePath);
    if (!text) {
        engine::Log::Error("[WeaponSkill] Config not found: '{}'.", resourcePath);
        return {};
    }
    std::optional<std::string> merged;
    // Both tests are needed: the call must report success and must also have filled merged.
    if (RemoteConfigOverrides::TryApply(resourcePath, *text, merged) && merged) {
        WeaponSkillConfigs patched = DeserializeDictionary(*merged);
        // An empty result covers a blank text, a parse failure and entries that were all unusable;
        // the local text is read instead, so such a patch can't empty the skill table. With even
        // one usable skill the merged result is taken as it is, and nothing is filled in from the
        // local text.
        if (!patched.empty()) return patched;
        engine::Log::Error("[WeaponSkill] Remote patch for '{}' produced no skills — using local config.",
                           resourcePath);
    }
    return DeserializeDictionary(*text);
}

// ---- validation

std::vector<std::string> WeaponSkillConfigValidator::Validate() {
    WeaponSkillConfigRegistry::EnsureLoaded();
    std::vector<std::string> ids;
    for (const auto& [id, entry] : ConfigManager::WeaponInventoryEntries())
        ids.push_back(id);
    return Validate(ids);
}

std::vector<std::string> WeaponSkillConfigValidator::Validate(const std::vector<std::string>& weaponInventoryIds) {
    WeaponSkillConfigRegistry::EnsureLoaded();
    std::vector<std::string> issues;
    // Nothing else is checked without ids, so the caller gets this single message.
    if (weaponInventoryIds.empty()) {
        issues.emplace_back("WeaponInventoryConfig has no weapon entries.");
        return issues;
    }
    const auto& profiles = WeaponSkillConfigRegistry::Profiles();
    const auto& skills = WeaponSkillConfigRegistry::Skills();
    // Empty ids are passed over. Without a profile map, each of the others is reported.
    for (const std::string& id : weaponInventoryIds)
        if (!id.empty() && (!profiles || !profiles->contains(id)))
            issues.push_back("Weapon '" + id + "' in WeaponInventoryConfig has no WeaponCombatProfile entry.");
    if (profiles)
        for (const auto& [id, profile] : *profiles) {
            if (!profile) {
                issues.push_back("WeaponCombatProfile '" + id + "' is null.");
                continue;
            }
            // Both ends are allowed. 0.25 passes, while 25, a percentage written as a whole
            // number, is reported.
            if (profile->CritChance < 0 || profile->CritChance > 1)
                issues.push_back("WeaponCombatProfile '" + id + "': CritChance must be 0–1 (0%–100%).");
            if (profile->CritDamage <= 0)
                issues.push_back("WeaponCombatProfile '" + id + "': CritDamage must be > 0 (1.5 = 150% crit damage).");
            // An empty SkillId is accepted; only an id that leads to no loaded skill is an issue.
            if (!profile->SkillId.empty() && (!skills || !skills->contains(profile->SkillId)))
                issues.push_back("WeaponCombatProfile '" + id + "' references unknown skill '" + profile->SkillId +
                                 "'.");
        }
    if (skills)
        for (const auto& [id, skill] : *skills) {
            if (!skill)
                issues.push_back("WeaponSkillConfig '" + id + "' is null.");
            else
                ValidateSkillParams(id, skill.get(), issues);
        }
    return issues;
}

// Appends to issues without clearing it, so the messages of many skills gather in one list. The
// casts choose the checks by the object's class, not by its SkillType field.
void WeaponSkillConfigValidator::ValidateSkillParams(const std::string& skillId, const SkillBaseConfig* skill,
                                                     std::vector<std::string>& issues) {
    if (!skill) return;
    const std::string head = "Skill '" + skillId;
    if (auto* burst = dynamic_cast<const BurstRandomSkillConfig*>(skill); burst && burst->BurstShotCount < 1)
        issues.push_back(head + "': BurstShotCount must be >= 1.");
    if (auto* splash = dynamic_cast<const SplashAdjacentSkillConfig*>(skill)) {
        if (splash->SecondaryTargetCount < 0) issues.push_back(head + "': SecondaryTargetCount must be >= 0.");
        if (splash->PrimaryDamagePercent < 0 || splash->SecondaryDamagePercent < 0)
            issues.push_back(head + "': damage percents must be >= 0.");
    }
    // The bleed values count only with Blood as the on-hit effect; other skills may hold any
    // numbers here.
    if (skill->OnHitEffect == StatusEffectType::Blood) {
        if (skill->BloodDurationTurns < 1) issues.push_back(head + "': BloodDurationTurns must be > 0.");
        if (skill->BloodDamagePercentPerTurn <= 0) issues.push_back(head + "': BloodDamagePercentPerTurn must be > 0.");
    }
    if (skill->OnCritEffect == StatusEffectType::Stun && skill->StunTurnsOnCrit < 1)
        issues.push_back(head + "': StunTurnsOnCrit must be > 0 when OnCritEffect is Stun.");
}

} // namespace marlow
