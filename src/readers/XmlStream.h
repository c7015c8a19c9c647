#pragma once

#include "readers/GzipSource.h"

#include <QXmlStreamReader>

#include <string>

/// A QXmlStreamReader fed chunk by chunk from a plain or gzip-compressed file, so that a file of
/// any size is parsed in bounded memory.
class XmlStream {
public:
    /// Throws IoError when the file cannot be opened, ParseError when it is neither XML nor
    /// gzip-compressed XML (its first bytes are named).
    explicit XmlStream(const std::string& path);

    /// The next token; EndDocument once the document ended. Throws ParseError (file, line,
    /// column, the parser's reason) for malformed or truncated XML, and the source's errors.
    QXmlStreamReader::TokenType next();
    QXmlStreamReader& reader() { return mReader; }
    const std::string& path() const { return mPath; }

    /// "file, line L, column C" of the current token (lines of the decompressed text).
    std::string where() const;
    /// Throws ParseError "where(): reason".
    [[noreturn]] void fail(const std::string& reason) const;
    /// The attribute `name` of the current element as a finite number, `fallback` when it is
    /// absent; otherwise fails with "<what> 'name': 'text' is not a valid number".
    double number(const QXmlStreamAttributes& attributes, QLatin1String name, double fallback,
                  const char* what) const;

private:
    std::string mPath;
    GzipSource mSource;
    QXmlStreamReader mReader;
    bool mSourceEnded = false;
    std::string mChunk;
};
