/*
 * Shows and changes the width of each of the 15 article fields. Each showing reads the table's
 * field descriptor texts and puts each field's width part into its box; rebuild reads the boxes
 * back, rebuilds the table with those widths and refills the boxes. DatabaseSettingsGroup puts the
 * dialog behind one button, creating it on the first click and reusing it afterwards.
 */
#include "app/Tfparabase.h"

#include "app/DialogParts.h"
#include "data/ArticleBase.h"
#include "data/WidthRebuild.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly::app {
namespace {

// The width part of a field descriptor text "f1, C, 100, 0", without its blanks (a box holds
// three characters).
QString WidthPart(const std::string& descriptor)
{
    // Descriptors with fewer than three comma parts give an empty box. Example: "f1, C, 100, 0"
    // splits into four parts, and part 2 trimmed is "100".
    const QStringList parts = QString::fromStdString(descriptor).split(',');
    return parts.size() > 2 ? parts[2].trimmed() : QString();
}

} // namespace

Tfparabase::Tfparabase(data::ArticleBase& base, std::function<QString(int)> text, QWidget* parent)
    : QDialog(parent), base_(base), text_(std::move(text))
{
    setObjectName("Tfparabase");
    setWindowTitle(QString());
    showMessage = WarningBoxes(this);
    // Information and warnings go to the same boxes until either hook is replaced.
    showInformation = showMessage;
    auto* grid = new QGridLayout;
    for (int n = 1; n <= 15; ++n) {
        auto* label = new QLabel(this);
        label->setObjectName("labzone" + QString::number(n));
        auto* edit = new QLineEdit(this);
        edit->setObjectName("ezone" + QString::number(n));
        edit->setMaxLength(3);
        // When editing ends, the box text is replaced by CheckedWidthText's form of what was
        // typed.
        connect(edit, &QLineEdit::editingFinished, edit, [edit] {
            edit->setText(QString::fromStdString(data::CheckedWidthText(edit->text().toStdString())));
        });
        widths_[static_cast<std::size_t>(n - 1)] = edit;
        // Two column pairs of 8 rows: field n goes to row (n-1)%8, label column (n-1)/8*2 with its
        // box beside it. Example: field 9 is row 0, columns 2 and 3.
        grid->addWidget(label, (n - 1) % 8, (n - 1) / 8 * 2);
        grid->addWidget(edit, (n - 1) % 8, (n - 1) / 8 * 2 + 1);
    }
    auto* rebuildButton = new QPushButton(text_(210), this);
    rebuildButton->setObjectName("boutchangerstructure");
    auto* back = new QPushButton(QStringLiteral("OK"), this);
    back->setObjectName("sretour");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(rebuildButton);
    buttons->addStretch(1);
    buttons->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(rebuildButton, &QPushButton::clicked, this, &Tfparabase::rebuild);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void Tfparabase::showEvent(QShowEvent* event)
{
    fill();
    QDialog::showEvent(event);
}

void Tfparabase::fill()
{
    std::vector<std::string> descriptors;
    try {
        descriptors = base_.tarticle().fieldDescriptorTexts();
    } catch (const std::exception& e) {
        // A failed read leaves descriptors empty, so every box is cleared after the message.
        showMessage(text_(219), QString::fromUtf8(e.what()));
    }
    for (int n = 1; n <= 15; ++n) {
        findChild<QLabel*>("labzone" + QString::number(n))->setText(text_(132) + " " + QString::number(n));
        const auto entry = static_cast<std::size_t>(n);   // entry 0 is num
        widths_[static_cast<std::size_t>(n - 1)]->setText(
            entry < descriptors.size() ? WidthPart(descriptors[entry]) : QString());
    }
}

void Tfparabase::rebuild()
{
    data::FieldWidths widths{};
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = data::RebuildWidth(widths_[i]->text().toStdString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        data::RebuildArticleWidths(base_, widths);
    } catch (const std::exception& e) {
        failure = text_(279) + "\n" + QString::fromUtf8(e.what());
    }
    // The cursor is restored before either message appears.
    QApplication::restoreOverrideCursor();
    if (failure.isEmpty())
        showInformation(text_(259), text_(260));
    else
        showMessage(text_(219), failure);
    // Refilled after success or failure, so the boxes show the widths the table now has.
    fill();
}

QGroupBox* DatabaseSettingsGroup(data::ArticleBase& base, std::function<QString(int)> text, QWidget* parent)
{
    auto* group = new QGroupBox(text(210), parent);
    group->setObjectName("gparabase");
    auto* button = new QPushButton(text(210), group);
    button->setObjectName("spparabase");
    (new QHBoxLayout(group))->addWidget(button);
    Tfparabase* dialog = nullptr;
    // dialog is captured by value in a mutable lambda, so the first click creates it with the
    // group's window as parent and later clicks reuse it; base is captured by reference and must
    // outlive the group.
    QObject::connect(button, &QPushButton::clicked, group, [&base, text, group, dialog]() mutable {
        if (!dialog)
            dialog = new Tfparabase(base, text, group->window());
        dialog->exec();
    });
    return group;
}

} // namespace tessaly::app
