// A filled shape rendered with its effects at 150 DPI, for the effect tests.
#pragma once

#include "document/shapes/ShapesTestSupport.h"
#include "document/effects/EffectClasses.h"

#include <functional>
#include <memory>

namespace tessaly::document::test {

// A 30 × 20 mm area with one filled shape at (5, 5), 10 × 8 mm, rendered at 150 DPI.
struct Frame {
    Frame()
    {
        RegisterEffectClasses();
        root.SetBounds(0, 0, 30, 20);
        auto owned = std::make_unique<InkRectShape>();
        owned->Fill = 0xFF0000FF;
        owned->SetBounds(5, 5, 10, 8);
        shape = static_cast<InkRectShape*>(root.GetChild(root.AddChild(std::move(owned))));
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
    InkRectShape* shape = nullptr;
    TDeviceContext dc;
};

using TEffectFactory = std::function<std::unique_ptr<TdtpEffect>()>;

// A factory of effects of class T set up by `setup`, for tables of cases.
template <class T, class Setup>
TEffectFactory Make(Setup setup)
{
    return [setup] {
        auto effect = std::make_unique<T>();
        setup(*effect);
        return std::unique_ptr<TdtpEffect>(std::move(effect));
    };
}

}  // namespace tessaly::document::test
