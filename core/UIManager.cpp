#include "core/UIManager.h"

void UIManager::Load(std::function<void()> callback) {
    if (callback) callback();
}

void UIManager::LoadUI() { Log::Info("UIManager LoadUI"); }

void UIManager::SetPlay(bool isAdd) { Log::Info(std::string("UIManager SetPlay ") + (isAdd ? "true" : "false")); }
