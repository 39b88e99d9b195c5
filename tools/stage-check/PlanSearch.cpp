/*
 * Finds, replays and measures a plan of launches that clears a stage. Search, Check and Replay
 * load the stage through LoadFirst, play plans through the runner, fill report_ and close it with
 * Finish. The search builds a plan launch by launch: it plays the launches kept so far, lets
 * FlightPredictor rank angles and turns, and plays the best of them for real. The predictor reads
 * the live stage, so a load or a replay of the prefix has to come before it. RunInChildren instead
 * runs one process per stage and collects their output and records.
 */
#include "PlanSearch.h"

#include "StageLayout.h"

#include "core/Stage.h"
#include "core/StageManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "world/Bomb.h"
#include "world/Enemy.h"
#include "world/Person.h"
#include "world/Struct.h"
#include "world/Switch.h"
#include "world/Weapon.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The shorter way round between two angles, 0 to 180: 350 and 10 differ by 340, so their gap is
// 20.
float AngleGap(float a, float b) {
    float d = std::fabs(WrapAngle(a) - WrapAngle(b));
    return d > 180.0f ? 360.0f - d : d;
}

const char* HitName(FlightPredictor::Hit h) {
    switch (h) {
    case FlightPredictor::Hit::Enemy: return "enemy";
    case FlightPredictor::Hit::Bomb: return "bomb";
    case FlightPredictor::Hit::Loose: return "loose piece";
    case FlightPredictor::Hit::Static: return "wall";
    case FlightPredictor::Hit::Shield: return "shield";
    case FlightPredictor::Hit::Player: return "player";
    case FlightPredictor::Hit::Person: return "person (harmed)";
    case FlightPredictor::Hit::Rescue: return "person (caught)";
    default: return "nothing";
    }
}

// A slash in a stage name would otherwise read as a folder in the screenshot path.
std::string FileStem(const std::string& name) {
    std::string s = name;
    std::replace(s.begin(), s.end(), '/', '_');
    return s;
}

// A straight sweep every degree; steered plans start every 10 degrees, turn every 3 frames
// and to every 10 degrees.
constexpr float kStraightStep = 1.0f;
constexpr float kSteerStartStep = 10.0f;
constexpr float kSteerTurnStep = 10.0f;
constexpr int kSteerFrameStep = 3;
constexpr int kSteerFirstFrame = 3;
// The predictor follows a flight for 150 frames, so even the last turn leaves the fist time to
// reach something.
constexpr int kSteerLastFrame = 90;
// The two-turn fallback: 15 degree grids, turns every 6 frames, a middle leg of up to 48 frames.
constexpr float kTwoTurnStep = 15.0f;
constexpr int kTwoTurnFrameStep = 6;
constexpr int kTwoTurnMaxLeg = 48;

// The angle (degrees counter-clockwise from straight up) from `from` towards `to`.
float AimAngle(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    // Angles grow counter-clockwise from up, hence the order and sign of the arguments: a target
    // straight to the right, d = (1, 0), gives atan2(-1, 0) = -90, wrapped to 270; one to the left
    // gives 90.
    return WrapAngle(std::atan2(-d.x, d.y) * Mathf::Rad2Deg);
}

} // namespace

PlanSearch::PlanSearch(StageId id, Options options) : id_(std::move(id)), options_(std::move(options)) { report_.id = id_; }

// Loads the stage and copies what the load found into the report. It also sets started_, which
// Finish needs for the elapsed time, and the launch count that bounds the search. Callers stop at
// false.
bool PlanSearch::LoadFirst() {
    started_ = Now();
    StageRunner::LoadReport load = runner_.Load(id_);
    report_.loaded = load.loaded;
    report_.loadErrors = load.errors;
    report_.settled = load.settled;
    report_.settleSeconds = load.settleSeconds;
    report_.diedAtLoad = load.diedAtLoad;
    report_.enemies = load.enemies;
    report_.rescue = load.rescue;
    report_.missiles = StageManager::instance()->MissileCount();
    if (load.loaded) {
        Stage* stage = StageManager::instance()->CurrentStage();
        report_.layout = StageLayout::Check(stage);
        report_.layoutChecked = true;
        if (options_.verbose) {
            const Bounds2D v = StageLayout::View();
            std::printf("  view x %.2f..%.2f, y %.2f..%.2f\n", v.min.x, v.max.x, v.min.y, v.max.y);
            for (const StageLayout::Area& a : StageLayout::HudAreas())
                std::printf("  hud %-28s x %.2f..%.2f, y %.2f..%.2f%s\n", a.name.c_str(), a.box.min.x, a.box.max.x, a.box.min.y,
                            a.box.max.y, a.circle ? " (circle)" : "");
            for (const StageLayout::Thing& t : StageLayout::MustSee(stage))
                std::printf("  sees %-27s x %.2f..%.2f, y %.2f..%.2f\n", t.name.c_str(), t.box.min.x, t.box.max.x, t.box.min.y,
                            t.box.max.y);
        }
    }
    if (options_.verbose && load.loaded)
        std::printf("%s: %d enemies, %d launches, at rest after %.2f s\n", id_.name.c_str(), load.enemies, report_.missiles,
                    load.settleSeconds);
    return load.loaded;
}

