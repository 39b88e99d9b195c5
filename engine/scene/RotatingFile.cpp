#include "engine/scene/RotatingFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool RotatingFile::Open(const std::string& path, std::uintmax_t maxBytes, int keep) {
    Close();
    path_ = path;
    maxBytes_ = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
    keep_ = keep > 0 ? keep : 1;
    std::error_code ec;
    size_ = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
    if (ec) size_ = 0;
    if (size_ >= maxBytes_) Rotate();
    else file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void RotatingFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool RotatingFile::Write(std::string_view text) {
    if (!file_) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
    size_ += text.size();
    if (size_ >= maxBytes_) Rotate();
    return ok;
}

// Old files move up one place, the oldest falls off the end; the fresh file starts empty.
void RotatingFile::Rotate() {
    Close();
    std::error_code ec;
    fs::remove(path_ + "." + std::to_string(keep_), ec);
    for (int n = keep_ - 1; n >= 1; --n) {
        const std::string from = path_ + "." + std::to_string(n);
        if (fs::exists(from, ec)) fs::rename(from, path_ + "." + std::to_string(n + 1), ec);
    }
    fs::rename(path_, path_ + ".1", ec);
    file_ = std::fopen(path_.c_str(), "a");
    size_ = 0; // after a failed rename, tried again once another maxBytes is written
}
