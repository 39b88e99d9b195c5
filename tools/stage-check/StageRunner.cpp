#include "StageRunner.h"

#include "app/Boot.h"
#include "app/GameOptions.h"
#include "core/GameManager.h"
#include "core/LaunchJoystick.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/scene/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "world/Bomb.h"
#include "world/Enemy.h"
#include "world/MissileMovement.h"
#include "world/Person.h"
#include "world/Player.h"
#include "world/Switch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct RunnerState {
    fs::path dataDir;
    bool booted = false;
    int logHandle = -1;
    bool collectErrors = false;
    std::vector<std::string> errors;
    bool missingStage = false;
};

RunnerState& S() {
    static RunnerState s;
    return s;
}

// Loose pieces of a stage and where they started, for the "moved" measure.
struct Piece {
    Ref<Rigidbody2D> body;
    Vector2 start{0, 0};
};

std::vector<Piece>& Pieces() {
    static std::vector<Piece> p;
    return p;
}

std::vector<Ref<Bomb>>& Bombs() {
    static std::vector<Ref<Bomb>> b;
    return b;
}

// The stage's switches and whether each has fired (an Ani switch turns itself off again, so
// every frame looks).
struct SwitchWatch {
    Ref<Switch> sw;
    bool fired = false;
};

std::vector<SwitchWatch>& Switches() {
    static std::vector<SwitchWatch> s;
    return s;
}

Stage* CurrentStage() { return StageManager::IsInstance() ? StageManager::instance()->CurrentStage() : nullptr; }

Vector2 FingerOffset(float angle, float radius) {
    // Well past the launch threshold (0.3 of the radius) and inside the ring.
    const float r = radius * 0.8f;
    const float a = angle * Mathf::Deg2Rad;
    return Vector2(-std::sin(a) * r, std::cos(a) * r);
}

} // namespace

float StageRunner::Outcome::Score() const {
    return static_cast<float>(dead) * 100.0f + static_cast<float>(switchesFired) * 20.0f + static_cast<float>(bombsExploded) * 10.0f +
           std::min(moved, 10.0f);
}

bool StageRunner::Boot(std::string& error) {
    RunnerState& s = S();
    std::string tmpl = (fs::temp_directory_path() / "stage-check-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        error = "cannot make a temporary data folder";
        return false;
    }
    s.dataDir = tmpl;
    GameOptions o;
    o.engine.headless = true;
    o.engine.audio = false;
    o.dataDir = s.dataDir.string();
    o.services.dataDir = o.dataDir;
    o.services.presenter = "countdown";
    // No stage-start skin offer: its panel would cover the joystick the plans play through.
    o.services.adsUnready = {"dj_mfzs"};
    o.logLevel = "quiet";
    Log::SetCapture(false);
    s.logHandle = Log::Subscribe([](const std::string& message, const std::string&, LogType type) {
        RunnerState& st = S();
        if (message.find("_loadStage null") != std::string::npos) st.missingStage = true;
        if (st.collectErrors && type >= LogType::Error) st.errors.push_back(message);
    });
    if (!Boot::Start(o)) {
        error = "the game did not start (the log is in " + s.dataDir.string() + ")";
        return false;
    }
    Time::SetFixedFrameMode(true);
    s.booted = true;
    // The first launch loads mode 1, stage 1 by itself; let it finish before anything else.
    StageManager* sm = nullptr;
    for (int i = 0; i < 900 && !Application::hasFatalError(); ++i) {
        Engine::Frame();
        sm = StageManager::IsInstance() ? StageManager::instance() : nullptr;
        if (i > 30 && sm && !sm->isLoading && (sm->CurrentStage() || s.missingStage)) break;
    }
    // ... and its opening, whose camera zoom would otherwise end during the next load.
    for (int i = 0; i < 120 && !Application::hasFatalError(); ++i) Engine::Frame();
    // Damaged tables stop the game's start-up; with no stages read, "every stage passes"
    // would be a lie.
    if (Application::hasFatalError()) {
        error = "the game's data is damaged (" + Application::fatalError() + "; the log is in " + s.dataDir.string() + ")";
        return false;
    }
    if (!sm || !TableManager::IsInstance()) {
        error = "the start scene has no stage manager or tables";
        return false;
    }
    return true;
}

