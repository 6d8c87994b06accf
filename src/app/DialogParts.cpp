/*
 * Makes the message-box hooks and the OK and back button row shared by the article dialogs; each
 * hook captures its parent widget and opens its modal box only when called.
 */
#include "app/DialogParts.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

namespace tessaly::app {

std::function<void(const QString&, const QString&)> WarningBoxes(QWidget* parent)
{
    return [parent](const QString& caption, const QString& text) { QMessageBox::warning(parent, caption, text); };
}

std::function<bool(const QString&, const QString&)> YesNoQuestions(QWidget* parent)
{
    return [parent](const QString& caption, const QString& text) {
        // Any answer other than Yes gives false.
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

QHBoxLayout* OkAndBackButtons(QWidget* dialog, const QString& okText, const QString& backText)
{
    auto* ok = new QPushButton(okText, dialog);
    ok->setObjectName("boutok");
    ok->setDefault(true);
    auto* back = new QPushButton(backText, dialog);
    back->setObjectName("sretour");
    // The row has no parent; the layout that the caller adds it to takes ownership.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(back);
    return row;
}

} // namespace tessaly::app
