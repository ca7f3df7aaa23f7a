/*
 * Keeps two facts about an install: a random id in a file of its own, and the acquisition source
 * in the preferences. Initialize takes the stored id if it has the form of a UUID, and otherwise
 * makes one and writes it. Storage exceptions are caught and logged, so the id still serves the
 * current run when the file cannot be written. Resolve turns an attribution status into a source,
 * decides whether it may replace what is stored, saves it and then raises the public event.
 */
#include "publisher_sdk/core/ks_identity.h"

#include <cctype>
#include <fstream>

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_public_event.h"

namespace KestrelSDK::Public::Common {

using Utils::KSLogHelper;

namespace {

// Moves both ends inward past white space: "  ab \n" has 6 characters, begin stops at 2 and end at
// 4, leaving "ab". Text of blanks alone gives an empty string.
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    // The cast matters: std::isspace is undefined for a negative char, which bytes above 127 can
    // be.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    const std::string_view other(b);
    // Equal lengths are also what keeps other[i] within bounds in the loop.
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

} // namespace

std::string KSIdentity::LegacyDeviceId() { return platform::Device::UniqueId(); }

void KSIdentity::Initialize() {
    if (_initialized) return;
    // Set before the work, so later calls return at once even if reading or writing failed.
    _initialized = true;
    const std::string stored = Read();
    // Read returns an empty string for a missing or unreadable file; that fails the length test
    // like any malformed text, so each of these cases leads to a new id.
    if (IsUuid(stored)) {
        _userId = stored;
        KSLogHelper::Log("[Identity] user_id = " + stored);
        return;
    }
    _userId = engine::Random::Uuid();
    // A failed write is logged and not thrown. The new id then holds for this run only, and the
    // next start makes another if no valid file exists.
    Write(_userId);
    KSLogHelper::Log("[Identity] Sinh user_id mới = " + _userId);
}

void KSIdentity::ResetForTests() {
    _initialized = false;
    _userId.clear();
}

bool KSIdentity::IsUuid(const std::string& value) {
    // 8-4-4-4-12 hexadecimal digits, in either case.
    if (value.size() != 36) return false;
    for (size_t i = 0; i < value.size(); ++i) {
        // Groups of 8-4-4-4-12 put the dashes at 8, 13, 18 and 23 of the 36 characters. The
        // version and variant digits are not checked.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? value[i] != '-' : !std::isxdigit(static_cast<unsigned char>(value[i]))) return false;
    }
    return true;
}

std::filesystem::path KSIdentity::NoBackupFile() {
    const std::filesystem::path folder = platform::DataFolder::Path() / NoBackupFolder;
    // Does nothing when the folder exists and throws when it cannot be made; Read and Write
    // therefore call this method inside their try blocks.
    std::filesystem::create_directories(folder);
    return folder / StoreKey;
}

std::string KSIdentity::Read() {
    try {
        const std::filesystem::path file = NoBackupFile();
        // A missing file is the normal first start, so it is not logged as an error.
        if (!std::filesystem::exists(file)) return {};
        std::optional<std::string> text = platform::ReadFile(file);
        if (!text) throw std::runtime_error("cannot read " + file.filename().string());
        // Trimmed because a trailing line break would fail the exact length check in IsUuid.
        return Trim(*text);
    } catch (const std::exception& error) {
        KSLogHelper::Error(std::string("[Identity] Đọc user_id lỗi: ") + error.what());
        return {};
    }
}

void KSIdentity::Write(const std::string& value) {
    try {
        // Replaced whole, so a crash while writing never leaves half an id that the next start would replace.
        if (!platform::WriteFileAtomic(NoBackupFile(), value))
            throw std::runtime_error("the file could not be replaced");
    } catch (const std::exception& error) {
        KSLogHelper::Error(std::string("[Identity] Lưu user_id lỗi: ") + error.what());
    }
}

// The enum is stored as its number, so renumbering KSUserSource would change the meaning of values
// already saved.
KSUserSource KSAttribution::Source() { return static_cast<KSUserSource>(platform::Preferences::GetInt(SourceKey, 0)); }
std::string KSAttribution::MediaSource() { return platform::Preferences::GetString(MediaSourceKey); }
std::string KSAttribution::Campaign() { return platform::Preferences::GetString(CampaignKey); }

// Case is ignored but the rest must match exactly: "NON-ORGANIC" is a campaign, while "organic "
// with a trailing blank is Unknown.
KSUserSource KSAttribution::Parse(const std::string& afStatus) {
    if (afStatus.empty()) return KSUserSource::Unknown;
    if (EqualsIgnoringCase(afStatus, "Non-organic")) return KSUserSource::Campaign;
    if (EqualsIgnoringCase(afStatus, "Organic")) return KSUserSource::Organic;
    return KSUserSource::Unknown;
}

void KSAttribution::Resolve(const std::string& afStatus, bool isFirstLaunch, const std::string& mediaSource,
                            const std::string& campaign) {
    const KSUserSource source = Parse(afStatus);
    if (source == KSUserSource::Unknown) return;
    // On a later launch "Organic" is dropped, and "Non-organic" passes only while the stored
    // source is Unknown. On a first launch a repeated report overwrites the earlier one.
    if (!isFirstLaunch && (source == KSUserSource::Organic || Source() != KSUserSource::Unknown)) return;
    // All three values are stored before the event is raised, so a subscriber that reads them back
    // gets the new ones.
    platform::Preferences::SetInt(SourceKey, static_cast<int32_t>(source));
    platform::Preferences::SetString(MediaSourceKey, mediaSource);
    platform::Preferences::SetString(CampaignKey, campaign);
    KSLogHelper::Log(
        engine::Format("[Attribution] source={0} | media_source={1}", engine::EnumName(source), mediaSource) +
        engine::Format(" | campaign={0} | first_launch={1}", campaign, isFirstLaunch));
    if (KSPublicEvent::Attribution::OnUserSourceResolved) KSPublicEvent::Attribution::OnUserSourceResolved(source);
}

} // namespace KestrelSDK::Public::Common
