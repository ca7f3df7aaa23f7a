#include "progression/profile/user_profile_module.h"

#include <cwctype>

#include "campaign/matching/matching_player_module.h"
#include "engine/core/random.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"
#include "progression/profile/user_profile.h"
#include "progression/profile/view/popup_edit_user_profile.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

constexpr int RandomNameLow = 100000;
constexpr int RandomNameHigh = 999999; // excluded

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n\v\f");
    return text.substr(first, last - first + 1);
}

// Decodes UTF-8; false on a malformed sequence.
bool DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) return false;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= text.size()) return false;
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next >> 6) != 0x2) return false;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(code);
        i += size_t(extra) + 1;
    }
    return true;
}

// Letters and digits of every script; the C library's wide tables know them once a UTF-8 locale is set, and the
// ranges below cover the scripts the game ships in when it is not.
bool IsLetterOrDigit(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (std::iswalnum(static_cast<wint_t>(c))) return true;
    return (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7)    // Latin with accents (Portuguese, Vietnamese)
           || (c >= 0x0370 && c <= 0x03FF && c != 0x037E && c != 0x0387) // Greek
           || (c >= 0x0400 && c <= 0x052F)                               // Cyrillic
           || (c >= 0x1E00 && c <= 0x1EFF)                               // Latin extended additional
           || (c >= 0x0660 && c <= 0x0669) || (c >= 0x0620 && c <= 0x064A) // Arabic digits and letters
           || (c >= 0x05D0 && c <= 0x05EA)                                 // Hebrew
           || (c >= 0x0E01 && c <= 0x0E30)                                 // Thai
           || (c >= 0x3041 && c <= 0x30FF && c != 0x30FB)                  // kana
           || (c >= 0x4E00 && c <= 0x9FFF)                                 // CJK ideographs
           || (c >= 0xAC00 && c <= 0xD7A3)                                 // Hangul
           || (c >= 0xFF10 && c <= 0xFF19);                                // full-width digits
}

} // namespace

int UserProfileModule::ClampAvatarIndex(int index, int count) {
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
    return NamePrefix + std::to_string(engine::Random::Range(RandomNameLow, RandomNameHigh));
}

bool UserProfileModule::IsValidUserName(std::string_view name) {
    if (IsBlank(name)) return false;
    std::u32string chars;
    if (!DecodeUtf8(Trim(name), chars)) return false;
    if (chars.size() < size_t(MinNameLength) || chars.size() > size_t(MaxNameLength)) return false;
    for (char32_t c : chars)
        if (c != U'_' && !IsLetterOrDigit(c)) return false;
    return true;
}

bool UserProfileModule::TrySetUserName(std::string_view newName) {
    UserProfile* profile = GetProfile();
    if (!profile || !IsValidUserName(newName)) return false;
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
    if (popup) popup->SetOnSaved(std::move(onSaved));
}

} // namespace marlow
