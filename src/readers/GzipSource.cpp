#include "readers/GzipSource.h"

#include "base/Errors.h"

#include <zlib.h>

#include <cstring>

namespace {

constexpr size_t kChunk = size_t(1) << 18;

} // namespace

GzipSource::GzipSource(const std::string& path) : mPath(path)
{
    mFile = std::fopen(path.c_str(), "rb");
    if (!mFile) throw IoError(path + ": cannot open the file (" + std::strerror(errno) + ")");
    fill();
    mCompressed = mInput.size() >= 2 && static_cast<unsigned char>(mInput[0]) == 0x1F &&
                  static_cast<unsigned char>(mInput[1]) == 0x8B;
    if (mCompressed) {
        mZ = std::make_unique<z_stream_s>();
        std::memset(mZ.get(), 0, sizeof(z_stream_s));
        // 16 + window bits: gzip header and trailer only.
        if (inflateInit2(mZ.get(), 16 + MAX_WBITS) != Z_OK) {
            std::fclose(mFile);
            throw IoError(path + ": cannot start decompressing");
        }
    }
}

GzipSource::~GzipSource()
{
    if (mZ) inflateEnd(mZ.get());
    if (mFile) std::fclose(mFile);
}

// Appends the next block of the file to the unread input; false at the end of the file.
bool GzipSource::fill()
{
    if (mEndOfFile) return false;
    if (mInputStart > 0) {
        mInput.erase(0, mInputStart);
        mInputStart = 0;
    }
    const size_t before = mInput.size();
    mInput.resize(before + kChunk);
    const size_t n = std::fread(mInput.data() + before, 1, kChunk, mFile);
    mInput.resize(before + n);
    if (n < kChunk) {
        if (std::ferror(mFile)) throw IoError(mPath + ": read error at byte " + std::to_string(mOffset + n));
        mEndOfFile = true;
    }
    return n > 0;
}

bool GzipSource::next(std::string& out)
{
    out.clear();
    if (!mCompressed) {
        if (mInputStart >= mInput.size() && !fill()) return false;
        out.assign(mInput, mInputStart, std::string::npos);
        mOffset += out.size();
        mInput.clear();
        mInputStart = 0;
        return true;
    }
    out.resize(kChunk);
    z_stream_s& z = *mZ;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    while (z.avail_out > 0) {
        if (mInputStart >= mInput.size() && !fill()) {
            if (!mStreamEnded)
                throw ParseError(mPath + ", byte " + std::to_string(mOffset) +
                                 ": the gzip data ends before its end (the file is truncated)");
            break;
        }
        if (mStreamEnded) {
            // Another gzip member follows (concatenated files are valid gzip).
            inflateReset(&z);
            mStreamEnded = false;
        }
        z.next_in = reinterpret_cast<Bytef*>(mInput.data() + mInputStart);
        z.avail_in = static_cast<uInt>(mInput.size() - mInputStart);
        const uInt before = z.avail_in;
        const int rc = inflate(&z, Z_NO_FLUSH);
        const size_t used = before - z.avail_in;
        mInputStart += used;
        mOffset += used;
        if (rc == Z_STREAM_END) {
            mStreamEnded = true;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            throw ParseError(mPath + ", byte " + std::to_string(mOffset) + ": not valid gzip data (" +
                             (z.msg ? z.msg : "unknown error") + ")");
        } else if (rc == Z_BUF_ERROR && used == 0 && z.avail_out > 0 && mEndOfFile &&
                   mInputStart >= mInput.size()) {
            throw ParseError(mPath + ", byte " + std::to_string(mOffset) +
                             ": the gzip data ends before its end (the file is truncated)");
        }
    }
    out.resize(out.size() - z.avail_out);
    return !out.empty();
}
