#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct z_stream_s;

/// A file read in chunks, inflated on the way when it is gzip-compressed. The kind is told by
/// the first two bytes (1F 8B), never by the name, so a compressed file without ".gz" reads too.
/// Memory stays bounded by the chunk size whatever the file size.
class GzipSource {
public:
    /// Throws IoError naming the file when it cannot be opened.
    explicit GzipSource(const std::string& path);
    ~GzipSource();
    GzipSource(const GzipSource&) = delete;
    GzipSource& operator=(const GzipSource&) = delete;

    bool compressed() const { return mCompressed; }
    /// The next chunk of plain bytes; false at the end of the data. Throws ParseError naming
    /// the file and the byte offset in it for damaged or truncated compressed data.
    bool next(std::string& out);
    /// Bytes of the file read so far.
    uint64_t offset() const { return mOffset; }

private:
    bool fill();

    std::string mPath;
    std::FILE* mFile = nullptr;
    bool mCompressed = false;
    bool mEndOfFile = false;
    bool mStreamEnded = false;
    uint64_t mOffset = 0;
    std::string mInput;
    size_t mInputStart = 0;
    std::unique_ptr<z_stream_s> mZ;
};
