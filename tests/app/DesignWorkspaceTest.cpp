// The design tab as a user drives it: insertion tools, the element panel following the selection,
// the common block writing back only what was typed, the barcode and DataMatrix pages keeping
// function 1, the display mask and tilde processing, the design lock and the pop-up menu.
#include "app/DatamatrixPage.h"
#include "app/DesignCommands.h"
#include "app/DesignTab.h"
#include "app/DesignWorkspace.h"
#include "app/ElementPanel.h"
#include "app/PicturePage.h"
#include "app/MainWindow.h"
#include "app/SheetFields.h"
#include "app/TempFolder.h"
#include "document/core/Document.h"
#include "document/shapes/BitmapShape.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/ExtendedTextShape.h"
#include "labelshapes/PictureShape.h"
#include "view/ViewEditing.h"
#include "datamatrix/SymbolTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace tessaly::app {
namespace {

using document::TdtpShape;

// Builds a real main window over a temporary folder for each test, so every test starts from a
// fresh document with its own warning list.
class DesignWorkspaceTest : public ::testing::Test {
protected:
    DesignWorkspaceTest() : window(folder.path())
    {
        // Warnings are collected as "caption: text" instead of being shown, so tests can count
        // them and no message box blocks the run.
        window.showWarning = [this](const QString& caption, const QString& text) { warnings << caption + ": " + text; };
        window.resize(1280, 800);
        window.RunStartup();
        window.show();
        view = window.designTab()->Fdocument();
        // Fixes the view's screen scale so Px maps a given label position to the same pixel in
        // every test.
        view->SetScreenDpm(4);
    }
    document::TdtpDocument& Doc() { return view->Document(); }
    // Maps a point in the current page's own coordinates to viewport pixels by way of document
    // coordinates; Px(5, 5) is the pixel over the point 5, 5 on the page.
    QPoint Px(double x, double y) { return Doc().DocToScreen(Doc().CurrentPage()->LocalToDoc({x, y})); }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* port = view->viewport();
        // Press and release report the left button as the one that changed, while a move reports
        // none; buttons gives what is held, so Drag's moves pass LeftButton and its release passes
        // NoButton.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(port->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(port, &event);
    }
    // Sends a press, a move to the midpoint, a move to the end and a release, so the view sees
    // motion between two points rather than a click at the end point.
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void Tool(const char* name) { QTest::mouseClick(window.findChild<QToolButton*>(QLatin1String(name)), Qt::LeftButton); }
    template <class T>
    T* Find(const char* name) { return window.findChild<T*>(QLatin1String(name)); }
    // Object name of the page the element panel's tab widget shows, which tells which kind of
    // shape the panel is following.
    QString CurrentPage() { return Find<QTabWidget>("pagecontrolcarshape")->currentWidget()->objectName(); }
    // The shape added last; callers use it only after an insertion, since with no shapes the index
    // would be -1.
    TdtpShape* Last() { return Doc().Shapes(Doc().ShapeCount() - 1); }
    // setText alone does not emit editingFinished, so it is emitted here to stand for the user
    // leaving the field, which is when these fields write back.
    void Leave(const char* name, const QString& text)
    {
        auto* edit = Find<QLineEdit>(name);
        edit->setText(text);
        emit edit->editingFinished();
    }

    // window is built from folder.path(), so folder must stay declared before window, as members
    // are initialised in declaration order.
    TempFolder folder;
    TForm1 window;
    view::TdtpDocumentView* view = nullptr;
    QStringList warnings;
};

