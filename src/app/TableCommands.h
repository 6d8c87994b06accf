// The commands on the whole article table of the page "Base de données": loading and saving a
// backup (Spchargebase, spsauvebase) and emptying the table (spvidebase).
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tessaly::data {
class ArticleBase;
}

namespace tessaly::app {

class DatabasePage;

class TableCommands : public QObject {
    Q_OBJECT
public:
    TableCommands(DatabasePage& page, data::ArticleBase& base, std::function<QString(int)> text);

    // Asks for a backup file and replaces the table by it; the list is refreshed in every case.
    void loadBackup();
    // Asks for a backup file (and whether to replace an existing one) and saves the table.
    void saveBackup();
    // Asks, then empties the table and refreshes the list.
    void emptyTable();

    // The file dialogs (title; an empty name when cancelled) and the Yes/No question; tests
    // replace them.
    std::function<QString(const QString& title)> chooseBackupToLoad;
    std::function<QString(const QString& title)> chooseBackupToSave;
    std::function<bool(const QString& caption, const QString& text)> confirm;

private:
    DatabasePage& page_;
    data::ArticleBase& base_;
    std::function<QString(int)> text_;
};

} // namespace tessaly::app
