/*
 * Answers whether the store has its own exit page from the configuration, and hands the exit and
 * more-games pages to the presenter by name. Each call is logged first.
 */
#include "services/QvPayManager.h"

#include "services/ServiceConfig.h"
#include "services/ServiceLog.h"
#include "services/Services.h"

bool QvPayManager::SupportsExitPage() {
    ServiceLog::Append("Qv", "SupportsExitPage");
    return ServiceConfig::Current().supportsExitPage;
}

void QvPayManager::OpenExitPage() {
    ServiceLog::Append("Qv", "OpenExitPage");
    Services::Presenter().ShowPage("exit");
}

void QvPayManager::OpenMoreGames() {
    ServiceLog::Append("Qv", "OpenMoreGames");
    Services::Presenter().ShowPage("more_games");
}
