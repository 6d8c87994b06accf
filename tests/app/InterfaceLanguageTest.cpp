// Every text a window shows is in the chosen language: the main window, its tabs and dialogs are
// walked widget by widget in English and in French, and no text of the other language is found.
#include "app/AboutBox.h"
#include "app/InterfaceTexts.h"
#include "app/MainWindow.h"
#include "app/Tfapercupage.h"
#include "app/Tfchangequantite.h"
#include "app/Tfcriterebase.h"
#include "lang/UITextTable.h"
#include "app/TempFolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using tessaly::app::TForm1;
namespace lang = tessaly::lang;

namespace {

// One text shown by a control, with the control's name to tell where it is.
struct ShownText {
    // The control's object name and the property read, joined by a dot, for example
    // "labdossier.text".
    QString where;
    QString text;
};

// Blank or whitespace-only texts are skipped, so empty captions never count as a language.
void addText(std::vector<ShownText>& out, const QObject* owner, const char* what, const QString& text)
{
    if (!text.trimmed().isEmpty())
        out.push_back({owner->objectName() + QLatin1Char('.') + QLatin1String(what), text});
}

void collectActions(std::vector<ShownText>& out, const QList<QAction*>& actions)
{
    for (const QAction* action : actions) {
        addText(out, action, "text", action->text());
        // A tooltip equal to the action's text is left out, so the same text is not reported
        // twice.
        if (action->toolTip() != action->text())
            addText(out, action, "toolTip", action->toolTip());
    }
}

// Only the horizontal header titles of the view's model are read; cell contents are data, not
// interface texts.
void collectItemView(std::vector<ShownText>& out, const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        addText(out, view, "header", model->headerData(c, Qt::Horizontal).toString());
}

// Captions, hints, titles, list items, tab texts, header titles and actions of every widget.
std::vector<ShownText> ShownTexts(const QWidget* root)
{
    std::vector<ShownText> out;
    // The root is walked too, not only its descendants, so a dialog's own title and tooltip are
    // checked.
    QList<const QWidget*> widgets{root};
    for (const QWidget* w : root->findChildren<QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        // Only top-level widgets get a window title read; a child's title is never shown.
        if (w->isWindow())
            addText(out, w, "windowTitle", w->windowTitle());
        addText(out, w, "toolTip", w->toolTip());
        collectActions(out, w->actions());
        // The casts are tried in order, and each widget matches at most one branch.
        if (auto* label = qobject_cast<const QLabel*>(w))
            addText(out, w, "text", label->text());
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            addText(out, w, "text", button->text());
        else if (auto* group = qobject_cast<const QGroupBox*>(w))
            addText(out, w, "title", group->title());
        else if (auto* edit = qobject_cast<const QLineEdit*>(w))
            addText(out, w, "placeholder", edit->placeholderText());
        else if (auto* tabs = qobject_cast<const QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                addText(out, w, "tab", tabs->tabText(i));
        } else if (auto* list = qobject_cast<const QComboBox*>(w)) {
            // An editable combo box's items are left out; only fixed item lists are checked.
            if (!list->isEditable())
                for (int i = 0; i < list->count(); ++i)
                    addText(out, w, "item", list->itemText(i));
        } else if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && !qobject_cast<const QHeaderView*>(w))
            collectItemView(out, view);
    }
    // Actions owned by the root but never added to a widget are reached here. An action already
    // collected above may appear twice, which only repeats its report.
    for (const QAction* action : root->findChildren<QAction*>())
        collectActions(out, {const_cast<QAction*>(action)});
    return out;
}

