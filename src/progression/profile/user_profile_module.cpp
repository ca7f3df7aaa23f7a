/*
 * Applies the profile's rules on top of the record that GetProfile finds. Without a player record
 * the readers return fallbacks and the setters do nothing. Names are checked and stored trimmed;
 * avatar indexes are clamped on writing and again on reading, so an index still fits if the list
 * has become shorter. The setters call SetChanged after the write, so observers read the new
 * value.
 */
#include "progression/profile/user_profile_module.h"

#include "campaign/matching/matching_player_module.h"
#include "engine/core/random.h"
#include "engine/text/unicode_class.h"
#include "engine/text/utf8.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"
#include "progression/profile/user_profile.h"
#include "progression/profile/view/popup_edit_user_profile.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

constexpr int RandomNameLow = 100000;
constexpr int RandomNameHigh = 999999; // excluded

// Leading and trailing white space of any kind (a full-width or no-break space among them) cut off.
std::string_view Trim(std::string_view text) {
    size_t first = 0;
    while (first < text.size()) {
        size_t next = first;
        // The decoder moves next past the character it read; first follows only if that was white
        // space.
        if (!engine::text::IsWhiteSpace(engine::text::DecodeUtf8(text, next))) break;
        first = next;
    }
    size_t last = text.size();
    while (last > first) {
        // Step back to the start of the last character.
        size_t start = last - 1;
        // UTF-8 continuation bytes have 10 as their top bits. For a no-break space (C2 A0) this
        // steps from A0 back to C2.
        while (start > first && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        size_t end = start;
        // A decode that does not end exactly at last is no whole character, so those bytes are
        // kept.
        if (!engine::text::IsWhiteSpace(engine::text::DecodeUtf8(text, end)) || end != last) break;
        last = start;
    }
    return text.substr(first, last - first);
}

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

} // namespace

int UserProfileModule::ClampAvatarIndex(int index, int count) {
    // An empty list is tested first, as count - 1 would give -1 for it.
    if (count < 1 || index < 0) return 0;
    return index >= count ? count - 1 : index;
}

UserProfile* UserProfileModule::GetProfile() {
    PlayerData* data = CurrentPlayerData();
    return data ? &data->userProfile : nullptr;
}

void UserProfileModule::EnsureInitialized(bool isFirstLaunch) {
    UserProfile* profile = GetProfile();
    if (!profile) return;
    if (isFirstLaunch) {
        profile->userName = GenerateRandomUserName();
        profile->idAvatar = MatchingPlayerModule::GetInitialAvatarIndex();
        profile->SetChanged();
        return;
    }
    // Repairs tell nobody: nothing shows yet.
    if (IsBlank(profile->userName)) profile->userName = GenerateRandomUserName();
    // With 8 avatars in the list a stored index of 11 becomes 7.
    profile->idAvatar = ClampAvatarIndex(profile->idAvatar, MatchingPlayerModule::GetOpponentAvatarCount());
}

std::string UserProfileModule::GetDisplayName() {
    const UserProfile* profile = GetProfile();
    if (!profile || IsBlank(profile->userName)) return FallbackDisplayName;
    return std::string(Trim(profile->userName));
}

int UserProfileModule::GetAvatarIndex() {
    const UserProfile* profile = GetProfile();
    return profile ? ClampAvatarIndex(profile->idAvatar, MatchingPlayerModule::GetOpponentAvatarCount()) : 0;
}

std::string UserProfileModule::GetAvatarSprite() { return MatchingPlayerModule::GetOpponentAvatar(GetAvatarIndex()); }

std::string UserProfileModule::GenerateRandomUserName() {
    // The prefix and six digits make 10 characters, so a generated name passes IsValidUserName.
    return NamePrefix + std::to_string(engine::Random::Range(RandomNameLow, RandomNameHigh));
}

bool UserProfileModule::IsValidUserName(std::string_view name) {
    if (IsBlank(name)) return false;
    // A broken byte sequence decodes to the replacement character, which is no letter.
    const std::u32string chars = engine::text::DecodeUtf8(Trim(name));
    // The length counts characters, not bytes: six Cyrillic letters take 12 bytes but count as 6.
    if (chars.size() < size_t(MinNameLength) || chars.size() > size_t(MaxNameLength)) return false;
    for (char32_t c : chars)
        if (c != U'_' && !engine::text::IsLetterOrDigit(c)) return false;
    return true;
}

bool UserProfileModule::TrySetUserName(std::string_view newName) {
    UserProfile* profile = GetProfile();
    if (!profile || !IsValidUserName(newName)) return false;
    // The new string is built before the assignment, so newName may even be a view into the stored
    // name.
    profile->userName = std::string(Trim(newName));
    profile->SetChanged();
    return true;
}

void UserProfileModule::SetUserAvatar(int avatarIndex) {
    UserProfile* profile = GetProfile();
    if (!profile) return;
    profile->idAvatar = ClampAvatarIndex(avatarIndex, MatchingPlayerModule::GetOpponentAvatarCount());
    profile->SetChanged();
}

void UserProfileModule::OpenEditPopup(std::function<void()> onSaved) {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    auto* popup =
        dynamic_cast<PopupEditUserProfile*>(popups->ShowHUD(PopupEditUserProfile::HudName, false, false, {}, {}));
    // The callback is set once ShowHUD has returned; if no editor came up, it is dropped.
    if (popup) popup->SetOnSaved(std::move(onSaved));
}

} // namespace marlow
