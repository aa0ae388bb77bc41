#pragma once

#include "base/ProgressPanel.h"
#include "nvimage/BitImage.h"
#include "nvimage/Picture.h"
#include "nvimage/RegistrationList.h"

#include <QDialog>
#include <functional>
#include <memory>

class EditArea;
class IFCommon;
class QSpinBox;

namespace Ui {
class DlgNVBI;
}

// The NV bit image window: pictures become bit images, NVB files are saved and viewed, and up to ten
// of them are registered into the printer.
class DlgNVBI : public QDialog, public ProgressPanel {
    Q_OBJECT
public:
    // Asks for a picture file starting at the given path; empty when cancelled.
    using PictureChooser = std::function<QString(QWidget* parent, const QString& start)>;

    DlgNVBI(IFCommon& port, QWidget* parent = nullptr);
    ~DlgNVBI() override;

    void setPictureChooser(PictureChooser chooser) { m_choosePicture = std::move(chooser); }
    EditArea& editArea();

    void View_NVBIFiles();
    void Set_Status(const QString& text);
    void Draw_NVBIFile(const QString& name);

    void LstNVBIFile_Click();
    void CboSize_Click();
    void MnuFileOpen_Click();
    void MnuFileSave_Click();
    void MnuFileRegist_Click();
    void MnuSetPrint_Click();
    void CmdFileSet_Click();
    void LstRegData_Click();
    void CmdRUpDw_Click(int index);
    void CmdRegDel_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Closing while images are sent stops the registration (what is on its way goes out whole first),
    // and the window closes once it has stopped.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildConversionLevel();
    void connectControls();
    // Shows the registration list and the enable states of its buttons.
    void showRegistrationList();
    int selectedRegRow() const;
    void setPenEnabled(bool enabled);
    void applyConversion();
    // Scale a picture larger than the largest bit image down to fit, or crop it (Yes scales).
    PictureFit askFit(QSize picture);

    std::unique_ptr<Ui::DlgNVBI> m_ui;
    IFCommon& m_port;
    bool m_closeAfterRegistration = false;
    PictureChooser m_choosePicture;
    QString m_pictureStart;
    RegistrationList m_registration;
    QSpinBox* m_level = nullptr;
    bool m_placed = false;
};
