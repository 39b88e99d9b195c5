#pragma once
// The publisher SDK's statistics: custom events with or without one attribute.
#include <string>

class QvStatisticsManager {
public:
    void CustomEvent(const std::string& eventId);
    void CustomEvent(const std::string& eventId, const std::string& key, const std::string& value);
};
