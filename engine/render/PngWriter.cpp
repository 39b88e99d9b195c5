#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    out.insert(out.end(), b, b + 4);
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutU32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    PutU32(out, static_cast<uint32_t>(crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

bool PngWriter::Write(const std::string& path, const uint8_t* rgba, int width, int height, int stride, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "no pixels";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    // Kept between pictures: a frame's buffers are megabytes, and fresh ones cost more in page
    // faults and zeroing than the filtering itself. (The game draws on one thread.)
    static std::vector<uint8_t> filtered, packed;
    filtered.resize((row + 1) * static_cast<size_t>(height));
    // Each row filtered by the one above ("up"): a frame is mostly flat colours, gradients and
    // repeated pictures, which this turns into small numbers that the fastest level packs well.
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    for (int y = 0; y < height; ++y) {
        uint8_t* out = filtered.data() + static_cast<size_t>(y) * (row + 1);
        const uint8_t* cur = rgba + static_cast<size_t>(y) * static_cast<size_t>(stride);
        if (y == 0) {
            out[0] = 0;
            std::memcpy(out + 1, cur, row);
            continue;
        }
        const uint8_t* up = cur - stride;
        out[0] = 2;
        size_t i = 0;
        // Eight bytes at a time, each byte on its own (no borrow from its neighbour).
        for (; i + 8 <= row; i += 8) {
            uint64_t a, b;
            std::memcpy(&a, cur + i, 8);
            std::memcpy(&b, up + i, 8);
            const uint64_t diff = ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
            std::memcpy(out + 1 + i, &diff, 8);
        }
        for (; i < row; ++i) out[1 + i] = static_cast<uint8_t>(cur[i] - up[i]);
    }
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
        error = "the compressor did not start";
        return false;
    }
    packed.resize(deflateBound(&z, static_cast<uLong>(filtered.size())));
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int done = deflate(&z, Z_FINISH);
    const size_t packedSize = z.total_out;
    deflateEnd(&z);
    if (done != Z_STREAM_END) {
        error = "the pixels could not be compressed";
        return false;
    }

    std::vector<uint8_t> file;
    file.reserve(packedSize + 64);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.insert(file.end(), signature, signature + 8);
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    const uint8_t rest[5] = {8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, adaptive filters, no interlace
    header.insert(header.end(), rest, rest + 5);
    Chunk(file, "IHDR", header.data(), header.size());
    Chunk(file, "IDAT", packed.data(), packedSize);
    Chunk(file, "IEND", nullptr, 0);

    // Written beside the target and renamed over it, so a reader never meets half a picture.
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !closed) {
        error = "the disk refused the picture";
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
