// A project file dropped on the main window opens it, as a double click in a file manager does.
#pragma once

#include <QObject>

#include <functional>

class QMimeData;

namespace tessaly::app {

// The first local ".tly" file among the dropped ones; empty when there is none.
QString DroppedProject(const QMimeData* data);

// Watches the window it is installed on; `open` receives the dropped project's path.
class ProjectDrop : public QObject {
    Q_OBJECT
public:
    ProjectDrop(std::function<void(const QString&)> open, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> open_;
};

} // namespace tessaly::app
