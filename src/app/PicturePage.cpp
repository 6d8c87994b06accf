// The picture page of the element panel.
#include "app/PicturePage.h"

#include "app/PanelControls.h"
#include "document/core/Document.h"
#include "document/raster/RasterRegistry.h"
#include "labelshapes/PictureShape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaly::app {
namespace {

constexpr int kValueText = 26;            // "Valeur"
constexpr int kSelectPictureText = 68;    // "Sélectionner une image"
constexpr int kFieldText = 113;           // "Champs "
constexpr int kFolderText = 212;          // "Dossier de l image"
constexpr int kKeepProportionsText = 232;
constexpr int kCentreText = 233;
constexpr int kClickToChooseText = 234;   // "Cliquer pour selection l image"

using labelshapes::TdtpBitmapShapeetendu;

// A line edit with its "..." button on one row.
QWidget* WithButton(QWidget* parent, QLineEdit* edit, QPushButton* button)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(button);
    return row;
}

}  // namespace

PicturePage::PicturePage(const std::function<QString(int)>& text, std::function<void()> apply, QWidget* parent)
    : QWidget(parent), FText(text), FApply(std::move(apply))
{
    setObjectName(QStringLiteral("tabimageetendu"));
    // The lambda holds `text` by reference, so it is only used while the constructor runs;
    // captions are trimmed.
    const auto caption = [&text](int n) { return text ? text(n).trimmed() : QString(); };
    auto* layout = new QVBoxLayout(this);
    FKind = new QTabWidget(this);
    FKind->setObjectName(QStringLiteral("pcimagetype"));

    auto* fixedTab = new QWidget(FKind);
    fixedTab->setObjectName(QStringLiteral("tabimagevaleur"));
    auto* fixedForm = new QFormLayout(fixedTab);
    FPath = NewNamedEdit(fixedTab, "edcheminimage");
    QPushButton* pathButton = NewNamedButton(fixedTab, "btcheminimage", QStringLiteral("..."));
    pathButton->setToolTip(caption(kClickToChooseText));
    // The path row has no label of its own, so the edit and its button fill the form row.
    fixedForm->addRow(WithButton(fixedTab, FPath, pathButton));
    FKind->addTab(fixedTab, caption(kValueText));

    auto* fieldTab = new QWidget(FKind);
    fieldTab->setObjectName(QStringLiteral("tabimagechamp"));
    auto* fieldForm = new QFormLayout(fieldTab);
    // Combo index i stands for record field i + 1, both in `LoadFromShape` and in `ApplyToShape`.
    FField = NewNamedCombo(fieldTab, "combchampimage", NumberItems(1, 15));
    fieldForm->addRow(NewNamedLabel(fieldTab, "labchampimage", caption(kFieldText)), FField);
    FFolder = NewNamedEdit(fieldTab, "eddossierimage");
    QPushButton* folderButton = NewNamedButton(fieldTab, "btdossierimage", QStringLiteral("..."));
    fieldForm->addRow(NewNamedLabel(fieldTab, "labdossierimage", caption(kFolderText)),
                      WithButton(fieldTab, FFolder, folderButton));
    FKind->addTab(fieldTab, caption(kFieldText));
    layout->addWidget(FKind);

    FKeep = new QCheckBox(caption(kKeepProportionsText), this);
    FKeep->setObjectName(QStringLiteral("chkproportionimage"));
    FCentre = new QCheckBox(caption(kCentreText), this);
    FCentre->setObjectName(QStringLiteral("chkcentreimage"));
    FCentre->hide();   // stored, but it has no effect on the picture
    layout->addWidget(FKeep);
    layout->addWidget(FCentre);
    layout->addStretch();

    connect(pathButton, &QPushButton::clicked, this, &PicturePage::PictureChosen);
    connect(folderButton, &QPushButton::clicked, this, &PicturePage::FolderChosen);
    // The load flag is raised before the apply callback, which is expected to reach
    // `ApplyToShape`, where the flag is handed to the shape and cleared.
    connect(FPath, &QLineEdit::editingFinished, this, [this] {
        FLoadRequest = true;   // a typed path is read like a chosen one
        FApply();
    });
    // Every other control only writes back, without asking for the file to be read again.
    connect(FFolder, &QLineEdit::editingFinished, this, [this] { FApply(); });
    connect(FField, &QComboBox::currentIndexChanged, this, [this] { FApply(); });
    connect(FKind, &QTabWidget::currentChanged, this, [this] { FApply(); });
    connect(FKeep, &QCheckBox::clicked, this, [this] { FApply(); });
}