TEST_F(DesignWorkspaceTest, EachToolInsertsItsShapeAndThePanelShowsItsPage)
{
    const int before = Doc().ShapeCount();
    // No shape is focused at startup, so the element panel starts hidden.
    EXPECT_FALSE(Find<QWidget>("panelcarshape")->isVisible());
    Tool("spTexte");
    // A press and release at one point with the text tool inserts a text shape there holding the
    // default "Text".
    Mouse(QEvent::MouseButtonPress, Px(5, 5), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Px(5, 5), Qt::NoButton);
    ASSERT_EQ(Doc().ShapeCount(), before + 1);
    auto* text = dynamic_cast<labelshapes::TdtpTexteetenduShape*>(Last());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), QStringLiteral("Text"));
    EXPECT_TRUE(Find<QWidget>("panelcarshape")->isVisible());
    EXPECT_EQ(CurrentPage(), QStringLiteral("tabdttext"));
    // This field writes to the shape on every change, without editingFinished, unlike the common
    // block fields that Leave fills.
    Find<QLineEdit>("edvaleurtexte")->setText(QStringLiteral("Prix"));
    EXPECT_EQ(text->Text(), QStringLiteral("Prix"));

    Tool("spcodebarre");
    // A drag from x 5 to x 45 gives a barcode about 40 wide; the 0.3 tolerance allows for pixel
    // rounding at the view's scale.
    Drag(Px(5, 20), Px(45, 35));
    ASSERT_TRUE(dynamic_cast<labelshapes::TdtpBarCodeShape*>(Last()));
    EXPECT_EQ(CurrentPage(), QStringLiteral("tabcb"));
    EXPECT_NEAR(Last()->DocWidth(), 40, 0.3);

    Tool("spdatamatrix");
    Drag(Px(50, 20), Px(60, 30));
    auto* matrix = dynamic_cast<labelshapes::TdtpBDatamatrixShape*>(Last());
    ASSERT_TRUE(matrix);
    EXPECT_EQ(CurrentPage(), QStringLiteral("tabdtdatamatrix"));
    // A newly inserted DataMatrix starts with the sample code "1234567890".
    EXPECT_EQ(matrix->Code(), QStringLiteral("1234567890"));
    EXPECT_EQ(Doc().ShapeCount(), before + 3);

    Doc().ClearSelection();  // nothing selected: the panel hides
    EXPECT_FALSE(Find<QWidget>("panelcarshape")->isVisible());
}

