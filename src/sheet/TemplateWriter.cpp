// Own stocks in the library's format, lengths in millimetres written to read back exactly.
#include "sheet/TemplateWriter.h"

#include "sheet/TemplateLength.h"

#include <pugixml.hpp>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tessaly::sheet {
namespace fs = std::filesystem;
namespace {

void SetLength(pugi::xml_node node, const char* name, double millimetres)
{
    // Written through FormatTemplateLength, so ParseTemplateLength reads back the same double.
    node.append_attribute(name) = FormatTemplateLength(millimetres).c_str();
}

struct LabelNodeText {
    const char* name;
    std::vector<std::pair<const char*, double>> lengths;
};

// The inverse of ReadOutline: a round label writes half its width as radius, and a disc writes
// cornerRadius as its radius together with its hole and clipped width and height.
LabelNodeText LabelNodeOf(const LabelStock& stock)
{
    const LabelOutline& o = stock.outline;
    switch (o.shape) {
    case LabelShape::Round:
        return {"Label-round", {{"radius", stock.labelWidth / 2}}};
    case LabelShape::Ellipse:
        return {"Label-ellipse", {{"width", stock.labelWidth}, {"height", stock.labelHeight}}};
    case LabelShape::Disc:
        return {"Label-cd",
                {{"radius", o.cornerRadius}, {"hole", o.holeRadius}, {"width", stock.labelWidth},
                 {"height", stock.labelHeight}}};
    case LabelShape::Rectangle:
        break;
    }
    // Rectangles leave the switch and are written here, with "round" present even when it is 0.
    return {"Label-rectangle", {{"width", stock.labelWidth}, {"height", stock.labelHeight}, {"round", o.cornerRadius}}};
}

pugi::xml_node AppendLabel(pugi::xml_node parent, const LabelStock& stock)
{
    const LabelNodeText text = LabelNodeOf(stock);
    pugi::xml_node label = parent.append_child(text.name);
    label.append_attribute("id") = "0";
    for (const auto& [name, length] : text.lengths)
        SetLength(label, name, length);
    return label;
}

} // namespace

std::string TemplateFileText(const LabelStock& stock)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node node = document.append_child("Glabels-templates").append_child("Template");
    node.append_attribute("brand") = stock.brand.c_str();
    node.append_attribute("part") = stock.part.c_str();
    // "Other" makes the reader take the page width and height from this node's own attributes.
    node.append_attribute("size") = "Other";
    SetLength(node, "width", stock.pageWidth);
    SetLength(node, "height", stock.pageHeight);
    node.append_attribute("description") = stock.descriptionEn.c_str();
    if (!stock.descriptionFr.empty())
        node.append_attribute("description-fr") = stock.descriptionFr.c_str();
    pugi::xml_node label = AppendLabel(node, stock);
    // The margin node is written only for a positive margin.
    if (stock.markupMargin > 0)
        SetLength(label.append_child("Markup-margin"), "size", stock.markupMargin);
    // One Layout holds the whole grid. Pitch is label plus gap, the inverse of FitStockGrid's gap
    // = pitch - label, so a negative gap writes a pitch shorter than the label.
    pugi::xml_node layout = label.append_child("Layout");
    layout.append_attribute("nx") = stock.columns;
    layout.append_attribute("ny") = stock.rows;
    SetLength(layout, "x0", stock.outerMarginX);
    SetLength(layout, "y0", stock.outerMarginY);
    SetLength(layout, "dx", stock.labelWidth + stock.gapX);
    SetLength(layout, "dy", stock.labelHeight + stock.gapY);
    std::ostringstream out;
    // Indented by two spaces, encoded as UTF-8.
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

std::string TemplateFileName(const LabelStock& stock)
{
    // Every character other than letters, digits, '-' and '.' becomes '_': brand "My Co" and part
    // "L 7160" give "My_Co-L_7160". Each byte of a multibyte character is replaced on its own.
    std::string name = stock.brand.empty() ? stock.part : stock.brand + '-' + stock.part;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            c = '_';
    // A leading "stock" keeps the name from being empty or hidden: ".x" becomes "stock.x".
    if (name.empty() || name.front() == '.')
        name.insert(0, "stock");
    return name + ".template";
}

fs::path SaveOwnStock(const fs::path& folder, const LabelStock& stock)
{
    // Stocks whose names clean to the same text share one file, and the later save replaces the
    // earlier.
    const fs::path target = folder / TemplateFileName(stock);
    const fs::path temporary = folder / (TemplateFileName(stock) + ".tmp");
    std::error_code error;
    // A failure here is ignored; it shows up as the temporary file failing to open.
    fs::create_directories(folder, error);
    {
        // Writing to a temporary file and renaming it means the target never holds half a file.
        // Closing before the check makes flush errors count.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << TemplateFileText(stock);
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            throw std::runtime_error("cannot write " + target.string());
        }
    }
    // std::filesystem::rename replaces an existing target. On failure the temporary file is
    // removed, and the error of that removal is not reported.
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        throw std::runtime_error("cannot write " + target.string());
    }
    return target;
}

} // namespace tessaly::sheet
