#include "engine/codec/EucKr.h"

#include "engine/scene/Log.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {
constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

class Converter {
public:
    Converter() : cd_(iconv_open("UTF-8", "CP949")) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};
} // namespace

bool EucKrToUtf8(const std::vector<uint8_t>& bytes, std::string& out) {
    out.clear();
    Converter conv;
    if (!conv.ok()) {
        Log::Errorf("EucKr: cannot open the CP949 to UTF-8 converter: {}", std::strerror(errno));
        return false;
    }
    // A CP949 character is at most 2 bytes and becomes at most 3 bytes of UTF-8.
    std::string buffer(bytes.size() * 3 / 2 + 16, '\0');
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        size_t rc = iconv(conv.get(), &in, &inLeft, &dst, &dstLeft);
        out.append(buffer.data(), buffer.size() - dstLeft);
        if (rc != size_t(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ (not a character) or EINVAL (cut off at the end): replace one byte, so a
        // stray lead byte does not swallow the ASCII character after it.
        out += kReplacement;
        ++in;
        --inLeft;
        iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}
