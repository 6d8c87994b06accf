// The catalogue of label stocks, read once in the background the first time it is wanted.
#pragma once

#include "sheet/StockCatalogue.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class QThread;

namespace tessaly::app {

class StockLibrary : public QObject {
    Q_OBJECT
public:
    // `builtInNames` gives the names of the built-in stocks 5 and 6 (interface texts 198, 197).
    StockLibrary(std::filesystem::path programFolder, std::function<sheet::LabelSizeTable()> builtIns,
                 QObject* parent = nullptr);
    ~StockLibrary() override;

    // Starts reading the template folders on a thread of its own, once; `loaded` follows.
    void Load();
    // Null until the reading is done.
    std::shared_ptr<const sheet::StockCatalogue> Catalogue() const { return catalogue_; }
    // Reads everything again (after the user saved a stock); `loaded` follows.
    void Reload();

    // The folders read; tests point them elsewhere before the first Load.
    std::vector<std::filesystem::path> folders;

signals:
    void loaded();

private:
    std::function<sheet::LabelSizeTable()> builtIns_;
    std::shared_ptr<const sheet::StockCatalogue> catalogue_;
    QThread* thread_ = nullptr;
    bool pending_ = false;   // a Reload asked while reading
};

} // namespace tessaly::app
