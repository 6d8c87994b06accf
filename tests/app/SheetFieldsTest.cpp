/*
 * Tests the sheet layout controls of the LabelSheet fixture: eight length fields, the millimetre
 * and inch buttons, the list of predefined sizes and the orientation box, and how they reach the
 * label page. The tests show that leaving a field rewrites it with two decimals and the chosen
 * separator, and that only the two label fields resize the page. They also show that a change of
 * unit rewrites the texts but keeps the stored lengths, so any number of round trips shows the
 * typed text again.
 */
#include "LabelSheetFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using tessaly::sheet::Unit;

namespace {

// The texts for size 1 of the list shown in millimetres, and the same lengths shown in inches.
const QStringList kAvery7164Mm = {"63.50", "72.00", "210.00", "297.00", "7.00", "4.50", "0.00", "0.00"};
const QStringList kAvery7164Inch = {"2.50", "2.83", "8.27", "11.69", "0.28", "0.18", "0.00", "0.00"};

// The eight lengths of a layout in millimetres.
std::vector<double> Millimetres(const tessaly::sheet::SheetLayout& l)
{
    // Scales the eight lengths by the factor of the layout's unit so that layouts kept in
    // different units can be compared in millimetres.
    const double f = tessaly::sheet::UnitFactor(l.unit);
    return {l.labelWidth * f, l.labelHeight * f, l.pageWidth * f, l.pageHeight * f,
            l.outerMarginX * f, l.outerMarginY * f, l.gapX * f, l.gapY * f};
}

void leave(QLineEdit* field, const QString& typed)
{
    field->setText(typed);
    // Emitting editingFinished by hand runs what the field does when the user leaves it, with no
    // focus change needed.
    emit field->editingFinished();
}

} // namespace

TEST(SheetFields, ControlsCarryTheirNamesAndDesignValues)
{
    LabelSheet sheet;
    EXPECT_EQ(sheet.fields.formatGroup()->objectName(), "gformatdocument");
    EXPECT_EQ(sheet.fields.unitGroup()->objectName(), "Groupunite");
    // Before any size is chosen the fields hold their design texts, without decimals.
    EXPECT_EQ(sheet.texts(), QStringList({"210", "297", "210", "297", "0", "0", "0", "0"}));
    EXPECT_TRUE(sheet.fields.formatGroup()->findChild<QLineEdit*>("elargeur"));
    EXPECT_TRUE(sheet.fields.pageGroup()->findChild<QLineEdit*>("edBetweenMarginY"));
    EXPECT_TRUE(sheet.fields.pageGroup()->findChild<QCheckBox*>("chorientation"));
    EXPECT_TRUE(sheet.fields.unitGroup()->findChild<QRadioButton*>("raunitmm")->isChecked());
    // The size list has 37 entries, and the first is selected.
    EXPECT_EQ(sheet.fields.sizeList()->count(), 37);
    EXPECT_EQ(sheet.fields.sizeListIndex(), 0);
}

TEST(SheetFields, LeavingALengthFieldNormalisesIt)
{
    struct Case {
        char separator;
        const char* typed;
        const char* shown;
    };
    // Worked cases: " 12.345" rounds to 12.35; "abc", an empty text and a comma under the '.'
    // separator all read as 0.00; under ',' the text "12,5" becomes "12,50" and a point reads as
    // 0; a negative value is kept here.
    const Case cases[] = {
        {'.', "7", "7.00"},       {'.', " 12.345", "12.35"}, {'.', "abc", "0.00"},
        {'.', "", "0.00"},        {'.', "12,5", "0.00"},     {',', "12,5", "12,50"},
        {',', "12.5", "0,00"},    {'.', "-3", "-3.00"},
    };
    for (const Case& c : cases) {
        LabelSheet sheet;
        sheet.fields.setDecimalSeparator(c.separator);
        // The same rule is checked on each of the eight fields.
        for (int i = 0; i < 8; ++i) {
            leave(sheet.fields.lengthField(i), QString::fromLatin1(c.typed));
            EXPECT_EQ(sheet.fields.lengthField(i)->text(), QString::fromLatin1(c.shown)) << c.typed << " field " << i;
        }
    }
}