void PicturePage::PictureChosen()
{
    // When `choosePicture` or `chooseFolder` is set, it replaces the file dialog; an empty answer,
    // such as a cancelled dialog, changes nothing.
    const QString path = choosePicture ? choosePicture()
                                       : QFileDialog::getOpenFileName(this, FText ? FText(kSelectPictureText) : QString(),
                                                                      QString(), document::GraphicFilter());
    if (path.isEmpty())
        return;
    FPath->setText(path);
    FLoadRequest = true;
    FApply();
}

void PicturePage::FolderChosen()
{
    const QString folder = chooseFolder ? chooseFolder()
                                        : QFileDialog::getExistingDirectory(this, FText ? FText(kFolderText) : QString());
    if (folder.isEmpty())
        return;
    FFolder->setText(folder);
    FApply();
}

void PicturePage::LoadFromShape(const TdtpBitmapShapeetendu& shape)
{
    const bool field = shape.PictureKind() == TdtpBitmapShapeetendu::RecordField;
    // Tab 0 is the fixed file and tab 1 the record field, matching the tab order built above.
    FKind->setCurrentIndex(field ? 1 : 0);
    FPath->setText(field ? QString() : shape.PictureFile());
    // The field number is clamped to the combo's range: field 20 shows as 15, and field 0 as 1.
    FField->setCurrentIndex(field ? std::clamp(shape.FieldNumber(), 1, 15) - 1 : 0);
    FFolder->setText(field ? shape.PictureFolder() : QString());
    FKeep->setChecked(shape.KeepProportions());
    FCentre->setChecked(shape.Centre());
    // A freshly loaded shape carries no pending request to read its file again.
    FLoadRequest = false;
}

void PicturePage::ApplyToShape(TdtpBitmapShapeetendu& shape)
{
    document::TdtpDocument* document = shape.Document();
    // Every setter below, together with the picture reload and the resize, forms one undo step.
    if (document) document->BeginUndo();
    shape.SetKeepProportions(FKeep->isChecked());
    shape.SetCentre(FCentre->isChecked());
    // Only a newly chosen or typed file is read again (not a click on the proportions box).
    shape.SetLoadRequest(FLoadRequest);
    // The request is used once, so a later apply, for example from the proportions box, does not
    // read the file again.
    FLoadRequest = false;
    if (FKind->currentIndex() == 0) {
        // Checked before `SetPictureKind`, because afterwards the kind is always a fixed file.
        const bool wasField = shape.PictureKind() == TdtpBitmapShapeetendu::RecordField;
        shape.SetPictureKind(TdtpBitmapShapeetendu::FixedFile);
        shape.SetPictureFile(FPath->text());
        shape.SetFieldNumber(0);
        shape.SetPictureFolder(QString());
        if (wasField)
            shape.ShowPlaceholder(false);
        // Runs on every apply of the fixed tab; it receives the proportions setting already
        // written above.
        shape.LoadPicture(false, shape.KeepProportions());
    } else {
        shape.SetPictureKind(TdtpBitmapShapeetendu::RecordField);
        shape.SetPictureFile(QString());
        // The field number comes from the combo index plus one, in the range 1 to 15.
        shape.SetFieldNumber(FField->currentIndex() + 1);
        shape.SetPictureFolder(FFolder->text());
        shape.ShowPlaceholder(false);
    }
    // The resize comes after the kind branch, so it applies to the picture or placeholder that
    // branch just set.
    if (shape.KeepProportions())
        shape.AdjustToPicture();
    if (document) document->EndUndo();
}

}  // namespace tessaly::app
