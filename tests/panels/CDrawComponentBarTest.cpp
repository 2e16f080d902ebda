// The component panel and its list driven as a user drives them: entries
// following the document, thumbnails built once, duplicate, rename, delete,
// the document combo.

#include "panels/CDrawComponentBar.h"

#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "panels/CDrawComponentListCtrl.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

class DrawComponentBarTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        doc.SetNotifyFunction(&DrawComponentBarTest::Forward, this);
        other.SetNotifyFunction(&DrawComponentBarTest::Forward, this);
        bolt = Define(doc, "Bolt");
        nut = Define(doc, "Nut");
        doc.ClearUndoRedoHistory();
        bar.AddDocument(QStringLiteral("First"), &doc);
        bar.AddDocument(QStringLiteral("Second"), &other);
        Activate(&doc);
        bar.resize(260, 420);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        list = bar.GetList();
    }

    static RecordId Define(Draw2dDocument& document, const char* name) {
        DrawComponent2dFeatureDefine define;
        define.SetComponentName(QString::fromUtf8(name));
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 5));
        define.AddComponentFeature(line);
        return document.AddDrawComponentDefine(define);
    }
    void Activate(Draw2dDocument* document) {
        UpdatedDocumentInfo info(document);
        bar.OnDocumentNotify(&info);
    }
    static int Forward(NotifyInfoBase* info, void* context) {
        static_cast<DrawComponentBarTest*>(context)->bar.OnDocumentNotify(info);
        return 1;
    }
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            names << list->item(i)->text();
        }
        return names;
    }
    bool Enabled(unsigned id) {
        platform::CommandUI ui(id);
        EXPECT_TRUE(bar.OnUpdateCommand(ui));
        return ui.IsEnabled();
    }
    void Paint() {
        list->viewport()->repaint();
        QApplication::processEvents();
    }

    Draw2dDocument doc;
    Draw2dDocument other;
    CDrawComponentBar bar;
    CDrawComponentCommandListCtrl* list = nullptr;
    RecordId bolt = kNoRecord;
    RecordId nut = kNoRecord;
};

// The list shows the active document's components in name order and
// follows every definition record, undo included; thumbnails are built the
// first time an entry is painted and kept across the two views.
TEST_F(DrawComponentBarTest, FollowsTheDocumentAndBuildsThumbnailsOnce) {
    EXPECT_EQ(Names(), (QStringList{"Bolt", "Nut"}));
    Paint();
    EXPECT_EQ(list->GetBuiltThumbnailCount(), 2);
    // The thumbnail shows the component's line, not just its ground.
    const QImage thumbnail =
        list->GetEntryIcon(list->item(0)).pixmap(CDrawComponentListCtrl::kLargeIconSize).toImage();
    int inked = 0;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            inked += qGray(thumbnail.pixel(x, y)) < 128 && qAlpha(thumbnail.pixel(x, y)) > 0;
        }
    }
    EXPECT_GT(inked, 10);
    paneltest::ClickButton(*bar.GetToolBar(), CDrawComponentBar::kIdList);
    EXPECT_EQ(list->GetViewMode(), 0);
    Paint();
    EXPECT_EQ(list->GetBuiltThumbnailCount(), 2) << "the small images come with the large";

    const RecordId washer = Define(doc, "Washer");
    EXPECT_EQ(Names(), (QStringList{"Bolt", "Nut", "Washer"}));
    EXPECT_EQ(list->GetSelectedComponentId(), washer);
    ASSERT_EQ(doc.SetDrawComponentDefineName(washer, QStringLiteral("Anchor")), 1);
    EXPECT_EQ(Names(), (QStringList{"Anchor", "Bolt", "Nut"}));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Names(), (QStringList{"Bolt", "Nut", "Washer"}));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Names(), (QStringList{"Bolt", "Nut"}));
    // Removing the last entry selects the new last one.
    list->SelectComponent(nut);
    ASSERT_EQ(doc.DeleteDrawComponentDefine(nut), 1);
    EXPECT_EQ(list->GetSelectedComponentId(), bolt);
}

// Duplicating names the copy after the first free "(n)" ignoring case and
// opens it for renaming; a typed name is one undo step; a used component is
// not deleted.
TEST_F(DrawComponentBarTest, DuplicatesRenamesAndDeletes) {
    ASSERT_NE(Define(doc, "Bolt (2)"), kNoRecord);
    ASSERT_NE(Define(doc, "bolt (3)"), kNoRecord);
    doc.ClearUndoRedoHistory();
    list->SelectComponent(bolt);
    paneltest::ClickButton(*bar.GetToolBar(), CDrawComponentBar::kIdDuplicate);
    ASSERT_TRUE(Names().contains(QStringLiteral("Bolt (4)")));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the copy's name opens for editing";
    editor->setText(QStringLiteral("Hex Bolt"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(Names().contains(QStringLiteral("Hex Bolt")));
    EXPECT_TRUE(doc.GetComponentDefineTable()->IsComponentNameExists(QStringLiteral("Hex Bolt")));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(Names().contains(QStringLiteral("Bolt (4)")));

    // A taken name typed in place leaves the stored one.
    list->SelectComponent(nut);
    QTest::keyClick(list, Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("BOLT"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(doc.GetComponentDefineTable()->GetComponentDefineName(nut), QStringLiteral("Nut"));
    EXPECT_TRUE(Names().contains(QStringLiteral("Nut")));

    DrawComponent2dFeature placed;
    placed.SetDrawComponentDefineID(bolt);
    ASSERT_NE(doc.AddFeature(&placed, doc.GetDrawingFeatureByIndex(0), 1), kNoRecord);
    platform::MessageBoxRecorder boxes;
    list->SelectComponent(bolt);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], LoadResString(10130));
    EXPECT_NE(doc.GetComponentDefineTable()->GetComponentDefine(bolt), nullptr);
    list->SelectComponent(nut);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(doc.GetComponentDefineTable()->GetComponentDefine(nut), nullptr);
    EXPECT_FALSE(Names().contains(QStringLiteral("Nut")));
}

// Another document chosen in the combo shows its components; only insertion
// and registration stay enabled there, and closing it goes back to the
// active document.
TEST_F(DrawComponentBarTest, ADocumentChosenInTheComboIsOnlyReadFrom) {
    ASSERT_NE(Define(other, "Gear"), kNoRecord);
    ASSERT_EQ(bar.SelectDocument(&other), 1);
    EXPECT_EQ(bar.GetSelectedDocument(), &other);
    EXPECT_EQ(Names(), QStringList{"Gear"});
    list->setCurrentRow(0);
    for (const unsigned id : {CDrawComponentBar::kIdDelete, CDrawComponentBar::kIdRename,
                              CDrawComponentBar::kIdAttributes, CDrawComponentBar::kIdEdit,
                              CDrawComponentBar::kIdDuplicate}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(CDrawComponentBar::kIdInsert));
    EXPECT_TRUE(Enabled(CDrawComponentBar::kIdRegister));
    // Activating another document leaves a chosen document shown.
    Activate(&doc);
    EXPECT_EQ(Names(), QStringList{"Gear"});
    ASSERT_EQ(bar.RemoveDocument(&other), 1);
    EXPECT_EQ(bar.GetDocumentCombo()->currentIndex(), 0);
    EXPECT_EQ(bar.GetSelectedDocument(), nullptr);
    EXPECT_EQ(bar.RemoveDocument(&other), 0);
}

}  // namespace