TEST_F(DesignWorkspaceTest, CommonBlockWritesBackOnlyTheFieldTyped)
{
    // A plain shape added by hand, so the panel shows only the common block; its left edge is
    // 25.4, one inch.
    auto owned = std::make_unique<document::TdtpShape>();
    owned->SetBounds(25.4f, 10, 72, 20);
    TdtpShape* shape = owned.get();
    Doc().AddShape(std::move(owned));
    // Focusing and selecting the shape is what loads it into the panel.
    Doc().SetFocusedShape(shape);
    shape->SetSelected(true);
    EXPECT_EQ(Find<QLineEdit>("eshapex")->text(), QStringLiteral("25.40"));
    Find<QRadioButton>("raunitinch")->click();  // inches
    // The panel is reloaded so every field is shown again in the new unit.
    window.design()->elementPanel()->LoadElementPanel();
    // 25.4 / 25.4 gives "1.00" for x, and the width 72 / 25.4 = 2.8346 is shown as "2.83".
    EXPECT_EQ(Find<QLineEdit>("eshapex")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(Find<QLineEdit>("eshapexx")->text(), QStringLiteral("2.83"));
    // Only x is written back: 2 × 25.4 = 50.8; width and height keep their exact values instead of
    // being read back from their rounded text.
    Leave("eshapex", QStringLiteral("2"));
    EXPECT_NEAR(shape->DocLeft(), 50.8, 1e-4);
    EXPECT_EQ(shape->DocWidth(), 72.0f);  // not 71.882 from its shown "2.83"
    EXPECT_EQ(shape->DocHeight(), 20.0f);
    // Text that is not a number reads as zero: the field is rewritten as "0.00" and the top
    // becomes 0.
    Leave("eshapey", QStringLiteral("word"));
    EXPECT_EQ(Find<QLineEdit>("eshapey")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(shape->DocTop(), 0.0f);
    auto* angle = Find<QComboBox>("eshapeorientation");
    // An angle of -90 is stored as 270, brought into 0 to 360, and writing it leaves the left edge
    // where it was.
    angle->setCurrentText(QStringLiteral("-90"));
    emit angle->lineEdit()->editingFinished();
    EXPECT_EQ(shape->DocAngle(), 270.0f);
    EXPECT_NEAR(shape->DocLeft(), 50.8, 1e-4);
}

TEST_F(DesignWorkspaceTest, BarcodePageKeepsFunctionOneAndTheMaskInWindows1252)
{
    auto owned = std::make_unique<labelshapes::TdtpBarCodeShape>();
    owned->SetInsertionDefaults();
    owned->SetBounds(5, 5, 60, 20);
    // The type is set before the text, whose first character is function 1 as this symbology
    // stores it.
    owned->Barcode().SetTyp(barcode::bcCodeEAN128C);
    owned->SetText(QStringLiteral("\u0192") + QStringLiteral("0101234567890128"));  // FNC1 as stored
    auto* shape = owned.get();
    Doc().AddShape(std::move(owned));
    Doc().SetFocusedShape(shape);
    shape->SetSelected(true);
    ASSERT_EQ(CurrentPage(), QStringLiteral("tabcb"));
    // Changing the display mask must leave the stored value, with its leading function 1
    // character, untouched.
    Find<QComboBox>("combformatcodebarre")->setCurrentText(QStringLiteral("N° (?\?)"));
    EXPECT_EQ(shape->Text(), QStringLiteral("\u0192") + QStringLiteral("0101234567890128"));
    // The mask is kept as bytes, the degree sign as its single Windows-1252 byte rather than
    // UTF-8.
    EXPECT_EQ(shape->Barcode().TextFormatA(), std::string("N\xB0 (?\?)"));
    // Reloading the panel from the shape must show the mask as typed, so the byte conversion goes
    // both ways.
    window.design()->elementPanel()->LoadElementPanel();
    EXPECT_EQ(Find<QComboBox>("combformatcodebarre")->currentText(), QStringLiteral("N° (?\?)"));
}

TEST_F(DesignWorkspaceTest, DatamatrixPageTurnsTildeOnAndTheShapeKeepsIt)
{
    Tool("spdatamatrix");
    Drag(Px(50, 20), Px(60, 30));
    auto* matrix = dynamic_cast<labelshapes::TdtpBDatamatrixShape*>(Last());
    ASSERT_TRUE(matrix);
    // A value beginning with a tilde switches the encoder's tilde processing on.
    Find<QLineEdit>("edvaleurdata")->setText(QStringLiteral("~10101234567890128"));
    EXPECT_TRUE(matrix->Encoder().ProcessTilde());
    labelshapes::TdtpBDatamatrixShape copy;
    // Saving and loading through the string form must carry the tilde setting along with the code.
    copy.LoadShapeFromString(matrix->SaveShapeToString());
    EXPECT_TRUE(copy.Encoder().ProcessTilde());  // printed copies encode what the screen shows
    EXPECT_EQ(copy.Code(), QStringLiteral("~10101234567890128"));
}

TEST_F(DesignWorkspaceTest, DesignLockDisablesTheToolsAndPopupHidesZOrderWithoutSelection)
{
    // With design disabled, every insertion tool and "sppremierplan" must be disabled; the stream
    // names the button that fails.
    window.SetDesignEnabled(false);
    for (const char* name : {"spTexte", "SpLigne", "SpCadre", "spcodebarre", "spdatamatrix", "sppremierplan"})
        EXPECT_FALSE(Find<QToolButton>(name)->isEnabled()) << name;
    window.SetDesignEnabled(true);
    EXPECT_TRUE(Find<QToolButton>("spcodebarre")->isEnabled());
    DesignCommands* commands = window.design()->commands();
    Doc().ClearSelection();
    // The pop-up is built for the current selection; with none, "mmettreanvantplan" is hidden
    // while delete and zoom stay visible.
    commands->ShowPopupMenu(QPoint());
    QMenu* menu = commands->PopupMenu();
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("mmettreanvantplan"))->isVisible());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("msupprimerelement"))->isVisible());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("mzoomplus"))->isVisible());
}

