// The criteria dialog and the simple search: whole column titles, one clearly named button per
// action, labelled field list and value box.
#include "app/MainWindow.h"
#include "app/Tfcriterebase.h"
#include "app/TempFolder.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Supplies the caption for a text number. Text 113 carries a trailing space, and any other number
// gives "Texte n", so captions differ by number.
QString French(int n)
{
    switch (n) {
    case 113: return QStringLiteral("Champs ");
    case 207: return QStringLiteral("Operateur");
    case 208: return QStringLiteral("Valeur");
    default: return QStringLiteral("Texte %1").arg(n);
    }
}

TEST(CriteriaDialog, TitlesAreWholeAndEveryButtonHasItsOwnCaption)
{
    tessaly::app::Tfcriterebase dialog(French);
    dialog.show();
    auto* grid = dialog.findChild<QTableWidget*>("grillecritere");
    // Column 0 is skipped. Each other column must be at least as wide as its title in the header
    // font.
    for (int c = 1; c < grid->columnCount(); ++c) {
        const QString title = grid->horizontalHeaderItem(c)->text();
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->fontMetrics().horizontalAdvance(title)) << c;
    }
    // The test expects the trailing space of text 113 to be gone from the title.
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Champs");
    QSet<QString> captions;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->text().trimmed().isEmpty()) << button->objectName().toStdString();
        // Two buttons with the same caption fail here, because captions collects every caption
        // seen so far.
        EXPECT_FALSE(captions.contains(button->text())) << button->text().toStdString() << " twice";
        captions.insert(button->text());
    }
}

TEST(CriteriaDialog, SimpleSearchHasACaptionAndLabelledInputs)
{
    TempFolder folder;
    tessaly::app::TForm1 window(folder.path());
    // Warnings are silenced so startup runs without a box.
    window.showWarning = [](const QString&, const QString&) {};
    window.RunStartup();
    EXPECT_FALSE(window.findChild<QPushButton*>("sprecherche")->text().isEmpty());
    auto* fieldLabel = window.findChild<QLabel*>("labchamprecherche");
    auto* valueLabel = window.findChild<QLabel*>("Labvaleurrecherche");
    ASSERT_TRUE(fieldLabel && valueLabel);
    EXPECT_EQ(fieldLabel->text().trimmed(), "Champs");
    EXPECT_EQ(valueLabel->text(), "Valeur");
    // Each label's buddy is the input it names, so its mnemonic focuses that input.
    EXPECT_EQ(fieldLabel->buddy()->objectName(), "cbnumerochamprecherche");
    EXPECT_EQ(valueLabel->buddy()->objectName(), "ezonevalrecherche");
}

} // namespace
