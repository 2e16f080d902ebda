// Page setup, print dialog and preview as the user drives them: the result
// codes chain the dialogs and the preview, the preview zooms and pans, and
// a print goes into a PDF file when no real printer is there.

#include "app/CChildFrame.h"
#include "app/CQK2Doc.h"
#include "app/CQK2FileDialog.h"
#include "app/CQK2PageSetupDialog.h"
#include "app/CQK2PreviewView.h"
#include "app/CQK2PrintDialog.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "app/PrinterSupport.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/PixelTools.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Result = CQK2PageSetupDialog::Result;

// The fixture sets up a document with one frame and sends printed output to a PDF file in a
// temporary folder, so no printer is needed. Dialogs are modal, so a test first queues what to do
// in the next one and then makes the call that opens it.
class PrintingTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Set before the frame and its view exist, so that whatever they ask about printers
        // already finds the file output.
        printersupport::SetPrintToFile(m_dir.filePath(QStringLiteral("out.pdf")));
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_frame = std::make_unique<CChildFrame>(m_doc);
        // The document gets a plain pointer; the fixture stays the owner.
        m_doc.AddFrame(m_frame.get());
        m_frame->resize(640, 480);
        m_frame->show();
    }
    // The frame goes first, while the document it was built on is still alive. The two printer
    // switches are not part of the fixture and would carry over into later tests, so they are put
    // back here.
    void TearDown() override {
        m_frame.reset();
        printersupport::SetPrintToFile(QString());
        printersupport::SetSystemPrintersHidden(false);
    }
    CQK2View& View() { return *m_frame->GetTabView()->GetActiveDrawingView(); }
    // Fetched anew on each call, so a test sees the setting as it is after the last dialog.
    const PlotSetting& Stored() { return *m_doc.GetDraw2dDocument()->GetPlotSetting(); }

    // The next modal dialog of type T gets act.
    template <typename T>
    static void OnNextDialog(std::function<void(T&)> act) {
        // A timer of 0 fires as soon as an event loop runs, which here is the loop of the dialog
        // opened next. The action is captured by value because the caller's function object is
        // gone by then. It has to be queued before the call that opens the dialog, as that call
        // blocks.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    }
    // For the dialogs' own buttons, which carry their id as object name.
    template <typename T>
    static void Click(T& dialog, int id) {
        auto* button = dialog.template findChild<QPushButton*>(QString::number(id));
        ASSERT_NE(button, nullptr);
        button->click();
    }
    // OK and Cancel belong to the standard button box and have no id of their own here, so they
    // are reached by their role.
    template <typename T>
    static void ClickBox(T& dialog, QDialogButtonBox::StandardButton which) {
        dialog.template findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))
            ->button(which)
            ->click();
    }

    // Deletes the folder with the PDF in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    CQK2Doc m_doc;
    std::unique_ptr<CChildFrame> m_frame;
};

