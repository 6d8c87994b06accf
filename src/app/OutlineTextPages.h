// The element panel's pages of the outline texts: `Tabtextecourbe` for the extended curved text
// (fixed value or record field, curve angle) and `tabdtmemo` for the multi-line text; both with
// the font, colour, size and style controls. Every change writes the page back in one undo step.
#pragma once

#include "app/PanelControls.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tessaly::document { class TdtpPolygonMemo; class TdtpPolygonText; }
namespace tessaly::labelshapes { class TdtpTextecourbeetenduShape; }

namespace tessaly::app {

class ValueSourcePage;

// Font name, colour, size (in the sheet's unit) and bold, italic, underline, with objectNames
// made from a stem ("textecourbe", "memo").
class FontControls {
public:
    FontControls(QWidget* parent, const std::string& stem, const std::function<QString(int)>& caption,
                 std::function<void()> changed);
    QWidget* Group() const { return FGroup; }
    void Load(const document::TdtpPolygonText& shape, double unitFactor);
    void Apply(document::TdtpPolygonText& shape, double unitFactor) const;

private:
    QWidget* FGroup;
    QComboBox* FFont;
    std::unique_ptr<ColourButton> FColour;
    QLineEdit* FSize;
    QCheckBox* FBold;
    QCheckBox* FItalic;
    QCheckBox* FUnderline;
};

class CurvedTextPage : public QWidget {
public:
    CurvedTextPage(std::function<QString(int)> text, std::function<bool()> inches, QWidget* parent = nullptr);
    ~CurvedTextPage() override;

    void SetShape(labelshapes::TdtpTextecourbeetenduShape* shape);  // loads it (none: changes go nowhere)
    void LoadFromShape(const labelshapes::TdtpTextecourbeetenduShape& shape);
    void ApplyToShape(labelshapes::TdtpTextecourbeetenduShape& shape);
    bool Applying() const { return FBusy; }
    std::function<void()> OnShapeApplied;

private:
    void ControlChanged();
    void AngleLeft();  // the box shows its number with two decimals, or zero
    double UnitFactor() const { return FInches && FInches() ? 25.4 : 1.0; }

    std::function<bool()> FInches;
    labelshapes::TdtpTextecourbeetenduShape* FShape = nullptr;
    bool FBusy = false;
    ValueSourcePage* FValue;
    QLineEdit* FAngle;
    std::unique_ptr<FontControls> FFont;
};

class MemoPage : public QWidget {
public:
    MemoPage(std::function<QString(int)> text, std::function<bool()> inches, QWidget* parent = nullptr);
    ~MemoPage() override;

    void SetShape(document::TdtpPolygonMemo* shape);
    void LoadFromShape(const document::TdtpPolygonMemo& shape);
    void ApplyToShape(document::TdtpPolygonMemo& shape);
    bool Applying() const { return FBusy; }
    std::function<void()> OnShapeApplied;

private:
    void ControlChanged();
    double UnitFactor() const { return FInches && FInches() ? 25.4 : 1.0; }

    std::function<bool()> FInches;
    document::TdtpPolygonMemo* FShape = nullptr;
    bool FBusy = false;
    QPlainTextEdit* FValue;
    std::unique_ptr<FontControls> FFont;
};

}  // namespace tessaly::app
