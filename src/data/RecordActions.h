// What the record window and the grid's group actions do to the table and to the list's copy
// of the rows. Group actions take the rows selected in the grid; when they are every row of the
// list, one statement scoped by the restriction the list was filled with does the work instead
// of one write per row.
#pragma once

#include "data/ArticleRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::data {

class ArticleBase;

inline constexpr std::int64_t kMaxQuantity = 999;

// A quantity as typed: the whole number when it lies in 0..kMaxQuantity; nothing otherwise.
std::optional<std::int64_t> QuantityFromText(std::string_view text);

// Why the record window could not save; it stays open and says so.
enum class SaveFault {
    None,
    Locked,    // the append lock (create) or the record lock (modify) was refused
    Gone,      // the record to modify is no longer in the table
    Refused,   // the table refused the values or could not be written
};

struct SaveOutcome {
    SaveFault fault = SaveFault::None;
    std::string detail;   // the engine's message
};

// Creates a record with the next number; `record.num` is set to it on success.
SaveOutcome CreateArticle(ArticleBase& base, ArticleRecord& record);
// Writes the record with this number and then the list row `row` (when given) with the same
// values. The list row changes only when the table was written.
SaveOutcome ModifyArticle(ArticleBase& base, std::int64_t num, const ArticleRecord& record,
                          std::optional<std::size_t> row);

// Every row of the list is selected: decided on the list's real row count.
bool AllRowsSelected(const ArticleBase& base, const std::vector<std::size_t>& selected);

// Delete: with no selection the current row's record; with every row one statement scoped by
// the list's restriction (the list is then to be refreshed: returns true); otherwise each
// selected record, its rows removed from the list. Errors are swallowed.
bool DeleteRows(ArticleBase& base, const std::vector<std::size_t>& selected);
// Flag ("O") or unflag ("N") the selected rows; throws on a statement error (the window
// reports it). The list rows show the new flag.
void SetFlagOfRows(ArticleBase& base, const std::vector<std::size_t>& selected, std::string_view flag);
// Each selected row's flag inverted, in the table and in the list. Errors are swallowed.
void InvertFlagOfRows(ArticleBase& base, const std::vector<std::size_t>& selected);
// The selected rows get this quantity (0..kMaxQuantity), in the table and in the list.
void SetQuantityOfRows(ArticleBase& base, const std::vector<std::size_t>& selected, std::int64_t quantity);

} // namespace tessaly::data
