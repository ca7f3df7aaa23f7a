// The combat profiles by weapon inventory id and the skills by skill id, as the configuration manager read them,
// with the built-in skill "Base" for weapons without one. Also the reader of "WeaponSkillConfig", whose entries
// pick their class by "SkillType", and its validator, which the content test runs over the shipped documents.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/skills/weapon_skill_config.h"
#include "foundation/config/config_helpers.h"

namespace marlow {

using WeaponCombatProfiles = ConfigDict<WeaponCombatProfile>;
using WeaponSkillConfigs = ConfigDict<SkillBaseConfig>;

class WeaponSkillConfigRegistry {
public:
    // Missing maps count as empty; the cached default skill is dropped.
    static void Load(std::shared_ptr<WeaponCombatProfiles> profiles, std::shared_ptr<WeaponSkillConfigs> skills);
    // Reads every document through the configuration manager when nothing was loaded yet.
    static void EnsureLoaded();
    static const WeaponCombatProfile* GetProfile(std::string_view weaponInventoryId);
    // The registered skill, else the default one.
    static const SkillBaseConfig* GetSkill(std::string_view skillId);
    static bool TryGetSkill(std::string_view skillId, const SkillBaseConfig*& skill);
    static const SingleTargetSkillConfig* GetDefaultSkill();

    static const std::shared_ptr<WeaponCombatProfiles>& Profiles() { return _profiles; }
    static const std::shared_ptr<WeaponSkillConfigs>& Skills() { return _skills; }
    // Forgets everything (tests).
    static void Clear();

private:
    inline static std::shared_ptr<WeaponCombatProfiles> _profiles;
    inline static std::shared_ptr<WeaponSkillConfigs> _skills;
    inline static std::unique_ptr<SingleTargetSkillConfig> _defaultSkill;
};

class WeaponSkillConfigDeserializer {
public:
    // path defaults to "Configs/"; the document's remote patch is applied when it yields skills.
    static WeaponSkillConfigs ReadFromResources(std::string_view configName, const char* path = nullptr);
    static WeaponSkillConfigs DeserializeDictionary(std::string_view json);
};

class WeaponSkillConfigValidator {
public:
    // Over the weapon inventory ids the configuration manager holds.
    static std::vector<std::string> Validate();
    // Over the given weapon inventory ids, the loaded profiles and skills.
    static std::vector<std::string> Validate(const std::vector<std::string>& weaponInventoryIds);
    static void ValidateSkillParams(const std::string& skillId, const SkillBaseConfig* skill,
                                    std::vector<std::string>& issues);
};

} // namespace marlow
