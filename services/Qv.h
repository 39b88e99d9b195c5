#pragma once
// The China publisher's service SDK (stand-in), in the SDK's own shape:
//   Qv::ADManager().Open("box_mfzs", [](ADResult r, const QvAdParams&) { ... });
//   Qv::CoreManager().ChannelName();
// Every call the game makes is written to the service log.
#include "services/QvADManager.h"
#include "services/QvCoreManager.h"
#include "services/QvPayManager.h"
#include "services/QvStatisticsManager.h"
#include "services/QvToolManager.h"

class Qv {
public:
    static QvADManager& ADManager();
    static QvCoreManager& CoreManager();
    static QvStatisticsManager& StatisticsManager();
    static QvPayManager& PayManager();
    static QvToolManager& ToolManager();
};
