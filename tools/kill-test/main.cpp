// kill-test: plays the game and kills it with SIGKILL at random moments, over and over on the
// same data folder, checking the player's data after every kill (tools/kill-test/README.md).
//
//   kill-test [--kills N] [--seconds S] [--seed N] [--data-dir DIR] [--keep]
//
// Each round starts the game (this program again, with --child: the real boot, the
// AutoPlayer at the controls playing the stages by their stored plans, next, retry, skip) and
// kills it during start-up, during play, or right after one of its writes to the settings
// store. Then the store is read without changing it: it must open, every slot and progress
// string must decode, and nothing may have gone back (StoreCheck). The next round boots on
// what the last one left. The exit status is 1 when anything was found.
#include "AutoPlayer.h"
#include "StoreCheck.h"

#include "app/CommandLine.h"
#include "engine/scene/Log.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawn so that the child inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The values index byMoment in RunParent and match the order of its closing summary, so a new
// moment needs a slot in both.
enum class Moment { StartUp, Play, AfterWrite };
const char* Name(Moment m) { return m == Moment::StartUp ? "start-up" : m == Moment::Play ? "play" : "after a write"; }

// The child's side of the program: it takes out --child and --player-seed, and passes all other
// arguments on to the game's own command line. The AutoPlayer acts through the callback run before
// each frame. Status 2 means that it could not load, which the parent sees as a game that ended by
// itself.
int RunChild(int argc, char** argv) {
    AutoPlayer::Settings s;
    s.plansDir = FISTLINE_PLANS_DIR;
    std::vector<char*> game{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--child") continue;
        if (a == "--player-seed" && i + 1 < argc) s.seed = static_cast<uint32_t>(std::stoul(argv[++i]));
        else game.push_back(argv[i]);
    }
    AutoPlayer player(s);
    std::string error;
    if (!player.Load(error)) {
        std::fprintf(stderr, "kill-test: %s\n", error.c_str());
        return 2;
    }
    return RunCommandLine(static_cast<int>(game.size()), game.data(), [&] { return player.BeforeFrame(); });
}

struct Options {
    long long kills = 1000;
    double seconds = 0;   // 0: until the kills are done
    uint32_t seed = 0;
    std::string dataDir;
    bool keep = false;
};

// Writes to the settings store, seen as changes of its files.
class StoreWatch {
public:
    // Watches the folder rather than the file, so the store need not exist yet and files created
    // or renamed into place are seen too. IN_NONBLOCK is what lets the read loop in Count come to
    // an end.
    explicit StoreWatch(const std::string& dir) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_MODIFY | IN_CREATE | IN_MOVED_TO);
    }
    ~StoreWatch() {
        if (fd_ >= 0) close(fd_);
    }
    void Drain() { Count(0); }
    // Store writes seen within `waitMs` (0: only what is queued).
    int Count(int waitMs) {
        // Counts change events, not transactions: one save may touch the files several times and
        // add more than one.
        int n = 0;
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || poll(&p, 1, waitMs) <= 0) return 0;
        // The kernel packs inotify_event records into this buffer, and the cast below needs it
        // aligned for them.
        alignas(inotify_event) char buf[8192];
        ssize_t len;
        // Reads until the queue is empty, when the non-blocking read returns -1.
        while ((len = read(fd_, buf, sizeof buf)) > 0) {
            for (char* at = buf; at < buf + len;) {
                auto* e = reinterpret_cast<inotify_event*>(at);
                // Compares only the first 11 characters, so companion files such as
                // "settings.db-journal" count as well. Other files in the folder are ignored.
                if (e->len && std::strncmp(e->name, "settings.db", 11) == 0) ++n;
                // Records vary in length: e->len is the size of the name field after the header,
                // padding included.
                at += sizeof(inotify_event) + e->len;
            }
        }
        return n;
    }

private:
    int fd_ = -1;
};

