/*
 * Pairs each write to the article table through ArticleBase with the matching change to the list's
 * copied rows, so the grid shows the write without running the list query again. Table records are
 * reached by the number read from a row's num column. The save functions turn exceptions into
 * SaveFault values. The group actions use one statement scoped by the list's restriction when
 * AllRowsSelected holds, and one write per row otherwise.
 */
#include "data/RecordActions.h"

#include "data/ArticleBase.h"
#include "data/Statements.h"
#include "data/dbf/DbfError.h"
#include "data/util/Text.h"

#include <algorithm>

namespace tessaly::data {
namespace {

std::int64_t NumOfRow(const ArticleBase& base, std::size_t row)
{
    // A row whose num cannot be parsed gives 0.
    return base.list().integer(row, "num").value_or(0);
}

SaveOutcome Failed(SaveFault fault, const std::exception& e) { return {fault, e.what()}; }

void SetRow(ArticleList& list, std::size_t row, const ArticleRecord& record)
{
    list.setValue(row, "num", std::to_string(record.num));
    // record.f[0] goes to column f1, record.f[14] to f15.
    for (std::size_t i = 0; i < record.f.size(); ++i)
        list.setValue(row, "f" + std::to_string(i + 1), record.f[i]);
    list.setValue(row, "quantite", std::to_string(record.quantite));
    list.setValue(row, "topp", record.topp);
}

} // namespace

std::optional<std::int64_t> QuantityFromText(std::string_view text)
{
    const auto quantity = ParseWholeNumber(text);
    // "12" gives 12; "-1", "1000" and any text ParseWholeNumber rejects give nothing.
    if (!quantity || *quantity < 0 || *quantity > kMaxQuantity)
        return std::nullopt;
    return quantity;
}

SaveOutcome CreateArticle(ArticleBase& base, ArticleRecord& record)
{
    try {
        // The number is set on the caller's record before the append, so it stays set even when
        // the append throws.
        record.num = base.fnumerosuivant();
        base.appendArticles({record});
        return {};
    } catch (const DbfLockError& e) {
        return Failed(SaveFault::Locked, e);
    } catch (const std::exception& e) {
        return Failed(SaveFault::Refused, e);
    }
}

SaveOutcome ModifyArticle(ArticleBase& base, std::int64_t num, const ArticleRecord& record,
                          std::optional<std::size_t> row)
{
    try {
        if (!base.writeArticle(num, record))
            return {SaveFault::Gone, {}};
    } catch (const DbfLockError& e) {
        return Failed(SaveFault::Locked, e);
    } catch (const std::exception& e) {
        return Failed(SaveFault::Refused, e);
    }
    // The row index is checked again because the list may have changed since the row was chosen;
    // num is forced so the row shows the number that was written.
    if (row && *row < base.list().rowCount()) {
        ArticleRecord shown = record;
        shown.num = num;
        SetRow(base.list(), *row, shown);
    }
    return {};
}

bool AllRowsSelected(const ArticleBase& base, const std::vector<std::size_t>& selected)
{
    return !selected.empty() && selected.size() == base.list().rowCount();
}

bool DeleteRows(ArticleBase& base, const std::vector<std::size_t>& selected)
{
    if (selected.empty()) {
        const auto current = base.list().currentRow();
        // Without a current row, or when its num reads as 0, nothing is deleted.
        if (!current || NumOfRow(base, *current) == 0)
            return false;
        base.pexecutesql(DeleteByNumberStatement(NumOfRow(base, *current)));
        return true;
    }
    if (AllRowsSelected(base, selected)) {
        // The list rows are not removed here; true tells the caller to list again.
        base.pexecutesql(DeleteAllStatement(base.list().restriction()));
        return true;
    }
    std::vector<std::size_t> rows = selected;
    // Deleting in ascending order and then removing list rows from the highest index down keeps
    // each remaining index valid: with {5, 2}, row 5 goes first, then row 2.
    std::sort(rows.begin(), rows.end());
    for (std::size_t row : rows)
        if (row < base.list().rowCount())
            base.pexecutesql(DeleteByNumberStatement(NumOfRow(base, row)));
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        base.list().removeRow(*row);
    // The list is already up to date, so the stored count is refreshed and false is returned.
    base.pcomptefiches();
    return false;
}

void SetFlagOfRows(ArticleBase& base, const std::vector<std::size_t>& selected, std::string_view flag)
{
    if (selected.empty())
        return;
    const bool all = AllRowsSelected(base, selected);
    for (std::size_t row : selected) {
        if (row >= base.list().rowCount())
            continue;
        // updateByNumber throws, so a refused record stops the loop with the earlier rows already
        // written.
        if (!all)
            base.updateByNumber(NumOfRow(base, row), "topp", flag);
        base.list().setValue(row, "topp", flag);
    }
    if (all)
        base.executeSql(SetFlagAllStatement(flag, base.list().restriction()));
}

void InvertFlagOfRows(ArticleBase& base, const std::vector<std::size_t>& selected)
{
    for (std::size_t row : selected) {
        if (row >= base.list().rowCount())
            continue;
        // "O" becomes "N"; any other value, empty included, becomes "O".
        const std::string flag = base.list().value(row, "topp") == "O" ? "N" : "O";
        base.pmajtop(NumOfRow(base, row), flag);
        base.list().setValue(row, "topp", flag);
    }
}

void SetQuantityOfRows(ArticleBase& base, const std::vector<std::size_t>& selected, std::int64_t quantity)
{
    // A quantity outside 0..kMaxQuantity is ignored without a message.
    if (selected.empty() || quantity < 0 || quantity > kMaxQuantity)
        return;
    const bool all = AllRowsSelected(base, selected);
    for (std::size_t row : selected) {
        if (row >= base.list().rowCount())
            continue;
        if (!all)
            base.pmajquantite(NumOfRow(base, row), quantity);
        base.list().setValue(row, "quantite", std::to_string(quantity));
    }
    if (all)
        base.pexecutesql(SetQuantityAllStatement(quantity, base.list().restriction()));
}

} // namespace tessaly::data
