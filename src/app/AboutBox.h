// The about box Tfapropos: the program's name, version and the program folder in use.
#pragma once

#include <QDialog>

#include <functional>

namespace tessaly::app {

class Tfapropos : public QDialog {
    Q_OBJECT
public:
    // `text` returns interface text n; `programFolder` ends with '/'.
    Tfapropos(const std::function<QString(int)>& text, const QString& programFolder, QWidget* parent = nullptr);
};

} // namespace tessaly::app
