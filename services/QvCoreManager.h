#pragma once
// The publisher SDK's core manager: the channel the app was installed from, remote
// switches and configuration values, and the agreement and privacy pages.
#include <string>

class QvCoreManager {
public:
    std::string ChannelName();
    // The switch's text, "" when the publisher has not set it.
    std::string RemoteSwitch(const std::string& name);
    // The configuration value's text, "" when it is not set.
    std::string ConfigValue(const std::string& name);
    void OpenUserAgreement();
    void OpenPrivacyPolicy();
};
