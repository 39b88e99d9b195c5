/*
 * Records service calls as JSON lines in a rotating file and keeps the latest events in a bounded
 * in-memory queue. Append stamps and serialises an event first, then writes the line and queues
 * the event under the lock. The queries scan the queue alone, so an event pushed out of it is no
 * longer found even if the file still holds it. Open can be called again to switch files and
 * leaves the queue as it was.
 */
#include "services/ServiceLog.h"

#include "engine/scene/Log.h"
#include "engine/scene/RotatingFile.h"
#include "engine/scene/Time.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <deque>
#include <mutex>

namespace {
struct LogState {
    std::mutex mutex;
    RotatingFile file;
    std::string path;
    std::deque<ServiceEvent> tail;
    // Limits the warnings to one per Open: the first failure sets it and the next Open clears it.
    bool reportedWriteError = false;
};

LogState& State() {
    static LogState s;
    return s;
}

nlohmann::json ToJson(const ServiceValue& v) {
    switch (v.kind()) {
    case ServiceValue::Kind::Text: return v.text();
    case ServiceValue::Kind::Int: return v.integer();
    case ServiceValue::Kind::Number: return v.number();
    case ServiceValue::Kind::Bool: return v.flag();
    }
    return nullptr;
}
} // namespace

std::string ServiceValue::ToString() const {
    switch (kind_) {
    case Kind::Text: return text_;
    case Kind::Int: return std::to_string(int_);
    // A float argument was widened to double when stored, so 0.1f comes out as
    // 0.10000000149011612.
    case Kind::Number: return fmt::format("{}", number_);
    case Kind::Bool: return bool_ ? "true" : "false";
    }
    return "";
}

std::string ServiceEvent::Arg(std::string_view key) const {
    // If a key was passed twice the first value is returned here, while the JSON line keeps the
    // last one.
    for (auto& [k, v] : args)
        if (k == key) return v.ToString();
    return "";
}

bool ServiceEvent::HasArg(std::string_view key) const {
    for (auto& [k, v] : args)
        if (k == key) return true;
    return false;
}

bool ServiceLog::Open(const std::string& path, std::uintmax_t maxBytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is let go before the new path is tried, so a failed Open does not go on writing
    // to the previous file.
    s.file.Close();
    s.path = path;
    s.reportedWriteError = false;
    if (path.empty()) return true;
    if (!s.file.Open(path, maxBytes)) {
        s.reportedWriteError = true;
        Log::Warningf("{}: cannot be opened for appending; service events are kept in memory only", path);
        return false;
    }
    return true;
}

void ServiceLog::Close() { Open(std::string()); }

const std::string& ServiceLog::Path() { return State().path; }

std::string ServiceLog::ToJsonLine(const ServiceEvent& e) {
    nlohmann::json args = nlohmann::json::object();
    for (auto& [k, v] : e.args) args[k] = ToJson(v);
    // Keys of the line stay in the order they are added; the args object is a plain json, which
    // sorts its keys by name.
    nlohmann::ordered_json j;
    j["t"] = e.t;
    j["frame"] = e.frame;
    j["service"] = e.service;
    j["call"] = e.call;
    j["args"] = args;
    // Invalid UTF-8 from the game must not stop the line from being written.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ServiceLog::Append(std::string_view service, std::string_view call, ServiceArgs args) {
    ServiceEvent e;
    e.t = Time::RealtimeSinceStartupDouble();
    e.frame = Time::frameCount();
    e.service = std::string(service);
    e.call = std::string(call);
    e.args = std::move(args);
    std::string line = ToJsonLine(e);
    bool failed = false;
    std::string path;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (s.file.IsOpen()) {
            // The line and its newline go out in one Write under the lock, so lines from two
            // threads cannot mix.
            line += '\n';
            if (!s.file.Write(line)) {
                if (!s.reportedWriteError) {
                    s.reportedWriteError = true;
                    failed = true;
                    path = s.path;
                }
            }
        }
        // Runs whether or not the file took the line, so the queries still see the event.
        s.tail.push_back(std::move(e));
        while (s.tail.size() > kTailSize) s.tail.pop_front();
    }
    // Logged outside the lock: a log listener may report to a service again.
    if (failed) Log::Warningf("{}: writing a service event failed; later events may be missing", path);
}

std::vector<ServiceEvent> ServiceLog::Recent(size_t max) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // With 5 events held, max 2 gives n = 2 and copies the last two; max 0 or 9 gives all 5.
    size_t n = max == 0 || max > s.tail.size() ? s.tail.size() : max;
    return std::vector<ServiceEvent>(s.tail.end() - static_cast<std::ptrdiff_t>(n), s.tail.end());
}

bool ServiceLog::Contains(std::string_view service, std::string_view call) { return Count(service, call) > 0; }

int ServiceLog::Count(std::string_view service, std::string_view call) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (auto& e : s.tail)
        if (e.service == service && e.call == call) ++n;
    return n;
}

bool ServiceLog::Last(std::string_view service, std::string_view call, ServiceEvent& out) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Searching from the back makes the first hit the newest; out is left untouched when nothing
    // matches.
    for (auto it = s.tail.rbegin(); it != s.tail.rend(); ++it)
        if (it->service == service && it->call == call) {
            out = *it;
            return true;
        }
    return false;
}

void ServiceLog::ClearRecent() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.tail.clear();
}
