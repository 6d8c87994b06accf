// The text page `tabdttext` of the element panel: the value source of an extended text, its
// automatic size, alignment, font, colour, size and styles. Every change writes the whole page
// back to the text in one undo step.
#pragma once

#include "app/PanelControls.h"
#include "values/ValueDialogs.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tessaly::labelshapes { class TdtpTexteetenduShape; }

namespace tessaly::app {

class ValueSourcePage;

class TextPage : public QWidget {
public:
    // `inches` tells whether lengths are shown in inches (font sizes follow the unit).
    TextPage(std::function<QString(int)> text, values::ValueSettingsRecords& records,
             values::Tvaleurspeciale& calculator, std::function<bool()> inches, QWidget* parent = nullptr);
    ~TextPage() override;

    void SetShape(labelshapes::TdtpTexteetenduShape* shape);  // loads it (none: changes go nowhere)
    void LoadFromShape(const labelshapes::TdtpTexteetenduShape& shape);
    void ApplyToShape(labelshapes::TdtpTexteetenduShape& shape);

    // True while the page writes itself into its shape (the panel is not refilled meanwhile).
    bool Applying() const { return FBusy; }

    std::function<void()> OnShapeApplied, OnFieldDialog, OnSpecialDialog;

private:
    void ControlChanged();
    void ChooseFont();
    double UnitFactor() const;

    std::function<QString(int)> FText;
    values::ValueSettingsRecords& FRecords;
    values::Tvaleurspeciale& FCalculator;
    std::function<bool()> FInches;
    labelshapes::TdtpTexteetenduShape* FShape = nullptr;
    bool FBusy = false;

    ValueSourcePage* FValue;
    QCheckBox* FAutoSize;
    QComboBox* FAlignment;
    QComboBox* FFont;
    std::unique_ptr<ColourButton> FColour;
    QLineEdit* FSize;
    QCheckBox* FBold;
    QCheckBox* FItalic;
    QCheckBox* FUnderline;
};

}  // namespace tessaly::app
