// The NV bit image window and the file-name dialog as real widgets on the offscreen platform.

#include "app/Translations.h"
#include "base/AppState.h"
#include "base/Log.h"
#include "link/IFCommon.h"
#include "nvimage/DlgNVBI.h"
#include "nvimage/DlgNVFil.h"
#include "nvimage/EditArea.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "nvimage/Picture.h"
#include "support/FindChild.h"
#include "support/RecordingClock.h"
#include "support/ScriptedPrompts.h"
#include "support/SimulatedPrinter.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>

namespace {

struct Window {
    // The port is built from state, log, prompts and clock, so those four must stay declared
    // before it. The NVBI subfolder is made here because the stored images live there.
    explicit Window(bool special = false) : port(state, log, prompts, clock) {
        QDir(work.path()).mkdir(QStringLiteral("NVBI"));
        state.AppPath = work.path();
        state.SpecialMode = special;
    }
    // The window is made on demand, so a test can put files in place first.
    DlgNVBI& dialog() {
        // The first call builds and shows the window, and later calls return the same one. State,
        // language and files that matter at construction must therefore be set before the first
        // helper that reaches a widget.
        if (!m_dialog) {
            m_dialog = std::make_unique<DlgNVBI>(port);
            // Takes the place of the file chooser: each request notes the path it would start
            // from, and nextPicture is handed back as the choice. An empty nextPicture plays the
            // part of Cancel.
            m_dialog->setPictureChooser([this](QWidget*, const QString& start) {
                starts << start;
                return nextPicture;
            });
            m_dialog->show();
        }
        return *m_dialog;
    }
    // Goes through dialog(), so merely looking up a widget or action creates the window if it does
    // not exist yet.
    template <typename T>
    T* find(const char* name) {
        return child<T>(&dialog(), name);
    }
    QAction* action(const char* name) { return find<QAction>(name); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    QListWidget* list(const char* name) { return find<QListWidget>(name); }
    QString status() { return find<QLabel>("StatBarPanel1")->text(); }
    // The texts come back exactly as listed, including the leading blank that the window puts
    // before each name, as in " ONE".
    QStringList entries(const char* name) {
        QStringList texts;
        for (int i = 0; i < list(name)->count(); ++i)
            texts << list(name)->item(i)->text();
        return texts;
    }
    // QImage::save picks the format from the suffix, so "p.png" keeps its colours exactly while
    // "photo.jpg" may shift them slightly. Tests on a JPEG should not compare exact colours.
    QString picture(const QString& file, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = work.filePath(file);
        image.save(path);
        return path;
    }
    // xb and yb count units of 8 dots, so (2, 1) stores 16 x 8 dots. Only the top-left dot is set,
    // which lets a test tell a displayed image from a blank one by pixel (0, 0). A list that is
    // already on screen has to be refreshed afterwards.
    void storeImage(const QString& name, int xb, int yb) {
        NvbImage image = NvbImage::blank(xb, yb);
        image.setDot(0, 0);
        SaveNvbFile(NvbFilePath(state.AppPath, name), image, QDateTime::currentDateTime());
    }
    QSize editSize() { return dialog().editArea().image().size(); }
    // Saves through the file-name dialog, typing this name.
    void saveAs(const QString& name) {
        // trigger() does not return until the modal name dialog has closed, so the typing is
        // queued beforehand. The zero timer fires inside the dialog's own event loop, when it is
        // the active modal widget.
        QTimer::singleShot(0, &dialog(), [name] {
            auto* names = qobject_cast<DlgNVFil*>(QApplication::activeModalWidget());
            QVERIFY(names);
            child<QLineEdit>(names, "TxtFileName")->setText(name);
            child<QPushButton>(names, "CmdSave")->click();
        });
        action("MnuFileSave")->trigger();
    }

    // Declared first so that the folder is removed only after the window and everything else that
    // may use its files are gone.
    QTemporaryDir work;
    AppState state;
    Log log;
    ScriptedPrompts prompts;
    RecordingClock clock;
    IFCommon port;
    QString nextPicture;
    QStringList starts;

private:
    // Must stay the last member: the dialog works on port, and its chooser writes to starts and
    // reads nextPicture, so it has to be destroyed before them.
    std::unique_ptr<DlgNVBI> m_dialog;
};

// Every status text as it is painted, so a test also sees the texts that came and went.
class StatusTrail : public QObject {
public:
    // Watches the label as an event filter from construction on, so texts painted earlier are
    // missing from the trail. The label must outlive the use of this object, since its text is
    // read at each paint.
    explicit StatusTrail(QLabel* panel) : m_panel(panel) { panel->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // Repaints of an unchanged text add nothing, so the trail holds one entry per change. A
        // text that is replaced before the label gets painted never appears, which is how a test
        // notices a status the user could not have seen.
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != m_panel->text()))
            texts << m_panel->text();
        // False passes the event on, so the label still paints itself.
        return false;
    }
    QStringList texts;

private:
    QLabel* m_panel;
};

// Delivers the event straight to the widget, without the window system. As in Qt itself, button is
// the one that caused the event and is NoButton for a move, while held lists the buttons down at
// that moment, including one just pressed.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// QtTest runs the private slots one by one and repeats a test for each row of its _data function.
// Every test except the JPEG filter one builds its own Window with its own temporary folder, so no
// test depends on what another left behind.
class TestDlgNVBI : public QObject {
    Q_OBJECT
private slots:
    void initialState();
    void japaneseCaptions();
    void openPicture_data();
    void openPicture();
    void openCancelledOrUndecodable();
    void largePictureScaledOrCropped_data();
    void largePictureScaledOrCropped();
    void largeImageScrollsInsideItsFrame();
    void opensCentredOnTheScreen();
    void jpegFilterTakesAnyLetterCase();
    void saveListsAndViews();
    void statusAfterSaving_data();
    void statusAfterSaving();
    void viewingRefusedFile_data();
    void viewingRefusedFile();
    void nameDialog_data();
    void nameDialog();
    void nameDialogLengthLimitsTypingOnly();
    void overwriteQuestion();
    void registrationList();
    void tenthAddSelectsNothing();
    void registerAsksFirst_data();
    void registerAsksFirst();
    void closeDuringRegistration();
    void specialModeFramesAndPen();
    void resizeKeepsTheMinimum();
    void showAsPrinted();
};