TEST_F(PrintingTest, PageSetupButtonsStoreTheSettingAndChainOn) {
    // One row for each way out of the dialog. A posted value of 0 means that no command may
    // follow.
    struct Case {
        const char* name;
        int button;  // 0 OK, -1 Cancel
        int result;
        unsigned posted;
        bool stored;
    };
    const Case cases[] = {
        {"ok", 0, Result::kResultOk, 0, true},
        {"cancel", -1, Result::kResultCancel, 0, false},
        {"preview", CQK2PageSetupDialog::kIdPreview, Result::kResultPreview,
         CQK2View::kIdPrintPreview, true},
        {"print", CQK2PageSetupDialog::kIdPrint, Result::kResultPrint, CQK2View::kIdPrint, true},
        {"range", CQK2PageSetupDialog::kIdSetPrintRange, Result::kResultPrintRange,
         CQK2View::kIdPrintRange, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a default setting; otherwise the landscape and 50 % stored by one
        // row would make the next one pass, and the Cancel row fail.
        PlotSetting start;
        m_doc.GetDraw2dDocument()->SetPlotSetting(start);
        // Created before the dialog runs, so it catches a command posted while the call is still
        // in progress.
        QSignalSpy posted(&View(), &CQK2View::commandPosted);
        OnNextDialog<CQK2PageSetupDialog>([&c](CQK2PageSetupDialog& dialog) {
            // All rows make the same changes, orientation and scale, and differ only in the button
            // that ends the dialog.
            dialog.findChild<QRadioButton*>(QString::number(CQK2PageSetupDialog::kIdLandscape))
                ->click();
            dialog.findChild<QRadioButton*>(QString::number(CQK2PageSetupDialog::kIdScaleFactor))
                ->click();
            dialog.findChild<QLineEdit*>(QString::number(CQK2PageSetupDialog::kIdScalePercent))
                ->setText(QStringLiteral("50"));
            if (c.button > 0) {
                Click(dialog, c.button);
            } else {
                ClickBox(dialog, c.button == 0 ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            }
        });
        EXPECT_EQ(View().RunPageSetup(View().GetPlotDevice(), true, true, true, {}), c.result);
        // The orientation tells whether the dialog's values were stored: landscape after every way
        // out but Cancel.
        EXPECT_EQ(Stored().GetOrientType() == kPaperOrientLandscape, c.stored);
        if (c.stored) {
            EXPECT_DOUBLE_EQ(Stored().GetScale(), 0.5) << "50 % is stored as 0.5";
        }
        // The count is asserted before the first entry is read, since at(0) needs one.
        ASSERT_EQ(posted.size(), c.posted != 0 ? 1 : 0);
        if (c.posted != 0) {
            EXPECT_EQ(posted.at(0).at(0).toUInt(), c.posted);
        }
        // This button does more than close the dialog: it also switches the stored range mode.
        if (c.button == CQK2PageSetupDialog::kIdSetPrintRange) {
            EXPECT_EQ(Stored().GetRangeMode(), kPlotRangePrintRange);
        }
    }
}

TEST_F(PrintingTest, AScaleThatDoesNotReadKeepsThePageSetupOpen) {
    bool stayed = false;
    OnNextDialog<CQK2PageSetupDialog>([&stayed](CQK2PageSetupDialog& dialog) {
        // Answers the message about the bad scale at once, so that it does not hold up the rest of
        // this function.
        platform::ScopedMessageBoxHook hook([](const platform::MessageBoxRequest&) { return 1; });
        dialog.findChild<QRadioButton*>(QString::number(CQK2PageSetupDialog::kIdScaleFactor))
            ->click();
        dialog.findChild<QLineEdit*>(QString::number(CQK2PageSetupDialog::kIdScalePercent))
            ->setText(QStringLiteral("abc"));
        Click(dialog, CQK2PageSetupDialog::kIdPreview);
        // Noted right after the click and before Cancel, which closes the dialog in any case.
        stayed = dialog.isVisible();
        ClickBox(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(View().RunPageSetup(View().GetPlotDevice(), true, true, true, {}),
              Result::kResultCancel);
    EXPECT_TRUE(stayed);
}

// Three separate runs, each with its own dialog: leaving for the preview, cancelling after a
// change of printer, and a detour through the page setup.
TEST_F(PrintingTest, PrintDialogResultsChain) {
    // Preview: the paper chosen is stored, printing is abandoned.
    {
        QSignalSpy posted(&View(), &CQK2View::commandPosted);
        CQK2PrintDialog dialog(&View());
        OnNextDialog<CQK2PrintDialog>(
            [](CQK2PrintDialog& d) { Click(d, CQK2PrintDialog::kIdPreview); });
        // The caller sees Cancel and so does not print; the preview follows as a posted command.
        EXPECT_EQ(View().RunPrintDialog(dialog, View().GetPlotDevice()), Result::kResultCancel);
        ASSERT_EQ(posted.size(), 1);
        EXPECT_EQ(posted.at(0).at(0).toUInt(), CQK2View::kIdPrintPreview);
    }
    // Cancel after another printer was chosen: nothing of it is kept.
    {
        const QString before = View().GetPlotDevice()->GetPrinterName();
        CQK2PrintDialog dialog(&View());
        OnNextDialog<CQK2PrintDialog>([](CQK2PrintDialog& d) {
            auto* printer = d.findChild<QComboBox*>(QString::number(CQK2PrintDialog::kIdPrinter));
            printer->addItem(QStringLiteral("Other"));
            printer->setCurrentIndex(printer->count() - 1);
            // setCurrentIndex does not emit activated, the signal for a choice made by the user,
            // so it is sent by hand.
            Q_EMIT printer->activated(printer->count() - 1);
            ClickBox(d, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(View().RunPrintDialog(dialog, View().GetPlotDevice()), Result::kResultCancel);
        // The return value is a plain Cancel. The extra result is what records that the printer
        // had been changed before it.
        EXPECT_EQ(dialog.GetExtraResult(), Result::kResultPrinterChangedCancel);
        EXPECT_EQ(View().GetPlotDevice()->GetPrinterName(), before);
    }
    // Page setup from the print dialog has no preview, print or printer
    // choice; the print dialog comes back and then prints.
    {
        CQK2PrintDialog dialog(&View());
        // Starts as true, so the check at the end also fails if the page setup never came up.
        bool setupButtons = true;
        OnNextDialog<CQK2PrintDialog>([&setupButtons](CQK2PrintDialog& d) {
            // The steps are nested because each dialog opens from within the one before: print
            // dialog, page setup, print dialog again. Each level queues the next action before it
            // clicks the button that brings up the next dialog.
            OnNextDialog<CQK2PageSetupDialog>([&setupButtons](CQK2PageSetupDialog& s) {
                setupButtons =
                    s.findChild<QPushButton*>(QString::number(CQK2PageSetupDialog::kIdPreview))
                        ->isVisible() ||
                    s.findChild<QPushButton*>(QString::number(CQK2PageSetupDialog::kIdPrint))
                        ->isVisible() ||
                    s.findChild<QComboBox*>(QString::number(CQK2PageSetupDialog::kIdPrinter))
                        ->isEnabled();
                OnNextDialog<CQK2PrintDialog>(
                    [](CQK2PrintDialog& again) { ClickBox(again, QDialogButtonBox::Ok); });
                ClickBox(s, QDialogButtonBox::Ok);
            });
            Click(d, CQK2PrintDialog::kIdPageSetup);
        });
        // This one call spans the whole chain and returns only when the second showing of the
        // print dialog is accepted.
        EXPECT_EQ(View().RunPrintDialog(dialog, View().GetPlotDevice()), Result::kResultOk);
        EXPECT_FALSE(setupButtons);
    }
}

TEST_F(PrintingTest, PrintWritesOnePageIntoThePdfFile) {
    // Queued first, since the print command opens the dialog and waits for it.
    OnNextDialog<CQK2PrintDialog>([](CQK2PrintDialog& d) { ClickBox(d, QDialogButtonBox::Ok); });
    View().OnCommand(CQK2View::kIdPrint);
    QFile pdf(printersupport::GetPrintToFile());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // "/Type /Page" is also the start of "/Type /Pages", the page tree node. Counting it together
    // with the line end or space that follows leaves the real pages only.
    EXPECT_EQ(
        bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
        1);
    // The stored paper, A4 portrait, in points.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
            .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    // A point is 1/72 inch: 210 mm / 25.4 * 72 is 595.3 and 297 mm gives 841.9.
    EXPECT_NEAR(box.captured(1).toDouble(), 595.3, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), 841.9, 0.5);
}

// No printer: the preview shows the sheet on a PDF page of the page setup's
// paper, and printing offers the PDF export in its place.
TEST_F(PrintingTest, WithoutAPrinterThePreviewShowsThePdfPageAndPrintingOffersTheExport) {
    // Both outputs are taken away, the PDF file and the printers installed on the machine, and the
    // empty list of names confirms it before the test goes on.
    printersupport::SetPrintToFile(QString());
    printersupport::SetSystemPrintersHidden(true);
    ASSERT_TRUE(printersupport::PrinterNames().isEmpty());
    // A copy is changed and set back, as the stored setting is only readable through Stored().
    PlotSetting setting = Stored();
    setting.SetPaperType(8);  // A3
    setting.SetOrientType(kPaperOrientLandscape);
    m_doc.GetDraw2dDocument()->SetPlotSetting(setting);

    platform::MessageBoxRecorder boxes(platform::kIdNo);
    View().OnCommand(CQK2View::kIdPrintPreview);
    ASSERT_TRUE(View().IsPreviewing());
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
    QSizeF paper;
    ASSERT_TRUE(View().GetPaperMillimetres(paper));
    // A3 is 297 by 420 mm, so landscape puts the 420 in the width.
    EXPECT_NEAR(paper.width(), 420.0, 0.5) << "the whole sheet, as a PDF page has it";
    EXPECT_NEAR(paper.height(), 297.0, 0.5);
    CQK2PreviewView* preview = View().GetPreview();
    preview->resize(600, 500);
    // Fitting the whole page puts its centre inside the grabbed image, where the pixel is read
    // below.
    preview->ZoomTo(CQK2PreviewView::kZoomFitPage);
    const QImage shown = preview->viewport()->grab().toImage();
    const QRect page = preview->GetPageRect().toAlignedRect();
    EXPECT_GT(page.width(), page.height()) << "landscape";
    EXPECT_EQ(shown.pixel(page.center()), qRgb(255, 255, 255)) << "the paper is drawn";
    preview->OnPreviewClose();

    // Print: the user is offered the PDF file; No prints nothing.
    View().OnCommand(CQK2View::kIdPrint);
    // The same recorder has been active since before the preview and was empty then, so this one
    // box comes from the print command.
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.Texts()[0], LoadResString(CQK2View::kIdsNoPrinterExportPdf));
    EXPECT_EQ(boxes.boxes[0].Icon(), platform::mb::kIconQuestion);
    // Yes asks where the PDF file goes.
    boxes.answer = platform::kIdYes;
    bool asked = false;
    // The file dialog is rejected, so the test sees that it opens with a PDF filter without
    // exporting anything.
    QTimer::singleShot(0, [&asked] {
        auto* dialog = qobject_cast<CQK2FileDialog*>(QApplication::activeModalWidget());
        asked = dialog != nullptr && dialog->selectedNameFilter().contains(QStringLiteral("*.pdf"));
        if (dialog != nullptr) {
            dialog->reject();
        }
    });
    View().OnCommand(CQK2View::kIdPrint);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(View().IsPreviewing());
}

// Adds an open preview to the printing fixture. Fixed widget size and fit-page zoom give each test
// the same start.
class PreviewTest : public PrintingTest {
protected:
    void SetUp() override {
        // The base class comes first because it creates the frame whose view is used on the next
        // line.
        PrintingTest::SetUp();
        View().OnCommand(CQK2View::kIdPrintPreview);
        ASSERT_TRUE(View().IsPreviewing());
        preview = View().GetPreview();
        preview->resize(600, 500);
        preview->ZoomTo(CQK2PreviewView::kZoomFitPage);
    }
    void TearDown() override {
        // A test may have closed the preview itself, as the print test does; the pointer is used
        // only while the view still reports a preview. This happens before the base class deletes
        // the frame.
        if (View().IsPreviewing()) {
            preview->OnPreviewClose();
        }
        PrintingTest::TearDown();
    }
    // Setting the text alone does not commit it, so the signal of the Return key is sent as well.
    void Type(const QString& text) {
        CPreviewZoomComboBox* combo = preview->GetZoomCombo();
        combo->lineEdit()->setText(text);
        Q_EMIT combo->lineEdit()->returnPressed();
    }
    CQK2PreviewView* preview = nullptr;
};

TEST_F(PreviewTest, TypedZoomsAndRefusedOnes) {
    CPreviewZoomComboBox* combo = preview->GetZoomCombo();
    EXPECT_EQ(preview->GetZoomMode(), CQK2PreviewView::kZoomFitPage);
    EXPECT_EQ(combo->currentData().toInt(), CPreviewZoomComboBox::kFitPageData);
    // The zoom that refused entries must leave in place.
    const double fit = preview->GetZoom();

    struct Case {
        const char* typed;
        int mode;
        double zoom;  // 0: unchanged
        const char* shown;
    };
    // The order matters: the three refused entries come first, while the preview still fits the
    // page, so they can be compared with the starting zoom. The accepted ones then switch to a
    // fixed factor. "75 % " shows that blanks and a percent sign are tolerated and that the text
    // is tidied to "75%".
    const Case cases[] = {
        {"letters", CQK2PreviewView::kZoomFitPage, 0, nullptr},
        {"-50", CQK2PreviewView::kZoomFitPage, 0, nullptr},
        {"0", CQK2PreviewView::kZoomFitPage, 0, nullptr},
        {"150", CQK2PreviewView::kZoomFactor, 1.5, "150%"},
        {"75 % ", CQK2PreviewView::kZoomFactor, 0.75, "75%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(preview->GetZoomMode(), c.mode);
        EXPECT_DOUBLE_EQ(preview->GetZoom(), c.zoom != 0 ? c.zoom : fit);
        if (c.shown != nullptr) {
            EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.shown));
        } else {
            // After a refusal the list shows the fit-page entry again, not the text typed.
            EXPECT_EQ(combo->currentData().toInt(), CPreviewZoomComboBox::kFitPageData);
        }
    }
    Type(QStringLiteral("100"));
    preview->ZoomIn();
    EXPECT_DOUBLE_EQ(preview->GetZoom(), 1.2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("120%"));
    // Typed again so that zooming out starts from 1.0 and not from the 1.2 reached above.
    Type(QStringLiteral("100"));
    preview->ZoomOut();
    EXPECT_DOUBLE_EQ(preview->GetZoom(), 0.8);

    combo->setCurrentIndex(combo->findData(CPreviewZoomComboBox::kFitWidthData));
    Q_EMIT combo->activated(combo->currentIndex());
    EXPECT_EQ(preview->GetZoomMode(), CQK2PreviewView::kZoomFitWidth);
    // A tall page fitted to the width leaves room for the vertical bar.
    double width = 0;
    double height = 0;
    ASSERT_TRUE(preview->GetPaperScreenSize(width, height));
    // The viewport excludes the scroll bar, so page plus a margin on either side must fit into
    // what the bar leaves.
    EXPECT_LE(preview->GetPageRect().width() + 2 * CQK2PreviewView::kMargin,
              preview->viewport()->width());
}

TEST_F(PreviewTest, PanMovesOnlyBeyondFivePixelsAndResizeKeepsTheZoom) {
    // At 300 % the page is larger than the widget, which gives both scroll bars a range to move
    // in.
    Type(QStringLiteral("300"));
    preview->SetPanMode(true);
    QScrollBar* h = preview->horizontalScrollBar();
    QScrollBar* v = preview->verticalScrollBar();
    // Both bars start at 100, so a drag can move them either way.
    h->setValue(100);
    v->setValue(100);
    // The first call only sets the point the drag is measured from.
    preview->DragPan(QPoint(200, 200));
    // Exactly five pixels in each direction, which is not yet enough to scroll.
    preview->DragPan(QPoint(205, 195));
    EXPECT_EQ(h->value(), 100);
    EXPECT_EQ(v->value(), 100);
    // Measured from (200, 200), not from the small move before it: 30 to the right takes the
    // horizontal bar from 100 to 70, and 30 up takes the vertical one from 100 to 130. Counting
    // from (205, 195) would give 75 and 125.
    preview->DragPan(QPoint(230, 170));
    EXPECT_EQ(h->value(), 70);
    EXPECT_EQ(v->value(), 130);
    preview->SetPanMode(false);
    preview->DragPan(QPoint(300, 300));
    EXPECT_EQ(h->value(), 70) << "no pan outside pan mode";

    preview->ZoomTo(CQK2PreviewView::kZoomFitPage);
    const double zoom = preview->GetZoom();
    preview->resize(900, 700);
    // Fit page is worked out when it is chosen and not again on resizing, although the mode keeps
    // its name.
    EXPECT_DOUBLE_EQ(preview->GetZoom(), zoom);
    EXPECT_EQ(preview->GetZoomMode(), CQK2PreviewView::kZoomFitPage);
}

TEST_F(PreviewTest, PageSetupFromThePreviewTurnsThePaper) {
    double width = 0;
    double height = 0;
    ASSERT_TRUE(preview->GetPaperScreenSize(width, height));
    // The swap checked below only proves something if the paper starts as portrait.
    ASSERT_LT(width, height);
    OnNextDialog<CQK2PageSetupDialog>([](CQK2PageSetupDialog& dialog) {
        // Opened from within the preview, the page setup hides its own preview button.
        EXPECT_FALSE(
            dialog.findChild<QPushButton*>(QString::number(CQK2PageSetupDialog::kIdPreview))
                ->isVisible());
        dialog.findChild<QRadioButton*>(QString::number(CQK2PageSetupDialog::kIdLandscape))
            ->click();
        ClickBox(dialog, QDialogButtonBox::Ok);
    });
    preview->OnPageSetup();
    double turnedWidth = 0;
    double turnedHeight = 0;
    ASSERT_TRUE(preview->GetPaperScreenSize(turnedWidth, turnedHeight));
    // The zoom stays the same while the paper turns, so width and height change places exactly.
    EXPECT_DOUBLE_EQ(turnedWidth, height);
    EXPECT_DOUBLE_EQ(turnedHeight, width);
    EXPECT_EQ(Stored().GetOrientType(), kPaperOrientLandscape);
}

TEST_F(PreviewTest, ThePaperShowsTheSheetAtThePageSetupsScale) {
    // A line across the A3 paper, 400 mm wide; the A4 portrait page fits
    // the paper's 420 mm into its 210 mm.
    Draw2dDocument& document = *m_doc.GetDraw2dDocument();
    Line2dFeature line;
    // At half of the paper's height of 297 mm and 10 mm in from either side, so the line stays
    // clear of the page's edges.
    line.SetPoint(TqGePnt2d(10, 148.5), TqGePnt2d(410, 148.5));
    ASSERT_GT(document.AddFeature(&line, document.GetActiveDrawingID(), 1), 0);
    Type(QStringLiteral("40"));  // the whole page in sight
    // The ink on the paper, inside its frame.
    const auto inkWidth = [this] {
        const QImage image =
            preview->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Three pixels are cut off on each side, or the frame drawn around the page would count as
        // ink.
        const QRect ink = testsupport::InkBox(
            image, [](QRgb pixel) { return pixel != qRgb(255, 255, 255); },
            preview->GetPageRect().toAlignedRect().adjusted(3, 3, -3, -3));
        return ink.width() / preview->GetPageRect().width() * 210.0;
    };
    // 400 mm at 210 / 420 is half, so 200 mm on the paper.
    EXPECT_NEAR(inkWidth(), 400.0 * 210.0 / 420.0, 2.0);

    OnNextDialog<CQK2PageSetupDialog>([](CQK2PageSetupDialog& dialog) {
        dialog.findChild<QRadioButton*>(QString::number(CQK2PageSetupDialog::kIdScaleFactor))
            ->click();
        dialog.findChild<QLineEdit*>(QString::number(CQK2PageSetupDialog::kIdScalePercent))
            ->setText(QStringLiteral("25"));
        ClickBox(dialog, QDialogButtonBox::Ok);
    });
    preview->OnPageSetup();
    EXPECT_NEAR(inkWidth(), 100.0, 2.0) << "a quarter of 400 mm";
}

// Printing from the preview only posts the print command after closing, so no dialog has to be
// answered here.
TEST_F(PreviewTest, PrintClosesThePreviewAndPrintsThroughThePrintCommand) {
    QSignalSpy posted(&View(), &CQK2View::commandPosted);
    preview->OnPrint();
    EXPECT_FALSE(View().IsPreviewing());
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.at(0).at(0).toUInt(), CQK2View::kIdPrint);
}

}  // namespace
