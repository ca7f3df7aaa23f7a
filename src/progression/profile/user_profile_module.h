// The rules of the player's local profile: the default name and avatar of a new player, repairs of a loaded
// profile, the shown name, the avatar (an index into the matching document's avatar list) and the name rules.
// Nothing is sent anywhere; changes reach the save file with the next whole save.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace marlow {

class UserProfile;

class UserProfileModule {
public:
    static constexpr const char* NamePrefix = "User";
    static constexpr int MinNameLength = 3;
    static constexpr int MaxNameLength = 16;
    // Shown while the stored name is blank.
    static constexpr const char* FallbackDisplayName = "Player";

    // Once while the game loads, right after the save was read; `isFirstLaunch` when there was no save.
    static void EnsureInitialized(bool isFirstLaunch);
    // The player record's profile; null while there is no player record.
    static UserProfile* GetProfile();

    static std::string GetDisplayName();
    static int GetAvatarIndex();
    static std::string GetAvatarSprite(); // a picture path; empty: none

    // "User" and six digits, 100000 to 999998.
    static std::string GenerateRandomUserName();
    // 3 to 16 letters, digits (of any script) or underscores once trimmed.
    static bool IsValidUserName(std::string_view name);
    // Whether the name was taken (stored trimmed).
    static bool TrySetUserName(std::string_view newName);
    static void SetUserAvatar(int avatarIndex);

    // Opens the profile editor; `onSaved` runs after a save.
    static void OpenEditPopup(std::function<void()> onSaved);

    // 0 below one avatar or for a negative index, the last for one past the end.
    static int ClampAvatarIndex(int index, int count);
};

} // namespace marlow
