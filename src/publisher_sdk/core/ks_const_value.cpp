/*
 * Reads the device's unique id once, on first use, and keeps it afterwards.
 */
#include "publisher_sdk/core/ks_const_value.h"

#include "platform/device.h"

namespace KestrelSDK::Public::Common {

const std::string& KSConstValue::UserDeviceId() {
    static const std::string id = platform::Device::UniqueId();
    return id;
}

} // namespace KestrelSDK::Public::Common
