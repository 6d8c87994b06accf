// Reading some 1,700 templates takes longer than a click should wait: a worker thread reads
// them into a catalogue of its own, handed over whole to the interface thread.
#include "app/StockLibrary.h"

#include <QPointer>
#include <QThread>

namespace tessaly::app {

StockLibrary::StockLibrary(std::filesystem::path programFolder, std::function<sheet::LabelSizeTable()> builtIns,
                           QObject* parent)
    : QObject(parent), folders(sheet::UserTemplateFolders(programFolder)), builtIns_(std::move(builtIns))
{
}

StockLibrary::~StockLibrary()
{
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void StockLibrary::Load()
{
    if (catalogue_ || thread_)
        return;
    Reload();
}

void StockLibrary::Reload()
{
    if (thread_) {
        pending_ = true;
        return;
    }
    auto result = std::make_shared<sheet::StockCatalogue>(builtIns_());
    const auto readFolders = folders;
    thread_ = QThread::create([result, readFolders] { result->Load(readFolders); });
    connect(thread_, &QThread::finished, this, [this, result] {
        thread_->deleteLater();
        thread_ = nullptr;
        catalogue_ = result;
        if (pending_) {
            pending_ = false;
            Reload();
        }
        emit loaded();
    });
    thread_->start(QThread::LowPriority);
}

} // namespace tessaly::app