// Plays a whole plan and counts it in attempts. Reach, Tolerance and SaveScreenshots call the
// runner directly, so their runs are not in the count that Finish prints.
StageRunner::Outcome PlanSearch::Try(const Plan& plan) {
    StageRunner::Outcome o = runner_.Run(id_, plan);
    ++report_.attempts;
    if (options_.verbose) {
        std::string contacts;
        for (int f : o.contactFrame) contacts += fmt::format("{}{}", contacts.empty() ? "" : " ", f);
        std::printf("  %-60s %d/%d %s, bombs %d/%d, switches %d/%d, moved %.1f, contact frames [%s]%s%s%s\n", DescribePlan(plan).c_str(),
                    o.dead, o.enemies, o.rescue ? "rescued" : "dead", o.bombsExploded, o.bombs, o.switchesFired, o.switches, o.moved,
                    contacts.c_str(),
                    o.cleared ? "  CLEARED" : "", o.playerDied ? (o.rescue ? "  player or person died" : "  player died") : "",
                    o.refused ? "  launch refused" : "");
        std::fflush(stdout);
    }
    return o;
}

// Brings the stage to where the next launch is to be planned. A prefix is played through, and the
// answer is false when that already decided the stage or a launch was refused. `reload` matters
// only with an empty prefix.
bool PlanSearch::Reach(const Plan& prefix, bool reload) {
    if (!prefix.empty()) {
        StageRunner::Outcome o = runner_.Run(id_, prefix);
        return !(o.cleared || o.playerDied || o.refused);
    }
    if (reload) runner_.Load(id_);
    return true;
}

// The points a turn may be aimed at, read from the stage as it stands, so dead enemies, exploded
// bombs and rescued persons drop out once a prefix has been played. With an empty list the
// one-turn search still has its angle grid, while the two-turn search gives up.
std::vector<Vector2> PlanSearch::Targets() {
    std::vector<Vector2> out;
    Stage* stage = StageManager::instance()->CurrentStage();
    if (!stage) return out;
    for (const Ref<Enemy>& e : stage->Enemies())
        if (e && !e->isDie) {
            // The middle of the body, and the head: the parts a fist can reach.
            const Vector3 p = e->transform()->position();
            out.emplace_back(p.x, p.y + 0.5f);
            out.emplace_back(p.x, p.y + 1.3f);
        }
    for (Bomb* b : stage->gameObject()->GetComponentsInChildren<Bomb>())
        if (!b->isExplosion) {
            const Vector3 p = b->transform()->position();
            out.emplace_back(p.x, p.y);
        }
    // Persons still to rescue, and the pickups on the way to them.
    for (const Ref<Person>& person : stage->PersonList())
        if (person && !person->isDie && !person->isRescue) {
            const Vector3 p = person->transform()->position();
            out.emplace_back(p.x, p.y + 0.5f);
            out.emplace_back(p.x, p.y + 1.3f);
        }
    for (Weapon* w : stage->gameObject()->GetComponentsInChildren<Weapon>())
        if (w->gameObject()->activeInHierarchy()) {
            const Vector3 p = w->transform()->position();
            out.emplace_back(p.x, p.y);
        }
    // Armed switches: a lever's trigger, a button's body; a motor's bar near both its ends
    // (the side it is struck on decides which way it turns).
    for (Switch* sw : stage->gameObject()->GetComponentsInChildren<Switch>()) {
        if (sw->isOn || !sw->gameObject()->activeInHierarchy()) continue;
        Struct* st = sw->GetComponent<Struct>();
        const bool motor = sw->isUseSwitchOn && st && st->isCollisionPunch;
        // A switch with isUseSwitchOn set answers the fist only as a motor, the same rule
        // FlightPredictor applies in SwitchOf.
        if (sw->isUseSwitchOn && !motor) continue;
        Collider2D* c = sw->GetComponent<Collider2D>();
        if (!c) continue;
        const Vector2 centre = c->bounds().center();
        if (!motor) {
            out.push_back(centre);
            continue;
        }
        const Vector3 right = sw->transform()->rotation() * Vec::right;
        // The offsets follow the bar's own rotation: unrotated with its centre at (2, 3), the
        // points are (0.7, 3) and (3.3, 3).
        for (float k : {-1.3f, 1.3f}) out.push_back(centre + Vector2(right.x, right.y) * k);
    }
    return out;
}

// Sorts the caller's list in place, then picks greedily, dropping a candidate that resembles one
// already picked. Dropped ones are not compared against: of straight launches at 0, 20 and 40
// degrees, met in that order, 20 is too near 0, but 40 stays.
std::vector<PlanSearch::Candidate> PlanSearch::PickDiverse(std::vector<Candidate>& all, int count) const {
    // Best first; among equals the shorter flight. Then one plan per neighbourhood, so that
    // the plans played differ.
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        if (a.prediction.score != b.prediction.score) return a.prediction.score > b.prediction.score;
        return a.prediction.frame < b.prediction.frame;
    });
    auto near = [](const LaunchPlan& a, const LaunchPlan& b) {
        // Different turn counts have to end the comparison first, as the loop below indexes both
        // lists together.
        if (a.turns.size() != b.turns.size() || AngleGap(a.angle, b.angle) > 20.0f) return false;
        for (size_t i = 0; i < a.turns.size(); ++i)
            if (AngleGap(a.turns[i].angle, b.turns[i].angle) > 20.0f || std::abs(a.turns[i].frame - b.turns[i].frame) > 9) return false;
        return true;
    };
    std::vector<Candidate> picked;
    for (const Candidate& c : all) {
        bool seen = false;
        for (const Candidate& p : picked)
            if (near(p.launch, c.launch)) {
                seen = true;
                break;
            }
        if (seen) continue;
        picked.push_back(c);
        if (static_cast<int>(picked.size()) >= count) break;
    }
    return picked;
}

