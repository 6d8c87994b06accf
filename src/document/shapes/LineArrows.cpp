// Arrow heads of the line shape, built around the base B of the head (the tip T less the head
// length along the line): the body corners q and p beside B, the head's half width m across.
#include "document/shapes/LineArrows.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tessaly::document {
namespace {

const std::array<const char*, 7> kStyleNames{"NoArrow", "Arrow", "OpenArrow", "StealthArrow",
                                             "Diamond", "Oval", "Rectangle"};

struct EndFrame {
    QPointF T, s, n;  // tip, unit direction toward the tip, unit normal
    double w = 0;     // line width
    double h = 0;     // head length
    QPointF B, q, p, m;
};

// The chevron of an open head: the distance u its inner edge starts ahead of the base along the
// body, C the head's length per half width.
struct Chevron {
    double C = 0, u = 0;
};

Chevron OpenChevron(const EndFrame& f, double headWidth)
{
    Chevron c;
    c.C = 2 * f.h / headWidth;
    c.u = std::max(0.0, f.h - (std::sqrt(c.C * c.C + 1) + c.C / 2) * f.w);
    return c;
}

void AppendOpen(TdtpPointList& out, const EndFrame& f, double headWidth)
{
    const Chevron c = OpenChevron(f, headWidth);
    out.push_back(f.q);
    if (c.u > 0) {
        out.push_back(f.q + f.s * c.u);
        out.push_back(f.q - f.n * (c.u / c.C));
    }
    out.insert(out.end(), {f.B - f.m, f.T, f.B + f.m});
    if (c.u > 0) {
        out.push_back(f.p + f.n * (c.u / c.C));
        out.push_back(f.p + f.s * c.u);
    }
    out.push_back(f.p);
}

// As the open head, but each inner edge runs on a quarter arc from the body edge, u ahead of the
// base, to the barb: the arc rounds the corner the open head's inner edge and base make there.
void AppendStealth(TdtpPointList& out, const EndFrame& f, double headWidth, double pixelsPerMm)
{
    const Chevron c = OpenChevron(f, headWidth);
    const double across = headWidth / 2 - f.w / 2;
    out.push_back(f.q);
    if (c.u > 0 && across > 0) {
        const TdtpPointList arc = QuarterArcPoints(std::max(c.u, across) * pixelsPerMm);
        const QPointF corner = f.q + f.s * c.u - f.n * across, mirrored = f.p + f.s * c.u + f.n * across;
        for (size_t i = 0; i + 1 < arc.size(); ++i)
            out.push_back(corner + f.n * (across * arc[i].x()) - f.s * (c.u * arc[i].y()));
        out.insert(out.end(), {f.B - f.m, f.T, f.B + f.m});
        for (size_t i = arc.size() - 1; i-- > 0;)
            out.push_back(mirrored - f.n * (across * arc[i].x()) - f.s * (c.u * arc[i].y()));
    } else {
        out.insert(out.end(), {f.B - f.m, f.T, f.B + f.m});
    }
    out.push_back(f.p);
}

// An ellipse h long and the head's width across, centred half a head behind the tip; the points
// inside the line's body are left out.
void AppendOval(TdtpPointList& out, const EndFrame& f, double headWidth, double pixelsPerMm)
{
    const double a = f.h / 2, b = headWidth / 2;
    const QPointF centre = f.B + f.s * a;
    const TdtpPointList arc = QuarterArcPoints(std::max(a, b) * pixelsPerMm);
    const size_t n = arc.size() - 1;
    out.push_back(f.q);
    // From the back point round the q side to the tip, then round the p side back.
    for (size_t k = 1; k < 4 * n; ++k) {
        const size_t quadrant = k / n, i = k % n;
        const QPointF unit = quadrant == 0 ? QPointF(-arc[i].x(), arc[i].y())       // back to the q side
                             : quadrant == 1 ? QPointF(arc[n - i].x(), arc[n - i].y())  // q side to the tip
                             : quadrant == 2 ? QPointF(arc[i].x(), -arc[i].y())        // tip to the p side
                                             : QPointF(-arc[n - i].x(), -arc[n - i].y());  // p side to the back
        const double across = b * unit.y();  // positive toward q
        if (unit.x() < 0 && std::abs(across) <= f.w / 2)
            continue;
        out.push_back(centre + f.s * (a * unit.x()) - f.n * across);
    }
    out.push_back(f.p);
}

}  // namespace

QString ArrowStyleName(TdtpArrowStyle style)
{
    const size_t i = size_t(style);
    return QLatin1String(i < kStyleNames.size() ? kStyleNames[i] : kStyleNames[0]);
}

bool ParseArrowStyle(const QString& name, TdtpArrowStyle& style)
{
    for (size_t i = 0; i < kStyleNames.size(); ++i)
        if (name == QLatin1String(kStyleNames[i])) {
            style = TdtpArrowStyle(i);
            return true;
        }
    return false;
}

void AppendArrowEnd(TdtpPointList& out, QPointF tip, QPointF other, double lineWidth, const TdtpArrowHead& head,
                    double pixelsPerMm)
{
    const QPointF d = tip - other;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0) || !std::isfinite(length))
        return;
    EndFrame f;
    f.T = tip;
    f.s = d / length;
    f.n = QPointF(-f.s.y(), f.s.x());
    f.w = lineWidth;
    // A head no wider than the line is a flat end.
    const TdtpArrowStyle style = head.Width > lineWidth ? head.Style : TdtpArrowStyle::NoArrow;
    f.h = style == TdtpArrowStyle::NoArrow ? 0 : std::max(0.0, std::min(0.7 * length, head.Length));
    f.B = f.T - f.s * f.h;
    f.q = f.B - f.n * (f.w / 2);
    f.p = f.B + f.n * (f.w / 2);
    f.m = f.n * (head.Width / 2);
    const QPointF mid = f.B + f.s * (f.h / 2);
    switch (style) {
    case TdtpArrowStyle::NoArrow: out.insert(out.end(), {f.q, f.p}); break;
    case TdtpArrowStyle::Arrow: out.insert(out.end(), {f.q, f.B - f.m, f.T, f.B + f.m, f.p}); break;
    case TdtpArrowStyle::Diamond: out.insert(out.end(), {f.q, mid - f.m, f.T, mid + f.m, f.p}); break;
    case TdtpArrowStyle::Rectangle:
        out.insert(out.end(), {f.q, f.B - f.m, f.T - f.m, f.T + f.m, f.B + f.m, f.p});
        break;
    case TdtpArrowStyle::OpenArrow: AppendOpen(out, f, head.Width); break;
    case TdtpArrowStyle::StealthArrow: AppendStealth(out, f, head.Width, pixelsPerMm); break;
    case TdtpArrowStyle::Oval: AppendOval(out, f, head.Width, pixelsPerMm); break;
    }
}

}  // namespace tessaly::document
