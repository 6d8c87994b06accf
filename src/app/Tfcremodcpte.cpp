/*
 * Creates or modifies one article through fifteen text fields, a quantity and a flag. setCreate or
 * setModify has to come before showing, because showEvent fills the controls from the mode: in
 * modify mode with a row inside the list it loads that row, otherwise it shows empty fields,
 * quantity 1 and the flag X. save turns the typed values into a record and then creates or
 * modifies it. On success it accepts with the result OK; on a fault it shows that fault's message
 * and stays open. cancel asks before rejecting.
 */
#include "app/Tfcremodcpte.h"

#include "app/DialogParts.h"
#include "data/ArticleBase.h"
#include "data/RecordActions.h"
#include "data/util/Text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly::app {

void AddQuantitySuggestions(QComboBox* box)
{
    // The box is editable, so any text can be typed; the numbers are only suggestions.
    box->setEditable(true);
    for (int q : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35, 40, 45, 50})
        box->addItem(QString::number(q));
}

Tfcremodcpte::Tfcremodcpte(data::ArticleBase& base, std::function<QString(int)> text, QWidget* parent)
    : QDialog(parent), base_(base), text_(std::move(text))
{
    setObjectName("Tfcremodcpte");
    setWindowTitle(QString());
    showMessage = WarningBoxes(this);
    confirm = YesNoQuestions(this);
    auto* grid = new QGridLayout;
    for (int n = 1; n <= 15; ++n) {
        auto* label = new QLabel(this);
        label->setObjectName("labzone" + QString::number(n));
        auto* edit = new QLineEdit(this);
        edit->setObjectName("ef" + QString::number(n));
        edit->setMaxLength(100);
        fields_[static_cast<std::size_t>(n - 1)] = edit;
        grid->addWidget(label, n - 1, 0);
        grid->addWidget(edit, n - 1, 1);
    }
    quantity_ = new QComboBox(this);
    quantity_->setObjectName("CombQuantite");
    AddQuantitySuggestions(quantity_);
    flag_ = new QComboBox(this);
    flag_->setObjectName("CombTop");
    // Index 0 ("X") stands for topp "O", index 1 (empty) for "N".
    flag_->addItems({"X", ""});
    auto* quantityLabel = new QLabel(text_(215), this);
    auto* flagLabel = new QLabel(text_(216), this);
    grid->addWidget(quantityLabel, 15, 0);
    grid->addWidget(quantity_, 15, 1);
    grid->addWidget(flagLabel, 16, 0);
    grid->addWidget(flag_, 16, 1);

    auto* buttons = OkAndBackButtons(this, QStringLiteral("OK"), text_(220));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(findChild<QPushButton*>("boutok"), &QPushButton::clicked, this, &Tfcremodcpte::save);
    connect(findChild<QPushButton*>("sretour"), &QPushButton::clicked, this, &Tfcremodcpte::cancel);
}

void Tfcremodcpte::setCreate()
{
    mode_ = QStringLiteral("C");
}

// The row is the list row whose values fill the fields; num identifies the article for
// ModifyArticle.
void Tfcremodcpte::setModify(std::size_t row, std::int64_t num)
{
    mode_ = QStringLiteral("M");
    row_ = row;
    num_ = num;
}

void Tfcremodcpte::showEvent(QShowEvent* event)
{
    result_.clear();
    fill();
    QDialog::showEvent(event);
}

void Tfcremodcpte::fill()
{
    for (int n = 1; n <= 15; ++n)
        findChild<QLabel*>("labzone" + QString::number(n))->setText(text_(132) + " " + QString::number(n));
    // A modify request whose row lies past the list's end falls back to the empty creation values.
    const bool modify = mode_ == QLatin1String("M") && row_ < base_.list().rowCount();
    const auto value = [&](const std::string& column) {
        const std::string_view v = base_.list().value(row_, column);
        return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
    };
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(modify ? value("f" + std::to_string(i + 1)) : QString());
    if (modify) {
        // A missing or unreadable quantity shows as 0.
        quantity_->setCurrentText(QString::number(base_.list().integer(row_, "quantite").value_or(0)));
        flag_->setCurrentIndex(value("topp") == QLatin1String("O") ? 0 : 1);
    } else {
        quantity_->setCurrentText(QStringLiteral("1"));
        flag_->setCurrentIndex(0);
    }
}

std::optional<data::ArticleRecord> Tfcremodcpte::typedRecord() const
{
    data::ArticleRecord record;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        record.f[i] = fields_[i]->text().toStdString();
    const std::string typed = quantity_->currentText().toStdString();
    // Text that is no number gives 1; a number must lie in 0..999.
    if (data::ParseWholeNumber(typed)) {
        const auto quantity = data::QuantityFromText(typed);
        if (!quantity)
            return std::nullopt;
        record.quantite = *quantity;
    } else {
        record.quantite = 1;
    }
    record.topp = flag_->currentIndex() == 0 ? "O" : "N";
    return record;
}

void Tfcremodcpte::save()
{
    auto record = typedRecord();
    if (!record) {
        showMessage(text_(219), text_(278));
        return;
    }
    // Any mode other than "C" is handled as a modification.
    const data::SaveOutcome outcome = mode_ == QLatin1String("C")
        ? data::CreateArticle(base_, *record)
        : data::ModifyArticle(base_, num_, *record, row_);
    QString message;
    switch (outcome.fault) {
    case data::SaveFault::None:
        result_ = QStringLiteral("OK");
        accept();
        return;
    case data::SaveFault::Locked:
        // A locked record gets 275 when creating, but the same text as a refusal (277) when
        // modifying.
        message = mode_ == QLatin1String("C") ? text_(275) : text_(277);
        break;
    case data::SaveFault::Gone:
        message = text_(276);
        break;
    case data::SaveFault::Refused:
        message = text_(277);
        break;
    }
    // The outcome's detail, when there is one, is added on its own line.
    if (!outcome.detail.empty())
        message += "\n" + QString::fromStdString(outcome.detail);
    showMessage(text_(219), message);
}

void Tfcremodcpte::cancel()
{
    // Cancelling asks first; a No answer keeps the dialog open with what was typed.
    if (!confirm(text_(220), text_(217)))
        return;
    result_.clear();
    reject();
}

} // namespace tessaly::app