// Words that only one of the two languages uses; a text holding one is in that language.
const QStringList kFrenchWords = {"Valeur", "Champs", "Fermer", "Ouvrir", "Enregistrer", "Nouveau", "Quitter",
    "Annuler", "Imprimante", "Qualité", "Criteres", "Critères", "Generateur", "Générateur", "Feuilles", "Etiquettes",
    "étiquettes", "Largeur", "Hauteur", "Police", "Taille", "Couleur", "Texte", "Suivant", "Precedent", "Précédent",
    "Fichier", "Ligne", "Cadre", "Oui", "Non", "Aucun", "Aucune", "Ajouter", "Modifier", "Supprimer", "Retour",
    "Recherche", "Rechercher", "Séparateur", "Chemin", "Lancer", "Orientation", "Résultat", "Impression", "Normale",
    "Haute", "Basse", "Moyenne", "Brouillon", "Spécial", "Gras", "Italique", "Souligné", "Utilitaires", "Base"};
// Words are matched whole, case-sensitive, against the split text, so "Save" matches "Save file"
// but not "Saved".
const QStringList kEnglishWords = {"Value", "Fields", "Close", "Open", "Save", "New", "Quit", "Cancel", "Printer",
    "Quality", "Criteria", "Generator", "Sheets", "Labels", "Width", "Height", "Font", "Size", "Colour", "Color",
    "Text", "Next", "Previous", "File", "Line", "Frame", "Yes", "No", "Add", "Modify", "Delete", "Back", "Search",
    "Separator", "Path", "Start", "Result", "Printing", "Normal", "High", "Low", "Medium", "Draft", "Bold",
    "Italic", "Underline", "Utilities", "Cannot", "the", "and", "of", "Barcode", "Help", "Load"};

// Proper names, units and values that both languages show alike.
bool IsNeutral(const QString& text)
{
    // Only a whole text, trimmed, counts as neutral: "PDF" is skipped, "PDF file" is not.
    static const QStringList kNeutral = {"Tessaly", "OK", "mm", "Inch", "EAN", "ISBN", "UPC", "SSCC", "DataMatrix",
        "AND/OR", "AND", "OR", "PDF", "CSV", "Infos", "TEXT"};
    return kNeutral.contains(text.trimmed());
}

