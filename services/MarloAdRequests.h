#pragma once
// Request objects of the ad mediation behind the publisher kit. The game makes one per ad
// kind, attaches its callbacks and hands it to the loads and shows of that kind; the
// mediation keeps a shared hold on it while an answer is pending. Every callback receives
// the ad unit id; failures also an error code.
#include <functional>
#include <string>

enum class MarloAdKind { Interstitial, Rewarded, Banner };

struct MarloLoadRequest {
    std::function<void(const std::string& adUnitId)> onLoaded;
    std::function<void(const std::string& adUnitId, int errorCode)> onLoadFailed;
};

struct MarloShowRequest {
    std::function<void(const std::string& adUnitId)> onDisplayed;
    std::function<void(const std::string& adUnitId)> onHidden;
    std::function<void(const std::string& adUnitId, int errorCode)> onFailedToDisplay;
    std::function<void(const std::string& adUnitId)> onClicked;
    std::function<void(const std::string& adUnitId, const std::string& reward)> onReceivedReward; // rewarded only
};
