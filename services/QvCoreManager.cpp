/*
 * Answers the game's questions about channel, switches and values from the configuration in force,
 * and sends the two legal pages to the presenter. Each call is logged before it is answered, and
 * the configuration is read afresh each time.
 */
#include "services/QvCoreManager.h"

#include "services/ServiceConfig.h"
#include "services/ServiceLog.h"
#include "services/Services.h"

std::string QvCoreManager::ChannelName() {
    ServiceLog::Append("Qv", "ChannelName");
    return ServiceConfig::Current().channel;
}

std::string QvCoreManager::RemoteSwitch(const std::string& name) {
    ServiceLog::Append("Qv", "RemoteSwitch", {{"name", name}});
    auto& m = ServiceConfig::Current().switches;
    // find leaves the shared map alone, where operator[] would add an empty entry.
    auto it = m.find(name);
    return it == m.end() ? std::string() : it->second;
}

std::string QvCoreManager::ConfigValue(const std::string& name) {
    ServiceLog::Append("Qv", "ConfigValue", {{"name", name}});
    auto& m = ServiceConfig::Current().configValues;
    auto it = m.find(name);
    return it == m.end() ? std::string() : it->second;
}

void QvCoreManager::OpenUserAgreement() {
    ServiceLog::Append("Qv", "OpenUserAgreement");
    Services::Presenter().ShowPage("user_agreement");
}

void QvCoreManager::OpenPrivacyPolicy() {
    ServiceLog::Append("Qv", "OpenPrivacyPolicy");
    Services::Presenter().ShowPage("privacy_policy");
}
