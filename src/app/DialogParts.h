// Pieces shared by the article dialogs: message boxes behind replaceable hooks, the OK and
// back buttons.
#pragma once

#include <QString>

#include <functional>

class QHBoxLayout;
class QWidget;

namespace tessaly::app {

// A warning message box over `parent` (caption, text).
std::function<void(const QString&, const QString&)> WarningBoxes(QWidget* parent);
// A Yes/No question over `parent`; true for Yes.
std::function<bool(const QString&, const QString&)> YesNoQuestions(QWidget* parent);

// The buttons boutok (the default button) and sretour, right-aligned in a row.
QHBoxLayout* OkAndBackButtons(QWidget* dialog, const QString& okText, const QString& backText);

} // namespace tessaly::app
