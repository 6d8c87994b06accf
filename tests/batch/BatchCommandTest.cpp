// tessaly-batch driven as a user would: a program folder and a project made here, the
// executable run on them, its PNG output read back with ZXing-C++ and its exit status checked.
#include "BatchFixture.h"

#include "labelshapes/ExtendedTextShape.h"

#include <QRegularExpression>

#include <limits>

namespace tessaly::batch {
namespace {

TEST_F(BatchCommand, DatabaseRunFromImportedCsvToPng)
{
    // The CSV lines are article and quantity, so A100 twice and B200 once make three labels.
    const QString project = MakeProject(true);
    WriteFile("articles.csv", "A100,2\nB200,1\n");
    // The window's scratch folder must survive the run.
    ASSERT_TRUE(QDir(Prog()).mkpath("tempsv"));
    // This file in the window's scratch folder must still hold its content after the run.
    WriteFile("prog/tempsv/sv1.tp", "in use");

    const Outcome r = Run({project, "--import", Path("articles.csv"), "--png", Path("png")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();

    const QImage first(Path("png/sheet-0001.png"));
    const QImage second(Path("png/sheet-0002.png"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_FALSE(QFile::exists(Path("png/sheet-0003.png")));
    EXPECT_EQ(first.width(), 709);   // 60 mm at 11.811024 pixels per mm
    // Each sheet holds two labels, one per half, decoded separately. Three labels fill sheet 1 and
    // the top of sheet 2, leaving its lower half blank and no third sheet.
    const int half = first.height() / 2;
    EXPECT_EQ(Decode(first.copy(0, 0, first.width(), half)), "A100");
    EXPECT_EQ(Decode(first.copy(0, half, first.width(), half)), "A100");
    EXPECT_EQ(Decode(second.copy(0, 0, second.width(), half)), "B200");
    EXPECT_EQ(Decode(second.copy(0, half, second.width(), half)), "<not decoded>");

    QFile scratch(Prog() + "tempsv/sv1.tp");
    ASSERT_TRUE(scratch.open(QIODevice::ReadOnly));
    EXPECT_EQ(scratch.readAll(), "in use");
}

// Under cron or a service XDG_RUNTIME_DIR is unset and Qt warns about it on every start:
// standard error holds the tool's own lines only, unless --verbose asks for Qt's as well.
TEST_F(BatchCommand, StandardErrorHoldsOnlyTheToolsOwnMessages)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    // Start and Finish are used instead of Run so that the process gets the environment without
    // XDG_RUNTIME_DIR.
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        Start(process, arguments);
        return Finish(process);
    };
    const QString project = MakeProject(false);

    Outcome r = run({project, "--png", Path("png")});
    EXPECT_EQ(r.status, 0);
    // Even with the variable unset, a successful run leaves standard error empty.
    EXPECT_EQ(r.errors, "");

    // A missing project fails with status 3, and every line written to standard error begins with
    // the tool's name.
    r = run({Path("missing.tly"), "--png", Path("png")});
    EXPECT_EQ(r.status, 3);
    const QStringList lines = r.errors.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("tessaly-batch: ")) << line.toStdString();

    r = run({project, "--verbose", "--png", Path("png")});
    EXPECT_EQ(r.status, 0);
    // Only with --verbose does Qt's warning about the unset variable reach standard error.
    EXPECT_TRUE(r.errors.contains("XDG_RUNTIME_DIR")) << r.errors.toStdString();
}

TEST_F(BatchCommand, LabelsModeStartsAtTheGivenCell)
{
    // Two labels start from the second cell. Cell 1 of sheet 1 stays blank, the first label fills
    // its lower half, and the second fills the top of sheet 2. At --dpm 8, the 60 mm width is 480
    // pixels.
    const Outcome r = Run({MakeProject(false), "--mode", "labels", "--count", "2", "--start", "2", "--png",
                           Path("png"), "--dpm", "8", "--fine"});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QImage first(Path("png/sheet-0001.png"));
    const QImage second(Path("png/sheet-0002.png"));
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(first.width(), 480);
    const int half = first.height() / 2;
    EXPECT_EQ(Decode(first.copy(0, 0, first.width(), half)), "<not decoded>");
    EXPECT_EQ(Decode(first.copy(0, half, first.width(), half)), "FIX1");
    EXPECT_EQ(Decode(second.copy(0, 0, second.width(), half)), "FIX1");
}

TEST_F(BatchCommand, PagesModeWritesOnePdfPagePerSheet)
{
    const Outcome r = Run({MakeProject(false), "--sheets", "3", "--pdf", Path("out.pdf")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    QFile pdf(Path("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The pattern counts page objects but not the /Pages tree node, whose letter after Page is s.
    // There must be one page per sheet and no .part file left beside the output.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")), 3);
    EXPECT_EQ(QDir(root.path()).entryList({"out.pdf*.part"}, QDir::Files), QStringList());
}

TEST_F(BatchCommand, FailuresGiveTheirStatusAndNoOutput)
{
    const QString fixed = MakeProject(false);
    const QString fromField = MakeProject(true, "field.tly");
    // Three hundred 'x' bytes are not a project the tool can open.
    WriteFile("damaged.tly", QByteArray(300, 'x'));
    WriteFile("empty.csv", "");
    struct Case {
        QStringList args;
        int status;
        const char* message;
    };
    // Status by failure class, as these cases show: 2 for no project argument, 3 for a missing or
    // unreadable project, 4 for data that yields no records or cannot be imported, 5 for a start
    // label out of range, and 6 for an unknown printer, whose name is echoed.
    const Case cases[] = {
        {{"--pdf", Path("o.pdf")}, 2, "no project"},
        {{Path("missing.tly"), "--pdf", Path("o.pdf")}, 3, "not found"},
        {{Path("damaged.tly"), "--pdf", Path("o.pdf")}, 3, "cannot open project"},
        {{fromField, "--pdf", Path("o.pdf")}, 4, "holds no record"},
        {{fixed, "--import", Path("nothing.csv"), "--pdf", Path("o.pdf")}, 4, "cannot import"},
        {{fixed, "--import", Path("empty.csv"), "--mode", "database", "--pdf", Path("o.pdf")}, 4, "holds no record"},
        {{fixed, "--mode", "labels", "--start", "3", "--pdf", Path("o.pdf")}, 5, "start label"},
        {{fromField, "--start", "0", "--pdf", Path("o.pdf")}, 5, "start label"},
        {{fixed, "--printer", "No Such Printer 42"}, 6, "No Such Printer 42"},
    };
    for (const Case& c : cases) {
        const Outcome r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << "\n" << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(c.message)) << r.errors.toStdString();
        // No failing case may create the output file.
        EXPECT_FALSE(QFile::exists(Path("o.pdf")));
    }
}

TEST_F(BatchCommand, DamagedFilesAreRefused)
{
    QFile whole(MakeProject(false));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The first half of a valid project file is refused as unreadable, with status 3.
    WriteFile("truncated.tly", whole.readAll().left(int(whole.size() / 2)));
    Outcome r = Run({Path("truncated.tly"), "--pdf", Path("o.pdf")});
    EXPECT_EQ(r.status, 3) << r.errors.toStdString();

    // An article table of 64 identical bytes cannot be read. The run fails with status 4 before
    // any sheet is written, and the file keeps its exact bytes.
    WriteFile("prog/article.dbf", QByteArray(64, '\x03'));
    r = Run({MakeProject(true), "--png", Path("png")});
    EXPECT_EQ(r.status, 4) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains("cannot read the article table")) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("png/sheet-0001.png")));
    QFile table(Prog() + "article.dbf");   // a damaged table is never rewritten
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(table.readAll(), QByteArray(64, '\x03'));
}

// Sheet lengths no window saves (not a number, none, negative, endless) make a damaged project:
// printing it would give blank pages.
TEST_F(BatchCommand, DegenerateSheetLayoutIsADamagedProject)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        LayoutChange change;
        const char* message;
    };
    const Case cases[] = {
        {"every length NaN", [&](project::LayoutRecord& r) {
             r.pageWidth = r.pageHeight = r.labelWidth = r.labelHeight = nan;
             r.outerMarginX = r.outerMarginY = r.gapX = r.gapY = nan;
         }, "the label width is not a positive number"},
        {"label height 0", [](project::LayoutRecord& r) { r.labelHeight = 0; }, "the label height"},
        {"negative page width", [](project::LayoutRecord& r) { r.pageWidth = -60; }, "the page width"},
        {"infinite gap", [&](project::LayoutRecord& r) { r.gapY = infinity; }, "the gap Y"},
        {"negative margin", [](project::LayoutRecord& r) { r.outerMarginX = -1; }, "the outer margin X"},
        {"page of 400 inches", [](project::LayoutRecord& r) { r.unit = 2; r.pageHeight = 400; }, "longer than"},
    };
    for (const Case& c : cases) {
        // Each case must fail as a damaged project with status 3, carry both the general message
        // and the case's own message, and leave no output file.
        const Outcome r = Run({MakeProject(false, "layout.tly", c.change), "--pdf", Path("o.pdf")});
        EXPECT_EQ(r.status, 3) << c.name << "\n" << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains("sheet layout is damaged")) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(c.message)) << c.name << "\n" << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(Path("o.pdf")));
    }
}

