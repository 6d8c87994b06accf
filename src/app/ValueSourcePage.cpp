// The value tabs shared by the text and DataMatrix pages.
#include "app/ValueSourcePage.h"

#include "app/PanelControls.h"
#include "values/SpecialValueCalculator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaly::app {

ValueSourcePage::ValueSourcePage(const ValuePageNames& names, const std::function<QString(int)>& text, QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QString::fromLatin1(names.tabs));
    // Each call adds a tab and returns its layout. The tabs are added in the order fixed, field,
    // special, so their indices match the Page values 0, 1 and 2. The widget(FixedPage),
    // widget(FieldPage) and widget(SpecialPage) calls made right after rely on that order.
    const auto page = [this](const char* name, const QString& caption) {
        auto* widget = new QWidget(this);
        widget->setObjectName(QString::fromLatin1(name));
        addTab(widget, caption);
        return new QVBoxLayout(widget);
    };
    QVBoxLayout* fixed = page(names.fixedTab, QStringLiteral("Valeur"));
    FFixed = NewNamedEdit(widget(FixedPage), names.fixedEdit);
    fixed->addWidget(FFixed);
    fixed->addStretch();

    QVBoxLayout* field = page(names.fieldTab, QStringLiteral("Champs"));
    // With no testEdit name, neither the label nor the edit is made and FTest stays null.
    // TestValue then returns an empty string, and no textChanged connection is made for it.
    if (names.testEdit) {
        field->addWidget(NewNamedLabel(widget(FieldPage), names.testLabel, QStringLiteral("Valeur test")));
        FTest = NewNamedEdit(widget(FieldPage), names.testEdit, QStringLiteral("012345"));
        field->addWidget(FTest);
    }
    // FieldNumber reports the current index plus one, and ShowSource selects the field number
    // minus one, so item 0 stands for kFirstField.
    FField = NewNamedCombo(widget(FieldPage), names.fieldList, NumberItems(values::kFirstField, values::kLastField));
    auto* fieldButton = NewNamedButton(widget(FieldPage), names.fieldButton, QStringLiteral("..."));
    field->addWidget(FField);
    field->addWidget(fieldButton);

    QVBoxLayout* special = page(names.specialTab, QStringLiteral("Special"));
    QStringList kinds;
    for (int number : values::kSpecialKindTextNumbers)
        kinds << (text ? text(number) : QString());
    FKind = NewNamedCombo(widget(SpecialPage), names.kindList, kinds);
    auto* specialButton = NewNamedButton(widget(SpecialPage), names.specialButton, QStringLiteral("..."));
    special->addWidget(FKind);
    special->addWidget(specialButton);

    // Every control signal goes through this filter. While ShowSource is loading a source,
    // FLoading silences OnChanged.
    const auto changed = [this] {
        if (!FLoading && OnChanged)
            OnChanged();
    };
    connect(this, &QTabWidget::currentChanged, this, changed);
    connect(FFixed, &QLineEdit::textChanged, this, changed);
    if (FTest)
        connect(FTest, &QLineEdit::textChanged, this, changed);
    connect(FField, &QComboBox::currentIndexChanged, this, changed);
    connect(FKind, &QComboBox::currentIndexChanged, this, changed);
    // The dialog runs first, so OnChanged sees whatever the dialog set.
    connect(fieldButton, &QPushButton::clicked, this, [this, changed] {
        if (OnFieldDialog)
            OnFieldDialog();
        changed();
    });
    connect(specialButton, &QPushButton::clicked, this, [this, changed] {
        if (OnSpecialDialog)
            OnSpecialDialog();
        changed();
    });
}

QString ValueSourcePage::FixedValue() const { return FFixed->text(); }

QString ValueSourcePage::TestValue() const { return FTest ? FTest->text() : QString(); }

int ValueSourcePage::FieldNumber() const { return FField->currentIndex() + 1; }

// With no current item the index is -1, so max gives 0 and the kind is 1 (date and time). Index 1
// gives kind 2 (counter).
int ValueSourcePage::SpecialKind() const { return std::max(0, FKind->currentIndex()) + 1; }

void ValueSourcePage::ShowSource(const values::ValueSource& source, const QString& value)
{
    // Setting the tab and the control values emits signals. FLoading keeps them from reaching
    // OnChanged until the end.
    FLoading = true;
    switch (source.valueType) {
    case int(values::ValueType::RecordField):
        setCurrentIndex(FieldPage);
        FFixed->clear();
        if (FTest)
            FTest->setText(value);
        // An out-of-range field number selects the nearest end item. For example, a number above
        // kLastField selects the last item.
        FField->setCurrentIndex(std::clamp(source.fieldNumber, values::kFirstField, values::kLastField) - 1);
        break;
    case int(values::ValueType::Special):
        setCurrentIndex(SpecialPage);
        // Kind 0 selects index 0 and kind 5 selects index 1. FFixed and FTest keep their contents
        // on this path.
        FKind->setCurrentIndex(std::clamp(source.special.kind, 1, 2) - 1);
        break;
    // Every other value type, fixed included, lands here and shows the value in the fixed edit.
    default:
        setCurrentIndex(FixedPage);
        FFixed->setText(value);
        break;
    }
    FLoading = false;
}

}  // namespace tessaly::app
