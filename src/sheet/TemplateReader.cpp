// Template XML to stocks: one Template node per product, its label node, markup and layouts.
#include "sheet/TemplateReader.h"

#include "sheet/StockDescriptions.h"
#include "sheet/StockGrid.h"
#include "sheet/TemplateLength.h"
#include "sheet/TextCase.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace tessaly::sheet {
namespace {

// Labels one file's layouts may place in all, counted across its templates.
constexpr long long MaxFileLabels = 1'000'000;

// Lengths beyond a ten-metre roll are damage, not stationery.
constexpr double MaxLength = 10000;

// A template value that cannot be used: the template is listed unsupported with this reason.
class BadTemplate : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

int LineOf(std::string_view text, std::ptrdiff_t offset)
{
    if (offset < 0)
        return 0;
    const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, std::ptrdiff_t(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// An absent attribute gives no value. A present one that does not parse, or lies beyond 10 m
// either way, throws and makes the template unsupported.
std::optional<double> OptionalLength(const pugi::xml_node& node, const char* name)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return std::nullopt;
    const auto value = ParseTemplateLength(attribute.value());
    if (!value || std::abs(*value) > MaxLength)
        throw BadTemplate(std::string("bad ") + name + " \"" + attribute.value() + '"');
    return value;
}

// A fallback only covers an absent attribute; a present but bad value still throws. Without a
// fallback, absence throws "no <name>".
double Length(const pugi::xml_node& node, const char* name, std::optional<double> fallback = std::nullopt)
{
    const auto value = OptionalLength(node, name);
    if (!value && !fallback)
        throw BadTemplate(std::string("no ") + name);
    return value ? *value : *fallback;
}

double PositiveLength(const pugi::xml_node& node, const char* name)
{
    const double value = Length(node, name);
    // Zero and negative lengths are refused. The message quotes the attribute as written.
    if (!(value > 0))
        throw BadTemplate(std::string("bad ") + name + " \"" + node.attribute(name).value() + '"');
    return value;
}

int Count(const pugi::xml_node& node, const char* name)
{
    const std::string_view text = node.attribute(name).value();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be an integer from 1 to MaxStockLabels. An absent attribute reads as
    // empty and is refused as bad "".
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > MaxStockLabels)
        throw BadTemplate(std::string("bad ") + name + " \"" + std::string(text) + '"');
    return value;
}

std::optional<PaperSize> FindPaper(const std::vector<PaperSize>& sizes, std::string_view id)
{
    // Ids compare ignoring case, and the first match wins.
    for (const PaperSize& size : sizes)
        if (SameTextIgnoringCase(size.id, id))
            return size;
    return std::nullopt;
}

void ReadPage(const pugi::xml_node& node, const std::vector<PaperSize>& sizes, LabelStock& stock)
{
    stock.paper = node.attribute("size").value();
    // Empty, "Other" and "roll" need explicit page width and height, and only "roll" marks the
    // stock a roll. Any other id must name a known paper size.
    if (stock.paper.empty() || SameTextIgnoringCase(stock.paper, "Other") || SameTextIgnoringCase(stock.paper, "roll")) {
        stock.roll = SameTextIgnoringCase(stock.paper, "roll");
        stock.pageWidth = PositiveLength(node, "width");
        stock.pageHeight = PositiveLength(node, "height");
        return;
    }
    const auto paper = FindPaper(sizes, stock.paper);
    if (!paper)
        throw BadTemplate("unknown paper size \"" + stock.paper + '"');
    // Stores the list's own spelling of the id, so "a4" becomes "A4".
    stock.paper = paper->id;
    stock.pageWidth = paper->width;
    stock.pageHeight = paper->height;
}

// The label node's outline and bounding box.
void ReadOutline(const pugi::xml_node& label, LabelStock& stock)
{
    const std::string_view kind = label.name();
    LabelOutline& outline = stock.outline;
    if (kind == "Label-rectangle") {
        stock.labelWidth = PositiveLength(label, "width");
        stock.labelHeight = PositiveLength(label, "height");
        // The corner radius is clamped to between 0 and half the shorter side. A negative "round"
        // gives square corners.
        outline.cornerRadius = std::clamp(Length(label, "round", 0.0), 0.0,
                                          std::min(stock.labelWidth, stock.labelHeight) / 2);
    } else if (kind == "Label-round") {
        outline.shape = LabelShape::Round;
        // A round label's box is its diameter both ways.
        stock.labelWidth = stock.labelHeight = 2 * PositiveLength(label, "radius");
    } else if (kind == "Label-ellipse") {
        outline.shape = LabelShape::Ellipse;
        stock.labelWidth = PositiveLength(label, "width");
        stock.labelHeight = PositiveLength(label, "height");
    } else {   // Label-cd: a disc, clipped to width x height for card-sized discs
        outline.shape = LabelShape::Disc;
        // For a disc, cornerRadius holds the disc's radius. The hole cannot exceed the disc.
        outline.cornerRadius = PositiveLength(label, "radius");
        outline.holeRadius = std::clamp(Length(label, "hole", 0.0), 0.0, outline.cornerRadius);
        // Width and height default to the diameter and are capped at it: radius 58.5 with height
        // 41 gives a 117 x 41 card. A negative value passes the min, so the check below is needed.
        stock.labelWidth = std::min(2 * outline.cornerRadius, Length(label, "width", 2 * outline.cornerRadius));
        stock.labelHeight = std::min(2 * outline.cornerRadius, Length(label, "height", 2 * outline.cornerRadius));
        if (!(stock.labelWidth > 0 && stock.labelHeight > 0))
            throw BadTemplate("bad width or height");
    }
}

pugi::xml_node LabelNode(const pugi::xml_node& templateNode)
{
    // The first child of a known shape, in document order, is the label; other children are
    // ignored.
    for (const pugi::xml_node& child : templateNode.children())
        for (const char* kind : {"Label-rectangle", "Label-round", "Label-ellipse", "Label-cd"})
            if (std::strcmp(child.name(), kind) == 0)
                return child;
    throw BadTemplate("no label of a known shape");
}

void ReadLayouts(const pugi::xml_node& label, LabelStock& stock, long long& labelBudget)
{
    std::vector<TemplateLayout> layouts;
    for (const pugi::xml_node& node : label.children("Layout")) {
        // nx and ny are required, while offsets and pitches default to 0.
        layouts.push_back({Count(node, "nx"), Count(node, "ny"), Length(node, "x0", 0.0), Length(node, "y0", 0.0),
                           Length(node, "dx", 0.0), Length(node, "dy", 0.0)});
        // The budget is charged before the grid is fitted, so an oversized file stops early. Once
        // it is negative it stays negative, and every later template with a layout is refused too.
        labelBudget -= static_cast<long long>(layouts.back().nx) * layouts.back().ny;
        if (labelBudget < 0)
            throw BadTemplate("too many labels in the file");
    }
    // A label without Layout children reaches FitStockGrid with an empty list and is refused with
    // "no layout".
    const StockGridFit fit =
        FitStockGrid(layouts, stock.labelWidth, stock.labelHeight, stock.pageWidth, stock.pageHeight);
    if (!fit.reason.empty())
        throw BadTemplate(fit.reason);
    stock.columns = fit.columns;
    stock.rows = fit.rows;
    stock.outerMarginX = fit.marginX;
    stock.outerMarginY = fit.marginY;
    stock.gapX = fit.gapX;
    stock.gapY = fit.gapY;
}

LabelStock ReadStock(const pugi::xml_node& node, const std::vector<PaperSize>& sizes, long long& labelBudget)
{
    LabelStock stock;
    stock.brand = node.attribute("brand").value();
    stock.part = node.attribute("part").value();
    // "_description" is preferred to "description". A missing French text is derived from the
    // English one.
    const pugi::xml_attribute description =
        node.attribute("_description") ? node.attribute("_description") : node.attribute("description");
    stock.descriptionEn = description.value();
    stock.descriptionFr = node.attribute("description-fr") ? node.attribute("description-fr").value()
                                                           : FrenchDescription(stock.descriptionEn);
    // Page and outline come first, because fitting the layouts needs both the page size and the
    // label size.
    ReadPage(node, sizes, stock);
    const pugi::xml_node label = LabelNode(node);
    ReadOutline(label, stock);
    if (const pugi::xml_node margin = label.child("Markup-margin"))
        stock.markupMargin = std::max(0.0, Length(margin, "size", 0.0));
    ReadLayouts(label, stock, labelBudget);
    return stock;
}

void ReadTemplate(const pugi::xml_node& node, std::string_view text, const std::string& fileName,
                  const std::vector<PaperSize>& sizes, long long& labelBudget, TemplateFile& file)
{
    const std::string brand = node.attribute("brand").value();
    const std::string part = node.attribute("part").value();
    const std::string where = fileName + ':' + std::to_string(LineOf(text, node.offset_debug()));
    // A template without a part is unsupported at once. One with "equiv" becomes an alias without
    // its sizes being read.
    if (part.empty()) {
        file.unsupported.push_back({brand, part, where, "no part"});
        return;
    }
    if (const pugi::xml_attribute equiv = node.attribute("equiv")) {
        file.aliases.push_back({brand, part, equiv.value(), where});
        return;
    }
    // Only BadTemplate is caught: the template is listed unsupported and the rest of the file goes
    // on loading.
    try {
        LabelStock stock = ReadStock(node, sizes, labelBudget);
        stock.file = where;
        file.stocks.push_back(std::move(stock));
    } catch (const BadTemplate& error) {
        file.unsupported.push_back({brand, part, where, error.what()});
    }
}

// Parses the text with line numbers in the error; no document when it is not well-formed.
bool Parse(std::string_view text, const std::string& fileName, pugi::xml_document& document, std::string& warning)
{
    // The size limit is checked before any parsing.
    if (text.size() > MaxTemplateFileBytes) {
        warning = fileName + ": the file is too large for a template file";
        return false;
    }
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result) {
        warning = fileName + ':' + std::to_string(LineOf(text, result.offset)) + ": " + result.description();
        return false;
    }
    return true;
}

} // namespace

