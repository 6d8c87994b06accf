// The DataMatrix page `tabdtdatamatrix` of the element panel: value source, encodation, symbol
// size, module size in dots, margin and colours. Every change writes the whole page back to the
// symbol in one undo step, with tilde processing on.
#pragma once

#include "app/PanelControls.h"
#include "values/ValueDialogs.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;

namespace tessaly::labelshapes { class TdtpBDatamatrixShape; }

namespace tessaly::app {

class ValueSourcePage;

class DatamatrixPage : public QWidget {
public:
    DatamatrixPage(std::function<QString(int)> text, values::ValueSettingsRecords& records,
                   values::Tvaleurspeciale& calculator, QWidget* parent = nullptr);
    ~DatamatrixPage() override;

    void SetShape(labelshapes::TdtpBDatamatrixShape* shape);
    void LoadFromShape(const labelshapes::TdtpBDatamatrixShape& shape);
    void ApplyToShape(labelshapes::TdtpBDatamatrixShape& shape);

    // True while the page writes itself into its shape (the panel is not refilled meanwhile).
    bool Applying() const { return FBusy; }

    std::function<void()> OnShapeApplied, OnFieldDialog, OnSpecialDialog;

private:
    void ControlChanged();
    void IntegerBoxLeft(QLineEdit* box);

    values::ValueSettingsRecords& FRecords;
    values::Tvaleurspeciale& FCalculator;
    labelshapes::TdtpBDatamatrixShape* FShape = nullptr;
    bool FBusy = false;

    ValueSourcePage* FValue;
    QComboBox* FEncoding;
    QComboBox* FFormat;
    QLineEdit* FDotSize;
    QLineEdit* FMargin;
    std::unique_ptr<ColourButton> FBarColour;
    std::unique_ptr<ColourButton> FBackColour;
};

}  // namespace tessaly::app
