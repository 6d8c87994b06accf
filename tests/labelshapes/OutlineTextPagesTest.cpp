// The curved text and multi-line text pages of the element panel, driven through their controls.
#include "LabelTestSupport.h"

#include "app/OutlineTextPages.h"
#include "document/core/Document.h"
#include "document/shapes/PolygonText.h"
#include "labelshapes/CurvedTextShape.h"
#include "labelshapes/LabelShapes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tessaly::app {
namespace {

// Captions read "T" + n, so the memo's label at the end shows "T26".
const auto kCaptions = [](int n) { return QStringLiteral("T%1").arg(n); };

// Finds a control on the page by object name; a missing one fails the test and comes back as null.
template <class Control>
Control* Find(QWidget& page, const char* name)
{
    auto* control = page.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

TEST(CurvedTextPage, FieldPageAngleAndFontGoToTheShapeAndComeBack)
{
    labelshapes::RegisterLabelShapes();
    document::TdtpDocument document;
    auto owned = std::make_unique<labelshapes::TdtpTextecourbeetenduShape>();
    auto* shape = owned.get();
    document.AddShape(std::move(owned));
    shape->SetText(QStringLiteral("Text"));
    shape->SetCurveAngle(10);
    CurvedTextPage page(kCaptions, [] { return false; });
    page.SetShape(shape);
    EXPECT_EQ(page.objectName(), QStringLiteral("Tabtextecourbe"));
    // The angle is formatted with the default locale and two decimals, so the expected text
    // follows the machine's locale.
    EXPECT_EQ(Find<QLineEdit>(page, "edangletextecourbe")->text(), QLocale().toString(10.0, 'f', 2));
    auto* tabs = Find<QTabWidget>(page, "pctextecourbetypevaleur");
    EXPECT_FALSE(tabs->isTabVisible(2));  // no special value for curved texts

    // Combo index 3 is field number 4. Choosing the field page sets value type 2 and the
    // placeholder text "[*4*]".
    Find<QComboBox>(page, "combchamptextecourbe")->setCurrentIndex(3);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(shape->Source().valueType, 2);
    EXPECT_EQ(shape->Source().fieldNumber, 4);
    EXPECT_EQ(shape->Text(), QStringLiteral("[*4*]"));
    Find<QLineEdit>(page, "edangletextecourbe")->setText(QStringLiteral("-30"));
    EXPECT_FLOAT_EQ(shape->CurveAngle(), -30);
    // Text that is not a number leaves the angle at its last valid value, -30.
    Find<QLineEdit>(page, "edangletextecourbe")->setText(QStringLiteral("abc"));  // ignored
    EXPECT_FLOAT_EQ(shape->CurveAngle(), -30);
    Find<QCheckBox>(page, "chgrastextecourbe")->setChecked(true);
    EXPECT_EQ(shape->GetFontStyle(), unsigned(document::fsBold));

    // Back on the fixed page, typing sets value type 1 and stores the typed text as it is.
    tabs->setCurrentIndex(0);
    Find<QLineEdit>(page, "edvaleurtextecourbe")->setText(QStringLiteral("Fixed"));
    EXPECT_EQ(shape->Source().valueType, 1);
    EXPECT_EQ(shape->Text(), QStringLiteral("Fixed"));
}

TEST(MemoPage, TheBoxsLinesBecomeTheTextsLinesAndStylesApply)
{
    labelshapes::RegisterLabelShapes();
    document::TdtpDocument document;
    auto owned = std::make_unique<document::TdtpPolygonMemo>();
    auto* memo = owned.get();
    document.AddShape(std::move(owned));
    // The memo stores CRLF line breaks while the box shows plain newlines. Edits in the box are
    // written back with CRLF, and three lines give three spans.
    memo->SetText(QStringLiteral("one\r\ntwo"));
    MemoPage page(kCaptions, [] { return false; });
    page.SetShape(memo);
    auto* box = Find<QPlainTextEdit>(page, "edvaleurmemo");
    EXPECT_EQ(box->toPlainText(), QStringLiteral("one\ntwo"));
    box->setPlainText(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(memo->Text(), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(memo->SpanCount(), 3);
    // Typing a size sets the font height directly in the shape's units.
    Find<QLineEdit>(page, "edtaillepolicememo")->setText(QStringLiteral("7"));
    EXPECT_FLOAT_EQ(memo->GetFontHeight(), 7);
    Find<QCheckBox>(page, "chsoulignememo")->setChecked(true);
    EXPECT_EQ(memo->GetFontStyle(), unsigned(document::fsUnderline));
    EXPECT_EQ(Find<QLabel>(page, "labvaleurmemo")->text(), QStringLiteral("T26"));
}

}  // namespace
}  // namespace tessaly::app
