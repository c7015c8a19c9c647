#include "readers/XmlStream.h"

#include "base/Errors.h"

#include <cmath>
#include <cstdio>

XmlStream::XmlStream(const std::string& path) : mPath(path), mSource(path)
{
    if (!mSource.next(mChunk)) {
        mSourceEnded = true;
        throw ParseError(path + ": the file is empty" + (mSource.compressed() ? " once decompressed" : ""));
    }
    // XML starts with '<' after an optional byte-order mark and white space; anything else is
    // some other format (zip, bzip2, a text table) and is named by its first bytes.
    size_t k = mChunk.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (k < mChunk.size() && (mChunk[k] == ' ' || mChunk[k] == '\t' || mChunk[k] == '\r' || mChunk[k] == '\n')) ++k;
    if (k < mChunk.size() && mChunk[k] != '<') {
        std::string bytes;
        for (size_t i = k; i < mChunk.size() && i < k + 4; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(mChunk[i]));
            bytes += hex;
        }
        bytes.pop_back();
        throw ParseError(path + ", byte " + std::to_string(k) + ": neither XML nor gzip-compressed XML" +
                         (mSource.compressed() ? " once decompressed" : "") + " (it starts with the bytes " +
                         bytes + ")");
    }
    mReader.addData(QByteArray(mChunk.data(), qsizetype(mChunk.size())));
}

QXmlStreamReader::TokenType XmlStream::next()
{
    for (;;) {
        const auto token = mReader.readNext();
        if (token != QXmlStreamReader::Invalid) return token;
        if (mReader.error() == QXmlStreamReader::PrematureEndOfDocumentError && !mSourceEnded) {
            if (mSource.next(mChunk))
                mReader.addData(QByteArray(mChunk.data(), qsizetype(mChunk.size())));
            else
                mSourceEnded = true;
            continue;
        }
        if (mReader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fail("the XML ends before its last element is closed (the file is truncated)");
        fail(mReader.errorString().toStdString());
    }
}

std::string XmlStream::where() const
{
    return mPath + ", line " + std::to_string(mReader.lineNumber()) + ", column " +
           std::to_string(mReader.columnNumber());
}

void XmlStream::fail(const std::string& reason) const { throw ParseError(where() + ": " + reason); }

double XmlStream::number(const QXmlStreamAttributes& attributes, QLatin1String name, double fallback,
                         const char* what) const
{
    if (!attributes.hasAttribute(name)) return fallback;
    const QStringView text = attributes.value(name);
    bool ok = false;
    const double v = text.toDouble(&ok);
    // toDouble takes "inf" and "nan", which no size or coordinate may be.
    if (!ok || !std::isfinite(v))
        fail(std::string(what) + " '" + std::string(name.data(), size_t(name.size())) + "': '" +
             text.toString().toStdString() + "' is not a valid number");
    return v;
}
