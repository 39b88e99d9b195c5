/*
 * Counts impulses and logs each with the running total, the new one included.
 */
#include "services/Haptics.h"

#include "services/ServiceLog.h"

namespace {
int g_count = 0;
}

void Haptics::MediumImpact() {
    ++g_count;
    ServiceLog::Append("Haptics", "MediumImpact", {{"count", g_count}});
}
int Haptics::impulseCount() { return g_count; }
void Haptics::ResetCount() { g_count = 0; }
