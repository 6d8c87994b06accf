// The line page `tabdtligne` (thickness and colour of a line) and the frame page `tabcadre`
// (outline thickness and colour, fill on or off, fill colour and opacity) of the element panel.
// Each change writes its page back through the element panel (apply kinds 2 and 4).
#pragma once

#include "app/PanelControls.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace tessaly::document {
class TdtpLineShape;
class TdtpRectangleShape;
}

namespace tessaly::app {

class LinePage : public QWidget {
public:
    // `factor` gives the unit factor (25.4 in inches, else 1); `apply` writes the page back.
    LinePage(const std::function<QString(int)>& text, std::function<double()> factor, std::function<void()> apply,
             QWidget* parent = nullptr);
    ~LinePage() override;
    void LoadFromShape(const document::TdtpLineShape& shape);
    void ApplyToShape(document::TdtpLineShape& shape);

private:
    std::function<double()> FFactor;
    QLineEdit* FThickness;
    std::unique_ptr<ColourButton> FColour;
};

class FramePage : public QWidget {
public:
    FramePage(const std::function<QString(int)>& text, std::function<double()> factor, std::function<void()> apply,
              QWidget* parent = nullptr);
    ~FramePage() override;
    void LoadFromShape(const document::TdtpRectangleShape& shape);
    void ApplyToShape(document::TdtpRectangleShape& shape);

private:
    std::function<double()> FFactor;
    QLineEdit* FThickness;
    std::unique_ptr<ColourButton> FOutline;
    QCheckBox* FFill;
    std::unique_ptr<ColourButton> FFillColour;
    QSlider* FOpacity;
    QLabel* FOpacityLabel;
};

}  // namespace tessaly::app
