// A filled rectangle shape and a 150 DPI render of it with its effects, for the effect tests.
#pragma once

#include "document/core/EffectShape.h"
#include "document/effects/EffectClasses.h"

#include <QPainter>

#include <memory>

namespace tessaly::document::test {

class FilledShape : public TdtpEffectShape {
public:
    QString ClassName() const override { return QStringLiteral("FilledShape"); }
    bool PaintsWithCanvas() const override { return true; }
    void PaintCanvas(QPainter& canvas, const TDeviceContext&) override
    {
        canvas.fillRect(QRectF(0, 0, DocWidth(), DocHeight()), QColor::fromRgba(Fill));
    }
    QRgb Fill = 0xFF0000FF;
};

// A 30 × 20 mm area with one filled shape at (5, 5), 10 × 8 mm, rendered at 150 DPI.
struct Frame {
    Frame()
    {
        RegisterEffectClasses();
        root.SetBounds(0, 0, 30, 20);
        auto owned = std::make_unique<FilledShape>();
        owned->SetBounds(5, 5, 10, 8);
        shape = static_cast<FilledShape*>(root.GetChild(root.AddChild(std::move(owned))));
        dc.Device = TDeviceType::dtPrinter;
        dc.DeviceDpm = dc.RenderDpm = kDpm150;
    }
    template <class T>
    T* Add(std::unique_ptr<T> effect)
    {
        T* raw = effect.get();
        shape->AddEffect(std::move(effect));
        return raw;
    }
    // Straight ARGB pixels of the area.
    QImage Render()
    {
        shape->FreeCache();
        // Whole pixels at exactly 150 DPI, so that the cache is copied pixel for pixel.
        const int width = int(std::lround(30 * kDpm150)), height = int(std::lround(20 * kDpm150));
        QImage target(width, height, QImage::Format_ARGB32_Premultiplied);
        target.fill(0);
        RenderShape(root, target, QRectF(0, 0, width / kDpm150, height / kDpm150), true, dc);
        return target.convertToFormat(QImage::Format_ARGB32);
    }
    // The shape's own pixel rectangle in the render (5 mm is 29.5 pixels: the edge pixel is half covered).
    static QRect ShapePixels() { return QRect(QPoint(30, 30), QPoint(88, 76)); }

    TdtpShape root;
    FilledShape* shape = nullptr;
    TDeviceContext dc;
};

template <class IsInk>
QRect InkBox(const QImage& image, IsInk isInk)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y)))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

}  // namespace tessaly::document::test