// Pins the state right after opening, with no picture loaded and no stored file: only " New File"
// is listed, and the actions that need a picture, a stored file or a registration entry are off.
void TestDlgNVBI::initialState() {
    Window w;
    DlgNVBI& d = w.dialog();
    QCOMPARE(d.windowTitle(), QStringLiteral("NV Bit Image Define"));
    QCOMPARE(w.entries("LstNVBIFile"), QStringList{" New File"});
    QCOMPARE(w.list("LstNVBIFile")->currentRow(), 0);
    QVERIFY(w.action("MnuFileOpen")->isEnabled());
    for (const char* name : {"MnuFileSave", "MnuFileRegist"})
        QVERIFY2(!w.action(name)->isEnabled(), name);
    for (const char* name : {"CmdFileSet", "CmdRUpDw_0", "CmdRUpDw_1", "CmdRegDel"})
        QVERIFY2(!w.button(name)->isEnabled(), name);
    auto* width = w.find<QComboBox>("CboWidth");
    auto* height = w.find<QComboBox>("CboHeight");
    // List index i stands for (i + 1) * 8 dots, so 50 widths reach 400 and 60 heights reach 480.
    // The preselected indexes 19 and 9 therefore mean the 160 x 80 dots checked below. Texts are
    // padded to four characters.
    QCOMPARE(width->count(), 50);
    QCOMPARE(height->count(), 60);
    QCOMPARE(width->itemText(0), QStringLiteral("   8"));
    QCOMPARE(width->itemText(1), QStringLiteral("  16"));
    QCOMPARE(width->itemText(12), QStringLiteral(" 104"));
    QCOMPARE(height->itemText(59), QStringLiteral(" 480"));
    QCOMPARE(width->currentIndex(), 19);
    QCOMPARE(height->currentIndex(), 9);
    QCOMPARE(w.editSize(), QSize(160, 80));
    QCOMPARE(w.status(), QStringLiteral(" Register NVBI"));
    QVERIFY(w.action("MnuSetPrint")->isChecked());
    // Outside the special mode the Edit menu is hidden and the area takes no pen input;
    // specialModeFramesAndPen covers the other case.
    QVERIFY(!w.action("MnuEdit")->isVisible());
    QVERIFY(!d.editArea().isEnabled());
    QVERIFY(!w.find<QProgressBar>("PrBarNV")->isVisible());
    QVERIFY(!w.action("MnuViewAsPrinted")->isChecked());
    QCOMPARE(w.action("MnuView")->text(), QStringLiteral("&View"));
    QCOMPARE(w.action("MnuViewAsPrinted")->text(), QStringLiteral("Show as &printed"));
    QVERIFY(w.action("MnuConvBlue")->isChecked());
}

