/*
 * Wraps the article table of a program folder: the DBF file, its field layout and, when writable,
 * its NUM index. Nothing opens at construction. pouvrebase opens on first need through tarticle,
 * and pfermebase saves the index and drops all three. SQL statements go through engine_, and list_
 * keeps the rows of the last listing query. Lookups by number use the index, or a scan when the
 * base is read-only.
 */
#include "data/ArticleBase.h"

#include "data/Statements.h"
#include "data/dbf/DbfError.h"
#include "data/sql/SqlError.h"
#include "data/util/Text.h"

#include <charconv>

namespace tessaly::data {
namespace {

// Appends are written in batches of about this many bytes, each under one append lock.
constexpr std::size_t kBatchBytes = 1 << 20;

} // namespace

ArticleBase::ArticleBase(std::string programFolder, bool readOnly)
    : folder_(WithSeparator(std::move(programFolder))), readOnly_(readOnly), engine_(*this, "article")
{
}

ArticleBase::~ArticleBase() { pfermebase(); }

// Members are assigned only after table, layout and index are all built, so a failure leaves
// table_ null and the next call tries again.
void ArticleBase::pouvrebase()
{
    if (table_)
        return;
    const std::string path = tablePath();
    if (readOnly_) {
        // Without an index, lookups by number scan the table.
        auto table = std::make_unique<DbfTable>(path, true);
        layout_ = std::make_unique<ArticleLayout>(*table);
        table_ = std::move(table);
        return;
    }
    if (!FileExists(path)) {
        try {
            DbfTable::Create(path, DefaultArticleSchema());
        } catch (const DbfError&) {
            if (!FileExists(path)) // another process may have created it meanwhile
                throw;
        }
    }
    auto table = std::make_unique<DbfTable>(path);
    auto layout = std::make_unique<ArticleLayout>(*table);
    auto index = std::make_unique<NumIndex>(indexPath(), "NUM", "num");
    index->open(*table);
    table_ = std::move(table);
    layout_ = std::move(layout);
    index_ = std::move(index);
}

void ArticleBase::pfermebase() noexcept
{
    engine_.forgetTable();
    // The index exists only on a writable open. Its save errors are swallowed because closing must
    // not throw.
    if (table_ && index_) {
        try {
            index_->save(*table_);
        } catch (...) {
        }
    }
    // layout_ was built from *table_ and is released before it.
    layout_.reset();
    index_.reset();
    table_.reset();
}

DbfTable& ArticleBase::tarticle()
{
    pouvrebase();
    return *table_;
}

// Example: a largest number "41" gives 42. No rows, or an empty value, give 1, and a value such as
// "4x" throws SqlError.
std::int64_t ArticleBase::fnumerosuivant()
{
    const RowSet rows = runQuery(NextNumberStatement());
    if (rows.rowCount() == 0)
        return 1;
    const std::string_view text = rows.value(0, 0);
    if (text.empty())
        return 1; // max over no record gives NULL
    std::int64_t max = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), max);
    if (ec != std::errc() || end != text.data() + text.size())
        throw SqlError("The largest record number is not a number: " + std::string(text));
    return max + 1;
}

void ArticleBase::pexecutesql(std::string_view statement) noexcept
{
    try {
        executeSql(statement);
    } catch (...) {
    }
}

int ArticleBase::executeSql(std::string_view statement) { return engine_.execute(statement); }

RowSet ArticleBase::runQuery(std::string_view statement) { return engine_.query(statement); }

// Replaces list_ with the query's rows and restriction, and returns the count, which pcomptefiches
// also caches in storedCount_.
std::size_t ArticleBase::prequetebase(std::string_view restriction, std::string_view order)
{
    list_.setRows(engine_.query(ListStatement(restriction, order)), std::string(restriction));
    return pcomptefiches();
}

std::unique_ptr<SqlRowStream> ArticleBase::streamList(std::string_view restriction, std::string_view order)
{
    return engine_.stream(ListStatement(restriction, order));
}

// A result that is not exactly one row, or a value that is not a whole number, counts as 0.
std::size_t ArticleBase::countList(std::string_view restriction)
{
    const RowSet rows = engine_.query("select count(*) from (" + ListStatement(restriction, "") + ")");
    return rows.rowCount() == 1 ? std::size_t(ParseWholeNumber(rows.value(0, 0)).value_or(0)) : 0;
}

std::size_t ArticleBase::pcomptefiches()
{
    storedCount_ = list_.rowCount();
    return storedCount_;
}

// Quantities "3", "", "5" sum to 8. A value that is not an integer ends the sum, so "3", "x", "5"
// gives 3. The list bookmark is restored afterwards.
std::int64_t ArticleBase::fsommequantite()
{
    const ArticleList::Bookmark mark = list_.bookmark();
    std::int64_t sum = 0;
    for (std::size_t row = 0; row < list_.rowCount(); ++row) {
        const std::string_view text = list_.value(row, "quantite");
        if (text.empty())
            continue; // a blank quantity reads as 0
        const auto quantity = list_.integer(row, "quantite");
        if (!quantity)
            break;
        sum += *quantity;
    }
    list_.gotoBookmark(mark);
    return sum;
}