TEST_F(DesignWorkspaceTest, ALockedLabelTakesNoPasteAndNoEditFromThePanel)
{
    Tool("spcodebarre");
    Drag(Px(5, 20), Px(45, 35));
    auto* code = dynamic_cast<labelshapes::TdtpBarCodeShape*>(Last());
    ASSERT_TRUE(code);
    // The copy is made before the lock so the clipboard holds a shape that a paste could insert.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);   // copied while the label was open
    const int shapes = Doc().ShapeCount();
    const float left = code->DocLeft();
    const QString value = code->Text();

    window.SetDesignEnabled(false);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Doc().ShapeCount(), shapes);
    // A shape the program selects is shown on the panel, never written into from it.
    Doc().SetFocusedShape(code);
    code->SetSelected(true);
    // A common block field and a barcode page field are both edited; neither the left edge nor the
    // value may change.
    Leave("eshapex", QStringLiteral("30"));
    Find<QLineEdit>("edvaleurcodebarre")->setText(QStringLiteral("CHANGED"));
    EXPECT_EQ(code->DocLeft(), left);
    EXPECT_EQ(code->Text(), value);
}

TEST_F(DesignWorkspaceTest, TheSpecialValueDialogOpensOnTheKindChosen)
{
    Tool("spcodebarre");
    Drag(Px(5, 20), Px(45, 35));
    auto* code = dynamic_cast<labelshapes::TdtpBarCodeShape*>(Last());
    ASSERT_TRUE(code);
    // Tab index 2 and combo index 1 choose the special value kind before the dialog opens.
    Find<QTabWidget>("pccodebarretypevaleur")->setCurrentIndex(2);   // "Special"
    Find<QComboBox>("combtypespecialcodebarre")->setCurrentIndex(1);  // "Compteur"
    QString openTab;
    // The button opens a modal dialog whose event loop blocks the click; this zero timer runs
    // inside that loop, reads which tab the dialog opened on and presses OK so the click returns.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        openTab = dialog->findChild<QTabWidget*>(QStringLiteral("pcspecial"))->currentWidget()->objectName();
        dialog->findChild<QPushButton*>(QStringLiteral("boutok"))->click();
    });
    Find<QPushButton>("btparaspecialcodebarre")->click();
    EXPECT_EQ(openTab, QStringLiteral("tabcompteur"));
    const values::typvaleurspeciale& stored = code->Source().special;
    // Combo index 1 is stored as kind 2.
    EXPECT_EQ(stored.kind, 2);
    // Either an empty first text or "O" is accepted; the stream prints the value found on failure.
    EXPECT_TRUE(stored.text[0].isEmpty() || stored.text[0] == QStringLiteral("O")) << stored.text[0].toStdString();
}

TEST_F(DesignWorkspaceTest, UndoAndRedoOfTheLabelSizeShowTheSizeInItsFields)
{
    // The starting width is kept so undo can be checked against it exactly.
    const float pageWidth = Doc().PageWidth();
    Leave("elargeur", QStringLiteral("50"));
    ASSERT_FLOAT_EQ(Doc().PageWidth(), 50);
    // Undo must refresh the width field as well as the document, showing two decimals.
    window.designTab()->Undo();
    EXPECT_FLOAT_EQ(Doc().PageWidth(), pageWidth);
    EXPECT_EQ(Find<QLineEdit>("elargeur")->text(), QString::number(pageWidth, 'f', 2));
    window.designTab()->Redo();
    EXPECT_EQ(Find<QLineEdit>("elargeur")->text(), QStringLiteral("50.00"));
    // In inches the field shows two decimals, and the page keeps its exact size.
    Find<QRadioButton>("raunitinch")->click();
    // In inches, undo shows the restored width divided by 25.4, while the layout's inch width
    // times 25.4 gives the exact width back.
    window.designTab()->Undo();
    EXPECT_EQ(Find<QLineEdit>("elargeur")->text(), QString::number(pageWidth / 25.4, 'f', 2));
    EXPECT_FLOAT_EQ(float(window.sheetFields()->layout().labelWidth * 25.4), pageWidth);
}

