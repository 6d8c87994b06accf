// The about box Tfapropos: the program's name and version.
#pragma once

#include <QDialog>

#include <functional>

namespace tessaly::app {

class Tfapropos : public QDialog {
    Q_OBJECT
public:
    // `text` returns interface text n.
    explicit Tfapropos(const std::function<QString(int)>& text, QWidget* parent = nullptr);
};

} // namespace tessaly::app
