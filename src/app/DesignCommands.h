// The commands of the design tab: the insertion tools (text with its kinds, line, frame, picture
// with its picture-file item, barcode, DataMatrix), the z-order buttons and the document's pop-up menu (z-order, delete, zoom).
// New shapes go to the document's interactive insertion; the design lock disables every tool.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace tessaly::document { class TdtpShape; }

namespace tessaly::app {

class DesignTab;

class DesignCommands : public QObject {
public:
    // `text` gives interface text n; the buttons are added to the design tab's tool bar.
    DesignCommands(DesignTab& tab, std::function<QString(int)> text);
    ~DesignCommands() override;

    // Creators of the line and frame shapes (none: those tools stay disabled).
    std::function<std::unique_ptr<document::TdtpShape>()> newLine, newFrame;
    // The panel page to show for a shape being inserted.
    std::function<void(document::TdtpShape&)> showPageFor;
    // Asks for the picture file to insert (empty: none); the file dialog unless replaced.
    std::function<QString()> choosePicture;
    // Shows a message (a picture file that cannot be read).
    std::function<void(const QString& caption, const QString& text)> warn;

    void SetDesignEnabled(bool enabled);
    void InsertText();
    void InsertCurvedText();
    void InsertMultiLineText();
    void InsertLine();
    void InsertFrame();
    void InsertBarcode();
    void InsertDatamatrix();
    void InsertPicture();
    void InsertExtendedPicture();
    QMenu* PopupMenu() const { return FPopup; }
    void ShowPopupMenu(const QPoint& globalPosition);  // refreshes the z-order items first

private:
    QToolButton* AddTool(const char* name, const QString& symbol, void (DesignCommands::*command)());
    QToolButton* PictureTool();
    void BuildPopupMenu();
    void Insert(std::unique_ptr<document::TdtpShape> shape, bool byDrag);

    DesignTab& FTab;
    std::function<QString(int)> FText;
    QMenu* FPopup = nullptr;
    QMenu* FTextKinds = nullptr;
    QAction* FForward = nullptr;
    QAction* FBackward = nullptr;
    QAction* FSeparator = nullptr;
    bool FEnabled = true;
};

}  // namespace tessaly::app
