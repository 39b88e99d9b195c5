/*
 * Fans each log line out to stderr, the open file, the capture buffer and the listeners, in that
 * order, from one shared state. The console level filters stderr alone. Write holds the mutex
 * throughout, listener calls included, so a slow listener holds up other threads that log.
 */
#include "engine/scene/Log.h"

#include "engine/scene/RotatingFile.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace {
struct LogState {
    // Recursive because listeners run with it held and may log or unsubscribe on the same thread;
    // a plain mutex would deadlock.
    std::recursive_mutex mutex;
    std::map<int, Log::Listener> listeners;
    int nextHandle = 1;
    LogType consoleLevel = LogType::Info;
    RotatingFile file;
    bool capture = false;
    std::vector<std::string> captured;
    bool inListener = false;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* TypeName(LogType t) {
    switch (t) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Exception: return "exception";
    }
    return "info";
}
} // namespace

void Log::Write(LogType type, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (static_cast<int>(type) >= static_cast<int>(s.consoleLevel)) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), static_cast<int>(message.size()), message.data());
    }
    if (s.file.IsOpen()) s.file.Write(fmt::format("[{}] {}\n", TypeName(type), message));
    if (s.capture) {
        s.captured.emplace_back(message);
        // Trims in bulk to avoid shifting the vector on each line: at 20001 entries the oldest
        // 10000 go and 10001 stay.
        if (s.captured.size() > 20000) s.captured.erase(s.captured.begin(), s.captured.begin() + 10000);
    }
    // A listener that logs must not recurse into the listeners again.
    if (s.inListener || s.listeners.empty()) return;
    s.inListener = true;
    std::string text(message);
    // Iterates a copy so a listener can subscribe or unsubscribe without breaking the loop; one
    // removed midway is still called this round.
    auto copy = s.listeners;
    for (auto& [h, l] : copy) l(text, std::string(), type);
    s.inListener = false;
}

int Log::Subscribe(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int h = s.nextHandle++;
    s.listeners[h] = std::move(listener);
    return h;
}

void Log::Unsubscribe(int handle) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(handle);
}

void Log::SetConsoleLevel(LogType level) { State().consoleLevel = level; }

bool Log::ParseLevel(std::string_view name, LogType& out) {
    // "quiet" shares the highest level, so exceptions still print; an unknown name leaves out
    // untouched.
    if (name == "info") out = LogType::Info;
    else if (name == "warning") out = LogType::Warning;
    else if (name == "error") out = LogType::Error;
    else if (name == "exception" || name == "quiet") out = LogType::Exception;
    else return false;
    return true;
}

bool Log::OpenFile(const std::string& path, std::uintmax_t maxBytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.file.Close();
    if (path.empty()) return true;
    return s.file.Open(path, maxBytes);
}

void Log::CloseFile() { OpenFile(std::string()); }

void Log::SetCapture(bool on) { State().capture = on; }
const std::vector<std::string>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }
bool Log::CapturedContains(std::string_view text) {
    for (auto& l : State().captured)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
