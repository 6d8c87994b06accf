// The CSV import dialog's preview: one row per line read, numbered once, long values cut.
#include "app/Tfimportcsv.h"
#include "data/ArticleBase.h"
#include "app/TempFolder.h"

#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// A two-line file must give exactly two preview rows, with no empty first row.
TEST(ImportPreview, ShowsOneNumberedRowPerLineWithoutAnEmptyFirstRow)
{
    TempFolder folder;
    // Two lines, so two preview rows are expected; the second line's first value is 200
    // characters, long enough to show whether it is cut or wrapped.
    folder.write("articles.csv", "A1,B1\n" + QByteArray(200, 'x') + ",B2\n");
    tessaly::data::ArticleBase base(folder.path().toStdString());
    tessaly::data::ImportSettings settings;
    tessaly::app::Tfimportcsv dialog(base, settings, [](int n) { return QString::number(n); });
    // Any message the dialog raises while reading the file fails the test, with its text as the
    // reason.
    dialog.showMessage = [](const QString&, const QString& text) { FAIL() << text.toStdString(); };
    dialog.show();
    dialog.setPath(folder.file("articles.csv"));
    ASSERT_TRUE(dialog.next());
    auto* grid = dialog.findChild<QTableWidget*>("sgrille1");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_FALSE(grid->verticalHeader()->isVisible()) << "column 0 alone numbers the rows";
    // Column 0 holds the 1-based line number, and the file's values start in column 1.
    EXPECT_EQ(grid->item(0, 0)->text(), "1");
    EXPECT_EQ(grid->item(0, 1)->text(), "A1");
    EXPECT_EQ(grid->item(1, 0)->text(), "2");
    EXPECT_EQ(grid->item(1, 1)->text(), QString(200, 'x'));
    EXPECT_FALSE(grid->wordWrap()) << "a long value is cut, not wrapped";
    // Equal heights show that the 200-character value did not enlarge its row.
    EXPECT_EQ(grid->rowHeight(1), grid->rowHeight(0));
}

} // namespace
