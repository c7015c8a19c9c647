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

private:
    bool fill();
    void start();

    std::string mPath;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> mFile;
    std::vector<char> mBuffer;
    size_t mPos = 0;
    size_t mEnd = 0;
    bool mEof = false;
    size_t mLine = 0;
};