void PlanSearch::PrintCandidates(const char* what, size_t launch, const std::vector<Candidate>& list, size_t predicted) const {
    if (!options_.verbose) return;
    std::printf("  launch %zu: %zu %s candidates (of %zu predicted)\n", launch, list.size(), what, predicted);
    for (const Candidate& c : list)
        std::printf("    predicted %-52s %s at frame %d, switches %d, score %.0f\n", c.launch.Describe().c_str(),
                    HitName(c.prediction.hit), c.prediction.frame, c.prediction.switches, c.prediction.score);
}

// Fills both lists with launches worth playing after `prefix`, and leaves them empty when the
// prefix cannot be continued or there is no player arm to launch from. Apart from the prefix
// nothing is played here, only predicted.
void PlanSearch::Propose(const Plan& prefix, bool reload, std::vector<Candidate>& straight, std::vector<Candidate>& steered) {
    straight.clear();
    steered.clear();
    if (!Reach(prefix, reload)) return;
    FlightPredictor predictor;
    if (!predictor.Prepare()) return;
    const std::vector<Vector2> targets = Targets();
    size_t swept = 0;
    straight = StraightCandidates(predictor, swept);

    // One turn: launched on a grid of angles, turned at a grid of frames to a grid of angles
    // and straight at each target as seen from where the fist is then.
    std::vector<Candidate> all;
    std::vector<FlightPredictor::State> trace;
    for (float a0 = 0; a0 < 360.0f; a0 += kSteerStartStep) {
        LaunchPlan base;
        base.angle = a0;
        trace.clear();
        FlightPredictor::Prediction straightOn = predictor.Fly(base, predictor.Start(a0), &trace);
        // A turn has to come before the contact: with a contact at frame 30 the limit is 28, so
        // the last turn on the grid is at 27. A flight that met nothing has frame -1 and gets the
        // full range.
        const int last = std::min(kSteerLastFrame, straightOn.frame > 0 ? straightOn.frame - 2 : kSteerLastFrame);
        for (int f = kSteerFirstFrame; f <= last && f <= static_cast<int>(trace.size()); f += kSteerFrameStep) {
            // The state after frames 0 .. f-1; the turn applies from frame f.
            const FlightPredictor::State at = trace[static_cast<size_t>(f - 1)];
            std::vector<float> turns;
            for (float a1 = 0; a1 < 360.0f; a1 += kSteerTurnStep) turns.push_back(a1);
            for (Vector2 t : targets) turns.push_back(std::round(AimAngle(at.p, t)));
            for (float a1 : turns) {
                // Small turns are left out: for a launch at 0 the grid angles 0, 10 and 350 go,
                // which leaves 33 of 36.
                if (AngleGap(a0, a1) < 15.0f) continue;
                LaunchPlan l = base;
                l.turns.push_back({f, a1});
                // The flight goes on from the kept state instead of the wrist. That state carries
                // frame f, so HeldAngle gives the new angle from its first step, and it keeps the
                // weapon and size picked up before the turn.
                FlightPredictor::Prediction p = predictor.Fly(l, at);
                if (p.score > 0) all.push_back({l, p});
            }
        }
    }
    steered = PickDiverse(all, options_.verifySteered);
    PrintCandidates("straight", prefix.size() + 1, straight, swept);
    PrintCandidates("steered", prefix.size() + 1, steered, all.size());
}

// Predicts a launch in every whole degree on the stage as it stands and returns the best, at most
// verifyStraight of them. `swept` gets the number of angles predicted, 360.
std::vector<PlanSearch::Candidate> PlanSearch::StraightCandidates(const FlightPredictor& predictor, size_t& swept) const {
    // Every degree is looked at; of each run of neighbouring angles that meet the same thing,
    // its middle and its two ends are played (a graze at an edge can do what the middle does not).
    std::vector<Candidate> sweep, straight;
    for (float a = 0; a < 360.0f; a += kStraightStep) {
        LaunchPlan l;
        l.angle = a;
        sweep.push_back({l, predictor.Predict(l)});
    }
    swept = sweep.size();
    for (size_t i = 0; i < sweep.size();) {
        size_t j = i;
        // Both collider and score have to match: the same wall scores differently where the blast
        // also reaches an enemy, and that stretch deserves a run of its own.
        while (j + 1 < sweep.size() && sweep[j + 1].prediction.collider == sweep[i].prediction.collider &&
               sweep[j + 1].prediction.score == sweep[i].prediction.score)
            ++j;
        // Passes over runs that harm the player, at -1000, and flights that meet nothing and fire
        // no switch, at 0.
        if (sweep[i].prediction.score > 0) {
            straight.push_back(sweep[(i + j) / 2]);
            if (j > i) straight.push_back(sweep[i]);
            if (j > i + 1) straight.push_back(sweep[j]);
        }
        i = j + 1;
    }
    // A stable sort keeps equal scores in sweep order, so the cut below falls the same way each
    // time.
    std::stable_sort(straight.begin(), straight.end(),
                     [](const Candidate& a, const Candidate& b) { return a.prediction.score > b.prediction.score; });
    if (static_cast<int>(straight.size()) > options_.verifyStraight) straight.resize(static_cast<size_t>(options_.verifyStraight));
    return straight;
}

