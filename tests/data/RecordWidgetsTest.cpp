// The record window, the quantity dialog, the grid's pop-up menu, the backup buttons and the
// database settings dialog, driven through their controls against a table in a temporary folder.
#include "TempFolder.h"

#include "app/DatabasePage.h"
#include "app/RecordCommands.h"
#include "app/TableCommands.h"
#include "app/Tfchangequantite.h"
#include "app/Tfimportcsv.h"
#include "app/Tfcremodcpte.h"
#include "app/Tfparabase.h"
#include "data/ArticleBase.h"
#include "data/TableBackup.h"
#include "data/csv/ImportSettings.h"
#include "data/dbf/DbfTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace tessaly::app {
namespace {

using data::test::TempFolder;
using data::test::WriteFile;

// Turns each text number into "T" followed by the number, so messages can be compared without the
// real texts.
QString Text(int n) { return "T" + QString::number(n); }

// Runs `steps` once the dialog shows; the steps close it or leave it to the caller's check.
void WhenShown(const std::function<void()>& steps)
{
    // The zero-delay timer fires once control is back in an event loop, which is the loop of the
    // modal window opened next, so WhenShown has to be called before the command that opens it.
    QTimer::singleShot(0, steps);
}

class RecordWidgets : public ::testing::Test {
protected:
    RecordWidgets()
    {
        // Messages and confirmations of the page, the record window and the quantity dialog are
        // redirected so that no modal box blocks the test; messages collect "caption|text" and
        // every confirmation returns answer.
        page.showMessage = [this](const QString& caption, const QString& text) { messages << caption + "|" + text; };
        commands().confirm = [this](const QString&, const QString&) { return answer; };
        editor().showMessage = page.showMessage;
        editor().confirm = [this](const QString&, const QString&) { return answer; };
        quantityDialog().showMessage = page.showMessage;
    }
    // Appends records 1 to count with the given f1 and topp O for odd numbers and N for even, then
    // requeries the page so the grid shows them.
    void fill(int count, const std::string& f1 = "in")
    {
        std::vector<data::ArticleRecord> records;
        for (int i = 1; i <= count; ++i) {
            data::ArticleRecord r;
            r.num = i;
            r.f[0] = f1;
            r.topp = i % 2 ? "O" : "N";
            records.push_back(r);
        }
        base.appendArticles(records);
        page.prequetebase();
    }
    RecordCommands& commands() { return *page.recordCommands(); }
    Tfcremodcpte& editor() { return *commands().editor(); }
    Tfchangequantite& quantityDialog() { return *commands().quantityDialog(); }
    // The record window's text fields are found by the object names ef1, ef2 and so on; ef1 edits
    // f[0].
    QLineEdit* field(int n) { return editor().findChild<QLineEdit*>("ef" + QString::number(n)); }
    QComboBox* editorBox(const char* name) { return editor().findChild<QComboBox*>(name); }
    // Clears any earlier selection, then selects whole rows through the selection model, the same
    // way a user's clicks would.
    void select(std::initializer_list<int> rows)
    {
        page.grid()->clearSelection();
        for (int row : rows)
            page.grid()->selectionModel()->select(page.model()->index(row, 1),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // dir is declared first, so the folder exists before base and page are built and outlives
    // both.
    TempFolder dir;
    data::ArticleBase base{dir.folder()};
    DatabasePage page{base, Text};
    QStringList messages;
    // This is the answer every redirected confirmation gives; it stays true unless a test changes
    // it.
    bool answer = true;
};

TEST_F(RecordWidgets, CreateInAnEmptyTableGivesNumberOneQuantityOneFlagged)
{
    page.prequetebase();
    WhenShown([&] {
        // In an empty table a new record starts with quantity 1 and the flag shown as X.
        EXPECT_EQ(editorBox("CombQuantite")->currentText(), "1");
        EXPECT_EQ(editorBox("CombTop")->currentText(), "X");
        field(1)->setText("first");
        // A quantity that is no number is typed, yet the stored record still gets quantity 1.
        editorBox("CombQuantite")->setCurrentText("abc");
        editor().findChild<QPushButton*>("boutok")->click();
    });
    commands().create();
    // result() is "OK" after the OK button and stays empty when the window is cancelled, as later
    // tests check.
    EXPECT_EQ(editor().result(), "OK");
    ASSERT_EQ(page.model()->rowCount(), 1);
    const auto record = base.findArticle(1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->f[0], "first");
    EXPECT_EQ(record->quantite, 1);
    EXPECT_EQ(record->topp, "O");
}

TEST_F(RecordWidgets, TheWindowStaysOpenWhenTheSaveIsRefused)
{
    fill(2);
    data::DbfTable other(base.tablePath());
    ASSERT_TRUE(other.lockAppend());
    bool stillOpen = false;
    WhenShown([&] {
        field(1)->setText("typed");
        editor().save();
        // Visibility is read inside the window's loop, because the window is already closed by the
        // time create() returns.
        stillOpen = editor().isVisible();
        EXPECT_EQ(field(1)->text(), "typed");
        editorBox("CombQuantite")->setCurrentText("1000");
        other.unlockAppend();
        editor().save();   // out of range: refused before the table is touched
        editor().reject();
    });
    commands().create();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(editor().result(), "");
    ASSERT_EQ(messages.size(), 2);
    // Two messages appear: the lock refusal, which starts with T219|T275 and carries further text,
    // and then the range refusal T219|T278.
    EXPECT_TRUE(messages[0].startsWith("T219|T275")) << messages[0].toStdString();
    EXPECT_EQ(messages[1], "T219|T278");
    // The next number is 3, so neither save appended a record.
    EXPECT_EQ(base.fnumerosuivant(), 3);

    // The record shown in the list was deleted meanwhile: said, and the window stays open.
    messages.clear();
    base.executeSql("delete from article where num=1");
    WhenShown([&] {
        // The window still shows record 1 as it was listed, although that record has been deleted.
        EXPECT_EQ(field(1)->text(), "in");
        editor().save();
        stillOpen = editor().isVisible();
        editor().reject();
    });
    commands().modify();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages, QStringList{"T219|T276"});
}

TEST_F(RecordWidgets, ModifyAndCancel)
{
    fill(3);
    // Row 0, record 1, becomes the current row that modify opens.
    page.grid()->setCurrentIndex(page.model()->index(0, 1));
    answer = false;
    WhenShown([&] {
        field(2)->setText("second");
        editorBox("CombTop")->setCurrentIndex(1);
        // With answer false the confirmation asked by sretour is declined.
        editor().findChild<QPushButton*>("sretour")->click();
        EXPECT_TRUE(editor().isVisible()) << "No keeps the window open";
        EXPECT_EQ(field(2)->text(), "second");
        editor().findChild<QPushButton*>("boutok")->click();
    });
    commands().modify();
    EXPECT_EQ(base.findArticle(1)->topp, "N");
    EXPECT_EQ(base.findArticle(1)->f[1], "second");
    // Column 17 shows topp, a blank for N, right after the save and without a requery.
    EXPECT_EQ(page.model()->index(0, 17).data().toString(), " ") << "shown at once";
}

TEST_F(RecordWidgets, PopupMenuEntriesInOrder)
{
    QStringList names;
    for (QAction* a : commands().menu()->actions())
        names << (a->isSeparator() ? "-" : a->objectName());
    // These are the action object names, with "-" for each separator; the test fixes their order.
    EXPECT_EQ(names.join(","), "mseltout,mdeseltout,-,majoutcompte,mvisumodifcompte,-,msupprimecompte,-,"
                               "Changerletop1,mCochertout,mdecochertout,mchangerquantitetout,-,mtriordrecreation");
    EXPECT_EQ(commands().menu()->objectName(), "popupcompte");
}

TEST_F(RecordWidgets, SelectAllOfAThousandRowsThenDeleteKeepsRecordsOutsideTheList)
{
    fill(1000);
    data::ArticleRecord outside;
    outside.num = 1001;
    outside.f[0] = "out";
    base.appendArticles({outside});
    // Tab 1 is the search by value, and with "in" the search matches exactly the 1000 records
    // whose f1 is "in".
    page.findChild<QTabWidget*>("pagecontroltyperecherche")->setCurrentIndex(1);
    page.findChild<QComboBox*>("cbnumerochamprecherche")->setCurrentIndex(0);
    page.findChild<QLineEdit*>("ezonevalrecherche")->setText("in");
    page.search();
    ASSERT_EQ(page.model()->rowCount(), 1000);
    commands().selectAll();
    EXPECT_EQ(page.grid()->selectionModel()->selectedRows().size(), 1000);
    commands().remove();
    EXPECT_EQ(page.model()->rowCount(), 0);
    // Record 1001 survives outside the list, so the next number is 1002.
    EXPECT_EQ(base.fnumerosuivant(), 1002);
    EXPECT_TRUE(base.findArticle(1001));
    EXPECT_FALSE(base.findArticle(500));
}

// The records with these numbers as stored: "f1:quantite:topp", "-" when deleted.
std::string Stored(data::ArticleBase& base, std::initializer_list<int> nums)
{
    std::string out;
    for (int num : nums) {
        const auto r = base.findArticle(num);
        // Each entry ends with a blank, and the expected strings do too.
        out += r ? r->f[0] + ":" + std::to_string(r->quantite) + ":" + r->topp + " " : "- ";
    }
    return out;
}

// Every "all rows" command acts on the rows the list was filled with, whatever the search
// controls say by the time the command runs.
TEST_F(RecordWidgets, AllRowsCommandsKeepToTheListOnScreen)
{
    auto* tabs = page.findChild<QTabWidget*>("pagecontroltyperecherche");
    auto* box = page.findChild<QLineEdit*>("ezonevalrecherche");
    const struct {
        const char* change;
        std::function<void()> changeControls;
    } changes[] = {
        {"search box cleared", [&] { box->clear(); }},
        {"criteria tab without criterion", [&] { tabs->setCurrentIndex(0); }},
    };
    const struct {
        const char* name;
        std::function<void()> run;
        // This is the expected state of records 1 to 3; records 4 and 5 must always end as
        // "out:1:N out:1:O ".
        std::string listedAfter;   // records 1 to 3 (f1 "in")
    } commandsToRun[] = {
        {"delete", [&] { commands().remove(); }, "- - - "},
        {"flag", [&] { commands().setFlag(true); }, "in:1:O in:1:O in:1:O "},
        {"unflag", [&] { commands().setFlag(false); }, "in:1:N in:1:N in:1:N "},
        {"invert", [&] { commands().invertFlag(); }, "in:1:N in:1:O in:1:N "},
        {"quantity", [&] {
             // The quantity dialog is modal, so its steps are queued before changeQuantity opens
             // it.
             WhenShown([&] {
                 quantityDialog().findChild<QComboBox*>("CombQuantite")->setCurrentText("7");
                 quantityDialog().findChild<QPushButton*>("boutok")->click();
             });
             commands().changeQuantity();
         }, "in:7:O in:7:N in:7:O "},
    };
    for (const auto& change : changes) {
        for (const auto& command : commandsToRun) {
            // Each run starts from the same five live records: all earlier ones are deleted and
            // numbers 1 to 5 are appended again.
            base.executeSql("delete from article where num>0");
            fill(3);
            std::vector<data::ArticleRecord> outside(2);
            for (int i = 0; i < 2; ++i) {
                outside[i].num = 4 + i;
                outside[i].f[0] = "out";
                outside[i].topp = i == 0 ? "N" : "O";
            }
            base.appendArticles(outside);
            tabs->setCurrentIndex(1);
            box->setText("in");
            page.search();
            ASSERT_EQ(page.model()->rowCount(), 3);
            // The controls now describe a different search, or none at all, while the grid still
            // lists records 1 to 3.
            change.changeControls();
            commands().selectAll();
            command.run();
            EXPECT_EQ(Stored(base, {1, 2, 3}), command.listedAfter) << change.change << ", " << command.name;
            EXPECT_EQ(Stored(base, {4, 5}), "out:1:N out:1:O ") << change.change << ", " << command.name;
        }
    }
}

TEST_F(RecordWidgets, QuantityForSelectedRowsAndAClosedDialogChangesNothing)
{
    fill(5);
    // Rows 0, 2 and 4 are records 1, 3 and 5.
    select({0, 2, 4});
    WhenShown([&] {
        quantityDialog().findChild<QComboBox*>("CombQuantite")->setCurrentText("1000");
        quantityDialog().findChild<QPushButton*>("boutok")->click();
        // 1000 is out of range, so OK keeps the dialog open, and 7 is accepted after it.
        EXPECT_TRUE(quantityDialog().isVisible()) << "out of range keeps the dialog open";
        quantityDialog().findChild<QComboBox*>("CombQuantite")->setCurrentText("7");
        quantityDialog().findChild<QPushButton*>("boutok")->click();
    });
    commands().changeQuantity();
    for (int num : {1, 3, 5})
        EXPECT_EQ(base.findArticle(num)->quantite, 7) << num;
    EXPECT_EQ(base.findArticle(2)->quantite, 1);
    // Column 16 shows the quantity, and row 2 is record 3.
    EXPECT_EQ(page.model()->index(2, 16).data().toString(), "7");

    // Closing the dialog without OK leaves result() empty and changes no quantity.
    WhenShown([&] { quantityDialog().close(); });
    select({0, 1, 2, 3, 4});
    commands().changeQuantity();
    EXPECT_EQ(quantityDialog().result(), "");
    EXPECT_EQ(base.findArticle(2)->quantite, 1);

    // In place, the grid refuses the same range.
    EXPECT_FALSE(page.model()->setData(page.model()->index(1, 16), "1000", Qt::EditRole));
    EXPECT_TRUE(page.model()->setData(page.model()->index(1, 16), "999", Qt::EditRole));
    EXPECT_EQ(base.findArticle(2)->quantite, 999);
}

TEST_F(RecordWidgets, FlagActionsOnSelectedRows)
{
    fill(4);   // flags O N O N
    select({0, 1});
    // Inverting rows 0 and 1 turns O N into N O.
    commands().invertFlag();
    EXPECT_EQ(base.findArticle(1)->topp + base.findArticle(2)->topp, "NO");
    select({0, 1, 2, 3});
    commands().setFlag(false);
    // After all four are unflagged, the last row shows a blank in column 17 as well.
    EXPECT_EQ(page.model()->index(3, 17).data().toString(), " ");
    for (int num = 1; num <= 4; ++num)
        EXPECT_EQ(base.findArticle(num)->topp, "N") << num;
}

TEST_F(RecordWidgets, BackupButtonsReportAndAskBeforeReplacing)
{
    fill(3);
    TableCommands& table = *page.tableCommands();
    // Each confirmation is recorded as "ask caption" and answered with answer.
    table.confirm = [this](const QString& caption, const QString&) {
        messages << "ask " + caption;
        return answer;
    };
    WriteFile(dir.file("hostile.tyb"), "not a backup");
    table.chooseBackupToLoad = [&](const QString&) { return QString::fromStdString(dir.file("hostile.tyb")); };
    // A file that is no backup gives T219|T270 followed by details, and the table keeps its 3
    // rows.
    table.loadBackup();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("T219|T270\n")) << messages[0].toStdString();
    EXPECT_EQ(page.model()->rowCount(), 3);