void StageRunner::Shutdown() {
    RunnerState& s = S();
    if (s.logHandle >= 0) Log::Unsubscribe(s.logHandle);
    s.logHandle = -1;
    if (s.booted) Boot::Stop();
    s.booted = false;
    std::error_code ec;
    if (!s.dataDir.empty()) fs::remove_all(s.dataDir, ec);
}

std::vector<StageId> StageRunner::ShippedStages() {
    std::vector<StageId> out;
    for (const auto& [mode, rows] : TableManager::instance()->ModeInfos()) {
        int n = 0;
        for (const TableStageInfo& row : rows) {
            StageId id;
            id.mode = mode;
            id.number = ++n;
            id.group = row.group;
            id.file = row.stageNoB;
            id.name = fmt::format("Mode_{}/Group_{}/Stage_{}", mode, row.group, row.stageNoB);
            out.push_back(id);
        }
    }
    const int tests = StageManager::instance()->testModeStageCount;
    for (int i = 1; i <= tests; ++i) {
        StageId id;
        id.mode = 0;
        id.number = i;
        id.group = 0;
        id.file = i;
        id.name = fmt::format("Mode_Test/Stage_{}", i);
        out.push_back(id);
    }
    return out;
}

void StageRunner::Step(int n) {
    for (int i = 0; i < n; ++i) {
        Engine::Frame();
        ++frames_;
        if (frameObserver) frameObserver(frames_);
        for (SwitchWatch& w : Switches())
            if (w.sw && w.sw->isOn) w.fired = true;
    }
}

StageRunner::LoadReport StageRunner::Load(const StageId& id) {
    const uint32_t seed = seed_;
    LoadReport report;
    RunnerState& s = S();
    StageManager* sm = StageManager::instance();
    GameManager* gm = GameManager::instance();
    // The test list is only reachable in debug mode, as from the settings title.
    gm->SetDebugMode(id.test());
    sm->SetCurrentModeNo(id.mode);
    s.errors.clear();
    s.missingStage = false;
    s.collectErrors = true;
    Input::Reset();
    // The same start for every play of a stage, whatever ran before it in this process: the
    // same phase of the fixed physics steps against the frames (5 steps every 6 frames), and
    // the same random draws (the enemies' dances; a ragdoll falls from the pose it was in).
    while (Time::frameCount() % 6 != 0) Step();
    Random::InitState(seed);
    sm->SetStageNo(id.number);
    // The set-up covers the screen, unloads the old stage and creates the new one.
    int guard = 0;
    while ((sm->isLoading || !sm->CurrentStage()) && !s.missingStage && guard++ < 900) Step();
    Stage* stage = sm->CurrentStage();
    if (!stage || s.missingStage) {
        // The game tells a player that a missing stage is damaged data, on a screen that takes
        // every touch; the stages checked after this one are played as if it had not happened.
        Application::ResetFatalError();
        if (GameObject* notice = GameObject::Find("CanvasNotice/DataError")) notice->SetActive(false);
        s.collectErrors = false;
        report.errors = s.errors;
        if (report.errors.empty()) report.errors.push_back("the stage did not load");
        return report;
    }
    // The stage's opening (with the camera zoom on the first stages of a mode) ends with
    // play allowed and the joystick shown. Both flags can be set early by the zoom of a stage
    // left before its opening was over, so its length is waited for as well.
    const bool zoom = sm->CurrentStageNo() <= sm->StageNoZoomInOut() && id.mode != 3;
    const long long created = frames_;
    const int openingFrames = zoom ? 96 : 40;
    // From here on every frame notes whether something still moves: a stage has to be at rest
    // from its start.
    long long lastMoving = AtRest() ? -1 : frames_;
    auto watch = [&] {
        Step();
        if (!AtRest()) lastMoving = frames_;
    };
    guard = 0;
    while ((frames_ - created < openingFrames || !sm->StagePlay() || !JoystickShown()) && guard++ < 600) watch();
    // Enemies and bombs ignore contacts for their first second; a player waits for the
    // stage to be ready as well (the opening lasts about as long).
    auto ready = [&] {
        for (const Ref<Enemy>& e : stage->Enemies())
            if (e && !e->init) return false;
        for (Bomb* b : stage->gameObject()->GetComponentsInChildren<Bomb>())
            if (!b->init) return false;
        for (const Ref<Person>& p : stage->PersonList())
            if (p && !p->init) return false;
        return true;
    };
    guard = 0;
    while (!ready() && guard++ < 180) watch();
    guard = 0;
    while (!AtRest() && guard++ < 180) watch();
    // The HUD's own opening (the loading curtain) finishes too, so pictures show the stage.
    guard = 0;
    GameObject* loading = UIManager::instance()->StageLoading();
    while (loading && loading->activeSelf() && guard++ < 120) watch();
    report.settled = AtRest();
    report.settleSeconds = lastMoving < 0 ? 0.0f : static_cast<float>(lastMoving - created) / 60.0f;
    s.collectErrors = false;
    report.loaded = true;
    report.errors = s.errors;
    report.enemies = Goals();
    report.rescue = RescueStage();
    report.diedAtLoad = DeadEnemies();
    for (const Ref<Person>& p : stage->PersonList())
        if (!p || p->isDie) ++report.diedAtLoad;

    Pieces().clear();
    for (Rigidbody2D* rb : stage->gameObject()->GetComponentsInChildren<Rigidbody2D>())
        if (rb->gameObject()->layer == Layers::Structure && rb->simulated() && !rb->isKinematic())
            Pieces().push_back({Ref<Rigidbody2D>(rb), rb->position()});
    Bombs().clear();
    for (Bomb* b : stage->gameObject()->GetComponentsInChildren<Bomb>()) Bombs().emplace_back(b);
    Switches().clear();
    for (Switch* sw : stage->gameObject()->GetComponentsInChildren<Switch>()) Switches().push_back({Ref<Switch>(sw), sw->isOn});
    return report;
}