// Tells whether one straight launch clears the stage. It loads the stage afresh, because plans
// played before have changed it and the predictor reads it as it stands.
bool PlanSearch::StraightShotClears() {
    runner_.Load(id_);
    FlightPredictor predictor;
    if (!predictor.Prepare()) return false;
    size_t swept = 0;
    for (const Candidate& c : StraightCandidates(predictor, swept))
        if (Try(Plan{c.launch}).cleared) return true;
    return false;
}

// The costlier fallback to the one-turn search. It has Reach reload, since candidates have been
// played on the stage by the time this is called. Without targets it stops, because the second
// turn has no angle grid of its own.
void PlanSearch::ProposeTwoTurns(const Plan& prefix, std::vector<Candidate>& steered) {
    steered.clear();
    if (!Reach(prefix, true)) return;
    FlightPredictor predictor;
    if (!predictor.Prepare()) return;
    const std::vector<Vector2> targets = Targets();
    if (targets.empty()) return;
    // Two turns: launched and turned on coarse grids, the second turn straight at a target.
    std::vector<Candidate> all;
    std::vector<FlightPredictor::State> first, second;
    for (float a0 = 0; a0 < 360.0f; a0 += kTwoTurnStep) {
        LaunchPlan base;
        base.angle = a0;
        first.clear();
        FlightPredictor::Prediction p0 = predictor.Fly(base, predictor.Start(a0), &first);
        const int last0 = std::min(kSteerLastFrame, p0.frame > 0 ? p0.frame - 2 : kSteerLastFrame);
        for (int f1 = kTwoTurnFrameStep; f1 <= last0 && f1 <= static_cast<int>(first.size()); f1 += kTwoTurnFrameStep) {
            for (float a1 = 0; a1 < 360.0f; a1 += kTwoTurnStep) {
                // On this 15 degree grid only the launch's own angle is that near, so 23 of 24
                // first turns remain.
                if (AngleGap(a0, a1) < 15.0f) continue;
                LaunchPlan mid = base;
                mid.turns.push_back({f1, a1});
                second.clear();
                FlightPredictor::Prediction p1 = predictor.Fly(mid, first[static_cast<size_t>(f1 - 1)], &second);
                const int last1 = p1.frame > 0 ? p1.frame - 2 : f1 + kTwoTurnMaxLeg;
                for (int f2 = f1 + kTwoTurnFrameStep; f2 <= std::min(last1, f1 + kTwoTurnMaxLeg); f2 += kTwoTurnFrameStep) {
                    // The middle leg's trace begins with the state carrying frame f1 + 1. For f1 =
                    // 12 and f2 = 18 the state wanted is second[5], which carries frame 18.
                    const size_t at = static_cast<size_t>(f2 - f1 - 1);
                    if (at >= second.size()) break;
                    const FlightPredictor::State s = second[at];
                    for (Vector2 t : targets) {
                        const float a2 = std::round(AimAngle(s.p, t));
                        if (AngleGap(a1, a2) < 15.0f) continue;
                        LaunchPlan l = mid;
                        l.turns.push_back({f2, a2});
                        FlightPredictor::Prediction p = predictor.Fly(l, s);
                        // Only strong predictions are kept: a rescue scores 100, as does an enemy
                        // killed at one blow outside a rescue stage, while a lone bomb scores 30.
                        if (p.score >= 100.0f) all.push_back({l, p});
                    }
                }
            }
        }
    }
    steered = PickDiverse(all, options_.verifySteered);
    PrintCandidates("two-turn", prefix.size() + 1, steered, all.size());
}

// Searches from nothing, without a stored plan. Finish comes last so that its frame count and time
// take in the extra runs.
StageReport PlanSearch::Search() {
    if (!LoadFirst()) {
        Finish();
        return report_;
    }
    SearchLoaded();
    if (report_.cleared && options_.tolerance) Tolerance(report_.plan);
    if (report_.cleared && !options_.screenshotDir.empty()) SaveScreenshots(report_.plan);
    Measure();
    Finish();
    return report_;
}

// Tries the stored plan first and searches only when there is none or it no longer clears. The
// source tells these cases apart: Stored for a replay that cleared, StaleStored for one that did
// not, NoStored without one. The last two are set whether or not the search then finds a clear.
StageReport PlanSearch::Check(const PlanStore::Entry* stored) {
    if (!LoadFirst()) {
        Finish();
        return report_;
    }
    if (stored) report_.luckMarked = stored->luck;
    bool replayed = false;
    if (stored) {
        StageRunner::Outcome o = Try(stored->plan);
        replayed = o.cleared;
        if (replayed) {
            report_.cleared = true;
            report_.plan = stored->plan;
            report_.source = StageReport::Source::Stored;
        }
    }
    if (!replayed) {
        // The first round of SearchLoaded does not reload, and the stored plan may just have been
        // played on this stage.
        runner_.Load(id_);
        SearchLoaded();
        report_.source = stored ? StageReport::Source::StaleStored : StageReport::Source::NoStored;
    }
    if (report_.cleared && options_.tolerance) Tolerance(report_.plan);
    if (report_.cleared && !options_.screenshotDir.empty()) SaveScreenshots(report_.plan);
    Measure();
    Finish();
    return report_;
}

