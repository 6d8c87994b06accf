// The picture page `tabimageetendu` of the element panel: a fixed picture file ("Valeur") or the
// record field naming the file and the folder it is in ("Champs"), and "Conserver les
// proportions". Each change writes the page back through the element panel (apply kind 6).
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace tessaly::labelshapes { class TdtpBitmapShapeetendu; }

namespace tessaly::app {

class PicturePage : public QWidget {
public:
    // `apply` writes the page back (the element panel's apply kind 6).
    PicturePage(const std::function<QString(int)>& text, std::function<void()> apply, QWidget* parent = nullptr);

    void LoadFromShape(const labelshapes::TdtpBitmapShapeetendu& shape);
    void ApplyToShape(labelshapes::TdtpBitmapShapeetendu& shape);

    // The picture and folder choosers (file and folder dialogs unless replaced, as tests do).
    std::function<QString()> choosePicture, chooseFolder;

private:
    void PictureChosen();
    void FolderChosen();

    std::function<QString(int)> FText;
    std::function<void()> FApply;
    bool FLoadRequest = false;   // a file was chosen or typed since the last write-back
    QTabWidget* FKind;
    QLineEdit* FPath;
    QComboBox* FField;
    QLineEdit* FFolder;
    QCheckBox* FKeep;
    QCheckBox* FCentre;
};

}  // namespace tessaly::app
