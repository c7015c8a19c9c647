#include "base/LineStream.h"

#include "base/Errors.h"
#include "base/PlainText.h"

#include <cerrno>
#include <cstring>

namespace {
constexpr size_t kBlock = size_t(1) << 20;
} // namespace

LineStream::LineStream(const std::string& path)
    : mPath(path), mFile(std::fopen(path.c_str(), "rb"), &std::fclose), mBuffer(kBlock)
{
    if (!mFile) throw IoError(path + ": cannot open the file: " + std::strerror(errno));
    rewind();
}

void LineStream::seek(uint64_t offset, size_t index)
{
    if (std::fseek(mFile.get(), long(offset), SEEK_SET) != 0)
        throw IoError(mPath + ": cannot read the file: " + std::strerror(errno));
    mPos = mEnd = 0;
    mBase = offset;
    mEof = false;
    mLine = index;
}

void LineStream::rewind()
{
    seek(0, 0);
    while (mEnd < 4 && fill()) {}
    rejectUtf16(mPath, std::string_view(mBuffer.data(), mEnd));
    const auto* b = reinterpret_cast<const unsigned char*>(mBuffer.data());
    if (mEnd >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) mPos = 3;
}

// Moves the unread tail to the front and appends one read; false when nothing more came.
bool LineStream::fill()
{
    if (mEof) return false;
    if (mPos > 0) {
        std::memmove(mBuffer.data(), mBuffer.data() + mPos, mEnd - mPos);
        mEnd -= mPos;
        mBase += mPos;
        mPos = 0;
    }
    if (mEnd == mBuffer.size()) mBuffer.resize(mBuffer.size() * 2);  // a line longer than the buffer
    const size_t got = std::fread(mBuffer.data() + mEnd, 1, mBuffer.size() - mEnd, mFile.get());
    if (got == 0) {
        if (std::ferror(mFile.get())) throw IoError(mPath + ": cannot read the file: " + std::strerror(errno));
        mEof = true;
        return false;
    }
    mEnd += got;
    return true;
}

bool LineStream::next(std::string_view& line)
{
    for (;;) {
        const char* base = mBuffer.data();
        const char* p = base + mPos;
        const size_t avail = mEnd - mPos;
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', avail));
        const size_t span = lf ? size_t(lf - p) : avail;
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', span));
        if (cr && (lf || cr + 1 < base + mEnd || mEof)) {
            // CR LF, or a CR alone (old Mac files); a CR at the buffer's end waits for the next read.
            line = std::string_view(p, size_t(cr - p));
            mLineOffset = mBase + size_t(p - base);
            mPos = size_t(cr - base) + 1;
            if (cr + 1 == lf) mPos += 1;
            ++mLine;
            return true;
        }
        if (lf) {
            line = std::string_view(p, span);
            mLineOffset = mBase + size_t(p - base);
            mPos = size_t(lf - base) + 1;
            ++mLine;
            return true;
        }
        if (fill()) continue;
        if (mPos == mEnd) return false;
        if (cr) continue;  // a CR that ends the file: taken above now that the end is known
        line = std::string_view(mBuffer.data() + mPos, mEnd - mPos);
        mLineOffset = mBase + mPos;
        mPos = mEnd;
        ++mLine;
        return true;
    }
}