// Adds the figures that describe a clear: whether one straight shot would do, how many random
// starts it holds on, and how it fares under sampling. A stage without a clear gets none.
void PlanSearch::Measure() {
    if (!report_.cleared) return;
    // The search looks at straight shots first, so it knows; a replayed plan has to ask.
    if (report_.source == StageReport::Source::Stored) report_.straightShotSuffices = StraightShotClears();
    // The search fills in seedTries for its own clears; zero here means a plan that was only
    // replayed.
    if (report_.seedTries == 0) {
        // The plan's own start cleared; the others are played here.
        report_.seedClears = 1 + Confirm(report_.plan);
        report_.seedTries = 1 + kConfirmSeeds;
    }
    if (options_.samples > 0) Difficulty(report_.plan);
}

// Draws variation number `index` of one launch of a plan. The offsets depend only on the stage
// name and the two indices, so a repeated check plays the same samples. They are drawn in a fixed
// order, angle first and then each turn's frame and angle; another order would change the samples.
LaunchPlan PlanSearch::SampleLaunch(const std::string& stage, int launch, int index, const LaunchPlan& around) {
    // FNV-1a of the name, then a 64-bit linear congruential stream (the same everywhere,
    // unlike the standard distributions).
    uint64_t state = 1469598103934665603ULL;
    for (unsigned char c : stage) state = (state ^ c) * 1099511628211ULL;
    // One is added to both indices so that launch 0 and sample 0 still stir the state.
    state ^= static_cast<uint64_t>(launch + 1) * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(index + 1) * 0xBF58476D1CE4E5B9ULL;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The high half is taken because the low bits of such a generator repeat after short
        // periods.
        return static_cast<uint32_t>(state >> 32);
    };
    // A whole number from -half to half: with half = 3 the remainder by 7 is 0 to 6, shifted to -3
    // to 3.
    auto offset = [&next](int half) { return static_cast<int>(next() % static_cast<uint32_t>(2 * half + 1)) - half; };
    next();
    LaunchPlan l = around;
    l.angle = WrapAngle(around.angle + static_cast<float>(offset(kSampleAngle)));
    int earliest = 1;
    for (SteerTurn& t : l.turns) {
        // Keeps the turns in order and after the launch frame: if the first turn lands on frame 13
        // and the second draws 11, the second moves to 14.
        t.frame = std::max(earliest, t.frame + offset(kSampleFrames));
        t.angle = WrapAngle(t.angle + static_cast<float>(offset(kSampleTurnAngle)));
        earliest = t.frame + 1;
    }
    return l;
}

// Estimates how often a hand near the plan would succeed. Each launch is varied alone, after the
// exact launches before it, and the shares are multiplied: 5 of 10 and 8 of 10 give 0.4. A higher
// report_.difficulty therefore means an easier plan. Measure calls this only with samples above
// zero, which the division needs.
void PlanSearch::Difficulty(const Plan& plan) {
    // What each launch of the plan leaves: the kills so far.
    std::vector<int> deadAfter;
    for (size_t i = 0; i + 1 < plan.size(); ++i) deadAfter.push_back(Try(Plan(plan.begin(), plan.begin() + static_cast<long>(i) + 1)).dead);
    report_.launchShares.clear();
    double share = 1.0;
    for (size_t i = 0; i < plan.size(); ++i) {
        int ok = 0;
        for (int n = 0; n < options_.samples; ++n) {
            Plan p(plan.begin(), plan.begin() + static_cast<long>(i));
            p.push_back(SampleLaunch(id_.name, static_cast<int>(i), n, plan[i]));
            StageRunner::Outcome o = Try(p);
            // Short of a clear, a launch before the last passes if the player lives and at least
            // as many are dead as after the plan's own launch. The last launch has no entry in
            // deadAfter and has to clear.
            if (o.cleared || (i + 1 < plan.size() && !o.playerDied && o.dead >= deadAfter[i])) ++ok;
        }
        report_.launchShares.emplace_back(ok, options_.samples);
        share *= static_cast<double>(ok) / options_.samples;
    }
    report_.difficulty = share;
}

