/*
 * Keeps query results as a flat row-major list of cells, each a start and length into one shared
 * text buffer, so cell (row, column) sits at row × column count + column. The buffer only grows:
 * setValue appends the new text and repoints the cell, leaving the old text in place.
 */
#include "data/sql/RowSet.h"

#include "data/dbf/DbfField.h"
#include "data/sql/SqlError.h"

namespace tessaly::data {

int RowSet::columnIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (SameFieldName(columns_[i], name))
            return static_cast<int>(i);
    return -1;
}

std::string_view RowSet::value(std::size_t row, std::size_t column) const
{
    // at() throws std::out_of_range past the last cell; with 3 columns, row 2 column 1 is index 7.
    const Cell& cell = cells_.at(row * columns_.size() + column);
    return std::string_view(buffer_).substr(cell.start, cell.length);
}

void RowSet::setValue(std::size_t row, std::size_t column, std::string_view text)
{
    Cell& cell = cells_.at(row * columns_.size() + column);
    // MakeCell throws before anything changes, so a rejected text leaves both the cell and the
    // buffer as they were.
    cell = MakeCell(buffer_.size(), text);
    buffer_.append(text);
}

void RowSet::removeRow(std::size_t row)
{
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(row * columns_.size());
    // Later rows move up one place; their texts stay in the buffer.
    cells_.erase(first, first + static_cast<std::ptrdiff_t>(columns_.size()));
}

void RowSet::addValue(std::string_view text)
{
    cells_.push_back(MakeCell(buffer_.size(), text));
    buffer_.append(text);
}

RowSet::Cell RowSet::MakeCell(std::size_t start, std::string_view text)
{
    // kMaxValueLength, 2^24 − 1, is the largest length the 24-bit field holds.
    if (text.size() > kMaxValueLength)
        throw SqlError("A value of the result is longer than 16 MB");
    return Cell{start, text.size()};
}

} // namespace tessaly::data
