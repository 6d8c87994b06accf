/*
 * Lets a ".tly" file dragged onto the watched object be opened. An event filter accepts drags that
 * carry such a file and, on drop, passes the file's local path to a callback. DroppedProject is
 * the same test for entering, moving and dropping, so a drop is only taken when the drag was
 * accepted for the same data. Other events go to QObject's own filter.
 */
#include "app/ProjectDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace tessaly::app {

QString DroppedProject(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    // URLs that are not local give an empty path and are skipped. The suffix test ignores case, so
    // "A.TLY" counts.
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && path.endsWith(QStringLiteral(".tly"), Qt::CaseInsensitive))
            return path;
    }
    return {};
}

ProjectDrop::ProjectDrop(std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent), open_(std::move(open))
{
}

bool ProjectDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (DroppedProject(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedProject(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        // Opened once the drag has ended: the save question must not run inside the drop.
        QTimer::singleShot(0, this, [this, path] { open_(path); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessaly::app