int StageRunner::DeadEnemies() const {
    Stage* stage = CurrentStage();
    if (!stage) return 0;
    int dead = 0;
    for (const Ref<Enemy>& e : stage->Enemies())
        if (!e || e->isDie) ++dead; // a destroyed enemy counts as dead, as in the stage's own check
    return dead;
}

bool StageRunner::RescueStage() const {
    Stage* stage = CurrentStage();
    return stage && !stage->PersonList().empty();
}

int StageRunner::Rescued() const {
    Stage* stage = CurrentStage();
    if (!stage) return 0;
    int n = 0;
    for (const Ref<Person>& p : stage->PersonList())
        if (p && p->isRescue && !p->isDie) ++n;
    return n;
}

int StageRunner::Progress() const { return RescueStage() ? Rescued() : DeadEnemies(); }

int StageRunner::Goals() const {
    Stage* stage = CurrentStage();
    if (!stage) return 0;
    return static_cast<int>(RescueStage() ? stage->PersonList().size() : stage->Enemies().size());
}

bool StageRunner::AllDead() const {
    const int goals = Goals();
    return goals > 0 && Progress() == goals;
}

bool StageRunner::PlayerDead() const {
    Stage* stage = CurrentStage();
    Player* p = stage ? stage->GetPlayer() : nullptr;
    if (!p || p->isDie) return true;
    // A person's death fails a stage as the player's does.
    for (const Ref<Person>& person : stage->PersonList())
        if (person && person->isDie) return true;
    return false;
}

// The stage's own rest scan: active simulated bodies that no hinge holds, none faster than 0.1.
bool StageRunner::AtRest() const {
    Stage* stage = CurrentStage();
    if (!stage) return true;
    for (Rigidbody2D* body : stage->gameObject()->GetComponentsInChildren<Rigidbody2D>()) {
        if (!body->simulated()) continue;
        if (HingeJoint2D* hinge = body->GetComponent<HingeJoint2D>(); hinge && hinge->connectedBody()) continue;
        if (glm::length(body->velocity()) > 0.1f) return false;
    }
    return true;
}