// A text sized to its content with a font 100 m high fits each label in a few measures: twenty
// labels print at once instead of in minutes.
TEST_F(BatchCommand, HugeAutoSizedTextPrints)
{
    document::TdtpDocument label;
    label.SetUndoEnabled(false);
    label.SetPageWidth(60);
    label.SetPageHeight(30);
    auto text = std::make_unique<labelshapes::TdtpTexteetenduShape>();
    text->SetText(QStringLiteral("Tessaly 0123"));
    text->SetBounds(2, 2, 56, 6);
    text->SetAutoSize(true);
    // The font height is 100000 with auto size on, and the run must finish for both outputs. The
    // output paths become out--pdf and out--png.
    text->SetFontHeight(100000);
    label.Pages(0)->AddChild(std::move(text));
    const QString project = SaveProject(label, "huge.tly");
    for (const char* output : {"--pdf", "--png"}) {
        const Outcome r = Run({project, "--mode", "labels", "--count", "20", output, Path("out") + output});
        EXPECT_EQ(r.status, 0) << output << "\n" << r.errors.toStdString();
    }
    // Twenty labels at two per sheet end on sheet 10, so this file shows that the PNG run printed
    // them all.
    EXPECT_TRUE(QFile::exists(Path("out--png/sheet-0010.png")));
}

