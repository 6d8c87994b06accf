// The value tabs of the text and DataMatrix pages: "Valeur" (a fixed value), "Champs" (a record
// field, with an optional test value) and "Special" (date and time or counter), each field and
// special tab with the button that opens its settings dialog.
#pragma once

#include "values/ValueSource.h"

#include <QTabWidget>

#include <functional>

class QComboBox;
class QLineEdit;

namespace tessaly::app {

// objectNames of the tabs and their controls (testEdit may be null: no test value).
struct ValuePageNames {
    const char* tabs;
    const char* fixedTab;
    const char* fieldTab;
    const char* specialTab;
    const char* fixedEdit;
    const char* testEdit;
    const char* testLabel;
    const char* fieldList;
    const char* kindList;
    const char* fieldButton;
    const char* specialButton;
};

class ValueSourcePage : public QTabWidget {
public:
    enum Page { FixedPage = 0, FieldPage = 1, SpecialPage = 2 };

    ValueSourcePage(const ValuePageNames& names, const std::function<QString(int)>& text, QWidget* parent);

    Page CurrentPage() const { return Page(currentIndex()); }
    QString FixedValue() const;
    QString TestValue() const;
    int FieldNumber() const;   // 1 to 15
    int SpecialKind() const;   // 1 date and time, 2 counter

    // Shows the source's tab: the fixed value (fixed source), or the test value and the field,
    // or the special kind. Reports nothing.
    void ShowSource(const values::ValueSource& source, const QString& value);

    std::function<void()> OnChanged, OnFieldDialog, OnSpecialDialog;

private:
    QLineEdit* FFixed = nullptr;
    QLineEdit* FTest = nullptr;
    QComboBox* FField = nullptr;
    QComboBox* FKind = nullptr;
    bool FLoading = false;
};

}  // namespace tessaly::app
