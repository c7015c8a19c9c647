#include "readers/CsvTable.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <cmath>

CsvTable::CsvTable(const std::string& path) : mPath(path), mLines(path)
{
    std::string_view line;
    if (!mLines.next(line) || isBlankLine(line)) throw ParseError(path + ", line 1: no header line of column names");
    for (std::string_view n : mSplitter.split(line)) {
        // Some exports quote or pad the names.
        while (!n.empty() && (n.front() == ' ' || n.front() == '"')) n.remove_prefix(1);
        while (!n.empty() && (n.back() == ' ' || n.back() == '"' || n.back() == '\r')) n.remove_suffix(1);
        mNomi.emplace_back(n);
    }
}

long CsvTable::colonna(std::string_view nome) const
{
    for (size_t k = 0; k < mNomi.size(); ++k)
        if (mNomi[k] == nome) return long(k);
    return -1;
}

size_t CsvTable::richiesta(std::string_view nome) const
{
    const long k = colonna(nome);
    if (k < 0) throw ParseError(describeField(mPath, 1, std::string(nome), "the column is missing"));
    return size_t(k);
}

bool CsvTable::next()
{
    std::string_view line;
    while (mLines.next(line)) {
        if (isBlankLine(line)) continue;
        mCampi = &mSplitter.split(line);
        return true;
    }
    return false;
}

std::string_view CsvTable::testo(size_t colonna) const
{
    if (colonna >= mCampi->size())
        throw ParseError(describeField(mPath, riga(), mNomi[colonna],
                                       "the row has " + std::to_string(mCampi->size()) + " fields, the column is field " +
                                           std::to_string(colonna + 1)));
    return (*mCampi)[colonna];
}

double CsvTable::numero(size_t colonna) const
{
    const std::string_view t = testo(colonna);
    double v;
    if (!NumberFormat::tryParseDouble(t, v, NumberFormat::Point) || !std::isfinite(v))
        throw ParseError(describeField(mPath, riga(), mNomi[colonna], notValid(t, "number")));
    return v;
}
