// Screenshots of the design tab with each page of the element panel, for looking at them under
// xvfb (not a test):  design_panel_shots OUT_DIR WIDTH HEIGHT LANGUAGE(1 French, 2 English)
#include "app/DesignTab.h"
#include "app/DesignWorkspace.h"
#include "app/MainWindow.h"
#include "document/core/Document.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/CurvedTextShape.h"
#include "labelshapes/ExtendedTextShape.h"
#include "labelshapes/PictureShape.h"
#include "document/shapes/PolygonText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace tessaly;

namespace {

// Sets the bounds and hands ownership to the document. The returned pointer stays usable while the
// document holds the shape.
template <class Shape>
Shape* Add(document::TdtpDocument& doc, std::unique_ptr<Shape> shape, QRectF box)
{
    shape->SetBounds(float(box.x()), float(box.y()), float(box.width()), float(box.height()));
    Shape* raw = shape.get();
    doc.AddShape(std::move(shape));
    return raw;
}

void Select(document::TdtpDocument& doc, document::TdtpShape* shape)
{
    // Grouping the steps in BeginUpdate/EndUpdate makes the selection change one update.
    doc.BeginUpdate();
    doc.ClearSelection();
    shape->SetSelected(true);
    doc.SetFocusedShape(shape);
    doc.EndUpdate();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Fewer than four arguments exits with code 2 before any window is built.
    if (argc < 5)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    // atoi gives 0 for non-numeric arguments.
    const int width = atoi(argv[2]), height = atoi(argv[3]), language = atoi(argv[4]);
    QTemporaryDir folder;
    // A 236-byte record with the language at byte 4. It is written as TESSALY.PAR in the temporary
    // folder before the window is built on that folder.
    QByteArray record(236, '\0');
    record[0] = 3;
    record[1] = 'T';
    record[2] = 'L';
    record[3] = 'Y';
    record[4] = char(language);
    QFile par(folder.path() + QStringLiteral("/TESSALY.PAR"));
    par.open(QIODevice::WriteOnly);
    par.write(record);
    par.close();
    // The window's folder path ends with a slash.
    app::TForm1 window(folder.path() + QLatin1Char('/'));
    window.showWarning = [](const QString&, const QString&) {};
    window.RunStartup();
    window.resize(width, height);
    window.show();
    document::TdtpDocument& doc = window.Fdocument();
    doc.SetPageWidth(80);
    doc.SetPageHeight(50);
    auto text = std::make_unique<labelshapes::TdtpTexteetenduShape>();
    text->SetSource(values::ValueSource{1, 0, {}});
    // The text's box has zero size.
    auto* textShape = Add(doc, std::move(text), {4, 30, 0, 0});
    textShape->SetFontHeight(5);
    textShape->SetText(QStringLiteral("Prix 12,50 €"));
    auto barcode = std::make_unique<labelshapes::TdtpBarCodeShape>();
    barcode->SetInsertionDefaults();
    auto* barcodeShape = Add(doc, std::move(barcode), {4, 4, 44, 20});
    auto matrix = std::make_unique<labelshapes::TdtpBDatamatrixShape>();
    matrix->SetInsertionDefaults();
    auto* matrixShape = Add(doc, std::move(matrix), {55, 4, 15, 15});
    auto* line = Add(doc, std::make_unique<document::TdtpLineShape>(), {4, 42, 70, 2});
    auto frame = std::make_unique<document::TdtpRectangleShape>();
    frame->SetUseFill(false);
    frame->SetOutlineWidth(0.5f);
    auto* frameShape = Add(doc, std::move(frame), {1, 1, 78, 48});
    auto curved = std::make_unique<labelshapes::TdtpTextecourbeetenduShape>();
    curved->SetSource(values::ValueSource{1, 0, {}});
    curved->SetText(QStringLiteral("Courbe 2026"));
    curved->SetCurveAngle(40);
    auto* curvedShape = Add(doc, std::move(curved), {50, 22, 26, 10});
    auto memo = std::make_unique<document::TdtpPolygonMemo>();
    memo->SetFontHeightPoints(8);
    memo->SetText(QStringLiteral("Deux lignes\nde texte"));
    auto* memoShape = Add(doc, std::move(memo), {30, 30, 20, 10});
    auto picture = std::make_unique<labelshapes::TdtpBitmapShapeetendu>();
    picture->SetPictureKind(labelshapes::TdtpBitmapShapeetendu::FixedFile);
    auto* pictureShape = Add(doc, std::move(picture), {62, 30, 14, 12});
    const QString suffix = QStringLiteral("-%1-%2x%3.png").arg(language == 2 ? "en" : "fr").arg(width).arg(height);
    QDir().mkpath(out);
    // The scroll extent is recomputed before fitting the page in the viewport.
    window.designTab()->Fdocument()->UpdateScrollExtent();
    window.designTab()->Fdocument()->ZoomToPage();
    // The shots run inside the event loop, 300 ms after it starts.
    QTimer::singleShot(300, &app, [&] {
        const std::pair<const char*, document::TdtpShape*> pages[] = {
            {"text", textShape}, {"barcode", barcodeShape}, {"datamatrix", matrixShape},
            {"line", line}, {"frame", frameShape},
            {"curved", curvedShape}, {"memo", memoShape}, {"picture", pictureShape}};
        for (const auto& [name, shape] : pages) {
            // Each shape is selected and pending events are processed before the grab, so the
            // panel shows that shape's page.
            Select(doc, shape);
            QApplication::processEvents();
            window.grab().save(out + QLatin1Char('/') + QLatin1String(name) + suffix);
        }
        // quit ends exec, whose result becomes the exit code.
        app.quit();
    });
    return app.exec();
}
