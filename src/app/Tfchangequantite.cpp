/*
 * Asks for one quantity in an editable box prefilled with suggestions. Each showing resets the
 * result to empty and the quantity to 0. confirmQuantity sets "OK" and the quantity and accepts
 * only when QuantityFromText accepts the text; otherwise it shows the error message and the dialog
 * stays open. cancel resets both again and rejects.
 */
#include "app/Tfchangequantite.h"

#include "app/DialogParts.h"
#include "app/Tfcremodcpte.h"
#include "data/RecordActions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly::app {

Tfchangequantite::Tfchangequantite(std::function<QString(int)> text, QWidget* parent)
    : QDialog(parent), text_(std::move(text))
{
    setObjectName("Tfchangequantite");
    showMessage = WarningBoxes(this);
    auto* label = new QLabel(this);
    label->setObjectName("labquantite");
    box_ = new QComboBox(this);
    box_->setObjectName("CombQuantite");
    AddQuantitySuggestions(box_);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(box_, 1);
    auto* buttons = OkAndBackButtons(this, QStringLiteral("OK"), text_(220));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // The buttons are found by the object names OkAndBackButtons gives them.
    connect(findChild<QPushButton*>("boutok"), &QPushButton::clicked, this, &Tfchangequantite::confirmQuantity);
    connect(findChild<QPushButton*>("sretour"), &QPushButton::clicked, this, &Tfchangequantite::cancel);
}

void Tfchangequantite::showEvent(QShowEvent* event)
{
    setWindowTitle(text_(215));
    // The label and the title use the same text.
    findChild<QLabel*>("labquantite")->setText(text_(215));
    result_.clear();
    quantity_ = 0;
    QDialog::showEvent(event);
}

void Tfchangequantite::confirmQuantity()
{
    const auto quantity = data::QuantityFromText(box_->currentText().toStdString());
    if (!quantity) {
        showMessage(text_(219), text_(278));
        return;
    }
    result_ = QStringLiteral("OK");
    quantity_ = *quantity;
    accept();
}

void Tfchangequantite::cancel()
{
    result_.clear();
    quantity_ = 0;
    reject();
}

} // namespace tessaly::app
