// A PDF file that replaces its target only once whole: the sheets are written to a file of this
// run's own beside the target ("<target>.<pid>-XXXXXX.part", created new, never through a link)
// and renamed onto the target by Commit. Until then an older file of that name stays as it was;
// a run that fails or is dropped leaves nothing behind, and files of killed runs are removed when
// the next run on the same target starts.
#pragma once

#include "data/util/RunLeftovers.h"
#include "print/SheetSinks.h"

#include <QString>

namespace tessaly::print {

class PdfFileSink final : public SheetSink {
public:
    // Throws std::runtime_error ("cannot write <target>: <reason>") when the file cannot be made.
    explicit PdfFileSink(const QString& target, int dpi = 300, SheetPainter painter = {});
    // Without Commit, the run's file is removed.
    ~PdfFileSink() override;

    void PrintSheet(document::TdtpDocument& document, QSizeF sheetMm) override { sink_.PrintSheet(document, sheetMm); }
    float Dpm() const override { return sink_.Dpm(); }
    void SetWholeDots(bool wholeDots) { sink_.SetWholeDots(wholeDots); }
    int PageCount() const { return sink_.PageCount(); }

    // Ends the file and puts it in place of the target. Throws std::runtime_error ("cannot write
    // <target>: <reason>") when it could not be written whole, held no sheet or could not be renamed.
    void Commit();

private:
    QString target_;
    data::OwnedEntry part_;
    PdfSheetSink sink_;
    bool committed_ = false;
};

} // namespace tessaly::print
