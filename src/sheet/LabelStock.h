// A label stock of the template library: one sheet or roll product mapped to the sheet geometry.
#pragma once

#include <string>
#include <vector>

namespace tessaly::sheet {

// The outline of one label inside its cell; the cell is the outline's bounding box.
enum class LabelShape { Rectangle = 0, Round = 1, Ellipse = 2, Disc = 3 };

struct LabelOutline {
    LabelShape shape = LabelShape::Rectangle;
    double cornerRadius = 0;   // rectangle: radius of its corners; disc: its outer radius
    double holeRadius = 0;     // disc only: the radius of the centre hole
};

// All lengths in millimetres.
struct LabelStock {
    std::string brand;
    std::string part;
    std::string descriptionEn;
    std::string descriptionFr;
    std::string paper;          // named paper size ("A4", "US-Letter") or "Other"
    LabelOutline outline;
    double labelWidth = 0;      // bounding box of the outline
    double labelHeight = 0;
    double pageWidth = 0;
    double pageHeight = 0;
    double outerMarginX = 0;    // left edge of the first column
    double outerMarginY = 0;    // top edge of the first row
    double gapX = 0;
    double gapY = 0;
    int columns = 1;            // as the template gives them, not as the sheet formulas would
    int rows = 1;
    double markupMargin = 0;    // the printable area's inset the template suggests
    bool roll = false;          // continuous media: the page is one label length
    bool builtIn = false;       // one of the 36 stocks the program always offers
    std::string equivalentOf;   // the part this one copies, when it is an alias
    std::string file;           // where it was read

    std::string Name() const { return brand.empty() ? part : brand + ' ' + part; }
    int LabelsPerSheet() const { return columns * rows; }
};

// A template the sheet model cannot hold exactly: listed with the reason, never printed wrong.
struct UnsupportedStock {
    std::string brand;
    std::string part;
    std::string file;
    std::string reason;
};

} // namespace tessaly::sheet
