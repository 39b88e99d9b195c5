#pragma once
// The engine's log. Every line goes to stderr (filtered by the console level), to the
// log file of the data folder when one is open, and to every subscriber. Subscribers
// see every line whatever the console level (the analytics bridge listens for errors).
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogType { Info = 0, Warning = 1, Error = 2, Exception = 3 };

class Log {
public:
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view message) { Write(LogType::Info, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }

    template <typename... A> static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    static void Write(LogType type, std::string_view message);

    // Returns a handle for Unsubscribe.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int handle);

    // Lines below this level are not printed on stderr (file and subscribers still get them).
    static void SetConsoleLevel(LogType level);
    static bool ParseLevel(std::string_view name, LogType& out);

    // Opens (appends to) a log file; an empty path closes it. Past `maxBytes` the file is
    // moved to "<path>.1" (the one before to "<path>.2") and a fresh one started.
    static bool OpenFile(const std::string& path, std::uintmax_t maxBytes = 1024 * 1024);
    static void CloseFile();

    // Keeps the last lines in memory so tests and tools can look at what was logged.
    static void SetCapture(bool on);
    static const std::vector<std::string>& Captured();
    static void ClearCaptured();
    static bool CapturedContains(std::string_view text);
};
