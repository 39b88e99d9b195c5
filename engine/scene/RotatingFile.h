#pragma once
// An append-only text file that does not grow without end (the game's log, the service
// events): once it holds `maxBytes` or more, it becomes "<path>.1" (an older "<path>.1"
// becomes "<path>.2", and so on up to `keep` old files; the oldest is dropped) and a fresh
// file is started. Checked when the file is opened and after every write, so a long run is
// bounded as well as many short ones. Not thread-safe: the owner locks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class RotatingFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;
    static constexpr int kDefaultKeep = 2;

    RotatingFile() = default;
    ~RotatingFile() { Close(); }
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    // Appends to `path` from now on; false when it cannot be opened.
    bool Open(const std::string& path, std::uintmax_t maxBytes = kDefaultMaxBytes, int keep = kDefaultKeep);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Appends and flushes; false when the write failed.
    bool Write(std::string_view text);

private:
    void Rotate();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::uintmax_t size_ = 0;
    std::uintmax_t maxBytes_ = kDefaultMaxBytes;
    int keep_ = kDefaultKeep;
};
