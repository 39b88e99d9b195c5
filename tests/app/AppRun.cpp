/*
 * Runs a program as a child process with a controlled environment and collects its output and exit
 * code under a time limit. Further helpers prepare what such a run needs: a temporary folder, an
 * assets tree with its own tables, and the game program at a chosen path.
 */
#include "AppRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>

namespace fs = std::filesystem;

extern char** environ;

namespace {
// Keyed by name, so each variable appears once and the later source wins: inherited, then the
// dummy drivers, then `extra`. A test can thus still choose another SDL_VIDEODRIVER.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        size_t eq = s.find('=');
        if (eq != std::string::npos) vars[s.substr(0, eq)] = s;
    }
    // No window and no sound device, whoever runs the tests.
    std::vector<std::string> all = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    all.insert(all.end(), extra.begin(), extra.end());
    for (const std::string& s : all) vars[s.substr(0, s.find('='))] = s;
    std::vector<std::string> out;
    for (auto& [k, v] : vars) out.push_back(v);
    return out;
}
} // namespace

AppRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
                  double timeoutSeconds) {
    AppRun run;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return run;
    std::vector<std::string> envStrings = Environment(env);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Arguments and environment are built before the fork, leaving the child only plain system
    // calls before execve.
    pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only if execve failed. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // While the parent held the write ends open, its reads would never see the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            run.timedOut = true;
            break;
        }
        // A timeout or an interrupted poll goes back to the deadline check.
        if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof(buf));
            if (n <= 0) {
                close(fds[i].fd);
                // poll ignores negative descriptors, so the finished pipe drops out while the
                // other is still read.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? run.out : run.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    // Killed before waitpid, which would otherwise wait for the child to end by itself.
    if (run.timedOut) kill(child, SIGKILL);
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(child, &status, 0);
    // After a timeout or a death by signal, status keeps its initial value.
    if (!run.timedOut && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

std::string GameProgram() { return FISTLINE_GAME_PROGRAM; }
std::string StageCheckProgram() { return FISTLINE_STAGE_CHECK_PROGRAM; }

TempFolder::TempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "fistline-app-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
}

TempFolder::~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

fs::path MakeAssetsWithOwnTables(const fs::path& folder) {
    const fs::path shipped = fs::path(FISTLINE_SOURCE_DIR) / "assets";
    const fs::path assets = folder / "assets";
    fs::create_directories(assets / "Table");
    for (const auto& e : fs::directory_iterator(shipped)) {
        // Table is a real folder of copies, so tests can edit tables without changing the shipped
        // ones; the other entries are links to the shipped assets.
        if (e.path().filename() == "Table") continue;
        fs::create_directory_symlink(e.path(), assets / e.path().filename());
    }
    for (const auto& e : fs::directory_iterator(shipped / "Table")) fs::copy_file(e.path(), assets / "Table" / e.path().filename());
    return assets;
}

void PlaceGameProgram(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::error_code ec;
    // A hard link shares its content with the built program, so the placed file must not be
    // written to. The copy serves where linking fails, such as across file systems.
    fs::create_hard_link(GameProgram(), path, ec);
    if (ec) fs::copy_file(GameProgram(), path);
}
