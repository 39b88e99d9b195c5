#pragma once
// Values the publisher SDK hands back to the game.
#include <functional>
#include <map>
#include <string>

// Outcome of opening an ad.
enum class ADResult { NotReady = -1, Success = 0, Failed = 1 };

// States of the splash ad shown while the app starts.
enum class SplashState { Show = 0, Error = 1, Close = 2 };

// How the SDK serves a placement (its own placement table decides; see QvADManager::KindOf).
enum class QvAdKind { RewardedVideo, Interstitial, Banner, Native };

// The ad's parameters as the SDK reports them ("placement", "kind", "watched").
using QvAdParams = std::map<std::string, std::string>;
using QvAdCallback = std::function<void(ADResult result, const QvAdParams& params)>;
using QvSplashCallback = std::function<void(SplashState state, const std::string& text)>;
