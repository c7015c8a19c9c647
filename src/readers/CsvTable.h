#pragma once

#include "base/LineStream.h"
#include "base/TextLines.h"

#include <string>
#include <string_view>
#include <vector>

/// A comma-separated table with a header line of column names, read row by row (numbers with a
/// decimal point, as the trajectory datasets publish them).
class CsvTable {
public:
    /// Opens the file and reads its header. Throws IoError, or ParseError when it has no header.
    explicit CsvTable(const std::string& path);

    /// Position of a column, or -1.
    long colonna(std::string_view nome) const;
    /// The same; a missing column throws ParseError naming the file, line 1 and the column.
    size_t richiesta(std::string_view nome) const;

    /// The next non-blank row; false at the end.
    bool next();
    /// 1-based line of the row last read.
    long long riga() const { return static_cast<long long>(mLines.lineIndex()) + 1; }
    /// A field as a finite number; ParseError (file, line, column, text) otherwise, also for a
    /// row too short to hold the column.
    double numero(size_t colonna) const;
    std::string_view testo(size_t colonna) const;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
    LineStream mLines;
    FieldSplitter mSplitter{','};
    std::vector<std::string> mNomi;
    const std::vector<std::string_view>* mCampi = nullptr;
};