// Builds a plan greedily, one launch a round, up to the number of missiles. A round plays the
// candidates after the prefix and either stops at a clear that holds on all the random starts
// tried, or adds its best-scoring launch to the prefix. It expects a freshly loaded stage.
void PlanSearch::SearchLoaded() {
    Plan prefix;
    float bestScore = -1;
    // A clear that some other random starts do not repeat is kept only until a sturdier one
    // (possibly with more launches) turns up.
    Plan fragile;
    int fragileClears = 0;
    bool sturdy = false;
    for (int k = 0; k < report_.missiles && !sturdy; ++k) {
        std::vector<Candidate> straight, steered;
        Propose(prefix, k > 0, straight, steered);
        bool found = false;
        LaunchPlan bestLaunch;
        float stepBest = -1;
        int stepDead = 0;
        // Plays the prefix plus one launch and returns true only for a sturdy clear, which ends
        // the search. Otherwise it keeps a fragile clear, or the best unfinished step, for the
        // code below.
        auto consider = [&](const LaunchPlan& launch, bool isStraight) {
            Plan plan = prefix;
            plan.push_back(launch);
            StageRunner::Outcome o = Try(plan);
            if (o.cleared) {
                // Set before the other starts are tried, so a fragile straight clear counts as
                // well.
                if (isStraight && prefix.empty()) report_.straightShotSuffices = true;
                const int clears = 1 + Confirm(plan);
                if (clears == 1 + kConfirmSeeds) {
                    report_.cleared = true;
                    report_.plan = plan;
                    report_.seedClears = report_.seedTries = clears;
                    return true;
                }
                if (clears > fragileClears) {
                    fragile = plan;
                    fragileClears = clears;
                }
                // A fragile clear is not offered as a step of the prefix: the stage is over after
                // it, with nothing left to plan from.
                return false;
            }
            if (o.playerDied || o.refused) return false;
            if (o.Score() > stepBest) {
                stepBest = o.Score();
                stepDead = o.dead;
                bestLaunch = launch;
                found = true;
            }
            return false;
        };
        for (const Candidate& c : straight)
            if ((sturdy = consider(c.launch, true))) break;
        if (!sturdy)
            for (const Candidate& c : steered)
                if ((sturdy = consider(c.launch, false))) break;
        // Nothing killed with one turn at most: try two.
        if (!sturdy && stepDead <= report_.bestDead) {
            // bestDead is what the prefix had reached, so this runs only when the round's best
            // step added nothing to it. The one-turn list has been played by now and can be
            // overwritten.
            ProposeTwoTurns(prefix, steered);
            for (const Candidate& c : steered)
                if ((sturdy = consider(c.launch, false))) break;
        }
        if (sturdy) break;
        // A launch that changed nothing leaves the same puzzle with one launch fewer.
        if (!found || stepBest <= bestScore) break;
        bestScore = stepBest;
        prefix.push_back(bestLaunch);
        // Without a clear the report still shows how far the search came: these launches and their
        // kills.
        report_.plan = prefix;
        report_.bestDead = stepDead;
    }
    if (!sturdy && fragileClears > 0) {
        report_.cleared = true;
        report_.plan = fragile;
        report_.seedClears = fragileClears;
        report_.seedTries = 1 + kConfirmSeeds;
    }
    // The search stops at the first clear it meets, often at the edge of the plans that clear;
    // the middle of them is kinder to a hand, and to small changes of the game.
    if (sturdy) {
        Plan centred = Centre(report_.plan);
        // Centre does not play the plan it returns, so it has to prove itself here, on the other
        // starts too. That keeps seedClears and seedTries true for the plan that takes over.
        if (centred != report_.plan && Try(centred).cleared && Confirm(centred) == kConfirmSeeds) {
            if (options_.verbose)
                std::printf("  centred %s -> %s\n", DescribePlan(report_.plan).c_str(), DescribePlan(centred).c_str());
            report_.plan = centred;
        }
    }
}

// Moves each number of the plan to the middle of the range in which it clears, one number at a
// time, each starting from the result of those before. It takes that range to be one unbroken
// stretch.
Plan PlanSearch::Centre(const Plan& plan) {
    Plan best = plan;
    for (size_t i = 0; i < best.size(); ++i) {
        // The launch's numbers: its angle, then each turn's frame and angle.
        const int count = 1 + 2 * static_cast<int>(best[i].turns.size());
        for (int k = 0; k < count; ++k) {
            const bool isFrame = k > 0 && k % 2 == 1;
            // Numbers 1 and 2 belong to turn 0, 3 and 4 to turn 1, the odd ones being frames. For
            // k = 0 the value goes unused.
            const int turn = (k - 1) / 2;
            auto get = [&](const LaunchPlan& l) {
                if (k == 0) return l.angle;
                return isFrame ? static_cast<float>(l.turns[static_cast<size_t>(turn)].frame) : l.turns[static_cast<size_t>(turn)].angle;
            };
            const float v0 = get(best[i]);
            // The plan with this number changed, or nothing when the turns would fall out of order.
            auto with = [&](float v, Plan& out) {
                out = best;
                LaunchPlan& l = out[i];
                if (k == 0) {
                    l.angle = WrapAngle(v);
                } else if (!isFrame) {
                    l.turns[static_cast<size_t>(turn)].angle = WrapAngle(v);
                } else {
                    const int f = static_cast<int>(v);
                    // A frame has to stay strictly between its neighbours: with turns at 10, 20
                    // and 30 the middle one may move within 11 to 29.
                    const int lo = turn == 0 ? 1 : l.turns[static_cast<size_t>(turn - 1)].frame + 1;
                    const int hi = turn + 1 < static_cast<int>(l.turns.size()) ? l.turns[static_cast<size_t>(turn + 1)].frame - 1 : 1000;
                    if (f < lo || f > hi) return false;
                    l.turns[static_cast<size_t>(turn)].frame = f;
                }
                return true;
            };
            auto clears = [&](int d) {
                Plan p;
                // A change that breaks the turn order counts as not clearing, and is not played.
                return with(v0 + static_cast<float>(d), p) && Try(p).cleared;
            };
            const int most = isFrame ? kCentreFrames : kCentreAngle;
            // How far the plan keeps clearing in one direction: doubling steps, then halving.
            auto reach = [&](int dir) {
                // If the plan clears up to 5 steps away and `most` is at least 8, steps 1, 2 and 4
                // pass and 8 fails; then 6 fails and 5 passes, which gives 5. When no step fails,
                // the answer is the largest power of two within `most`.
                int ok = 0, bad = 0;
                for (int d = 1; d <= most; d *= 2) {
                    if (!clears(dir * d)) {
                        bad = d;
                        break;
                    }
                    ok = d;
                }
                if (bad == 0) return ok;
                while (bad - ok > 1) {
                    const int mid = (ok + bad) / 2;
                    if (clears(dir * mid)) ok = mid;
                    else bad = mid;
                }
                return ok;
            };
            const int up = reach(1), down = reach(-1);
            Plan moved;
            // With 5 steps up and 1 down, an angle of 40 clears from 39 to 45 and moves by (5 - 1)
            // / 2 = 2 to 42. A difference of one rounds to no move.
            if (up != down && with(v0 + static_cast<float>((up - down) / 2), moved)) best = moved;
        }
    }
    return best;
}

