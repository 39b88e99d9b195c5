#pragma once
// Entry point of the outside-service stand-ins. Configure once at start-up, before the
// start scene loads (app/Boot.cpp), and again in each test that wants a clean run:
//   - reads "services.json" of the data folder (written with defaults when missing) and
//     puts the command line on top (ServiceConfig);
//   - opens "events.jsonl" of the data folder for the service log;
//   - resets every stand-in (readiness, kits' start-up clocks, string table, counters);
//   - joins the service clock to the scene's frame;
//   - puts in the presenter the configuration names ("presenter": "screen" draws the ads on
//     an overlay, "countdown" only counts down), unless a presenter was set with
//     SetAdPresenter. The on-screen one is kept from run to run (its overlay is made once).
#include "services/AdPresenter.h"
#include "services/ServiceOptions.h"

#include <memory>

class Services {
public:
    static void Configure(const ServiceOptions& options);

    // Who shows full-screen ads and slots: the configured one (see Configure) until a test or
    // tool sets its own here; that one stays through later Configure calls. Null goes back to
    // the configured one.
    static void SetAdPresenter(std::shared_ptr<AdPresenter> presenter);
    static AdPresenter& Presenter();

    // Real time (seconds since start-up) of the last Configure: the kits' start-up clock.
    static double ConfiguredAt();
};