// Only part of the window follows the language, and this test fixes which part.
void TestDlgNVBI::japaneseCaptions() {
    Window w;
    w.state.options.Japanese = true;
    Translations translations; // as the View menu installs them
    // Must come before the first w.action(), which creates the window: the captions are then built
    // with the translation already in place.
    QVERIFY(translations.use(QStringLiteral("ja")));
    QCOMPARE(w.action("MnuFile")->text(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(w.action("MnuFileOpen")->text(), QStringLiteral("ビットマップファイルを開く(&O)"));
    QCOMPARE(w.action("MnuFileSave")->text(), QStringLiteral("ビットマップを保存する(&S)"));
    QCOMPARE(w.action("MnuFileClose")->text(), QStringLiteral("閉じる(&C)"));
    QCOMPARE(w.action("MnuSet")->text(), QStringLiteral("設定(&S)"));
    QCOMPARE(w.action("MnuSetPrint")->text(), QStringLiteral("登録後、データを印字する(&P)"));
    QCOMPARE(w.action("MnuView")->text(), QStringLiteral("表示(&V)"));
    QCOMPARE(w.action("MnuViewAsPrinted")->text(), QStringLiteral("印字イメージで表示(&P)"));
    // These two captions are expected in English even with Japanese chosen.
    QCOMPARE(w.action("MnuFileRegist")->text(), QStringLiteral("&Register to Printer"));
    QCOMPARE(w.button("CmdFileSet")->text(), QStringLiteral("Add"));
    // The conversion menu is the tool's own, so it follows the language like the View menu.
    QCOMPARE(w.find<QMenu>("MnuSetConversion")->title(), QStringLiteral("変換方法(&V)"));
    QCOMPARE(w.action("MnuConvFloyd")->text(), QStringLiteral("Floyd-Steinberg ディザ(&F)"));
    QCOMPARE(w.find<QSpinBox>("SpnThresholdLevel")->accessibleName(), QStringLiteral("しきい値レベル"));
}

// Sizes are rounded up to whole units of 8 dots: 153 x 75 needs 20 x 10 units and becomes 160 x
// 80, and a single dot still takes 8 x 8. The middle row is one dot over the limit both ways, so
// it must end at exactly 400 x 480.
void TestDlgNVBI::openPicture_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("dots");
    QTest::newRow("153 x 75") << QSize(153, 75) << QSize(160, 80);
    QTest::newRow("401 x 481") << QSize(401, 481) << QSize(400, 480);
    QTest::newRow("1 x 1") << QSize(1, 1) << QSize(8, 8);
}

void TestDlgNVBI::openPicture() {
    QFETCH(QSize, picture);
    QFETCH(QSize, dots);
    Window w;
    // A picture larger than the largest bit image is scaled down to fit (Yes to the question).
    if (picture.width() > MaxPictureSize.width() || picture.height() > MaxPictureSize.height())
        w.prompts.setNextAnswers({true});
    w.nextPicture = w.picture(QStringLiteral("p.png"), picture, QColor(200, 30, 10));
    w.action("MnuFileOpen")->trigger();
    QCOMPARE(w.status(), QStringLiteral(" Open Bit Image File"));
    QCOMPARE(w.editSize(), dots);
    // Inverse of the list rule: 160 dots is 160 / 8 - 1 = index 19, and 8 dots is index 0.
    QCOMPARE(w.find<QComboBox>("CboWidth")->currentIndex(), dots.width() / 8 - 1);
    QCOMPARE(w.find<QComboBox>("CboHeight")->currentIndex(), dots.height() / 8 - 1);
    // Colours are kept; outside the picture is background.
    const QImage& image = w.dialog().editArea().image();
    QCOMPARE(image.pixel(0, 0), qRgb(200, 30, 10));
    // For 153 x 75 the last dot (159, 79) lies in the rounding margin and must be white. For 401 x
    // 481 the scaled picture fills the area, so the same corner carries the picture's colour.
    QCOMPARE(image.pixel(dots.width() - 1, dots.height() - 1),
             dots.width() > picture.width() ? qRgb(255, 255, 255) : qRgb(200, 30, 10));
    QVERIFY(w.action("MnuFileSave")->isEnabled());
    // The next Open starts at the chosen file.
    w.nextPicture.clear();
    // This second Open is cancelled by the empty choice; it runs only to record where the chooser
    // would start. The first start was the application folder.
    w.action("MnuFileOpen")->trigger();
    QCOMPARE(w.starts, (QStringList{w.work.path(), w.work.filePath(QStringLiteral("p.png"))}));
}

// Neither a cancelled choice nor a file that cannot be decoded may leave Save enabled, and only
// the second one shows a message.
void TestDlgNVBI::openCancelledOrUndecodable() {
    Window w;
    w.nextPicture = w.picture(QStringLiteral("p.png"), {16, 8}, Qt::red);
    w.action("MnuFileOpen")->trigger();
    w.nextPicture.clear();
    w.action("MnuFileOpen")->trigger();
    // The first Open had loaded a picture, yet cancelling the next one switches Save off again.
    QVERIFY(!w.action("MnuFileSave")->isEnabled());
    QVERIFY(w.prompts.shown().isEmpty());

    QFile broken(w.work.filePath(QStringLiteral("broken.jpg")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The suffix promises a JPEG but the content is plain text, so the failure comes from decoding
    // and not from a missing file.
    broken.write("not a picture");
    broken.close();
    w.nextPicture = broken.fileName();
    w.action("MnuFileOpen")->trigger();
    QCOMPARE(w.prompts.shown().size(), 1);
    QVERIFY(w.prompts.shown().first().text.contains(QLatin1String("broken.jpg")));
    QVERIFY(!w.action("MnuFileSave")->isEnabled());
    // After the failure the window must be usable again, so that another file can be opened.
    QVERIFY(w.dialog().isEnabled());
    QVERIFY(w.action("MnuFileOpen")->isEnabled());
}

// 1600 x 1200 must fit into 400 x 480: the width needs a factor of 0.25 and the height 0.4, so the
// smaller one gives 400 x 300, and 300 is rounded up to 304. Cropping keeps the full size of the
// limit, 400 x 480.
void TestDlgNVBI::largePictureScaledOrCropped_data() {
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<bool>("scale"); // the answer: Yes scales, No crops
    QTest::addColumn<QSize>("dots");
    QTest::newRow("scaled") << false << true << QSize(400, 304);
    QTest::newRow("cropped") << false << false << QSize(400, 480);
    QTest::newRow("Japanese, scaled") << true << true << QSize(400, 304);
}

void TestDlgNVBI::largePictureScaledOrCropped() {
    QFETCH(bool, japanese);
    QFETCH(bool, scale);
    QFETCH(QSize, dots);
    Window w;
    w.state.options.Japanese = japanese;
    Translations translations; // as the View menu installs them
    QVERIFY(translations.use(japanese ? QStringLiteral("ja") : QStringLiteral("en")));
    w.nextPicture = w.picture(QStringLiteral("photo.jpg"), {1600, 1200}, QColor(200, 30, 10));
    // The scripted answer has to be set before Open is triggered, because the question is asked
    // and answered within that call.
    w.prompts.setNextAnswers({scale});
    w.action("MnuFileOpen")->trigger();
    QCOMPARE(w.prompts.shown().size(), 1);
    const ScriptedPrompts::Shown& asked = w.prompts.shown().first();
    // The window's messages are English in either language.
    QCOMPARE(asked.title, QStringLiteral("Open the Bit Image File"));
    QVERIFY2(asked.text.contains(QStringLiteral("1600 × 1200")), qPrintable(asked.text));
    QVERIFY2(asked.text.contains(QStringLiteral("scale it down")), qPrintable(asked.text));
    // The default button is the first one, which scales, so pressing Enter keeps the whole
    // picture.
    QCOMPARE(asked.button, Prompts::DefaultButton::First);
    QCOMPARE(w.editSize(), dots);
    QCOMPARE(w.find<QComboBox>("CboWidth")->currentIndex(), dots.width() / 8 - 1);
    QCOMPARE(w.find<QComboBox>("CboHeight")->currentIndex(), dots.height() / 8 - 1);
    // Scaled, the picture ends above the rounded-up bottom row, which is background.
    QCOMPARE(w.dialog().editArea().image().pixel(0, dots.height() - 1) == qRgb(255, 255, 255), scale);
    QVERIFY(w.action("MnuFileSave")->isEnabled());
}

// The largest image does not fit into the window at its opening size, so the frame has to scroll
// and clip it.
void TestDlgNVBI::largeImageScrollsInsideItsFrame() {
    Window w;
    DlgNVBI& d = w.dialog();
    w.nextPicture = w.picture(QStringLiteral("p.png"), {400, 480}, QColor(200, 30, 10));
    w.action("MnuFileOpen")->trigger();
    QCOMPARE(w.editSize(), QSize(400, 480));
    auto* base = w.find<QFrame>("PicBase");
    auto* scroll = base->findChild<QScrollArea*>();
    QVERIFY(scroll);
    // The scroll ranges are set when the layout is processed, so the test retries instead of
    // reading them once.
    QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // The frame's border keeps its own colours: the image is clipped inside it.
    const QImage frame = base->grab().toImage();
    QVERIFY(base->frameWidth() > 0);
    // One point on the right edge and one on the bottom edge, each at the middle of its side. An
    // image drawn beyond its clip would colour them.
    for (const QPoint at :
         {QPoint(frame.width() - 1, frame.height() / 2), QPoint(frame.width() / 2, frame.height() - 1)})
        QVERIFY2(frame.pixel(at) != qRgb(200, 30, 10), qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    // Scrolled to its end, the image's bottom-right dot shows.
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // (399, 479) is the last dot of a 400 x 480 image. Its position is taken after scrolling,
    // because mapTo depends on the current scroll offset.
    const QPoint corner = d.editArea().mapTo(scroll->viewport(), QPoint(399, 479));
    QVERIFY(scroll->viewport()->rect().contains(corner));
    // A window large enough shows it all without scrolling.
    d.resize(d.width() + 400, d.height() + 400);
    QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
}

// The owner sits small in the corner of the screen, so a dialog centred on its owner would land
// near (100, 75) and fail the comparison with the centre of the screen.
void TestDlgNVBI::opensCentredOnTheScreen() {
    QWidget owner;
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    Window w;
    // Built directly, because the bench creates its window without an owner. It is declared after
    // both owner and w, so it is destroyed first; otherwise the owner would try to delete a child
    // that lives on the stack.
    DlgNVBI dialog(w.port, &owner);
    dialog.show();
    const QPoint screenCentre = owner.screen()->availableGeometry().center();
    // The two dots of tolerance allow for rounding when odd and even sizes are halved.
    QVERIFY2(
        (dialog.frameGeometry().center() - screenCentre).manhattanLength() <= 2,
        qPrintable(
            QStringLiteral("%1,%2").arg(dialog.frameGeometry().center().x()).arg(dialog.frameGeometry().center().y())));
}

// Runs the window's filter string through a real file dialog on real files. The files can stay
// empty because the filter looks only at names, and f.png is the one that must be left out.
void TestDlgNVBI::jpegFilterTakesAnyLetterCase() {
    QTemporaryDir dir;
    for (const char* name : {"a.jpg", "b.JPG", "c.jpeg", "d.JPEG", "e.Jpeg", "f.png"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Open the Bit Image File"), dir.path(), PictureFilter());
    // The native dialog has no Qt child widgets, so the list view could not be found in it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // value(1) gives an empty string if there is no second filter, so the next check fails with a
    // message instead of reading past the list.
    const QString jpeg = dialog.nameFilters().value(1);
    QVERIFY2(jpeg.startsWith(QLatin1String("JPEG File (")), qPrintable(jpeg));
    dialog.selectNameFilter(jpeg);
    dialog.show();
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QVERIFY(view);
    // Reads the rows below the view's root, which is the folder shown. The names are sorted
    // because the order of the view is not under test.
    const auto listed = [&] {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    // The file dialog fills its model in the background, so the listing is read again until it
    // matches or the time runs out.
    QTRY_COMPARE(listed(), (QStringList{"a.jpg", "b.JPG", "c.jpeg", "d.JPEG", "e.Jpeg"}));
}

// Follows one image the whole way: opened as a picture, saved under a typed name, listed, viewed,
// cleared on screen and viewed again from the file.
void TestDlgNVBI::saveListsAndViews() {
    Window w;
    w.nextPicture = w.picture(QStringLiteral("p.png"), {16, 8}, Qt::yellow);
    w.action("MnuFileOpen")->trigger();
    w.saveAs(QStringLiteral("Logo"));
    // The lookup uses another letter case than the saved name and must still find Logo.NVB. The
    // list shows the same name in capitals.
    QFile saved(NvbFilePath(w.state.AppPath, QStringLiteral("LOGO")));
    QCOMPARE(QFileInfo(saved).fileName(), QStringLiteral("Logo.NVB"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // The line before this part holds the time of saving, so only the end of the file is compared.
    // 0201 gives 2 x 1 units of 8 dots, followed by one line for each of the 16 columns. Yellow
    // has no blue in it, so the default blue test prints every dot and each column is FF.
    QVERIFY(text.endsWith("\r\n0201\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF\r\nFF"
                          "\r\nFF\r\nFF\r\n"));
    QCOMPARE(w.entries("LstNVBIFile"), (QStringList{" New File", " LOGO"}));
    QCOMPARE(w.list("LstNVBIFile")->currentRow(), 0);
    QVERIFY(w.dialog().isEnabled());

    // Viewing it: the area takes the file's size and shows its dots black on white.
    w.find<QComboBox>("CboWidth")->setCurrentIndex(3);
    w.list("LstNVBIFile")->setCurrentRow(1);
    QCOMPARE(w.editSize(), QSize(16, 8));
    QCOMPARE(w.dialog().editArea().image().pixel(5, 5), qRgb(0, 0, 0));
    // While a stored file is viewed, Open and Save are off and Add is on; back on " New File" it
    // is the other way round.
    QVERIFY(!w.action("MnuFileOpen")->isEnabled());
    QVERIFY(!w.action("MnuFileSave")->isEnabled());
    QVERIFY(w.button("CmdFileSet")->isEnabled());
    // Clearing blanks the display only.
    w.action("MnuSetClearBI")->trigger();
    QCOMPARE(w.dialog().editArea().image().pixel(5, 5), qRgb(255, 255, 255));
    w.list("LstNVBIFile")->setCurrentRow(0);
    QVERIFY(w.action("MnuFileSave")->isEnabled());
    QVERIFY(!w.button("CmdFileSet")->isEnabled());
    // Selecting the entry again reads the file afresh, and the black dots return, which shows that
    // clearing did not touch the stored data.
    w.list("LstNVBIFile")->setCurrentRow(1);
    QCOMPARE(w.dialog().editArea().image().pixel(5, 5), qRgb(0, 0, 0));
}

// Success and failure must run through the same three status texts; only the message box and the
// file list tell them apart.
void TestDlgNVBI::statusAfterSaving_data() {
    QTest::addColumn<bool>("folderGone");
    QTest::newRow("saved") << false;
    QTest::newRow("NVBI folder gone: failed") << true;
}

void TestDlgNVBI::statusAfterSaving() {
    QFETCH(bool, folderGone);
    Window w;
    w.nextPicture = w.picture(QStringLiteral("p.png"), {8, 8}, Qt::black);
    w.action("MnuFileOpen")->trigger();
    // Removed after the window has opened and loaded its picture, so the failure happens at the
    // moment of writing.
    if (folderGone)
        QVERIFY(QDir(w.work.filePath(QStringLiteral("NVBI"))).removeRecursively());
    // Attached after Open, so the texts of opening are not in the trail. The saving text is
    // replaced before the action returns, so it is found only if the window paints it at once.
    StatusTrail trail(w.find<QLabel>("StatBarPanel1"));
    w.saveAs(QStringLiteral("Logo"));
    QCOMPARE(w.prompts.titles(), (folderGone ? QStringList{"Error!!"} : QStringList{}));
    QCOMPARE(trail.texts, (QStringList{" Save the Bit image Data", " Now Saving Data...", " Register NVBI"}));
    QCOMPARE(w.status(), QStringLiteral(" Register NVBI"));
    QVERIFY(w.dialog().isEnabled());
    QCOMPARE(w.entries("LstNVBIFile"), (folderGone ? QStringList{" New File"} : QStringList{" New File", " LOGO"}));
}

// The first row has data that is too short as well, one column line where 0101 announces eight,
// yet the expected message is about the tag, so the tag is judged first. The second row announces
// 0302, which is 24 columns of two bytes each, and supplies 23 lines.
void TestDlgNVBI::viewingRefusedFile_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("lower-case tag") << QByteArray("vrk740tl  Mar.07.2026  09:05\r\n0101\r\n80\r\n") << "File Error!"
                                    << "File is not Bitimage data.";
    // 24 x 16 dots announced: the area must not take that size for a file it cannot show.
    QTest::newRow("ends one column line early")
        << QByteArray("VRK740TL  Mar.07.2026  09:05\r\n0302\r\n") + QByteArray("8000\r\n").repeated(23) << "Error!"
        << "Input past end of file";
}

void TestDlgNVBI::viewingRefusedFile() {
    QFETCH(QByteArray, text);
    QFETCH(QString, title);
    QFETCH(QString, message);
    Window w;
    // With bad.nvb added below, the list reads " New File", BAD, GOOD, so row 1 is the refused
    // file and row 2 the good one.
    w.storeImage(QStringLiteral("GOOD"), 2, 1);
    QFile file(w.work.filePath(QStringLiteral("NVBI/bad.nvb")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing flushes the text to disk before the window reads the file.
    file.close();
    // A good file first, so the refused one must really blank what was shown.
    w.list("LstNVBIFile")->setCurrentRow(2);
    QCOMPARE(w.dialog().editArea().image().pixel(0, 0), qRgb(0, 0, 0));
    w.list("LstNVBIFile")->setCurrentRow(1);
    // Exactly one title proves that the good file was shown without a message and that the bad one
    // was reported once.
    QCOMPARE(w.prompts.titles(), QStringList{title});
    QCOMPARE(w.prompts.shown().first().text, message);
    // The area keeps its size, blank; the window is free again in the stored-file state.
    QCOMPARE(w.editSize(), QSize(16, 8));
    QCOMPARE(w.find<QComboBox>("CboWidth")->currentIndex(), 1);
    QCOMPARE(w.find<QComboBox>("CboHeight")->currentIndex(), 0);
    QCOMPARE(w.dialog().editArea().image().pixel(0, 0), qRgb(255, 255, 255));
    QVERIFY(w.dialog().isEnabled());
    QVERIFY(!w.find<QProgressBar>("PrBarNV")->isVisible());
    QVERIFY(!w.action("MnuFileOpen")->isEnabled());
    QVERIFY(!w.action("MnuFileSave")->isEnabled());
    // A busy cursor left behind by the failed load would stay over the whole application.
    QVERIFY(!QApplication::overrideCursor());
    // Back to " New File": Open and Save come back as after viewing any file.
    w.list("LstNVBIFile")->setCurrentRow(0);
    QVERIFY(w.action("MnuFileOpen")->isEnabled());
    QVERIFY(w.action("MnuFileSave")->isEnabled());
}

// A name needs at least one visible character and must not begin with a digit; letters, digits,
// hyphen and underscore pass after the first letter.
void TestDlgNVBI::nameDialog_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("saveEnabled");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("A-1_b") << "A-1_b" << true;
    QTest::newRow("digit first") << "9LIVES" << false;
}

void TestDlgNVBI::nameDialog() {
    QFETCH(QString, text);
    QFETCH(bool, saveEnabled);
    Window w;
    DlgNVFil dialog(w.state.AppPath, w.prompts);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Input File Name for NVBI Data"));
    auto* save = child<QPushButton>(&dialog, "CmdSave");
    // Checked before the text is set, because setting an empty text on an empty field signals no
    // change, so Save has to start out disabled.
    QVERIFY(!save->isEnabled());
    QVERIFY(save->isDefault());
    child<QLineEdit>(&dialog, "TxtFileName")->setText(text);
    QCOMPARE(save->isEnabled(), saveEnabled);
}

// Ten characters can be typed; a longer stored name picked from the list is shown whole (and cannot
// be saved under), not cut to the name of another file.
void TestDlgNVBI::nameDialogLengthLimitsTypingOnly() {
    Window w;
    // Twelve characters, two more than can be typed, stored straight to disk without passing
    // through the dialog.
    w.storeImage(QStringLiteral("ABCDEFGHIJKL"), 1, 1);
    DlgNVFil dialog(w.state.AppPath, w.prompts);
    auto* text = child<QLineEdit>(&dialog, "TxtFileName");
    // Eleven keys are sent and the last one must be dropped.
    QTest::keyClicks(text, QStringLiteral("ABCDEFGHIJK"));
    QCOMPARE(text->text(), QStringLiteral("ABCDEFGHIJ"));
    auto* names = child<QListWidget>(&dialog, "LstNVFile");
    names->setCurrentRow(0);
    // setCurrentRow does not emit itemClicked, so the signal is sent by hand to stand for the
    // user's click.
    emit names->itemClicked(names->item(0));
    QCOMPARE(text->text(), QStringLiteral("ABCDEFGHIJKL"));
    QVERIFY(!child<QPushButton>(&dialog, "CmdSave")->isEnabled());
}

// Picking an existing name copies it to the field, and saving under it asks first. No must leave
// the dialog without a name and not accepted; Yes must return the name.
void TestDlgNVBI::overwriteQuestion() {
    Window w;
    w.storeImage(QStringLiteral("Logo1"), 1, 1);
    // With a few hundred files the listing must stay complete: 300 plus LOGO1 makes 301. LOGO1
    // sorts before the N names, so it is row 0.
    for (int i = 0; i < 300; ++i)
        w.storeImage(QStringLiteral("N%1").arg(i), 1, 1);
    DlgNVFil dialog(w.state.AppPath, w.prompts);
    auto* names = child<QListWidget>(&dialog, "LstNVFile");
    QCOMPARE(names->count(), 301);
    names->setCurrentRow(0);
    emit names->itemClicked(names->item(0));
    QCOMPARE(child<QLineEdit>(&dialog, "TxtFileName")->text(), QStringLiteral("LOGO1"));
    w.prompts.setNextAnswers({false});
    // The handler is called directly and the dialog is never executed, so no event loop has to be
    // driven and result() can be read straight afterwards.
    dialog.CmdSave_Click();
    QCOMPARE(w.prompts.shown().last().title, QStringLiteral("Save"));
    QCOMPARE(w.prompts.shown().last().text, QStringLiteral("Overwrite the NVBI Data?"));
    // The second button is the default, so pressing Enter does not overwrite.
    QCOMPARE(w.prompts.shown().last().button, Prompts::DefaultButton::Second);
    QCOMPARE(dialog.nvbFileName(), QString());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    w.prompts.setNextAnswers({true});
    dialog.CmdSave_Click();
    QCOMPARE(dialog.nvbFileName(), QStringLiteral("LOGO1"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The registration list takes at most ten entries, and the same image may be entered more than
// once. The test fills it, reorders it and empties it, checking after each step which buttons are
// usable.
void TestDlgNVBI::registrationList() {
    Window w;
    w.storeImage(QStringLiteral("ONE"), 1, 1);
    w.storeImage(QStringLiteral("TWO"), 1, 1);
    w.list("LstNVBIFile")->setCurrentRow(1);
    QPushButton* add = w.button("CmdFileSet");
    for (int i = 0; i < 10; ++i) {
        QVERIFY(add->isEnabled());
        add->click();
    }
    QVERIFY(!add->isEnabled());
    QCOMPARE(w.entries("LstRegData"), QStringList(10, QStringLiteral(" ONE")));
    QVERIFY(w.action("MnuFileRegist")->isEnabled());
    QVERIFY(!w.button("CmdRegDel")->isEnabled());
    // Choosing another file must not bring Add back while the list is full.
    w.list("LstNVBIFile")->setCurrentRow(2);
    QVERIFY(!add->isEnabled());

    QListWidget* reg = w.list("LstRegData");
    reg->setCurrentRow(0);
    // CmdRUpDw_0 moves an entry up and CmdRUpDw_1 moves it down, so the first row has no way up
    // and the last row no way down.
    QVERIFY(!w.button("CmdRUpDw_0")->isEnabled());
    QVERIFY(w.button("CmdRUpDw_1")->isEnabled());
    QVERIFY(w.button("CmdRegDel")->isEnabled());
    w.button("CmdRegDel")->click();
    QVERIFY(add->isEnabled());
    // The delete left nine entries, and file row 2 is still selected, so TWO is appended as row 9.
    add->click();
    QCOMPARE(reg->item(9)->text(), QStringLiteral(" TWO"));
    reg->setCurrentRow(9);
    QVERIFY(!w.button("CmdRUpDw_1")->isEnabled());
    w.button("CmdRUpDw_0")->click();
    // The selection travels with the moved entry, so repeated clicks keep moving the same one.
    QCOMPARE(reg->currentRow(), 8);
    QCOMPARE(reg->item(8)->text(), QStringLiteral(" TWO"));
    QVERIFY(w.button("CmdRUpDw_1")->isEnabled());
    // Deleting the last entry selects the new last one.
    reg->setCurrentRow(9);
    w.button("CmdRegDel")->click();
    QCOMPARE(reg->currentRow(), 8);
    // " New File" cannot be registered, so Add has to stay off from here on although the list gets
    // shorter.
    w.list("LstNVBIFile")->setCurrentRow(0);
    // No row is chosen again inside the loop: each delete has to leave an entry selected, or the
    // button would do nothing and the loop would not end.
    while (reg->count() > 1)
        w.button("CmdRegDel")->click();
    QVERIFY(!add->isEnabled());
    // A single entry is first and last at once, so neither direction is open.
    QVERIFY(!w.button("CmdRUpDw_0")->isEnabled());
    QVERIFY(!w.button("CmdRUpDw_1")->isEnabled());
    w.button("CmdRegDel")->click();
    QVERIFY(!w.action("MnuFileRegist")->isEnabled());
    QVERIFY(!w.button("CmdRegDel")->isEnabled());

    // Printing after registration is checked at the start, so the first trigger switches it off
    // and the second switches it on again.
    w.action("MnuSetPrint")->trigger();
    QCOMPARE(w.status(), QStringLiteral(" No print after registering data"));
    w.action("MnuSetPrint")->trigger();
    QCOMPARE(w.status(), QStringLiteral(" Print after registering data"));
}

// The tenth Add disables Add, and the focus passes to the registration list, which makes its first
// row current without selecting it: nothing may be enabled for an entry the user cannot see chosen.
void TestDlgNVBI::tenthAddSelectsNothing() {
    Window w;
    w.storeImage(QStringLiteral("ONE"), 1, 1);
    w.list("LstNVBIFile")->setCurrentRow(1);
    for (int i = 0; i < 10; ++i)
        w.button("CmdFileSet")->click();
    QListWidget* reg = w.list("LstRegData");
    // The focus event is sent directly with the Tab reason, so the outcome does not depend on
    // which window is active.
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(reg, &tabIn);
    // Current and selected are different things here: row 0 is current but nothing is selected,
    // and the buttons must go by the selection.
    QCOMPARE(reg->currentRow(), 0);
    QVERIFY(reg->selectedItems().isEmpty());
    for (const char* name : {"CmdRegDel", "CmdRUpDw_0", "CmdRUpDw_1"})
        QVERIFY2(!w.button(name)->isEnabled(), name);
    // Clicking a disabled button does nothing, so the handler is called directly to show that it
    // checks the selection itself.
    w.dialog().CmdRegDel_Click();
    QCOMPARE(reg->count(), 10);
    // A chosen entry is what Del removes.
    QTest::keyClick(reg, Qt::Key_Down);
    QCOMPARE(reg->selectedItems().size(), 1);
    QVERIFY(w.button("CmdRegDel")->isEnabled());
}

// Language and answer vary while the title stays the same. Japanese with OK is not among the rows.
void TestDlgNVBI::registerAsksFirst_data() {
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("title");
    QTest::newRow("English, Cancel") << false << false << "Register to Printer";
    // The window's messages are English in either language.
    QTest::newRow("Japanese, Cancel") << true << false << "Register to Printer";
    QTest::newRow("English, OK") << false << true << "Register to Printer";
}

// Registering replaces every image the printer holds: asked first, Cancel the default; the outcome
// goes to the main window's log.
void TestDlgNVBI::registerAsksFirst() {
    QFETCH(bool, japanese);
    QFETCH(bool, answer);
    Window w;
    w.state.options.Japanese = japanese;
    Translations translations; // as the View menu installs them
    QVERIFY(translations.use(japanese ? QStringLiteral("ja") : QStringLiteral("en")));
    // A device file stands in for the printer.
    const QString device = w.work.filePath(QStringLiteral("lp0"));
    QFile file(device);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    w.state.interface.InterfaceKind = VirtualParallel;
    // The parallel port is mapped to an ordinary file, so the bytes sent can be read back
    // afterwards. This is set before the window is first used.
    w.state.interface.LptDevices[w.state.interface.LptPort] = device;
    w.storeImage(QStringLiteral("ONE"), 1, 1);
    w.list("LstNVBIFile")->setCurrentRow(1);
    w.button("CmdFileSet")->click();
    w.action("MnuSetPrint")->trigger(); // no printing: fewer waits
    w.prompts.setNextAnswers({answer});
    w.action("MnuFileRegist")->trigger();

    QCOMPARE(w.prompts.shown().size(), 1);
    QTEST(w.prompts.shown().first().title, "title");
    // The second button is Cancel, so pressing Enter leaves the printer's images as they are.
    QCOMPARE(w.prompts.shown().first().button, Prompts::DefaultButton::Second);
    QVERIFY(w.prompts.shown().first().text.contains(QStringLiteral("replaced")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // After Cancel there must be no trace at all: no log line and not one byte written to the
    // device.
    if (!answer) {
        QVERIFY(w.log.messages().isEmpty());
        QVERIFY(file.readAll().isEmpty());
        return;
    }
    QCOMPARE(w.log.messages(),
             (QStringList{"NV bit image 1 of 1 sent: ONE", "Port Closed", "Completed NV Bit Image Registration."}));
    // 1C 71 is FS q and 01 the number of images. Then come width and height, low byte first, in
    // units of 8 dots: 01 00 and 01 00 for the 8 x 8 image ONE.
    QVERIFY(file.readAll().startsWith(QByteArray::fromHex("1C710101000100")));
}

// Closing the window while the printer holds the line in the middle of FS q: the images go out whole,
// then the registration stops and the window closes.
void TestDlgNVBI::closeDuringRegistration() {
    SimulatedPrinter printer;
    // Ten of the largest images are far more than a pseudo-terminal buffers: the tool is still sending.
    QVERIFY(printer.start({"--busy-after", "1000", "--busy-seconds", "3600"}));
    Window w;
    // The printer answers in real time: so do the waits.
    w.clock.setRealTime(RealTime::Replies);
    printer.bind(w.state.interface);
    // 50 x 60 units are 400 x 480 dots, 24,000 bytes of dots per image and 240,000 for the ten
    // entries.
    w.storeImage(QStringLiteral("LOGO"), 50, 60);
    w.list("LstNVBIFile")->setCurrentRow(1);
    for (int i = 0; i < 10; ++i)
        w.button("CmdFileSet")->click();
    const QString stopLine = QStringLiteral("Stop requested (window closed)");
    bool closed = false;
    QTimer driver;
    // Triggering the registration blocks until it ends, so the closing and the release have to
    // come from a timer that fires while it runs. The steps wait for each other: hold reached,
    // window closed, stop logged, printer released.
    connect(&driver, &QTimer::timeout, this, [&] {
        if (!printer.holding())
            return;
        // The flag makes sure the window is closed only once, because the log line says that a
        // second stop abandons the images.
        if (!closed) {
            closed = true;
            w.dialog().close();
        } else if (!w.log.messages().filter(stopLine).isEmpty()) {
            // Stopped before the release so that a later tick cannot release the printer a second
            // time.
            driver.stop();
            QVERIFY(printer.release());
        }
    });
    driver.start(10);
    w.prompts.setNextAnswers({true});
    w.action("MnuFileRegist")->trigger();

    // Reached only after the registration has returned, by which time the window must be gone.
    QVERIFY(!w.dialog().isVisible());
    const QString finishing =
        stopLine + QStringLiteral(": finishing the NV bit images (FS q) first (stop again to abandon)");
    // The images still on their way when the window was closed are logged as they go out.
    QStringList log = w.log.messages();
    // Drops everything logged before the stop request. The image lines are taken out next, because
    // how many images were still on their way depends on timing.
    log = log.mid(log.indexOf(finishing));
    log.removeIf([](const QString& line) { return line.startsWith(QLatin1String("NV bit image ")); });
    QCOMPARE(log, (QStringList{finishing, "Port Closed", "Stopped NV Bit Image Registration."}));
    QVERIFY(printer.stop());
    // One FS q command with all ten images at full size proves that closing did not cut the data
    // short.
    QCOMPARE(printer.transcript(), QStringList{QStringLiteral("FSQ 10") + QStringLiteral(" 50x60").repeated(10)});
}

// Covers what the special mode adds: the Edit menu with its frames, and the pen, which draws with
// the left button and erases with the right.
void TestDlgNVBI::specialModeFramesAndPen() {
    Window w(true);
    QVERIFY(w.action("MnuEdit")->isVisible());
    EditArea& area = w.dialog().editArea();
    QVERIFY(area.isEnabled());

    w.find<QComboBox>("CboWidth")->setCurrentIndex(0);
    w.find<QComboBox>("CboHeight")->setCurrentIndex(0);
    w.action("MnuEditLine2")->trigger();
    // The double frame on the smallest image: the outer line runs along the edge and the inner one
    // starts at index 3 after two blank dots, which leaves just the 2 x 2 block in the middle.
    const char* const expected[] = {"########", "#......#", "#......#", "#..##..#",
                                    "#..##..#", "#......#", "#......#", "########"};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            QCOMPARE(area.image().pixel(x, y) == qRgb(0, 0, 0), expected[y][x] == '#');

    // Index 9 makes the area 80 x 80, large enough to keep the pen marks below apart from each
    // other.
    w.find<QComboBox>("CboWidth")->setCurrentIndex(9);
    w.find<QComboBox>("CboHeight")->setCurrentIndex(9);
    area.clearImage();
    sendMouse(&area, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(area.image().pixel(20, 20), qRgb(0, 0, 0));
    // The pen is wider than one dot: a press at 20 also blackens 23, but not 25.
    QCOMPARE(area.image().pixel(23, 20), qRgb(0, 0, 0));
    QCOMPARE(area.image().pixel(25, 20), qRgb(255, 255, 255));
    // With both buttons down a move must not draw; with the left one alone, as in the next move,
    // it does.
    sendMouse(&area, QEvent::MouseMove, {40, 40}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(area.image().pixel(40, 40), qRgb(255, 255, 255));
    sendMouse(&area, QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(area.image().pixel(50, 50), qRgb(0, 0, 0));
    // The right button pressed while the left is held erases.
    sendMouse(&area, QEvent::MouseButtonPress, {20, 20}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(area.image().pixel(20, 20), qRgb(255, 255, 255));
    // The middle button neither draws nor erases.
    sendMouse(&area, QEvent::MouseButtonPress, {60, 60}, Qt::MiddleButton, Qt::MiddleButton);
    QCOMPARE(area.image().pixel(60, 60), qRgb(255, 255, 255));

    // A stored file selected: no Edit menu, no pen.
    w.storeImage(QStringLiteral("S"), 1, 1);
    // The window is already open, so the list has to be read again before the new file appears as
    // row 1.
    w.dialog().View_NVBIFiles();
    w.list("LstNVBIFile")->setCurrentRow(1);
    QVERIFY(!w.action("MnuEdit")->isEnabled());
    QVERIFY(!area.isEnabled());
}

// A request below the minimum ends at 466 x 433, and space beyond that goes to the picture frame.
void TestDlgNVBI::resizeKeepsTheMinimum() {
    Window w;
    DlgNVBI& d = w.dialog();
    d.resize(100, 100);
    QCOMPARE(d.size(), QSize(466, 433));
    auto* base = w.find<QWidget>("PicBase");
    const int before = base->width();
    d.resize(800, 600);
    // The frame gets the whole gain in width, 800 - 466 = 334 dots. Its height is the window's
    // less a fixed 143, which gives 457 here.
    QCOMPARE(base->width(), before + 800 - 466);
    QCOMPARE(base->height(), 600 - 143);
    // Resizing the window changes only the view, never the dots of the bit image.
    QCOMPARE(w.editSize(), QSize(160, 80));
}

// The printed view shows the black and white result of the chosen conversion, while the image
// underneath keeps its colours. The checks grab the painted widget, because image() would not show
// the difference.
void TestDlgNVBI::showAsPrinted() {
    Window w(true); // the pen draws only in the special mode
    w.nextPicture = w.picture(QStringLiteral("p.png"), {16, 8}, QColor(0, 0, 200));
    w.action("MnuFileOpen")->trigger();
    EditArea& area = w.dialog().editArea();
    w.action("MnuViewAsPrinted")->trigger();
    // Blue test: blue 200 prints nothing; a luminance threshold of 128 prints it black.
    QCOMPARE(area.grab().toImage().pixel(3, 3), qRgb(255, 255, 255));
    w.action("MnuConvThreshold")->trigger();
    // Blue counts for little in luminance, so (0, 0, 200) falls far below 128 and is printed
    // black.
    QCOMPARE(area.grab().toImage().pixel(3, 3), qRgb(0, 0, 0));
    QVERIFY(area.bitImage().dot(3, 3));
    // The edit area itself keeps its colours.
    QCOMPARE(area.image().pixel(3, 3), qRgb(0, 0, 200));
    // Every change to the dots shows at once, not the conversion of the picture before it.
    w.action("MnuSetClearBI")->trigger();
    QCOMPARE(area.grab().toImage().pixel(3, 3), qRgb(255, 255, 255));
    // The pen marks the area just cleared, so the view must convert the new dots and not repeat
    // the blank result.
    sendMouse(&area, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(area.grab().toImage().pixel(3, 3), qRgb(0, 0, 0));
    // The frame's top line runs along row 0, so (10, 0) has to turn black in the 16 x 8 image.
    w.action("MnuEditLine1")->trigger();
    QCOMPARE(area.grab().toImage().pixel(10, 0), qRgb(0, 0, 0));
}

// Provides main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDlgNVBI)
#include "tst_dlgnvbi.moc"