void PlanSearch::Tolerance(const Plan& plan) {
    // How forgiving the clear is for a hand on a joystick: the last launch's angle within 6
    // degrees, each of its turns within 6 frames and 10 degrees, on a grid; how many of those
    // plans clear too, and the one in the middle of the most others.
    if (plan.empty()) return;
    const LaunchPlan& last = plan.back();
    std::vector<LaunchPlan> grid;
    // Five angles, times 25 combinations for each turn: a launch with one turn gives up to 125
    // plans and one with two turns up to 3125, each of them played.
    for (float da = -6; da <= 6; da += 3) {
        std::vector<LaunchPlan> next;
        LaunchPlan l = last;
        l.angle = WrapAngle(last.angle + da);
        next.push_back(l);
        for (size_t t = 0; t < last.turns.size(); ++t) {
            std::vector<LaunchPlan> more;
            for (const LaunchPlan& base : next)
                for (int df = -6; df <= 6; df += 3)
                    for (float dt = -10; dt <= 10; dt += 5) {
                        LaunchPlan v = base;
                        v.turns[t].frame = last.turns[t].frame + df;
                        v.turns[t].angle = WrapAngle(last.turns[t].angle + dt);
                        // Only the turn before is compared, because later turns still hold their
                        // old frames and are checked in their own pass.
                        const bool ordered = v.turns[t].frame >= 1 && (t == 0 || v.turns[t].frame > v.turns[t - 1].frame);
                        if (ordered) more.push_back(v);
                    }
            next = more;
        }
        grid.insert(grid.end(), next.begin(), next.end());
    }
    std::vector<std::pair<LaunchPlan, bool>> results;
    int clears = 0;
    for (const LaunchPlan& l : grid) {
        Plan p = plan;
        p.back() = l;
        const bool ok = runner_.Run(id_, p).cleared;
        clears += ok ? 1 : 0;
        results.emplace_back(l, ok);
    }
    // The cleared plan with the most cleared plans within one grid step of it.
    auto close = [](const LaunchPlan& a, const LaunchPlan& b) {
        // The limits sit just above the grid steps of 3 and 5 degrees, which leaves room for
        // rounding in the wrapped angles.
        if (AngleGap(a.angle, b.angle) > 3.5f) return false;
        for (size_t t = 0; t < a.turns.size(); ++t)
            if (std::abs(a.turns[t].frame - b.turns[t].frame) > 3 || AngleGap(a.turns[t].angle, b.turns[t].angle) > 5.5f) return false;
        return true;
    };
    const LaunchPlan* centre = nullptr;
    int best = -1;
    for (const auto& [l, ok] : results) {
        if (!ok) continue;
        int n = 0;
        for (const auto& [m, ok2] : results)
            if (ok2 && close(l, m)) ++n;
        if (n > best) {
            best = n;
            centre = &l;
        }
    }
    std::printf("  tolerance: %d of %zu plans around the last launch clear", clears, results.size());
    if (centre) std::printf("; the most central: %s (%d neighbours clear)", centre->Describe().c_str(), best);
    std::printf("\n");
}

// Plays the plan on kConfirmSeeds other random starts and counts the clears. Seeds begin at 2, so
// seed 1 is not played again here, and seed 1 is put back at the end so that later plays do not
// stay on the last one.
int PlanSearch::Confirm(const Plan& plan) {
    int clears = 0;
    for (int i = 1; i <= kConfirmSeeds; ++i) {
        runner_.SetSeed(static_cast<uint32_t>(1 + i));
        if (Try(plan).cleared) ++clears;
    }
    runner_.SetSeed(1);
    return clears;
}

// Plays the given plan as it stands and reports on it, with no search when it fails.
StageReport PlanSearch::Replay(const Plan& plan) {
    if (!LoadFirst()) {
        Finish();
        return report_;
    }
    if (!options_.screenshotDir.empty()) {
        SaveScreenshots(plan);
        // The pictures came from a run of the plan; the report comes from the run below.
    }
    StageRunner::Outcome o = Try(plan);
    if (o.cleared && options_.tolerance) Tolerance(plan);
    report_.plan = plan;
    report_.cleared = o.cleared;
    report_.bestDead = o.dead;
    Measure();
    Finish();
    return report_;
}