TEST(SheetFields, LeavingALabelFieldResizesThePageOthersDoNot)
{
    LabelSheet sheet;
    leave(sheet.fields.lengthField(0), "50");
    leave(sheet.fields.lengthField(1), "-3");   // not above 0: 1 mm
    EXPECT_EQ(sheet.pageSize(), QSizeF(50, 1));
    // Only the label fields resize the page, so the zoom count is kept to show that the page width
    // field triggers no new zoom.
    const int zooms = sheet.zooms;
    leave(sheet.fields.lengthField(2), "100");
    EXPECT_EQ(sheet.pageSize(), QSizeF(50, 1));
    EXPECT_EQ(sheet.zooms, zooms);
}

TEST(SheetFields, UnparsableLabelFieldLeavesThePageAlone)
{
    LabelSheet sheet;
    sheet.fields.lengthField(0)->setText("wide");
    // A width that cannot be read leaves the page at its design size of 210 by 297.
    sheet.fields.ApplyLabelSize();
    EXPECT_EQ(sheet.pageSize(), QSizeF(210, 297));
}

TEST(SheetFields, PredefinedSizeFillsFieldsInTheDisplayedUnit)
{
    LabelSheet sheet;
    // The orientation is set first to show that choosing a size leaves it alone.
    sheet.fields.setVerticalOrientation(true);
    sheet.choose(1);
    EXPECT_EQ(sheet.texts(), kAvery7164Mm);
    EXPECT_EQ(sheet.pageSize(), QSizeF(63.5, 72));
    EXPECT_TRUE(sheet.fields.verticalOrientation());   // the orientation is not touched
    EXPECT_GT(sheet.zooms, 0);

    // In inches, size 0 fills 210 by 297 mm as 8.27 by 11.69.
    sheet.fields.ChangeUnit(Unit::Inch);
    sheet.choose(0);
    EXPECT_EQ(sheet.texts(), QStringList({"8.27", "11.69", "8.27", "11.69", "0.00", "0.00", "0.00", "0.00"}));
    sheet.choose(1);
    EXPECT_EQ(sheet.texts(), kAvery7164Inch);
    // The page comes from the two-decimal inch texts: 2.50 × 25.4 gives exactly 63.5, while 2.83 ×
    // 25.4 gives 71.882, not 72.
    EXPECT_EQ(sheet.pageSize(), QSizeF(63.5, float(2.83 * 25.4)));
}

TEST(SheetFields, LabelsPerPageFollowsTheFieldsAndOrientation)
{
    LabelSheet sheet;
    sheet.choose(1);
    // The same layout gives 12 labels per page in one orientation and 8 in the other.
    EXPECT_EQ(sheet.fields.LabelsPerPage(), 12);
    sheet.fields.setVerticalOrientation(true);
    EXPECT_EQ(sheet.fields.LabelsPerPage(), 8);
    const tessaly::sheet::SheetLayout layout = sheet.fields.layout();
    EXPECT_TRUE(layout.verticalOrientation);
    // layout() reports the orientation and the outer margin Y of 4.5 as set.
    EXPECT_FLOAT_EQ(layout.outerMarginY, 4.5);
}

