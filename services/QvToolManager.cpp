/*
 * Logs the request, then quits, so the log entry comes first.
 */
#include "services/QvToolManager.h"

#include "engine/scene/Application.h"
#include "services/ServiceLog.h"

void QvToolManager::ExitApplication() {
    ServiceLog::Append("Qv", "ExitApplication");
    Application::Quit();
}
