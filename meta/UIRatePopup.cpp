/*
 * Collects a star count, saves a rate mark of 1 and then resumes the clear result. OnEnable resets
 * the stars and both panels, and the rate button takes the place of its disabled twin only after
 * RateSelect_OnClick. Rate_OnClick swaps the question for the thanks and leaves the popup open;
 * Close_OnClick is what goes on to StageResult.
 */
#include "meta/UIRatePopup.h"

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/UserDataManager.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"

void UIRatePopup::Reflect(TypeBuilder<UIRatePopup>& t) {
    t.Field("rates", &UIRatePopup::rates);
    t.Field("btn_Rate", &UIRatePopup::btn_Rate);
    t.Field("btn_Rate_Dis", &UIRatePopup::btn_Rate_Dis);
    t.Field("rate", &UIRatePopup::rate);
    t.Field("thanks", &UIRatePopup::thanks);
    t.Field("storeUrl", &UIRatePopup::storeUrl);
    t.Field("packageId", &UIRatePopup::packageId);
    t.Method("RateSelect_OnClick", &UIRatePopup::RateSelect_OnClick);
    t.Method("Rate_OnClick", &UIRatePopup::Rate_OnClick);
    t.Method("Close_OnClick", &UIRatePopup::Close_OnClick);
}

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
} // namespace

void UIRatePopup::OnEnable() {
    for (auto& r : rates) Show(r, false);
    rateCount = 0;
    Show(btn_Rate, false);
    Show(btn_Rate_Dis, true);
    Show(thanks, false);
    Show(rate, true);
}

void UIRatePopup::RateSelect_OnClick(int stars) {
    // All stars go dark first so that a lower second choice works: after 5, a tap on 2 leaves only
    // indexes 0 and 1 lit.
    for (auto& r : rates) Show(r, false);
    for (int i = 0; i < stars && i < static_cast<int>(rates.size()); ++i) Show(rates[static_cast<size_t>(i)], true);
    rateCount = stars;
    Show(btn_Rate, true);
    Show(btn_Rate_Dis, false);
}

std::string UIRatePopup::StorePage() const {
    std::string url = storeUrl;
    // Only the first "{0}" is replaced, 3 characters long; a setting without it is returned
    // unchanged.
    if (auto at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, packageId);
    return url;
}

void UIRatePopup::Rate_OnClick() {
    UserDataManager::instance()->SaveRate(1);
    if (rateCount > 3) Application::OpenURL(StorePage());
    Show(rate, false);
    Show(thanks, true);
}

void UIRatePopup::Close_OnClick() {
    // Closing saves the same mark as rating, so leaving without choosing a star counts too.
    UserDataManager::instance()->SaveRate(1);
    gameObject()->SetActive(false);
    if (UIPlay* play = UIManager::instance()->UiPlay()) play->StageResult(true, StageManager::instance()->MissileCount());
}
