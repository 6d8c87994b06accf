/*
 * Puts the current interface language on screen. Texts come by number from the shared language
 * object returned by CurrentInterfaceLanguage, and InterfaceTexts also reads the interface font
 * choice from that object's language file. ApplyInterfaceTexts walks three binding tables, finds
 * each control by object name in the window, and sets its caption, hint, combo list or composed
 * label; names not found there are skipped.
 */
#include "app/InterfaceTexts.h"

#include "lang/InterfaceFont.h"
#include "lang/InterfaceTextBindings.h"
#include "lang/UIText.h"

#include <QAbstractButton>
#include <QAction>
#include <QSignalBlocker>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace tessaly::app {
namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }
QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A tab page's caption is the tab's text in its tab widget.
bool setTabCaption(QWidget* page, const QString& text)
{
    // A QTabWidget holds its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent; a widget outside any tab widget is left unchanged.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs)
        return false;
    tabs->setTabText(tabs->indexOf(page), text);
    return true;
}

void setCaption(QObject* control, const QString& text)
{
    // Each control type gets its own setter; any other widget is taken as a possible tab page.
    if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        setTabCaption(widget, text);
}

void applyBinding(QObject* control, lang::TextProperty property, const QString& text)
{
    // Caption and menu item both set the visible text; a hint becomes the tooltip of a widget or
    // an action.
    switch (property) {
    case lang::TextProperty::Caption:
    case lang::TextProperty::MenuItem:
        setCaption(control, text);
        break;
    case lang::TextProperty::Hint:
        if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setToolTip(text);
        else if (auto* action = qobject_cast<QAction*>(control))
            action->setToolTip(text);
        break;
    }
}

} // namespace

void InterfaceTexts::load(const QString& programFolder)
{
    lang::CurrentInterfaceLanguage().Load(programFolder.toStdString());
}

void InterfaceTexts::setLanguage(int language) { lang::CurrentInterfaceLanguage().SetLanguage(language); }

QString InterfaceTexts::text(int n) const
{
    // Some original texts write an apostrophe doubled, as their source language quoted it; one
    // is shown.
    return fromUtf8(lang::CurrentInterfaceLanguage().Text(n)).replace(QStringLiteral("''"), QStringLiteral("'"));
}

QString InterfaceTexts::fontName() const
{
    const auto choice = lang::ChooseInterfaceFont(lang::CurrentInterfaceLanguage().LanguageFile());
    // An empty name stands for the choice of the system menu font.
    return choice.useSystemMenuFont ? QString() : fromUtf8(choice.name);
}

int InterfaceTexts::charset() const
{
    return lang::ChooseInterfaceFont(lang::CurrentInterfaceLanguage().LanguageFile()).charset;
}

void ApplyInterfaceTexts(QWidget* window, const InterfaceTexts& texts)
{
    for (const auto& binding : lang::InterfaceTextBindings()) {
        if (QObject* control = window->findChild<QObject*>(fromUtf8(binding.objectName)))
            applyBinding(control, binding.property, texts.text(binding.text));
    }
    for (const auto& binding : lang::InterfaceListBindings()) {
        if (auto* list = window->findChild<QComboBox*>(fromUtf8(binding.objectName))) {
            // The choice stays where it was: only the wording changes, nothing is written back.
            const QSignalBlocker quiet(list);
            // The old index is clamped to the new list: index 5 in a list that now has 3 items
            // becomes 2, no selection (-1) becomes 0, and an empty list leaves -1.
            const int current = list->currentIndex();
            list->clear();
            for (int n : binding.texts)
                list->addItem(texts.text(n));
            list->setCurrentIndex(current < 0 ? 0 : std::min(current, int(list->count()) - 1));
        }
    }
    for (const auto& binding : lang::KeyGeneratorLabelBindings()) {
        // These labels take a text composed from their binding instead of a single numbered text.
        if (auto* label = window->findChild<QLabel*>(fromUtf8(binding.objectName)))
            label->setText(fromUtf8(lang::ComposedLabelText(binding)));
    }
    // The article grid's titles are applied by the grid's model when it exists.
}

} // namespace tessaly::app
