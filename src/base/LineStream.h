#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Reads a text file line by line through one buffer, so that a file of gigabytes is never
/// held whole next to the dataset built from it. Lines end at CR LF, LF or CR; a line break
/// at the very end does not start another line. A UTF-8 byte-order mark at the start is
/// skipped; UTF-16 text is rejected with ParseError.
class LineStream {
public:
    /// Opens the file. Throws IoError naming the file when it cannot be opened or read.
    explicit LineStream(const std::string& path);

    /// The next line, without its line break; false at the end of the file. The view stays
    /// valid until the next call.
    bool next(std::string_view& line);
    /// 0-based number of the line last returned by next().
    size_t lineIndex() const { return mLine - 1; }
    /// Back to the first line.
    void rewind();
    /// Byte offset in the file of the start of the line last returned by next().
    uint64_t lineOffset() const { return mLineOffset; }
    /// Continues from a line start found earlier: `offset` from lineOffset(), `index` the
    /// 0-based number of that line. The next call to next() returns it.
    void seek(uint64_t offset, size_t index);

private:
    bool fill();

    std::string mPath;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> mFile;
    std::vector<char> mBuffer;
    size_t mPos = 0;
    size_t mEnd = 0;
    uint64_t mBase = 0;  // file offset of mBuffer[0]
    uint64_t mLineOffset = 0;
    bool mEof = false;
    size_t mLine = 0;
};