// Starts the program with its output sent to the log, and returns its pid, or -1 on failure. The
// caller must wait for the pid, or the ended child stays behind as a zombie.
pid_t Spawn(const std::string& self, const std::vector<std::string>& args, const std::string& log) {
    std::vector<char*> argv{const_cast<char*>(self.c_str())};
    // These pointers borrow from args and self, which outlive the posix_spawn call; the const_cast
    // only suits its signature.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // O_TRUNC empties the log at each start, so it holds the output of the latest child only.
    // Descriptor 2 is then made a copy of 1, which puts both streams in the one file.
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

std::string Describe(int status) {
    if (WIFEXITED(status)) return fmt::format("exited with status {}", WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return fmt::format("died of signal {} ({})", WTERMSIG(status), strsignal(WTERMSIG(status)));
    return "stopped";
}

int RunParent(const Options& o, const std::string& self) {
    Log::SetConsoleLevel(LogType::Warning);
    std::mt19937 rng(o.seed);
    std::string dir = o.dataDir;
    if (dir.empty()) {
        // mkdtemp replaces the six X's in place, so afterwards tmpl holds the real folder name.
        std::string tmpl = (fs::temp_directory_path() / "fistline-kill-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "kill-test: cannot make a data folder\n");
            return 2;
        }
        dir = tmpl;
    }
    fs::create_directories(dir);
    // Puts the log beside the data folder, not in it: for "/tmp/run" it is "/tmp/run-child.log".
    // Removing the folder therefore does not remove the log.
    const std::string log = dir + "/../" + fs::path(dir).filename().string() + "-child.log";
    std::fprintf(stderr, "kill-test: data folder %s, seed %u\n", dir.c_str(), o.seed);

    std::vector<std::string> findings;
    // The baseline for the first round. Problems already in a folder given with --data-dir go
    // straight into the findings and so affect the exit status.
    StoreCheck::Snapshot before = StoreCheck::Read(dir, findings);
    // Files set aside before this run are counted here so that they are not blamed on it.
    const auto setAsideAtStart = StoreCheck::SetAside(dir).size();
    long long kills = 0, byMoment[3] = {0, 0, 0}, writesSeen = 0;
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::uniform_real_distribution<double> unit(0, 1);

    for (long long round = 1; kills < o.kills && (o.seconds <= 0 || elapsed() < o.seconds); ++round) {
        const double r = unit(rng);
        // Splits the rounds into about 25% start-up, 35% play and 40% after a write; r = 0.5, for
        // example, falls in play.
        const Moment moment = r < 0.25 ? Moment::StartUp : r < 0.6 ? Moment::Play : Moment::AfterWrite;
        // Created before the child starts, so that its earliest writes are queued and not missed.
        StoreWatch watch(dir);
        // The player seed comes from the same generator as the kill times, so --seed repeats the
        // choices of a run, though not the exact timing of the processes.
        const std::vector<std::string> args{"--child", "--player-seed", std::to_string(rng()), "--headless", "--mute",
                                            "--log-level", "quiet", "--data-dir", dir};
        pid_t pid = Spawn(self, args, log);
        if (pid < 0) {
            std::fprintf(stderr, "kill-test: cannot start the game\n");
            return 2;
        }
        const auto began = Clock::now();
        auto sinceStart = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
        int status = 0;
        bool exited = false;
        // Remembers the exit once seen. waitpid collects a child only once, and asking again would
        // fail and lose the answer; the short circuit prevents that and keeps status intact.
        auto exitedBy = [&] { return exited || (exited = waitpid(pid, &status, WNOHANG) == pid); };
        if (moment == Moment::StartUp || moment == Moment::Play) {
            // Start-up kills fall within the first 0.6 seconds, play kills between 0.6 and 6
            // seconds. A draw of 0.5 gives 0.3 and 3.3 seconds.
            const double at = moment == Moment::StartUp ? unit(rng) * 0.6 : 0.6 + unit(rng) * 5.4;
            while (sinceStart() < at && !exitedBy()) {
                // The 5 ms wait inside Count also paces this loop.
                writesSeen += watch.Count(5);
            }
        } else {
            // The k-th store write from now, then the kill at once.
            const int k = 1 + static_cast<int>(unit(rng) * 12);
            int seen = 0;
            while (seen < k && sinceStart() < 30 && !exitedBy()) seen += watch.Count(50);
            writesSeen += seen;
        }
        if (!exitedBy()) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is gone, so that nothing is still writing when the
            // store is read below.
            waitpid(pid, &status, 0);
            // Only real kills count towards the target; a round in which the game ended by itself
            // adds none.
            ++kills;
            ++byMoment[static_cast<int>(moment)];
        }
        std::vector<std::string> found;
        if (exited) found.push_back("the game ended by itself: " + Describe(status) + " (its output: " + log + ")");
        StoreCheck::Snapshot after = StoreCheck::Read(dir, found);
        StoreCheck::Compare(before, after, found);
        if (StoreCheck::SetAside(dir).size() > setAsideAtStart) found.push_back("the store set a damaged file aside");
        for (const std::string& f : found) {
            std::string line = fmt::format("round {} (kill {}, {}): {}", round, kills, Name(moment), f);
            std::fprintf(stderr, "kill-test: FOUND %s\n", line.c_str());
            findings.push_back(line);
        }
        if (!found.empty() && exited) break; // a crash repeats itself on every boot
        // Moves the baseline on even after a loss, so the same loss is not reported again each
        // round. A store that did not open leaves the last good baseline in place.
        if (after.opened) before = after;
        if (round % 100 == 0)
            std::fprintf(stderr, "kill-test: %lld kills in %.0f s; %d stages recorded\n", kills, elapsed(), before.clearedStages);
    }

    // The last state boots and plays on.
    {
        // No kill this time: the child runs 300 frames and must exit with status 0, which shows
        // that the data left by the last round can still be played.
        pid_t pid = Spawn(self, {"--child", "--headless", "--mute", "--log-level", "error", "--frames", "300", "--data-dir", dir}, log);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            findings.push_back("the last state does not boot and play: " + Describe(status) + " (" + log + ")");
    }
    std::printf("kill-test: %lld kills (%lld at start-up, %lld during play, %lld right after a write) in %.0f s; "
                "%lld store writes seen; %d stages recorded; %zu findings\n",
                kills, byMoment[0], byMoment[1], byMoment[2], elapsed(), writesSeen, before.clearedStages, findings.size());
    for (const std::string& f : findings) std::printf("  %s\n", f.c_str());
    // Deletes only a folder made by this run, and only when nothing was found; with findings, the
    // data and log stay for study. The error codes keep a failed clean-up from throwing.
    if (!o.keep && findings.empty() && o.dataDir.empty()) {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove(log, ec);
    }
    return findings.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Looked for before any option is parsed, because the child's arguments include game options
    // that the parser below would reject.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--child") == 0) return RunChild(argc, argv);
    Options o;
    std::random_device rd;
    // A random default; RunParent prints the seed, so a run can be repeated with --seed.
    o.seed = rd();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value through the reference capture, so the loop does not take it for
        // an option. A missing value ends the program with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kill-test: %s wants a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--kills") o.kills = std::stoll(value());
        else if (a == "--seconds") o.seconds = std::stod(value());
        else if (a == "--seed") o.seed = static_cast<uint32_t>(std::stoul(value()));
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--keep") o.keep = true;
        else {
            std::fprintf(stderr, "usage: kill-test [--kills N] [--seconds S] [--seed N] [--data-dir DIR] [--keep]\n");
            return 2;
        }
    }
    // 1LL << 60 is far beyond reach, so the clock alone ends the loop.
    if (o.seconds > 0 && o.kills == 1000) o.kills = 1LL << 60; // a time budget alone
    std::error_code ec;
    // The link gives the full path of the running program. posix_spawn does not search PATH, so
    // argv[0] might not be found when it is a bare name.
    std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    return RunParent(o, self);
}