std::vector<PaperSize> StandardPaperSizes()
{
    // Sizes in millimetres, portrait: width before height.
    return {{"A4", 210, 297},         {"US-Letter", 215.9, 279.4}, {"US-Legal", 215.9, 355.6},
            {"A3", 297, 420},         {"A5", 148, 210},            {"A6", 105, 148},
            {"US-Executive", 184.15, 266.7}};
}

TemplateFile ReadTemplateFile(std::string_view text, const std::string& fileName,
                              const std::vector<PaperSize>& paperSizes)
{
    TemplateFile file;
    pugi::xml_document document;
    if (!Parse(text, fileName, document, file.warning))
        return file;
    const pugi::xml_node root = document.document_element();
    // The root's name must match exactly, case included.
    if (std::strcmp(root.name(), "Glabels-templates") != 0) {
        file.warning = fileName + ':' + std::to_string(LineOf(text, root.offset_debug())) +
                       ": not a template file (its root is \"" + root.name() + "\")";
        return file;
    }
    // Labels all the file's layouts may place, so that a hostile file cannot keep the reader
    // busy for minutes: the whole library places about 40,000.
    long long labelBudget = MaxFileLabels;
    // Templates are read in document order and share one budget.
    for (const pugi::xml_node& node : root.children("Template"))
        ReadTemplate(node, text, fileName, paperSizes, labelBudget, file);
    return file;
}

std::vector<PaperSize> ReadPaperSizes(std::string_view text)
{
    std::vector<PaperSize> sizes;
    pugi::xml_document document;
    std::string warning;
    if (!Parse(text, "", document, warning))
        return sizes;
    // Entries with a missing, unparsable, non-positive or oversized length are dropped silently.
    // Ids are not checked, so among duplicates FindPaper uses the first. A file that does not
    // parse gives an empty list.
    for (const pugi::xml_node& node : document.document_element().children("Paper-size")) {
        const auto width = ParseTemplateLength(node.attribute("width").value());
        const auto height = ParseTemplateLength(node.attribute("height").value());
        if (width && height && *width > 0 && *height > 0 && *width <= MaxLength && *height <= MaxLength)
            sizes.push_back({node.attribute("id").value(), *width, *height});
    }
    return sizes;
}

} // namespace tessaly::sheet