bool HoldsWordOf(const QString& text, const QStringList& words)
{
    // Splits on runs of characters that are neither word characters nor apostrophes: "Can't open
    // the file" gives Can't, open, the, file, which holds "the".
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[^\\w']+")), Qt::SkipEmptyParts);
    for (const QString& word : words)
        if (parts.contains(word))
            return true;
    return false;
}

// The texts of the other column of the table that differ from this column's: shown as they are,
// they betray a text taken from the wrong column or written into the code.
std::set<QString> OtherColumnTexts(int language)
{
    std::set<QString> texts;
    for (const lang::BuiltInText& t : lang::BuiltInTexts()) {
        const std::string_view mine = language == lang::kEnglish ? t.english : t.french;
        const std::string_view other = language == lang::kEnglish ? t.french : t.english;
        // Texts of two characters or fewer, texts that are empty in the other column and texts
        // alike in both columns are left out. "OK" in both columns is never a sign of the wrong
        // language.
        const QString text = QString::fromUtf8(other.data(), qsizetype(other.size())).trimmed();
        if (!other.empty() && other != mine && text.size() > 2)
            texts.insert(text);
    }
    return texts;
}

QStringList WrongLanguageTexts(const QWidget* root, int language)
{
    const QStringList& otherWords = language == lang::kEnglish ? kFrenchWords : kEnglishWords;
    const std::set<QString> otherTexts = OtherColumnTexts(language);
    std::set<QString> ownTexts; // the chosen column's own wording is right even where it looks foreign
    // Every built-in text of the chosen language, numbered from 1, is collected. A shown text
    // equal to one of them passes even when it holds a word of the other list.
    for (int n = 1; n <= lang::kBuiltInTextCount; ++n) {
        const std::string_view text = lang::UITextTable(n, language);
        ownTexts.insert(QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed());
    }
    // Accented letters are looked for only when the language is English, since French texts hold
    // them rightly.
    static const QRegularExpression kFrenchLetters(QStringLiteral("[éèêàçùâîôûÉÈ]"));
    QStringList wrong;
    for (const ShownText& shown : ShownTexts(root)) {
        // A doubled apostrophe is reported before the neutral and own-text checks, so even a text
        // from the right column is flagged for it.
        if (shown.text.contains(QStringLiteral("''")))
            wrong << shown.where + QStringLiteral(" (doubled apostrophe): ") + shown.text;
        if (IsNeutral(shown.text) || ownTexts.count(shown.text.trimmed()))
            continue;
        const bool frenchLetters = language == lang::kEnglish && shown.text.contains(kFrenchLetters);
        // A text is wrong when it has accents in English, holds a word of the other language, or
        // equals a text of the other column.
        if (frenchLetters || HoldsWordOf(shown.text, otherWords) || otherTexts.count(shown.text.trimmed()))
            wrong << shown.where + QStringLiteral(": ") + shown.text;
    }
    return wrong;
}

class InterfaceLanguage : public ::testing::TestWithParam<int> {
protected:
    // The parameter record must be written before the window is built, because RunStartup reads
    // the language from it.
    void SetUp() override
    {
        QByteArray record(236, '\0');
        record[4] = char(GetParam());
        folder.write("TESSALY.PAR", record);
        window = std::make_unique<TForm1>(folder.path());
        // Startup warnings are dropped so that no message box blocks the test.
        window->showWarning = [](const QString&, const QString&) {};
        window->RunStartup();
    }
    void TearDown() override
    {
        // The window goes first. The shared text table is then set back to French, so a test run
        // after this one does not inherit the English texts.
        window.reset();
        tessaly::app::InterfaceTexts().setLanguage(lang::kFrench);
    }
    std::function<QString(int)> text() const
    {
        // The lambda reads the shared table each time it is called, so it follows the language
        // RunStartup set.
        return [](int n) { return tessaly::app::InterfaceTexts().text(n); };
    }
    void expectOnlyChosenLanguage(const QWidget* root) const
    {
        const QStringList wrong = WrongLanguageTexts(root, GetParam());
        EXPECT_TRUE(wrong.isEmpty()) << root->objectName().toStdString() << " in language " << GetParam()
                                     << " shows:\n" << wrong.join(QLatin1Char('\n')).toStdString();
    }

    TempFolder folder;
    std::unique_ptr<TForm1> window;
};

TEST_P(InterfaceLanguage, MainWindowTabsAndDialogsShowOnlyTheChosenLanguage)
{
    expectOnlyChosenLanguage(window.get());
    // Dialogs set some texts when they are shown.
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        dialog->show();
        expectOnlyChosenLanguage(dialog);
        dialog->hide();
    }
}

TEST_P(InterfaceLanguage, StandaloneDialogsShowOnlyTheChosenLanguage)
{
    tessaly::app::Tfcriterebase criteria(text());
    // Only this dialog is shown before the check; the other two are checked as built.
    criteria.show();
    expectOnlyChosenLanguage(&criteria);
    tessaly::app::Tfapercupage preview(text());
    expectOnlyChosenLanguage(&preview);
    tessaly::app::Tfchangequantite quantity(text());
    expectOnlyChosenLanguage(&quantity);
    // Qt's own buttons speak the chosen language too.
    QDialog standard;
    standard.setObjectName("standard");
    // The button box is parented to the dialog, which owns and deletes it.
    new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel
                             | QDialogButtonBox::Close | QDialogButtonBox::Open | QDialogButtonBox::Save,
        &standard);
    expectOnlyChosenLanguage(&standard);
}

// The instances are named English and French, so a failure names its language rather than an
// index.
INSTANTIATE_TEST_SUITE_P(BothLanguages, InterfaceLanguage, ::testing::Values(lang::kEnglish, lang::kFrench),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == lang::kEnglish ? "English" : "French"; });

} // namespace
