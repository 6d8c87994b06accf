// Record window saves and the grid's group actions, checked against the table itself.
#include "TempFolder.h"

#include "data/ArticleBase.h"
#include "data/RecordActions.h"
#include "data/Statements.h"
#include "data/dbf/DbfTable.h"

#include <gtest/gtest.h>

namespace tessaly::data {
namespace {

using test::TempFolder;

class RecordActions : public ::testing::Test {
protected:
    // There are five records: f1 is "in" for 1 to 3 and "out" for 4 and 5, and topp is O for odd
    // numbers and N for even, so flags() starts as "ONONO" and every quantity is 1.
    RecordActions()
    {
        std::vector<ArticleRecord> records;
        for (std::int64_t num = 1; num <= 5; ++num) {
            ArticleRecord r;
            r.num = num;
            r.f[0] = num <= 3 ? "in" : "out";
            r.topp = num % 2 ? "O" : "N";
            records.push_back(r);
        }
        base.appendArticles(records);
    }
    // The list restricted to f1 = "in" (records 1 to 3), the rows of the grid.
    void list() { base.prequetebase(" F1=\"in\"", fconstruittri(0, false)); }
    // Gives one character per record 1 to 5: its topp, or "-" when no live record has that number.
    std::string flags()
    {
        std::string out;
        for (std::int64_t num = 1; num <= 5; ++num) {
            const auto r = base.findArticle(num);
            out += r ? r->topp : "-";
        }
        return out;
    }
    // Gives the quantities of records 1 to 5, separated by commas, with "-" for a deleted record.
    std::string quantities()
    {
        std::string out;
        for (std::int64_t num = 1; num <= 5; ++num) {
            const auto r = base.findArticle(num);
            out += (num > 1 ? "," : "") + (r ? std::to_string(r->quantite) : "-");
        }
        return out;
    }