TEST_F(DesignWorkspaceTest, ASymbolThatCannotBeDrawnWarnsOncePerShapeAndValue)
{
    auto owned = std::make_unique<labelshapes::TdtpBDatamatrixShape>();
    owned->SetInsertionDefaults();
    owned->SetBounds(5, 5, 20, 20);
    // The smallest fixed format with ASCII encoding, so the long code set below cannot fit and
    // painting fails.
    owned->Encoder().setPreferredFormat(datamatrix::TFormat::C10X10);
    owned->Encoder().setEncoding(datamatrix::TEncoding::E_ASCII);
    auto* matrix = owned.get();
    Doc().AddShape(std::move(owned));
    matrix->SetCode(QString(3000, QLatin1Char('A')));  // more than any symbol holds
    const QRect client = view->viewport()->rect();
    // Three paints of the same shape and value must give one warning; ReportPaintErrors passes
    // errors gathered while painting on to showWarning.
    for (int paint = 0; paint < 3; ++paint) {
        view->RenderViewport(client);
        window.design()->ReportPaintErrors();
    }
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Erreur TdtpBDatamatrixShape.Paint")));
    // A new value on the same shape counts as a new error and warns once more.
    matrix->SetCode(QString(3001, QLatin1Char('A')));
    view->RenderViewport(client);
    window.design()->ReportPaintErrors();
    EXPECT_EQ(warnings.size(), 2);
}

TEST_F(DesignWorkspaceTest, LineAndFrameToolsAndTheirPages)
{
    Tool("SpCadre");
    Drag(Px(10, 10), Px(40, 30));
    auto* frame = dynamic_cast<document::TdtpRectangleShape*>(Last());
    ASSERT_TRUE(frame);
    EXPECT_EQ(CurrentPage(), QStringLiteral("tabcadre"));
    // A new frame has no fill and an outline of colour 0 and width 0.5.
    EXPECT_FALSE(frame->UseFill());
    EXPECT_TRUE(frame->UseOutline());
    EXPECT_EQ(frame->OutlineColor(), 0u);
    EXPECT_FLOAT_EQ(frame->OutlineWidth(), 0.5f);
    // Turning fill on gives colour 0xFF0000 at alpha 255.
    Find<QCheckBox>("Chremplircadre")->click();
    EXPECT_TRUE(frame->UseFill());
    EXPECT_EQ(frame->FillColor(), 0xFF0000u);
    EXPECT_EQ(frame->FillAlpha(), 255);
    // One undo turns fill off again, so the page's change was recorded as a single edit.
    ASSERT_TRUE(view->EditingInteraction().Editing().Undo());  // the page applies as one step
    EXPECT_FALSE(frame->UseFill());

    Tool("SpLigne");
    // Drawn right to left, from x 50 back to x 20.
    Drag(Px(50, 40), Px(20, 45));
    auto* line = dynamic_cast<document::TdtpLineShape*>(Last());
    ASSERT_TRUE(line);
    EXPECT_EQ(CurrentPage(), QStringLiteral("tabdtligne"));
    // The line width field writes on each change, so "2" gives width 2 without leaving the field.
    Find<QLineEdit>("edtepaisseurligne")->setText(QStringLiteral("2"));
    EXPECT_FLOAT_EQ(line->LineWidth(), 2.0f);
}

