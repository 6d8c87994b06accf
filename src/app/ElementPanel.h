// The element panel `panelcarshape` of the design tab: the common block (position, size, angle,
// opacity) of the selected element and the property pages `pagecontrolcarshape` of its class.
// LoadElementPanel fills it from the element; ApplyElementPanel(kind) writes one part back. Two
// flags keep the directions apart: the panel flag (write back only while set) and the busy flag
// (no refill while a write-back runs).
#pragma once

#include "app/PanelControls.h"
#include "values/ValueDialogs.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTabWidget;

namespace tessaly::document {
class TdtpDocument;
class TdtpShape;
}

namespace tessaly::app {

class BarcodePanel;
class CurvedTextPage;
class MemoPage;
class DatamatrixPage;
class FramePage;
class LinePage;
class PicturePage;
class TextPage;

// Apply kinds: 0 the common block, then one per page.
enum ElementPanelKind { kCommonBlock = 0, kTextKind = 1, kLineKind = 2, kBarcodeKind = 3, kFrameKind = 4,
                        kCurvedTextKind = 5, kPictureKind = 6, kDatamatrixKind = 7, kMemoKind = 8 };

class ElementPanel : public QWidget {
public:
    struct Services {
        std::function<QString(int)> text;
        std::function<document::TdtpDocument&()> document;
        std::function<bool()> inches;           // lengths shown in inches
        std::function<void()> modified;         // an edit changed the label
        values::ValueSettingsRecords* records = nullptr;
        values::Tvaleurspeciale* calculator = nullptr;
        // Open the field and special dialogs on a panel's settings record.
        std::function<void(values::PanelKind)> fieldDialog, specialDialog;
    };

    explicit ElementPanel(Services services, QWidget* parent = nullptr);
    ~ElementPanel() override;

    // The focused shape when it is selected, else none; looked up afresh on every call.
    document::TdtpShape* SelectedElement() const;
    void LoadElementPanel();
    void ApplyElementPanel(int kind);

    BarcodePanel* barcodePage() const { return FBarcode; }
    TextPage* textPage() const { return FText; }
    DatamatrixPage* datamatrixPage() const { return FDatamatrix; }
    CurvedTextPage* curvedTextPage() const { return FCurved; }
    MemoPage* memoPage() const { return FMemo; }
    PicturePage* picturePage() const { return FPicture; }

private:
    enum Length { X, Y, Width, Height };
    void BuildCommonBlock();
    void BuildPages();
    void LoadCommonBlock(const document::TdtpShape& shape);
    void ApplyCommonBlock(document::TdtpShape& shape);
    void ShowPageFor(document::TdtpShape& shape);
    void LengthLeft(Length which);
    double Factor() const;

    Services FServices;
    bool FPanelFlag = true, FBusy = false;
    std::array<QLineEdit*, 4> FLengths{};
    std::array<QString, 4> FShownLengths;  // as filled: only fields whose text changed are written
    QString FShownAngle;
    int FShownAlpha = -1;
    QComboBox* FAngle = nullptr;
    QSlider* FAlpha = nullptr;
    QLabel* FAlphaLabel = nullptr;
    QTabWidget* FPages = nullptr;
    BarcodePanel* FBarcode = nullptr;
    TextPage* FText = nullptr;
    DatamatrixPage* FDatamatrix = nullptr;
    CurvedTextPage* FCurved = nullptr;
    MemoPage* FMemo = nullptr;
    LinePage* FLine = nullptr;
    FramePage* FFrame = nullptr;
    PicturePage* FPicture = nullptr;
};

}  // namespace tessaly::app