// A label whose texts name a font that does not exist prints as with the fallback face, names the
// font on one line of stderr however many texts use it, and still exits with 0.
TEST_F(BatchCommand, MissingFontPrintsWithTheFallbackAndIsNamedOnce)
{
    const auto project = [this](const QString& font, const QString& name) {
        document::TdtpDocument label;
        label.SetUndoEnabled(false);
        label.SetPageWidth(60);
        label.SetPageHeight(30);
        // Two texts and a barcode whose printed digits also use the font make three uses of one
        // font name.
        for (const float top : {2.0f, 9.0f}) {
            auto text = std::make_unique<labelshapes::TdtpTexteetenduShape>();
            text->SetText(QStringLiteral("Tessaly 0123"));
            text->SetFontName(font);
            text->SetBounds(2, top, 56, 6);
            label.Pages(0)->AddChild(std::move(text));
        }
        auto code = std::make_unique<labelshapes::TdtpBarCodeShape>();
        code->SetInsertionDefaults();
        barcode::TFontSpec digits = code->Barcode().ShowTextFont();
        digits.Name = font.toStdString();
        code->Barcode().SetShowTextFont(digits);
        code->SetBounds(2, 15, 56, 14);
        label.Pages(0)->AddChild(std::move(code));
        return SaveProject(label, name);
    };
    const Outcome missing =
        Run({project("Police Introuvable", "missing.tly"), "--mode", "labels", "--count", "1", "--png", Path("missing")});
    ASSERT_EQ(missing.status, 0) << missing.errors.toStdString();
    // A missing font is named exactly once, however many shapes use it, and the message names
    // Liberation Sans as the face used instead.
    EXPECT_EQ(missing.errors.count("Police Introuvable"), 1) << missing.errors.toStdString();
    EXPECT_EQ(missing.errors.count("not installed"), 1) << missing.errors.toStdString();
    EXPECT_TRUE(missing.errors.contains("Liberation Sans")) << missing.errors.toStdString();

    const Outcome fallback =
        Run({project("Liberation Sans", "fallback.tly"), "--mode", "labels", "--count", "1", "--png", Path("fallback")});
    ASSERT_EQ(fallback.status, 0) << fallback.errors.toStdString();
    EXPECT_FALSE(fallback.errors.contains("not installed")) << fallback.errors.toStdString();
    const QImage printed(Path("missing/sheet-0001.png"));
    ASSERT_FALSE(printed.isNull());
    // Pixel equality with a project that names Liberation Sans directly shows the missing font
    // prints exactly as the fallback. The barcode in the top half still decodes.
    EXPECT_EQ(printed, QImage(Path("fallback/sheet-0001.png")));
    EXPECT_EQ(Decode(printed.copy(0, 0, printed.width(), printed.height() / 2)), "1234567890");
}

TEST_F(BatchCommand, HelpDocumentsTheCommand)
{
    // The run must exit with status 0 and name every option on standard output. The last check
    // pastes the string macro TESSALY_BIN_DIR into the expected text at compile time.
    const Outcome r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--folder", "--mode", "--count", "--start", "--sheets", "--import", "--pdf", "--png",
                               "--dpm", "--printer", "--fine", "Exit status"})
        EXPECT_TRUE(r.out.contains(option)) << option;
    // The build tree's folder is writable and unmarked: the portable mode.
    EXPECT_TRUE(r.out.contains("Program folder without --folder: " TESSALY_BIN_DIR "/ (portable")) << r.out.toStdString();
}

} // namespace
} // namespace tessaly::batch