// Returns recordCount() when no live record has that number, and callers test for that value.
// Without an index, the scan skips deleted records.
std::uint32_t ArticleBase::recordOf(std::int64_t num)
{
    DbfTable& table = tarticle();
    if (!index_) {
        for (std::uint32_t r = 0; r < table.recordCount(); ++r)
            if (!table.isDeleted(r) && table.integer(r, layout_->num) == num)
                return r;
        return table.recordCount();
    }
    const auto record = index_->find(table, num);
    return record ? *record : table.recordCount();
}

// Returns false when no record has the number, and an unknown field throws DbfError. Changing the
// num field updates the index's key for that record.
bool ArticleBase::updateByNumber(std::int64_t num, std::string_view fieldName, std::string_view value)
{
    DbfTable& table = tarticle();
    const std::uint32_t record = recordOf(num);
    if (record >= table.recordCount())
        return false;
    const int field = table.fieldIndex(fieldName);
    if (field < 0)
        throw DbfError("The table has no field " + std::string(fieldName));
    table.updateFields(record, {{field, std::string(value)}});
    if (field == layout_->num && index_)
        index_->noteKey(record, table.integer(record, field));
    return true;
}

// Any exception becomes false, the same answer as for a missing number.
bool ArticleBase::pmajtop(std::int64_t num, std::string_view flag) noexcept
{
    try {
        return updateByNumber(num, "topp", flag);
    } catch (...) {
        return false;
    }
}

bool ArticleBase::pmajquantite(std::int64_t num, std::int64_t quantity) noexcept
{
    try {
        return updateByNumber(num, "quantite", std::to_string(quantity));
    } catch (...) {
        return false;
    }
}

// A row past the end of the list is ignored. A row with num 0, or no num, updates only the list's
// copy, not the table.
void ArticleBase::postQuantity(std::size_t row, std::int64_t quantity)
{
    if (row >= list_.rowCount())
        return;
    const std::int64_t num = list_.integer(row, "num").value_or(0);
    if (num != 0)
        updateByNumber(num, "quantite", std::to_string(quantity));
    list_.setValue(row, "quantite", std::to_string(quantity));
}

// Records are buffered and appended under one lock per batch once the buffer reaches kBatchBytes.
// With 100-byte records the first flush comes at record 10486. The last flush writes the rest, and
// an empty list appends nothing.
void ArticleBase::appendArticles(const std::vector<ArticleRecord>& records)
{
    DbfTable& table = tarticle();
    std::string batch;
    const auto flush = [&] {
        if (!batch.empty())
            table.appendUnderLock(batch);
        batch.clear();
    };
    for (const ArticleRecord& record : records) {
        batch += layout_->encode(record);
        if (batch.size() >= kBatchBytes)
            flush();
    }
    flush();
}

// The stored record always carries num, whatever record.num holds. A locked record throws
// DbfLockError, and the lock is released on a write failure too.
bool ArticleBase::writeArticle(std::int64_t num, const ArticleRecord& record)
{
    DbfTable& table = tarticle();
    const std::uint32_t r = recordOf(num);
    if (r >= table.recordCount())
        return false;
    ArticleRecord stored = record;
    stored.num = num;
    const std::string bytes = layout_->encode(stored);
    if (!table.lockRecord(r))
        throw DbfLockError("Record " + std::to_string(num) + " is locked by another user");
    try {
        table.writeRecord(r, bytes);
    } catch (...) {
        table.unlockRecord(r);
        throw;
    }
    table.unlockRecord(r);
    return true;
}

std::optional<ArticleRecord> ArticleBase::findArticle(std::int64_t num)
{
    DbfTable& table = tarticle();
    const std::uint32_t r = recordOf(num);
    if (r >= table.recordCount())
        return std::nullopt;
    return layout_->decode(r);
}

// Does nothing on a read-only open, which has no index.
void ArticleBase::reindex()
{
    DbfTable& table = tarticle();
    if (index_)
        index_->rebuild(table);
}

// Refused on a read-only base or a missing table. The base's own handles are closed first, which
// saves the index. A fresh table is then packed, and the index is rebuilt because record positions
// move; it is rebuilt even when the pack fails. The base reopens only if it was open before, and a
// failed reopen still returns whether the pack succeeded.
bool ArticleBase::pcompactebase() noexcept
{
    const std::string path = tablePath();
    if (readOnly_ || !FileExists(path))
        return false;
    const bool wasOpen = isOpen();
    pfermebase();
    bool packed = false;
    try {
        DbfTable marticle1(path);
        NumIndex index(indexPath(), "NUM", "num");
        try {
            index.open(marticle1);
            marticle1.pack();
            index.rebuild(marticle1); // record positions moved
            packed = true;
        } catch (...) {
            index.rebuild(marticle1);
        }
    } catch (...) {
    }
    if (wasOpen) {
        try {
            pouvrebase();
        } catch (...) {
        }
    }
    return packed;
}

} // namespace tessaly::data
