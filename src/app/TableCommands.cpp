/*
 * Wires the three table buttons of the database page to loading a backup, saving a backup and
 * emptying the article table. The constructor puts default file dialogs and a Yes/No question into
 * replaceable function members, then connects each button it finds by object name. Both backup
 * operations go through Run, which shows the wait cursor and turns a TableBackupError into a
 * message text. Loading and emptying both end by asking the page to requery its list.
 */
#include "app/TableCommands.h"

#include "app/DatabasePage.h"
#include "app/DialogParts.h"
#include "data/ArticleBase.h"
#include "data/TableBackup.h"
#include "data/csv/CsvImport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace tessaly::app {
namespace {

const QString kFilter = QStringLiteral("Tessaly (*.tyb)");

// Maps a backup fault to its message number; NotWritten and any value the switch does not list
// fall through to 274.
int FaultText(data::BackupFault fault)
{
    switch (fault) {
    case data::BackupFault::Unreadable:
        return 270;
    case data::BackupFault::NoTable:
        return 271;
    case data::BackupFault::DamagedTable:
        return 272;
    case data::BackupFault::NotReplaced:
        return 273;
    case data::BackupFault::NotWritten:
        break;
    }
    return 274;
}

// Appends .tyb only when the name has no suffix at all: "stock" becomes "stock.tyb", while
// "stock.bak" is kept as it is.
QString WithBackupExtension(QString path)
{
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".tyb");
    return path;
}

// Runs a backup operation with the hourglass cursor; its failure as a message text.
QString Run(const std::function<void()>& operation, const std::function<QString(int)>& text)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty result means success; otherwise it holds the fault's text, a line break and the
    // exception's own text.
    QString message;
    try {
        operation();
    } catch (const data::TableBackupError& e) {
        message = text(FaultText(e.fault())) + "\n" + QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    return message;
}

} // namespace

TableCommands::TableCommands(DatabasePage& page, data::ArticleBase& base, std::function<QString(int)> text)
    : QObject(&page), page_(page), base_(base), text_(std::move(text))
{
    chooseBackupToLoad = [this](const QString& title) {
        return QFileDialog::getOpenFileName(&page_, title, QString(), kFilter, nullptr,
            QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    };
    // The replace question is asked by saveBackup itself, in the program's texts.
    chooseBackupToSave = [this](const QString& title) {
        return QFileDialog::getSaveFileName(&page_, title, QString(), kFilter, nullptr,
            QFileDialog::DontConfirmOverwrite);
    };
    confirm = YesNoQuestions(&page_);
    // Connects a button only if the page holds a child with that object name, so an absent control
    // is passed over without notice.
    const auto button = [this](const char* name, void (TableCommands::*action)()) {
        if (auto* b = page_.findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, action);
    };
    button("Spchargebase", &TableCommands::loadBackup);
    button("spsauvebase", &TableCommands::saveBackup);
    button("spvidebase", &TableCommands::emptyTable);
}

void TableCommands::loadBackup()
{
    const QString file = chooseBackupToLoad(text_(42));
    if (!file.isEmpty()) {
        const QString failure = Run([&] { data::RestoreTableBackup(base_, file.toStdString()); }, text_);
        if (!failure.isEmpty())
            page_.showMessage(text_(219), failure);
    }
    // Requeried even after a cancelled dialog or a failed restore, so the list shows the table as
    // it now stands.
    page_.prequetebase();
}

void TableCommands::saveBackup()
{
    QString file = chooseBackupToSave(text_(43));
    if (file.isEmpty())
        return;
    file = WithBackupExtension(file);
    // The existence check runs after the extension is added, so the question names the file that
    // would be written; a No answer abandons the save.
    if (QFileInfo::exists(file) && !confirm(text_(247), text_(248) + "\n" + file))
        return;
    const QString failure = Run([&] { data::SaveTableBackup(base_, file.toStdString()); }, text_);
    if (!failure.isEmpty())
        page_.showMessage(text_(219), failure);
}

void TableCommands::emptyTable()
{
    if (!confirm(text_(214), text_(217)))
        return;
    // Passes the folder that holds the table file, taken from the table's path.
    data::DeleteArticleTable(base_, QFileInfo(QString::fromStdString(base_.tablePath())).path().toStdString());
    page_.prequetebase();
}

} // namespace tessaly::app
