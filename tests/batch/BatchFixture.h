// The program folder, project and runs of tessaly-batch that its tests share: a 60 x 60 mm
// sheet of two labels, a Code 39 barcode read back with ZXing-C++.
#pragma once

#define ZX_USE_UTF8 1
#include "data/csv/ImportSettings.h"
#include "document/core/Document.h"
#include "document/core/Page.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/LabelShapes.h"
#include "project/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <ZXing/ReadBarcode.h>
#include <functional>
#include <gtest/gtest.h>

namespace tessaly::batch {

struct Outcome {
    int status = -1;
    QString out;
    QString errors;
};

inline std::string Decode(const QImage& image, ZXing::BarcodeFormat format = ZXing::BarcodeFormat::Code39)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string("<not decoded>");
}

// A program folder with a 60 x 60 mm sheet of two 60 x 30 mm labels, one under the other; the
// label holds a Code 39 barcode of article field 1 (or a fixed value).
class BatchCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        labelshapes::RegisterLabelShapes();
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("prog"));
        data::ImportSettings settings;   // f1 from column 1, quantity from column 2
        settings.valid = true;
        settings.fieldColumn.fill(data::kNoColumn);
        settings.fieldColumn[0] = 0;
        settings.quantitySource = 1;
        ASSERT_TRUE(data::WriteImportSettings(Prog().toStdString(), settings));
    }

    QString Prog() const { return root.filePath("prog") + "/"; }

    // Import settings taking f1 and f2 from columns 1 and 2, one copy of each record.
    void WriteTwoFieldImportSettings()
    {
        data::ImportSettings settings;
        settings.valid = true;
        settings.fieldColumn.fill(data::kNoColumn);
        settings.fieldColumn[0] = 0;
        settings.fieldColumn[1] = 1;
        settings.quantitySource = data::kQuantityOne;
        ASSERT_TRUE(data::WriteImportSettings(Prog().toStdString(), settings));
    }
    QString Path(const QString& name) const { return root.filePath(name); }

    using LayoutChange = std::function<void(project::LayoutRecord&)>;

    QString MakeProject(bool fromField, const QString& name = "label.tly", const LayoutChange& change = {})
    {
        document::TdtpDocument label;
        label.SetUndoEnabled(false);
        label.SetPageWidth(60);
        label.SetPageHeight(30);
        auto shape = std::make_unique<labelshapes::TdtpBarCodeShape>();
        shape->SetInsertionDefaults();
        shape->SetText("FIX1");
        shape->SetTextAff("FIX1");
        if (fromField) {
            values::ValueSource source;
            source.valueType = 2;
            source.fieldNumber = 1;
            shape->SetSource(source);
            shape->SetTextAff("[*1*]");   // the designer shows the field's placeholder
        }
        shape->SetBounds(2, 2, 56, 26);
        label.Pages(0)->AddChild(std::move(shape));
        return SaveProject(label, name, change);
    }

    // `label` (60 x 30 mm) saved as project `name` with the two-label sheet, its layout record
    // passed through `change` when given.
    QString SaveProject(document::TdtpDocument& label, const QString& name, const LayoutChange& change = {})
    {
        sheet::SheetLayout layout;
        layout.pageWidth = 60;
        layout.pageHeight = 60;
        layout.labelWidth = 60;
        layout.labelHeight = 30;
        project::LayoutRecord record = project::MakeLayoutRecord(layout, 0, false);
        if (change)
            change(record);
        project::TBackupFile archive;
        const QString target = Path(name);
        const bool saved = project::SaveProject(
            root.filePath("maker").toStdString(), target.toStdString(),
            [&label](const std::filesystem::path& file) { label.SaveToFile(QString::fromStdString(file.string())); },
            record, archive);
        EXPECT_TRUE(saved);
        return target;
    }

    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Starts a run on the program folder, behind `wrapper` (setpriv, prlimit) when given.
    void Start(QProcess& process, QStringList arguments, QStringList wrapper = {})
    {
        arguments.prepend(Prog());
        arguments.prepend("--folder");
        arguments.prepend(QStringLiteral(TESSALY_BIN_DIR "/tessaly-batch"));
        wrapper += arguments;
        process.start(wrapper.takeFirst(), wrapper);
    }

    // The outcome of a started run; a run killed by a signal has the status -1.
    static Outcome Finish(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(120000));
        const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return {status, QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    Outcome Run(QStringList arguments, QStringList wrapper = {})
    {
        QProcess process;
        Start(process, std::move(arguments), std::move(wrapper));
        return Finish(process);
    }

    QTemporaryDir root;
};

} // namespace tessaly::batch
