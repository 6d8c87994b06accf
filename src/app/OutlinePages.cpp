// The line and frame pages of the element panel.
#include "app/OutlinePages.h"

#include "document/core/Document.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tessaly::app {
namespace {

// Yields empty captions when no text function is given, so a page can still be built without
// interface texts.
QString Caption(const std::function<QString(int)>& text, int n) { return text ? text(n) : QString(); }

// Each setter of a page's shape records its own undo record; a page applies as one step.
template <class Shape, class Apply>
void AsOneStep(Shape& shape, Apply apply)
{
    // A shape outside any document has no undo stack, so its setters run without the surrounding
    // bracket.
    document::TdtpDocument* document = shape.Document();
    if (document) document->BeginUndo();
    apply();
    if (document) document->EndUndo();
}

}  // namespace

// Every edit runs `apply`, so each keystroke in the thickness box and each colour choice triggers
// it; the page itself writes the shape only in ApplyToShape.
LinePage::LinePage(const std::function<QString(int)>& text, std::function<double()> factor, std::function<void()> apply,
                   QWidget* parent)
    : QWidget(parent), FFactor(std::move(factor))
{
    setObjectName(QStringLiteral("tabdtligne"));
    auto* form = new QFormLayout(this);
    FThickness = NewNamedEdit(this, "edtepaisseurligne");
    form->addRow(NewNamedLabel(this, "labepaisseurligne", Caption(text, 22)), FThickness);
    // The chosen colour passed to the callback is ignored, because ApplyToShape reads it back from
    // the button.
    FColour = std::make_unique<ColourButton>(this, "colorligne1", [apply](std::uint32_t) { apply(); });
    form->addRow(NewNamedLabel(this, "labcouleurligne", Caption(text, 23)), FColour->Button());
    connect(FThickness, &QLineEdit::textChanged, this, apply);
}

LinePage::~LinePage() = default;

void LinePage::LoadFromShape(const document::TdtpLineShape& shape)
{
    // The stored width is shown in user units by dividing by FFactor(); for example, a width of 2
    // with a factor of 0.5 displays as 4.
    FThickness->setText(FormatGeneral(shape.LineWidth() / FFactor()));
    FColour->SetColour(shape.FillColor());  // a line is drawn as a filled outline
}

void LinePage::ApplyToShape(document::TdtpLineShape& shape)
{
    AsOneStep(shape, [&] {
        // Text that does not parse, such as an empty or half-typed entry, leaves the width
        // unchanged while the colour is still applied. With a factor of 0.5, typing 4 stores 2.0f.
        if (const std::optional<double> width = ParseLocaleNumber(FThickness->text()))
            shape.SetLineWidth(float(*width * FFactor()));
        shape.SetFillColor(FColour->Colour());
    });
}

FramePage::FramePage(const std::function<QString(int)>& text, std::function<double()> factor,
                     std::function<void()> apply, QWidget* parent)
    : QWidget(parent), FFactor(std::move(factor))
{
    setObjectName(QStringLiteral("tabcadre"));
    auto* form = new QFormLayout(this);
    FThickness = NewNamedEdit(this, "edtepaisseurlignecadre");
    form->addRow(NewNamedLabel(this, "labepaisseurcadre", Caption(text, 33)), FThickness);
    FOutline = std::make_unique<ColourButton>(this, "colorlignecadre", [apply](std::uint32_t) { apply(); });
    form->addRow(NewNamedLabel(this, "labcouleurcadre", Caption(text, 34)), FOutline->Button());
    FFill = new QCheckBox(Caption(text, 35), this);
    FFill->setObjectName(QStringLiteral("Chremplircadre"));
    form->addRow(FFill);
    FFillColour = std::make_unique<ColourButton>(this, "clcouleurremplissagecadre", [apply](std::uint32_t) { apply(); });
    form->addRow(NewNamedLabel(this, "labcouleurfondcadre", Caption(text, 36)), FFillColour->Button());
    FOpacity = NewAlphaSlider(this, "trbcadrefondtransparence");
    FOpacityLabel = NewNamedLabel(this, "labcadrefondtransparence", QStringLiteral("255"));
    auto* row = new QHBoxLayout;
    row->addWidget(FOpacity, 1);
    row->addWidget(FOpacityLabel);
    form->addRow(QStringLiteral("\u25D0"), row);
    connect(FThickness, &QLineEdit::textChanged, this, apply);
    // The clicked signal fires only on user clicks, not on setChecked, so LoadFromShape does not
    // trigger apply through this box.
    connect(FFill, &QCheckBox::clicked, this, apply);
    // The label follows the slider on every change, and each change also runs apply.
    connect(FOpacity, &QSlider::valueChanged, this, [this, apply](int value) {
        FOpacityLabel->setText(QString::number(value));
        apply();
    });
}

FramePage::~FramePage() = default;

void FramePage::LoadFromShape(const document::TdtpRectangleShape& shape)
{
    FThickness->setText(FormatGeneral(shape.OutlineWidth() / FFactor()));
    FOutline->SetColour(shape.OutlineColor());
    FFillColour->SetColour(shape.FillColor());
    FFill->setChecked(shape.UseFill());
    FOpacity->setValue(shape.FillAlpha());
    // The label is set directly because setValue emits nothing when the slider already holds that
    // value, which would leave the label stale.
    FOpacityLabel->setText(QString::number(shape.FillAlpha()));
}

void FramePage::ApplyToShape(document::TdtpRectangleShape& shape)
{
    // All five setters form one undo step, and an unparseable thickness skips only the outline
    // width.
    AsOneStep(shape, [&] {
        if (const std::optional<double> width = ParseLocaleNumber(FThickness->text()))
            shape.SetOutlineWidth(float(*width * FFactor()));
        shape.SetOutlineColor(FOutline->Colour());
        shape.SetFillColor(FFillColour->Colour());
        shape.SetUseFill(FFill->isChecked());
        shape.SetFillAlpha(FOpacity->value());
    });
}

}  // namespace tessaly::app