    TempFolder dir;
    ArticleBase base{dir.folder()};
};

TEST_F(RecordActions, CreateTakesTheNextNumberAndModifyWritesTableAndRow)
{
    ArticleRecord r;
    r.f[0] = "new";
    r.quantite = 4;
    ASSERT_EQ(CreateArticle(base, r).fault, SaveFault::None);
    // CreateArticle writes the new number back into r, and 6 follows the five existing records.
    EXPECT_EQ(r.num, 6);
    EXPECT_EQ(base.findArticle(6)->f[0], "new");

    list();
    r.f[0] = "changed";
    r.topp = "N";
    // The call gets the record number 2 and its grid row 1, and must update both the table and
    // that row of the list.
    ASSERT_EQ(ModifyArticle(base, 2, r, 1).fault, SaveFault::None);
    EXPECT_EQ(base.findArticle(2)->f[0], "changed");
    EXPECT_EQ(base.findArticle(2)->topp, "N");
    EXPECT_EQ(base.list().value(1, "f1"), "changed");
    EXPECT_EQ(base.list().value(1, "num"), "2");
}

// The window stays open with a message instead of reporting a save that did not happen.
TEST_F(RecordActions, RefusedLockAndVanishedRecordAreReported)
{
    list();
    ArticleRecord r;
    r.f[0] = "x";
    base.executeSql("delete from article where num=2");
    // Record 2 is gone, so the save reports Gone and leaves the row unchanged.
    const SaveOutcome gone = ModifyArticle(base, 2, r, 1);
    EXPECT_EQ(gone.fault, SaveFault::Gone);
    EXPECT_EQ(base.list().value(1, "f1"), "in") << "the row is left as it was";

    DbfTable other(base.tablePath());
    // A second DbfTable on the same file holds the append lock, so the create fails as Locked with
    // a detail text; a lock on record 0 then makes a modify of record 1 fail the same way.
    ASSERT_TRUE(other.lockAppend());
    const SaveOutcome locked = CreateArticle(base, r);
    EXPECT_EQ(locked.fault, SaveFault::Locked);
    EXPECT_FALSE(locked.detail.empty());
    ASSERT_TRUE(other.lockRecord(0));
    EXPECT_EQ(ModifyArticle(base, 1, r, 0).fault, SaveFault::Locked);
    other.unlockRecord(0);
    other.unlockAppend();
    // The next number is still 6, so the refused create left no record behind.
    EXPECT_EQ(base.fnumerosuivant(), 6) << "nothing was appended";
}

TEST_F(RecordActions, AllRowsSelectedFollowsTheListNotAStoredCount)
{
    list();
    EXPECT_TRUE(AllRowsSelected(base, {0, 1, 2}));
    // storedRowCount still says 3 while the list has 2 rows, and rows 0 and 1 count as all of
    // them; an empty selection never counts as all.
    base.list().removeRow(2);   // the list changed since the count was stored
    EXPECT_EQ(base.storedRowCount(), 3u);
    EXPECT_TRUE(AllRowsSelected(base, {0, 1}));
    EXPECT_FALSE(AllRowsSelected(base, {}));
}

TEST_F(RecordActions, DeleteCurrentSomeOrAllListedRows)
{
    list();
    base.list().moveTo(1);
    // With an empty selection the current row is used: row 1, which is record 2.
    EXPECT_TRUE(DeleteRows(base, {}));
    EXPECT_EQ(flags(), "O-ONO");
    list();
    // In the relisted rows (records 1 and 3), row 1 is record 3; both the list and its stored
    // count drop to one row.
    EXPECT_FALSE(DeleteRows(base, {1}));
    EXPECT_EQ(flags(), "O--NO");
    EXPECT_EQ(base.list().rowCount(), 1u);
    EXPECT_EQ(base.storedRowCount(), 1u);
    list();
    // Row 0 is now the whole list, so record 1 is deleted while records 4 and 5 remain.
    EXPECT_TRUE(DeleteRows(base, {0}));
    EXPECT_EQ(flags(), "---NO") << "records outside the list are kept";
}

TEST_F(RecordActions, FlagsAndQuantitiesOnSomeOrAllRows)
{
    list();
    SetFlagOfRows(base, {1}, "O");
    EXPECT_EQ(flags(), "OOONO");
    SetFlagOfRows(base, {0, 1, 2}, "N");
    EXPECT_EQ(flags(), "NNNNO") << "one statement scoped by the restriction";
    EXPECT_EQ(base.list().value(0, "topp"), "N");
    InvertFlagOfRows(base, {0, 2});
    EXPECT_EQ(flags(), "ONONO");
    EXPECT_EQ(base.list().value(2, "topp"), "O");

    // Rows 0 and 2 are records 1 and 3.
    SetQuantityOfRows(base, {0, 2}, 7);
    EXPECT_EQ(quantities(), "7,1,7,1,1");
    SetQuantityOfRows(base, {0, 1, 2}, 0);
    EXPECT_EQ(quantities(), "0,0,0,1,1");
    // 1000 and -1 both lie outside 0 to 999, so neither call changes any quantity.
    SetQuantityOfRows(base, {0, 1, 2}, 1000);
    SetQuantityOfRows(base, {0}, -1);
    EXPECT_EQ(quantities(), "0,0,0,1,1") << "outside 0..999 nothing changes";
}

TEST(Quantity, TextsOutsideZeroTo999AreRefused)
{
    // Surrounding blanks are ignored; decimals, empty text and a number too big for any integer
    // are refused.
    EXPECT_EQ(QuantityFromText(" 7 "), 7);
    EXPECT_EQ(QuantityFromText("0"), 0);
    EXPECT_EQ(QuantityFromText("999"), 999);
    for (const char* text : {"1000", "-1", "", "abc", "1.5", "99999999999999999999"})
        EXPECT_FALSE(QuantityFromText(text)) << text;
}

} // namespace
} // namespace tessaly::data