bool StageRunner::JoystickShown() const {
    UIPlay* play = UIManager::instance()->UiPlay();
    LaunchJoystick* stick = play ? play->Joystick() : nullptr;
    return stick && stick->gameObject()->activeInHierarchy();
}

bool StageRunner::JoystickGeometry(float& x, float& y, float& radius) const {
    UIPlay* play = UIManager::instance()->UiPlay();
    LaunchJoystick* stick = play ? play->Joystick() : nullptr;
    Vector2 centre;
    if (!stick || !stick->ScreenRing(centre, radius)) return false;
    x = centre.x;
    y = centre.y;
    return true;
}

bool StageRunner::LaunchOne(const LaunchPlan& launch, int index, Outcome& out) {
    Stage* stage = CurrentStage();
    Player* player = stage ? stage->GetPlayer() : nullptr;
    float cx = 0, cy = 0, radius = 0;
    if (!player || !JoystickGeometry(cx, cy, radius)) return false;
    const Vector2 centre(cx, cy);
    Input::InjectTouchDown(0, centre);
    Step();
    Vector2 finger = centre + FingerOffset(launch.angle, radius);
    Input::InjectTouchMove(0, finger);
    Step();
    Ref<MissileMovement> weapon(player->MissileMove());
    if (!weapon) {
        Input::InjectTouchUp(0, finger);
        Step();
        return false;
    }
    ++out.launches;
    int contact = -1;
    float held = launch.angle;
    for (int f = 1; f <= kMaxFlightFrames && weapon; ++f) {
        const float want = launch.HeldAngle(f);
        if (want != held) {
            held = want;
            finger = centre + FingerOffset(held, radius);
            Input::InjectTouchMove(0, finger);
        }
        Step();
        if (contact < 0 && weapon && weapon->IsBack()) {
            contact = f;
            if (observer) observer(Moment::Contact, index);
        }
        if (AllDead() || PlayerDead()) break;
    }
    out.contactFrame.push_back(contact);
    // The fist comes back fast; the finger lifts once it is home.
    for (int f = 0; f < kMaxFlightFrames && weapon; ++f) Step();
    Input::InjectTouchUp(0, finger);
    Step();
    return true;
}

void StageRunner::Aftermath() {
    int dead = Progress();
    int quiet = 0;
    for (int f = 0; f < kMaxAfterFrames; ++f) {
        if (AllDead() || PlayerDead()) return;
        if (quiet >= kMaxQuietFrames || (quiet >= kQuietFrames && AtRest())) return;
        Step();
        const int now = Progress();
        quiet = now != dead ? 0 : quiet + 1;
        dead = now;
    }
}

void StageRunner::Tally(Outcome& out) const {
    out.enemies = Goals();
    out.dead = Progress();
    out.rescue = RescueStage();
    out.cleared = AllDead();
    out.playerDied = PlayerDead();
    out.bombs = static_cast<int>(Bombs().size());
    out.bombsExploded = 0;
    for (const Ref<Bomb>& b : Bombs())
        if (!b || b->isExplosion) ++out.bombsExploded;
    out.switches = static_cast<int>(Switches().size());
    out.switchesFired = 0;
    for (const SwitchWatch& w : Switches()) out.switchesFired += w.fired ? 1 : 0;
    out.moved = 0;
    for (const Piece& p : Pieces()) {
        if (!p.body) {
            out.moved += 2.0f;
            continue;
        }
        out.moved += std::min(2.0f, glm::length(p.body->position() - p.start));
    }
}

StageRunner::Outcome StageRunner::Play(const Plan& plan) {
    Outcome out;
    if (observer) observer(Moment::AtRest, 0);
    for (size_t i = 0; i < plan.size(); ++i) {
        if (AllDead() || PlayerDead()) break;
        if (!LaunchOne(plan[i], static_cast<int>(i), out)) {
            out.refused = true;
            break;
        }
        Aftermath();
    }
    Tally(out);
    return out;
}

StageRunner::Outcome StageRunner::Run(const StageId& stage, const Plan& plan) {
    LoadReport load = Load(stage);
    if (!load.loaded) {
        Outcome out;
        out.load = load;
        return out;
    }
    Outcome out = Play(plan);
    out.load = load;
    return out;
}
