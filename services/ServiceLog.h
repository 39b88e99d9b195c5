#pragma once
// What the game told the outside services. Every call the game makes on a stand-in is
// appended as one JSON line to "events.jsonl" in the data folder:
//   {"t": 1.25, "frame": 75, "service": "Qv", "call": "Open", "args": {"placement": "box_mfzs"}}
// (t: real seconds since start-up; frame: the frame count). The last lines are also kept
// in memory for tests. Safe to call from any thread (the log listener may be called off the
// main thread).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One argument value: text, a whole number, a number or a flag.
class ServiceValue {
public:
    enum class Kind { Text, Int, Number, Bool };
    ServiceValue(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
    ServiceValue(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
    ServiceValue(std::string_view s) : kind_(Kind::Text), text_(s) {}
    ServiceValue(int v) : kind_(Kind::Int), int_(v) {}
    ServiceValue(long long v) : kind_(Kind::Int), int_(v) {}
    ServiceValue(double v) : kind_(Kind::Number), number_(v) {}
    ServiceValue(float v) : kind_(Kind::Number), number_(v) {}
    ServiceValue(bool v) : kind_(Kind::Bool), bool_(v) {}

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    long long integer() const { return int_; }
    double number() const { return kind_ == Kind::Int ? static_cast<double>(int_) : number_; }
    bool flag() const { return bool_; }
    // The value as text ("90000", "true", "box_mfzs").
    std::string ToString() const;

private:
    Kind kind_;
    std::string text_;
    long long int_ = 0;
    double number_ = 0;
    bool bool_ = false;
};

using ServiceArgs = std::vector<std::pair<std::string, ServiceValue>>;

struct ServiceEvent {
    double t = 0;
    long long frame = 0;
    std::string service;
    std::string call;
    ServiceArgs args;
    // The argument's value as text, or "" when absent.
    std::string Arg(std::string_view key) const;
    bool HasArg(std::string_view key) const;
};

class ServiceLog {
public:
    // Appends to `path` from now on (an empty path: memory only). False when it cannot be
    // opened (logged once; the memory tail still works). Past `maxBytes` the file is moved
    // to "<path>.1" (the one before to "<path>.2") and a fresh one started.
    static bool Open(const std::string& path, std::uintmax_t maxBytes = 1024 * 1024);
    static void Close();
    static const std::string& Path();

    static void Append(std::string_view service, std::string_view call, ServiceArgs args = {});

    // The kept tail, oldest first (at most the last `max` events when max > 0).
    static std::vector<ServiceEvent> Recent(size_t max = 0);
    static bool Contains(std::string_view service, std::string_view call);
    static int Count(std::string_view service, std::string_view call);
    // The latest event of that call; false when there is none.
    static bool Last(std::string_view service, std::string_view call, ServiceEvent& out);
    static void ClearRecent();

    // The JSON line of one event (without the newline).
    static std::string ToJsonLine(const ServiceEvent& e);

    static constexpr size_t kTailSize = 2000;
};
