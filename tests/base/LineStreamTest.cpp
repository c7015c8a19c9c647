#include "../TestUtil.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/LineStream.h"
#include "base/TextLines.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<std::string> perStream(const std::string& path, bool twice = false)
{
    LineStream in(path);
    std::vector<std::string> lines;
    std::vector<uint64_t> offsets;
    std::string_view line;
    while (in.next(line)) {
        EXPECT_EQ(in.lineIndex(), lines.size());
        lines.emplace_back(line);
        offsets.push_back(in.lineOffset());
    }
    // Continuing from any line start found on the way gives the rest of the lines, numbered on.
    for (size_t k = 0; k < offsets.size(); ++k) {
        LineStream da(path);
        da.seek(offsets[k], k);
        size_t j = k;
        while (da.next(line)) {
            EXPECT_EQ(da.lineIndex(), j);
            EXPECT_EQ(da.lineOffset(), j < offsets.size() ? offsets[j] : 0) << "from line " << k;
            EXPECT_EQ(line, j < lines.size() ? lines[j] : "(none)") << "from line " << k;
            ++j;
        }
        EXPECT_EQ(j, lines.size()) << "from line " << k;
    }
    if (twice) {
        in.rewind();
        size_t k = 0;
        while (in.next(line)) EXPECT_EQ(line, lines.at(k++));
        EXPECT_EQ(k, lines.size());
    }
    return lines;
}

std::vector<std::string> perTesto(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::string_view l : splitLines(text)) lines.emplace_back(l);
    return lines;
}

} // namespace

// The stream reads through a 1 MiB buffer: line breaks that straddle its edge, a CR that
// ends a read, and lines longer than the buffer must cut exactly as the whole text does.
TEST(LineStream, CutsLikeTheWholeTextAcrossBufferEdges)
{
    CartellaTemporanea dir;
    const size_t blocco = size_t(1) << 20;
    struct Caso {
        size_t prima;      // bytes before the break
        const char* fine;  // the break
    };
    const Caso casi[] = {
        {blocco - 1, "\r\n"}, {blocco - 2, "\r\n"}, {blocco, "\r\n"}, {blocco - 1, "\r"},
        {blocco - 1, "\n"},   {blocco - 1, "\r\r"}, {blocco - 1, "\n\r"}, {3 * blocco + 5, "\r\n"},
    };
    for (const Caso& c : casi) {
        std::string text(c.prima, 'x');
        text += c.fine;
        text += "dopo\r\nultima";
        const std::string path = dir.scrivi("l.txt", text);
        EXPECT_EQ(perStream(path, true), perTesto(text)) << c.prima << " " << c.fine;
    }
    for (const char* text : {"", "\n", "a", "a\r", "a\r\n", "\r\n\r\n", "a\n\nb", "a\rb\r\nc\nd"})
        EXPECT_EQ(perStream(dir.scrivi("c.txt", text)), perTesto(text)) << '"' << text << '"';
}

TEST(LineStream, SkipsAUtf8ByteOrderMarkAndRejectsUtf16)
{
    CartellaTemporanea dir;
    EXPECT_EQ(perStream(dir.scrivi("bom.txt", "\xEF\xBB\xBFtitolo\nriga")), (std::vector<std::string>{"titolo", "riga"}));
    for (const std::string& text : {std::string("\xFF\xFEt\0i\0", 6), std::string("\xFE\xFF\0t\0i", 6),
                                   std::string("t\0i\0t\0", 6), std::string("\0t\0i\0t", 6)}) {
        const std::string path = dir.scrivi("u.txt", text);
        try {
            LineStream in(path);
            ADD_FAILURE() << "UTF-16 accepted";
        } catch (const ParseError& e) {
            EXPECT_EQ(std::string(e.what()), path + ", line 1: the file is UTF-16 text; save it as plain (ANSI or UTF-8) text");
        }
    }
    EXPECT_THROW(LineStream(dir.file("manca.txt")), IoError);
}

// The splitter looks for separators sixteen bytes at a time: fields of every length, separators
// on every position of a block, empty fields and quotes must split as splitFields does.
TEST(FieldSplitter, SplitsLikeSplitFields)
{
    std::mt19937 rng(11);
    const char alfabeto[] = "ab,\t\t\t 1\"";
    for (char separatore : {'\t', ','}) {
        FieldSplitter splitter(separatore);
        for (int k = 0; k < 20000; ++k) {
            std::string riga(rng() % 70, 'x');
            const bool virgolette = rng() % 4 == 0;
            for (char& c : riga) c = alfabeto[rng() % (virgolette ? 9 : 8)];
            std::vector<std::string> attesi;
            NumberFormat::splitFields(riga, separatore, attesi);
            const auto& campi = splitter.split(riga);
            ASSERT_EQ(std::vector<std::string>(campi.begin(), campi.end()), attesi) << '"' << riga << '"';
        }
    }
}