// Plays the plan once more with observers that save pictures on the way. The observers refer to
// local variables of this method, so both have to be cleared before it returns.
void PlanSearch::SaveScreenshots(const Plan& plan) {
    std::error_code ec;
    std::filesystem::create_directories(options_.screenshotDir, ec);
    const std::string stem = (std::filesystem::path(options_.screenshotDir) / FileStem(id_.name)).string();
    runner_.observer = [&](StageRunner::Moment moment, int launch) {
        std::string path = moment == StageRunner::Moment::AtRest ? stem + "_rest.png" : fmt::format("{}_hit{}.png", stem, launch + 1);
        if (!RenderSystem::Instance().SaveScreenshot(path)) std::fprintf(stderr, "stage-check: could not write %s\n", path.c_str());
        else if (options_.verbose) std::printf("  saved %s\n", path.c_str());
    };
    // A film: every `film` frames from the stage at rest on, named by the frame of the play.
    long long rest = -1;
    if (options_.film > 0)
        runner_.frameObserver = [&](long long frame) {
            // `rest` stays negative until the wrapped observer below sets it, which keeps frames
            // before the stage is at rest out of the film.
            if (rest < 0) return;
            const long long at = frame - rest;
            if (at % options_.film != 0) return;
            const std::string path = fmt::format("{}_f{:04d}.png", stem, at);
            if (!RenderSystem::Instance().SaveScreenshot(path)) std::fprintf(stderr, "stage-check: could not write %s\n", path.c_str());
        };
    // A copy is kept because the next assignment replaces the observer. The new one notes the
    // frame of rest, then passes the moment on to this copy.
    auto onMoment = runner_.observer;
    runner_.observer = [&](StageRunner::Moment moment, int launch) {
        if (moment == StageRunner::Moment::AtRest) rest = runner_.frames();
        onMoment(moment, launch);
    };
    runner_.Run(id_, plan);
    runner_.observer = nullptr;
    // And the end of it, a second later.
    runner_.StepFrames(60);
    runner_.frameObserver = nullptr;
    const std::string end = stem + "_end.png";
    if (RenderSystem::Instance().SaveScreenshot(end) && options_.verbose) std::printf("  saved %s\n", end.c_str());
}

void PlanSearch::Finish() {
    report_.frames = runner_.frames();
    report_.seconds = Now() - started_;
    if (options_.verbose)
        std::printf("  %d plans played, %lld frames, %.1f s\n", report_.attempts, report_.frames, report_.seconds);
}

// Checks each stage in a process of its own, so that a crash costs only that stage's result.
// Returns the number of stages that failed, or all of them when the program file cannot be found.
// `jobs` has to be at least 1, since a child starts only while fewer than that are running.
int RunInChildren(const std::vector<StageId>& stages, const PlanSearch::Options& options, int jobs,
                  std::vector<StageRecord>& records) {
    char self[4096];
    // readlink does not end the text with a zero, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) {
        std::fprintf(stderr, "stage-check: cannot find its own program file\n");
        return static_cast<int>(stages.size());
    }
    self[n] = '\0';
    // popen hands the command to a shell, so texts go in single quotes, and a quote inside closes,
    // escapes and reopens them: it's becomes 'it'\''s'.
    auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    // Children run `jobs` at a time; whichever ends first makes room for the next, and the
    // lines come out in stage order.
    struct Child {
        FILE* pipe = nullptr;
        std::string out;
        bool done = false;
        bool ok = false;
    };
    std::vector<Child> children(stages.size());
    size_t next = 0, printed = 0;
    int running = 0, failures = 0;
    auto start = [&](size_t i) {
        std::string cmd = quote(self) + " --child --stage " + quote(stages[i].name);
        if (options.verbose) cmd += " --verbose";
        if (options.tolerance) cmd += " --tolerance";
        if (options.search) cmd += " --search";
        cmd += fmt::format(" --samples {}", options.samples);
        if (!options.plansDir.empty()) cmd += " --plans " + quote(options.plansDir);
        if (!options.screenshotDir.empty()) cmd += " --screenshot " + quote(options.screenshotDir);
        if (options.film > 0) cmd += " --film " + std::to_string(options.film);
        children[i].pipe = popen(cmd.c_str(), "r");
        if (!children[i].pipe) {
            // A child that did not start is done at once and never enters `running`; its ok stays
            // false, so it counts as a failure.
            children[i].out = stages[i].name + ": NOT CLEARED, the checker could not run it\n";
            children[i].done = true;
            return;
        }
        ++running;
    };
    auto finish = [&](size_t i) {
        Child& ch = children[i];
        const int status = pclose(ch.pipe);
        ch.pipe = nullptr;
        ch.done = true;
        ch.ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // A child that died without a word still gets a line in the output.
        if (!ch.ok && ch.out.empty()) ch.out = fmt::format("{}: NOT CLEARED, the checker stopped on it (status {})\n", stages[i].name, status);
        --running;
    };
    while (printed < stages.size()) {
        while (next < stages.size() && running < jobs) start(next++);
        std::vector<pollfd> fds;
        std::vector<size_t> who;
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].pipe) {
                fds.push_back({fileno(children[i].pipe), POLLIN, 0});
                who.push_back(i);
            }
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) > 0)
            for (size_t k = 0; k < fds.size(); ++k) {
                if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buf[4096];
                // Reads the descriptor directly, past the FILE buffer, so that poll knows of all
                // unread data. One read per ready pipe keeps a slow child from holding up the
                // others; zero bytes or an error ends the child's turn.
                const ssize_t got = read(fds[k].fd, buf, sizeof(buf));
                if (got > 0) children[who[k]].out.append(buf, static_cast<size_t>(got));
                else finish(who[k]);
            }
        // Goes on only while the next stage in order is done, so a slow stage holds back the lines
        // of later ones.
        for (; printed < stages.size() && children[printed].done; ++printed) {
            // The record lines are for the summary; the rest is what the child had to say.
            std::istringstream lines(children[printed].out);
            std::string text;
            for (std::string line; std::getline(lines, line);) {
                StageRecord r;
                if (ParseRecord(line, r)) records.push_back(r);
                else text += line + "\n";
            }
            std::fputs(text.c_str(), stdout);
            if (!children[printed].ok) ++failures;
        }
        std::fflush(stdout);
    }
    return failures;
}
