#pragma once
// Entry point of the outside-service stand-ins. Configure once at start-up, before the
// start scene loads (app/Boot.cpp), and again in each test that wants a clean run:
//   - reads "services.json" of the data folder (written with defaults when missing) and
//     puts the command line on top (ServiceConfig);
//   - opens "events.jsonl" of the data folder for the service log;
//   - resets every stand-in (readiness, kits' start-up clocks, string table, counters);
//   - joins the service clock to the scene's frame.
#include "services/AdPresenter.h"
#include "services/ServiceOptions.h"

#include <memory>

class Services {
public:
    static void Configure(const ServiceOptions& options);

    // Who shows full-screen ads and slots. The default counts down in real time; an
    // on-screen presenter replaces it once the UI is up. Null puts the default back.
    static void SetAdPresenter(std::shared_ptr<AdPresenter> presenter);
    static AdPresenter& Presenter();

    // Real time (seconds since start-up) of the last Configure: the kits' start-up clock.
    static double ConfiguredAt();
};