TEST(SheetFields, UnitButtonsConvertEveryFieldOnce)
{
    LabelSheet sheet;
    sheet.choose(1);
    std::vector<std::pair<Unit, bool>> rulers;   // unit and the panel flag while it was set
    // Records each unit the rulers are set to, together with the panel flag at that moment.
    sheet.fields.setLabelRulerUnits = [&](Unit unit) { rulers.emplace_back(unit, sheet.fields.panelFlag()); };
    auto* inch = sheet.fields.unitGroup()->findChild<QRadioButton*>("raunitinch");
    auto* mm = sheet.fields.unitGroup()->findChild<QRadioButton*>("raunitmm");

    inch->click();
    EXPECT_EQ(sheet.texts(), kAvery7164Inch);
    inch->click();   // the selected button again: nothing changes
    EXPECT_EQ(sheet.texts(), kAvery7164Inch);
    EXPECT_EQ(sheet.pageSize(), QSizeF(63.5, 72)) << "a unit change alone leaves the label as it was";
    mm->click();
    EXPECT_EQ(sheet.texts(), kAvery7164Mm) << "the round trip gives back the values shown before";
    // The rulers were set once per real change, and the panel flag was false during each call,
    // while it is true again afterwards.
    EXPECT_EQ(rulers, (std::vector<std::pair<Unit, bool>>{{Unit::Inch, false}, {Unit::Millimetre, false}}));
    EXPECT_TRUE(sheet.fields.panelFlag());
    EXPECT_EQ(sheet.pageSize(), QSizeF(63.5, 72));
}

TEST(SheetFields, UnitRoundTripGivesBackWhatWasTypedInEveryField)
{
    struct Case {
        const char* typed;   // in millimetres
        const char* inches;  // shown after the change to inches
    };
    // Worked cases: 72 / 25.4 = 2.8346 shows 2.83; 12.34 / 25.4 = 0.4858 shows 0.49; 0.01 shows
    // 0.00, yet still comes back as 0.01.
    const Case cases[] = {{"72.00", "2.83"}, {"0.01", "0.00"}, {"297.00", "11.69"}, {"12.34", "0.49"}, {"-3.00", "-0.12"}};
    for (const Case& c : cases) {
        for (int i = 0; i < 8; ++i) {
            LabelSheet sheet;
            leave(sheet.fields.lengthField(i), QString::fromLatin1(c.typed));
            // The lengths in millimetres before and after the change must match to 1e-9, so the
            // change only rewrites the texts.
            const std::vector<double> before = Millimetres(sheet.fields.layout());
            sheet.fields.ChangeUnit(Unit::Inch);
            EXPECT_EQ(sheet.fields.lengthField(i)->text(), QString::fromLatin1(c.inches)) << c.typed << " field " << i;
            const std::vector<double> after = Millimetres(sheet.fields.layout());
            for (std::size_t k = 0; k < after.size(); ++k)
                EXPECT_NEAR(after[k], before[k], 1e-9) << "the lengths stay as typed: " << c.typed << " field " << i;
            // Returning to millimetres gives back the typed text even where inches showed 0.00,
            // because the shown text is not read back.
            sheet.fields.ChangeUnit(Unit::Millimetre);
            EXPECT_EQ(sheet.fields.lengthField(i)->text(), QString::fromLatin1(c.typed)) << " field " << i;
            sheet.fields.ChangeUnit(Unit::Inch);   // and again, no drift
            sheet.fields.ChangeUnit(Unit::Millimetre);
            EXPECT_EQ(sheet.fields.lengthField(i)->text(), QString::fromLatin1(c.typed)) << " field " << i;
        }
    }
    // A value typed in inches is read in inches: back in millimetres it is converted once.
    LabelSheet sheet;
    // After the switch to inches, a typed 1.00 is read as one inch and so shows 25.40 in
    // millimetres.
    sheet.fields.ChangeUnit(Unit::Inch);
    leave(sheet.fields.lengthField(0), "1.00");
    sheet.fields.ChangeUnit(Unit::Millimetre);
    EXPECT_EQ(sheet.fields.lengthField(0)->text(), "25.40");
}

TEST(SheetFields, UnitButtonsConvertNothingWhileNotReady)
{
    LabelSheet sheet;
    // While the fields are not ready, clicking the inch button rewrites no text and leaves the
    // ruler unit in millimetres.
    sheet.fields.setReady(false);
    sheet.fields.unitGroup()->findChild<QRadioButton*>("raunitinch")->click();
    EXPECT_EQ(sheet.texts(), QStringList({"210", "297", "210", "297", "0", "0", "0", "0"}));
    EXPECT_EQ(sheet.fields.rulerUnit(), Unit::Millimetre);
}
