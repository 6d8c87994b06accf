// The fonts of a PDF file: every glyph drawn is recorded with the character it stands for, and the
// file's end embeds each font once with only those glyphs, as a TrueType font made from their
// outlines (whatever the kind of the font), numbered in the order they were first drawn. A
// character map goes with each, so text can be searched and copied from the file.
#pragma once

#include <QFont>
#include <QRawFont>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessaly::print {

class PdfObjectFile;

class PdfFonts {
public:
    explicit PdfFonts(PdfObjectFile& file);
    ~PdfFonts();

    // A glyph as the content stream shows it.
    struct Code {
        const std::string* resource;   // the font's resource name
        char hex[5];                   // the glyph's code, four hex digits
        double width;                  // the advance the file gives it, in thousandths of the font size
    };
    // Records glyph `glyph` of `font` standing for `character` (0 when not known). `requested` is
    // the font the text asked for, which `font` is or stands in for.
    Code Use(const QRawFont& font, const QFont& requested, quint32 glyph, char32_t character);
    // "/F1 12 0 R …" for the resource dictionary: every font used so far.
    void AppendResources(std::string& out) const;
    // Writes every font used; the object numbers handed out earlier become valid.
    void Finish();

private:
    struct Face;
    Face& FaceOf(const QRawFont& font, const QFont& requested);

    PdfObjectFile& file_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<std::string, Face*> byKey_;
    Face* last_ = nullptr;   // the face of the font asked for last: a text asks glyph by glyph
    QRawFont lastFont_;
};

} // namespace tessaly::print