TEST_F(DesignWorkspaceTest, PictureToolInsertsThePictureChosenAndRefusesADamagedFile)
{
    // An image of known size written to the test folder, so the picture command loads a real file.
    QImage photo(236, 118, QImage::Format_RGB32);
    photo.fill(QColor(200, 40, 40));
    const QString path = folder.file(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(photo.save(path, "JPG"));
    DesignCommands* commands = window.design()->commands();
    // Replaces the file dialog, so the command takes this path without user input.
    commands->choosePicture = [path] { return path; };
    const int before = Doc().ShapeCount();
    // The menu action arms picture insertion and the drag places it; the bitmap keeps the file's
    // 236 × 118 pixels.
    Find<QAction>("mmenuimagefichier")->trigger();
    Drag(Px(10, 10), Px(50, 30));
    ASSERT_EQ(Doc().ShapeCount(), before + 1);
    auto* picture = dynamic_cast<document::TdtpBitmapShape*>(Last());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->Resource().GetBitmap());
    EXPECT_EQ(picture->Resource().GetBitmap()->size(), QSize(236, 118));

    // A file whose content is not a picture fails to load: no shape is added, the view goes back
    // to idle and one warning is shown.
    folder.write(QStringLiteral("broken.jpg"), QByteArray("\xFF\xD8 not a picture"));
    commands->choosePicture = [this] { return folder.file(QStringLiteral("broken.jpg")); };
    Find<QAction>("mmenuimagefichier")->trigger();
    EXPECT_EQ(Doc().ShapeCount(), before + 1);
    EXPECT_EQ(view->EditingInteraction().Editing().Mode(), document::TdtpInteractionMode::imIdle);
    EXPECT_EQ(warnings.size(), 1);
}

TEST_F(DesignWorkspaceTest, PictureToolInsertsAPlaceholderThatItsPageFillsFromAFileOrAField)
{
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(QColor(20, 40, 200));
    const QString path = folder.file(QStringLiteral("wide.bmp"));
    ASSERT_TRUE(photo.save(path, "BMP"));
    // Inserts the picture placeholder: empty, of kind FixedFile, with its page shown.
    Tool("Spimageetendu");
    Drag(Px(10, 10), Px(50, 50));
    auto* picture = dynamic_cast<labelshapes::TdtpBitmapShapeetendu*>(Last());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->EmptyPicture());
    EXPECT_EQ(picture->PictureKind(), labelshapes::TdtpBitmapShapeetendu::FixedFile);
    EXPECT_EQ(CurrentPage(), QStringLiteral("tabimageetendu"));

    PicturePage* page = Find<PicturePage>("tabimageetendu");
    // The page has its own file chooser hook, set apart from the one on DesignCommands.
    page->choosePicture = [path] { return path; };
    QTest::mouseClick(Find<QPushButton>("btcheminimage"), Qt::LeftButton);
    EXPECT_FALSE(picture->EmptyPicture());
    EXPECT_EQ(picture->PictureFile(), path);
    ASSERT_TRUE(picture->Resource().GetBitmap());
    EXPECT_EQ(picture->Resource().GetBitmap()->size(), QSize(200, 100));
    // The width is rounded first; keeping proportions sets the height from the 200 × 100 picture,
    // so a width of 40 gives a height of 20 while the width stays.
    const float width = std::round(picture->DocWidth());
    Find<QCheckBox>("chkproportionimage")->click();   // the shape takes the picture's 2:1
    EXPECT_TRUE(picture->KeepProportions());
    EXPECT_FLOAT_EQ(picture->DocWidth(), width);
    EXPECT_FLOAT_EQ(picture->DocHeight(), std::nearbyint(width / 2));

    // Tab index 1 switches to a record field and combo index 3 picks field 4; the file name is
    // then cleared and the picture is empty again.
    Find<QTabWidget>("pcimagetype")->setCurrentIndex(1);
    Find<QComboBox>("combchampimage")->setCurrentIndex(3);
    Leave("eddossierimage", QStringLiteral("/photos"));
    EXPECT_EQ(picture->PictureKind(), labelshapes::TdtpBitmapShapeetendu::RecordField);
    EXPECT_EQ(picture->FieldNumber(), 4);
    EXPECT_EQ(picture->PictureFolder(), QStringLiteral("/photos"));
    EXPECT_TRUE(picture->PictureFile().isEmpty());
    EXPECT_TRUE(picture->EmptyPicture());
}

}  // namespace
}  // namespace tessaly::app
