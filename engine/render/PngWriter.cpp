#include "engine/render/PngWriter.h"

#include <zlib.h>
#ifdef FISTLINE_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

void PutU32(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

// One chunk: length, type, data, and the CRC of type and data.
bool WriteChunk(std::FILE* f, const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    PutU32(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    uint8_t tail[4];
    PutU32(tail, static_cast<uint32_t>(crc));
    return std::fwrite(head, 1, 8, f) == 8 && (size == 0 || std::fwrite(data, 1, size, f) == size) && std::fwrite(tail, 1, 4, f) == 4;
}

// The rows as PNG stores them: a filter byte, then the pixels. No filter: the frames are flat
// colours, dithered gradients and repeated pictures, which the compressor's matches take whole,
// while the "up" and "sub" residuals of a dither are noise (larger files, slower to pack).
// Colour only: a screenshot is what the player sees, and the frame's alpha never reaches the
// screen (it is what blending leaves behind, 253 or 254 where SDL's rounding wore it down).
// Dropping it leaves a quarter less to pack and to store.
void PackRows(const uint8_t* rgba, int width, int height, int stride, std::vector<uint8_t>& rows) {
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    rows.resize((w * 3 + 1) * h);
    for (size_t y = 0; y < h; ++y) {
        uint8_t* out = rows.data() + y * (w * 3 + 1);
        const uint8_t* in = rgba + y * static_cast<size_t>(stride);
        *out++ = 0;
        size_t x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Four pixels into three words: the byte loop below costs three times as long.
            for (; x + 4 <= w; x += 4, in += 16, out += 12) {
                uint32_t p[4];
                std::memcpy(p, in, 16);
                const uint32_t q[3] = {(p[0] & 0xFFFFFFu) | (p[1] << 24), ((p[1] >> 8) & 0xFFFFu) | (p[2] << 16),
                                       ((p[2] >> 16) & 0xFFu) | (p[3] << 8)};
                std::memcpy(out, q, 12);
            }
        }
        for (; x < w; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

// The zlib stream of `in` at the fastest level; empty on failure.
size_t Compress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
#ifdef FISTLINE_HAVE_LIBDEFLATE
    // About twice zlib's speed at its fastest level, and smaller. Kept: it holds its tables.
    static libdeflate_compressor* packer = libdeflate_alloc_compressor(1);
    if (!packer) return 0;
    out.resize(libdeflate_zlib_compress_bound(packer, in.size()));
    return libdeflate_zlib_compress(packer, in.data(), in.size(), out.data(), out.size());
#else
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return 0;
    out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
    z.next_in = const_cast<uint8_t*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    const size_t size = z.total_out;
    deflateEnd(&z);
    return done == Z_STREAM_END ? size : 0;
#endif
}

} // namespace

bool PngWriter::Write(const std::string& path, const uint8_t* rgba, int width, int height, int stride, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "no pixels";
        return false;
    }
    // Kept between pictures: a frame's buffers are megabytes, and fresh ones cost more in page
    // faults and zeroing than the packing itself. (The game draws on one thread.)
    static std::vector<uint8_t> rows, packed;
    PackRows(rgba, width, height, stride, rows);
    const size_t packedSize = Compress(rows, packed);
    if (packedSize == 0) {
        error = "the pixels could not be compressed";
        return false;
    }

    uint8_t header[13];
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;                             // bits per channel
    header[9] = 2;                             // RGB
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, no interlace
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    // Written beside the target and renamed over it, so a reader never meets half a picture.
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(signature, 1, 8, f) == 8 && WriteChunk(f, "IHDR", header, sizeof header) &&
                         WriteChunk(f, "IDAT", packed.data(), packedSize) && WriteChunk(f, "IEND", nullptr, 0);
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
