#pragma once

#include "base/LineStream.h"
#include "base/TextLines.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// A column a reader takes from a table: its name in the header, the reader's own tag for it,
/// and whether the file must have it.
template <typename Campo>
struct ColonnaCsv {
    std::string_view nome;
    Campo campo;
    bool richiesta;
};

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
    /// The positions of a reader's columns, in its order: -1 for an optional column the header
    /// lacks; a missing required column throws as `richiesta` does.
    template <typename Campo, size_t N>
    std::array<long, N> posizioni(const std::array<ColonnaCsv<Campo>, N>& colonne) const
    {
        std::array<long, N> p;
        for (size_t k = 0; k < N; ++k)
            p[k] = colonne[k].richiesta ? long(richiesta(colonne[k].nome)) : colonna(colonne[k].nome);
        return p;
    }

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
