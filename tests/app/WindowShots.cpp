// Screenshots of the main window's tabs and its dialogs (not a test):
// window_shots OUT_FOLDER WIDTH HEIGHT LANGUAGE (1 French, 2 English).
#include "app/MainWindow.h"
#include "app/TempFolder.h"
#include "document/core/Document.h"
#include "document/core/Shape.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Any other argument count exits with code 2.
    if (argc != 5)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    // For example, 1280 800 2 gives "_1280x800_en"; any language argument not starting with '2'
    // gives "fr".
    const QString tag = QStringLiteral("_%1x%2_%3").arg(width).arg(height).arg(argv[4][0] == '2' ? "en" : "fr");
    TempFolder folder;
    // Byte 4 holds the language number; the file is written before the window is built on this
    // folder.
    QByteArray record(236, '\0');
    record[4] = char(std::atoi(argv[4]));
    folder.write("TESSALY.PAR", record);
    tessaly::app::TForm1 window(folder.path());
    // Silenced so that no warning box blocks the run.
    window.showWarning = [](const QString&, const QString&) {};
    window.RunStartup();
    window.resize(width, height);
    window.show();
    // The export tab shows a barcode rather than an empty image.
    if (auto* type = window.findChild<QComboBox*>("exportcombcb1type"))
        type->setCurrentText(QStringLiteral("Code128B"));
    if (auto* shown = window.findChild<QCheckBox*>("exportchcb1affichertexte"))
        shown->setChecked(true);
    if (auto* value = window.findChild<QLineEdit*>("exportEvaleurCodeBarre"))
        value->setText(QStringLiteral("TESSALY-2026"));
    auto* tabs = window.findChild<QTabWidget*>("pcprincipal");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Events are processed so the tab is laid out and painted before it is grabbed.
        QApplication::processEvents();
        window.grab().save(out + tabs->widget(i)->objectName() + tag + QStringLiteral(".png"));
    }
    // Each dialog that is a child of the window is shown, grabbed and hidden again, one at a time.
    for (QDialog* dialog : window.findChildren<QDialog*>()) {
        dialog->show();
        QApplication::processEvents();
        dialog->grab().save(out + dialog->objectName() + tag + QStringLiteral(".png"));
        dialog->hide();
    }
    // The question asked before a changed label is dropped; cancelled, so the window stays.
    auto shape = std::make_unique<tessaly::document::TdtpShape>();
    shape->SetBounds(1, 2, 3, 4);
    window.Fdocument().AddShape(std::move(shape));
    // `close` below blocks in the modal question. This timer fires inside that modal loop, saves
    // the box and clicks Cancel so that `close` returns.
    QTimer::singleShot(200, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->grab().save(out + QStringLiteral("unsaved-label") + tag + QStringLiteral(".png"));
            box->button(QMessageBox::Cancel)->click();
        }
    });
    // The document is changed, so closing asks first; after Cancel the program returns 0 without
    // entering the event loop.
    window.close();
    return 0;
}
