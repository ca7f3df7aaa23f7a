// The install's identity and acquisition source, and the SDK's shared vocabulary.
//
// KSIdentity: a random UUID kept in "ks_user_id" in the data folder's no-backup part, so that it survives updates
// but is neither restored from a backup nor shared between devices. KSAttribution: organic or campaign, with the
// media source and the campaign, kept in the preferences and announced to the game.
#pragma once

#include <filesystem>
#include <string>

#include "publisher_sdk/core/ks_user_source.h"

namespace KestrelSDK::Public::Common {

class KSIdentity {
public:
    static constexpr const char* StoreKey = "ks_user_id";
    // The data folder's part that a backup leaves out.
    static constexpr const char* NoBackupFolder = "no_backup";

    // The install's id, a lower-case UUID for new installs; empty before Initialize.
    static const std::string& UserId() { return _userId; }
    // The device's own identifier as the platform reports it, read on each call.
    static std::string LegacyDeviceId();
    // Reads the id file, or makes a new id and writes it. Runs once.
    static void Initialize();
    // For tests: forget the id read so that Initialize reads the file again.
    static void ResetForTests();

private:
    static bool IsUuid(const std::string& value);
    static std::string Read();
    static void Write(const std::string& value);
    static std::filesystem::path NoBackupFile();

    inline static std::string _userId;
    inline static bool _initialized = false;
};

class KSAttribution {
public:
    static constexpr const char* SourceKey = "KSUserSource";
    static constexpr const char* MediaSourceKey = "KSMediaSource";
    static constexpr const char* CampaignKey = "KSCampaign";

    static KSUserSource Source();
    static std::string MediaSource();
    static std::string Campaign();
    // Stores what the attribution service reported: any source on a first launch, afterwards only a campaign and
    // only when nothing was stored; then tells the game.
    static void Resolve(const std::string& afStatus, bool isFirstLaunch, const std::string& mediaSource,
                        const std::string& campaign);

private:
    static KSUserSource Parse(const std::string& afStatus);
};

} // namespace KestrelSDK::Public::Common