    messages.clear();
    WriteFile(dir.file("existing.tyb"), "old backup");
    // The chooser returns a name without an extension, yet the question T247 concerns
    // existing.tyb, so .tyb is added before the existing file is found.
    table.chooseBackupToSave = [&](const QString&) { return QString::fromStdString(dir.file("existing")); };
    answer = false;
    table.saveBackup();
    EXPECT_EQ(messages, QStringList{"ask T247"});
    // Declining leaves the old file untouched; accepting then writes the backup that the load
    // below restores once every record is deleted.
    EXPECT_EQ(data::test::ReadFile(dir.file("existing.tyb")), "old backup");
    answer = true;
    table.saveBackup();
    base.executeSql("delete from article where num>0");
    table.chooseBackupToLoad = [&](const QString&) { return QString::fromStdString(dir.file("existing.tyb")); };
    table.loadBackup();
    EXPECT_EQ(page.model()->rowCount(), 3);

    // Emptying the table leaves no rows and restarts the numbering at 1.
    table.emptyTable();
    EXPECT_EQ(page.model()->rowCount(), 0);
    EXPECT_EQ(base.fnumerosuivant(), 1);
}

TEST_F(RecordWidgets, DatabaseSettingsShowAndRebuildTheWidths)
{
    fill(2);
    Tfparabase dialog(base, Text);
    QStringList shown;
    dialog.showInformation = [&](const QString& caption, const QString& text) { shown << caption + "|" + text; };
    dialog.showMessage = dialog.showInformation;
    // fill() loads the current widths into the ezone fields, and ezone3 shows 100.
    dialog.fill();
    auto* f3 = dialog.findChild<QLineEdit*>("ezone3");
    EXPECT_EQ(f3->text(), "100");
    f3->setText("20");
    dialog.findChild<QLineEdit*>("ezone4")->setText("-2");
    // Emitting editingFinished runs the check made on leaving the field, which raises -2 to 1.
    emit dialog.findChild<QLineEdit*>("ezone4")->editingFinished();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ezone4")->text(), "1");
    dialog.findChild<QLineEdit*>("ezone5")->setText("999");
    // rebuild applies the widths: it lowers 999 to 254, keeps 20, shows the information T259|T260
    // and keeps both records, so the next number is still 3.
    dialog.rebuild();
    EXPECT_EQ(shown, QStringList{"T259|T260"});
    EXPECT_EQ(f3->text(), "20");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ezone5")->text(), "254");
    EXPECT_EQ(base.fnumerosuivant(), 3);
}

// Lines dropped because another user kept the table locked are reported, not passed over.
TEST_F(RecordWidgets, TheImportWindowReportsLinesNotStored)
{
    // The table is opened before the import window is built on it.
    base.pouvrebase();
    data::ImportSettings settings;
    Tfimportcsv dialog(base, settings, Text);
    dialog.showMessage = page.showMessage;
    WriteFile(dir.file("in.csv"), "a\nb\n");
    data::DbfTable other(base.tablePath());
    // The other handle's append lock makes both lines, a and b, fail to store.
    ASSERT_TRUE(other.lockAppend());
    dialog.show();
    dialog.setPath(QString::fromStdString(dir.file("in.csv")));
    ASSERT_TRUE(dialog.next());
    // Both lines are counted as not stored, and the message puts the count before the text T280.
    EXPECT_EQ(dialog.importNow().notStored, 2u);
    EXPECT_EQ(messages, QStringList{"T219|2 T280"});
}

} // namespace
} // namespace tessaly::app
