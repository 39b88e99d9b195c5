/*
 * Hands out one shared instance of each manager, created on the first call to its accessor and
 * reused by later calls.
 */
#include "services/Qv.h"

QvADManager& Qv::ADManager() {
    static QvADManager m;
    return m;
}

QvCoreManager& Qv::CoreManager() {
    static QvCoreManager m;
    return m;
}

QvStatisticsManager& Qv::StatisticsManager() {
    static QvStatisticsManager m;
    return m;
}

QvPayManager& Qv::PayManager() {
    static QvPayManager m;
    return m;
}

QvToolManager& Qv::ToolManager() {
    static QvToolManager m;
    return m;
}
