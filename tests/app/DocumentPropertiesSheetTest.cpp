#include "app/CDocumentPropertiesPropertySheet.h"
#include "app/CFileInfoPropertyPage.h"
#include "app/CQK2Doc.h"
#include "app/CUserDefinedPropertiesPropertyPage.h"
#include "app/CUserDefinedPropertyDialog.h"
#include "platform/CompoundFile.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUuid>

#include <functional>

namespace {

using Property = QK2DocumentUserDefinedProperty;

// Runs act on the next modal dialog of type T once it shows.
template <typename T>
void OnNextDialog(std::function<void(T&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

void Press(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))->button(which)->click();
}

template <typename T>
T* Control(QWidget& parent, int id) {
    T* control = parent.findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Fills the property dialog that opens next and presses OK.
void AnswerPropertyDialog(int type, const QString& name, const QString& value) {
    OnNextDialog<CUserDefinedPropertyDialog>([=](CUserDefinedPropertyDialog& dialog) {
        Control<QComboBox>(dialog, CUserDefinedPropertyDialog::kIdType)->setCurrentIndex(type);
        if (!name.isNull()) {
            Control<QLineEdit>(dialog, CUserDefinedPropertyDialog::kIdName)->setText(name);
        }
        Control<QLineEdit>(dialog, CUserDefinedPropertyDialog::kIdValue)->setText(value);
        Press(dialog, QDialogButtonBox::Ok);
    });
}

QStringList RowNames(QWidget& page) {
    QStringList names;
    auto* list = Control<QTreeWidget>(page, CUserDefinedPropertiesPropertyPage::kIdList);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        names.append(list->topLevelItem(i)->text(0));
    }
    return names;
}

class DocumentPropertiesSheet : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        platform::Registry::Instance(platform::RegistryScope::User)
            .DeleteTree(QStringLiteral("Software\\Talwick"));
        m_folder = testsupport::MakeScratchDir(QStringLiteral("docprops"));
        ASSERT_TRUE(m_doc.OnNewDocument());
    }

    QString m_folder;
    CQK2Doc m_doc;
};

TEST_F(DocumentPropertiesSheet, FileSizesInBytesKilobytesAndMegabytesWithGroupedDigits) {
    struct Case {
        qint64 size;
        const char* text;
    };
    for (const Case& c :
         {Case{1572864, "1.5 MB (1,572,864 bytes)"}, Case{1000, "1,000.0 bytes (1,000 bytes)"},
          Case{1024, "1,024.0 bytes (1,024 bytes)"}, Case{1536, "1.5 KB (1,536 bytes)"},
          Case{0, "0.0 bytes (0 bytes)"}, Case{5368709120, "5,120.0 MB (5,368,709,120 bytes)"}}) {
        EXPECT_EQ(CFileInfoPropertyPage::FormatFileSize(c.size), QLatin1String(c.text)) << c.size;
    }
}

TEST_F(DocumentPropertiesSheet, TypedValuesBecomeWholeNumbersFloatingNumbersOrDates) {
    struct Case {
        int type;
        const char* text;
        QMetaType::Type kind;  // UnknownType: refused
    };
    const Case cases[] = {
        {CUserDefinedPropertyDialog::kTypeNumber, "12", QMetaType::Int},
        {CUserDefinedPropertyDialog::kTypeNumber, " -7 ", QMetaType::Int},
        {CUserDefinedPropertyDialog::kTypeNumber, "12.5", QMetaType::Double},
        {CUserDefinedPropertyDialog::kTypeNumber, "3000000000", QMetaType::Double},
        {CUserDefinedPropertyDialog::kTypeNumber, "twelve", QMetaType::UnknownType},
        {CUserDefinedPropertyDialog::kTypeNumber, "", QMetaType::UnknownType},
        {CUserDefinedPropertyDialog::kTypeNumber, "inf", QMetaType::UnknownType},
        {CUserDefinedPropertyDialog::kTypeDate, "2024-04-01", QMetaType::QDateTime},
        {CUserDefinedPropertyDialog::kTypeDate, "someday", QMetaType::UnknownType},
        {CUserDefinedPropertyDialog::kTypeText, "anything", QMetaType::QString},
    };
    for (const Case& c : cases) {
        const QVariant value =
            CUserDefinedPropertyDialog::ParseValue(c.type, QLatin1String(c.text));
        EXPECT_EQ(value.typeId(), int(c.kind)) << c.text;
    }
    EXPECT_EQ(CUserDefinedPropertyDialog::ParseValue(1, QStringLiteral("12")).toInt(), 12);
}

TEST_F(DocumentPropertiesSheet, AValueThatDoesNotFitItsTypeKeepsTheDialogOpen) {
    platform::MessageBoxRecorder boxes;
    CUserDefinedPropertyDialog dialog;
    dialog.SetProperty(Property(QStringLiteral("Sheets"), QString()));
    bool stayedOpen = false;
    OnNextDialog<CUserDefinedPropertyDialog>([&](CUserDefinedPropertyDialog& shown) {
        Control<QComboBox>(shown, CUserDefinedPropertyDialog::kIdType)->setCurrentIndex(1);
        Control<QLineEdit>(shown, CUserDefinedPropertyDialog::kIdValue)->setText("x1");
        Press(shown, QDialogButtonBox::Ok);
        stayedOpen = shown.isVisible();
        Control<QComboBox>(shown, CUserDefinedPropertyDialog::kIdType)->setCurrentIndex(2);
        Press(shown, QDialogButtonBox::Ok);
        stayedOpen = stayedOpen && shown.isVisible();
        Control<QLineEdit>(shown, CUserDefinedPropertyDialog::kIdValue)->setText("2024-04-01");
        Press(shown, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes.Texts(), QStringList({LoadResString(10406), LoadResString(10407)}));
    Property result;
    dialog.GetProperty(result);
    EXPECT_EQ(result.GetName(), QStringLiteral("Sheets"));
    EXPECT_EQ(result.GetValue().toDateTime().date(), QDate(2024, 4, 1));
}

TEST_F(DocumentPropertiesSheet, NewPropertiesTakeTheFirstFreeNumberedName) {
    CUserDefinedPropertiesPropertyPage page;
    page.Initialize();
    const QString base = LoadResString(10303);
    AnswerPropertyDialog(0, QString(), QStringLiteral("a"));
    page.OnAdd();
    AnswerPropertyDialog(0, QString(), QStringLiteral("b"));
    page.OnAdd();
    EXPECT_EQ(RowNames(page), QStringList({base + " 1", base + " 2"}));
    auto* list = Control<QTreeWidget>(page, CUserDefinedPropertiesPropertyPage::kIdList);
    list->setCurrentItem(list->topLevelItem(0));
    page.OnDelete();
    AnswerPropertyDialog(0, QString(), QStringLiteral("c"));
    page.OnAdd();
    EXPECT_EQ(RowNames(page), QStringList({base + " 2", base + " 1"}));
    ASSERT_EQ(page.GetProperties().size(), 2);
    EXPECT_EQ(page.GetProperties().at(0).GetValue().toString(), QStringLiteral("b"));
    EXPECT_EQ(page.GetProperties().at(1).GetValue().toString(), QStringLiteral("c"));
}

TEST_F(DocumentPropertiesSheet, ModifyAndDeleteNeedARowAndActOnTheChosenOne) {
    QK2DocumentProperties& properties = m_doc.GetDocumentProperties();
    properties.AddUserDefinedProperty(Property(QStringLiteral("Checked"), true));
    properties.AddUserDefinedProperty(Property(QStringLiteral("Sheets"), 3));
    properties.AddUserDefinedProperty(Property(QStringLiteral("Scale"), 0.5));
    CUserDefinedPropertiesPropertyPage page;
    page.LoadFrom(properties);
    page.Initialize();
    // A flag read from another program's file has no row but stays.
    EXPECT_EQ(RowNames(page), QStringList({"Sheets", "Scale"}));
    auto* list = Control<QTreeWidget>(page, CUserDefinedPropertiesPropertyPage::kIdList);
    EXPECT_EQ(list->topLevelItem(0)->text(1), LoadResString(10403));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("0.5"));
    auto* modify = Control<QPushButton>(page, CUserDefinedPropertiesPropertyPage::kIdModify);
    auto* remove = Control<QPushButton>(page, CUserDefinedPropertiesPropertyPage::kIdDelete);
    EXPECT_TRUE(modify->isEnabled());
    list->clearSelection();
    EXPECT_FALSE(modify->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    list->setCurrentItem(list->topLevelItem(1));
    AnswerPropertyDialog(0, QStringLiteral("Scale text"), QStringLiteral("1:50"));
    page.OnModify();
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Scale text"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), LoadResString(10402));
    list->setCurrentItem(list->topLevelItem(0));
    page.OnDelete();
    page.SaveTo(properties);
    ASSERT_EQ(properties.GetUserDefinedPropertyCount(), 2);
    EXPECT_EQ(properties.GetUserDefinedProperty(0).GetName(), QStringLiteral("Checked"));
    EXPECT_EQ(properties.GetUserDefinedProperty(1), Property(QStringLiteral("Scale text"), "1:50"));
}

TEST_F(DocumentPropertiesSheet, EditsSurviveSavingAndReopeningAndOtherToolsListThem) {
    const QString path = m_folder + QStringLiteral("/plan.vmcd");
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    m_doc.SetPathName(path, false);
    OnNextDialog<CDocumentPropertiesPropertySheet>([](CDocumentPropertiesPropertySheet& sheet) {
        QTabWidget* tabs = sheet.GetTabControl();
        ASSERT_EQ(tabs->count(), 3);
        QWidget& file = *tabs->widget(0);
        EXPECT_EQ(Control<QLineEdit>(file, CFileInfoPropertyPage::kIdFileName)->text(),
                  QStringLiteral("plan.vmcd"));
        const QString type = Control<QLineEdit>(file, CFileInfoPropertyPage::kIdFileType)->text();
        EXPECT_TRUE(type.startsWith(QLatin1String("Talwick CAD drawing (version "))) << type;
        EXPECT_TRUE(Control<QLineEdit>(file, CFileInfoPropertyPage::kIdSize)
                        ->text()
                        .endsWith(QLatin1String(" bytes)")));
        tabs->setCurrentIndex(1);
        // The pages' controls share ids, as each page is a dialog of its own.
        QWidget& summary = *tabs->widget(1);
        Control<QLineEdit>(summary, 1008)->setText(QStringLiteral("Ground floor"));
        Control<QLineEdit>(summary, 1010)->setText(QStringLiteral("設計課"));
        Control<QPlainTextEdit>(summary, 1015)->setPlainText(QStringLiteral("Second issue"));
        tabs->setCurrentIndex(2);
        AnswerPropertyDialog(1, QStringLiteral("Sheets"), QStringLiteral("12"));
        sheet.GetUserDefinedPage()->OnAdd();
        Press(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(m_doc.OnCommand(33202));
    const QK2DocumentProperties& edited = m_doc.GetDocumentProperties();
    EXPECT_EQ(edited.GetTitle(), QStringLiteral("Ground floor"));
    EXPECT_EQ(edited.GetAuthor(), QStringLiteral("設計課"));
    EXPECT_EQ(edited.GetComments(), QStringLiteral("Second issue"));
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.OnSaveDocument(path));

    QProcess gsf;
    gsf.start(QStringLiteral("gsf"), {QStringLiteral("listprops"), path});
    ASSERT_TRUE(gsf.waitForFinished(10000));
    const QString listed = QString::fromUtf8(gsf.readAllStandardOutput());
    EXPECT_TRUE(listed.contains(QLatin1String("dc:title"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QLatin1String("Sheets"))) << listed.toStdString();
    gsf.start(QStringLiteral("gsf"), {QStringLiteral("props"), path, QStringLiteral("dc:title")});
    ASSERT_TRUE(gsf.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(gsf.readAllStandardOutput()).contains("Ground floor"));

    CQK2Doc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    const QK2DocumentProperties& read = reopened.GetDocumentProperties();
    EXPECT_EQ(read.GetTitle(), QStringLiteral("Ground floor"));
    EXPECT_EQ(read.GetAuthor(), QStringLiteral("設計課"));
    ASSERT_EQ(read.GetUserDefinedPropertyCount(), 1);
    EXPECT_EQ(read.GetUserDefinedProperty(0), Property(QStringLiteral("Sheets"), 12));
    // The sheet reopens on the page it was closed on.
    EXPECT_EQ(CDocumentPropertiesPropertySheet::GetRememberedPage(), 2);
}

TEST_F(DocumentPropertiesSheet, CancelLeavesThePropertiesAndTheDocumentUnchanged) {
    m_doc.GetDocumentProperties().SetTitle(QStringLiteral("Kept"));
    m_doc.SetModifiedFlag(false);
    OnNextDialog<CDocumentPropertiesPropertySheet>([](CDocumentPropertiesPropertySheet& sheet) {
        sheet.GetTabControl()->setCurrentIndex(1);
        Control<QLineEdit>(*sheet.GetTabControl()->widget(1), 1008)->setText("Changed");
        Press(sheet, QDialogButtonBox::Cancel);
    });
    ASSERT_TRUE(m_doc.OnCommand(33202));
    EXPECT_EQ(m_doc.GetDocumentProperties().GetTitle(), QStringLiteral("Kept"));
    EXPECT_FALSE(m_doc.IsModified());
    // An untitled document has no file to describe.
    CDocumentPropertiesPropertySheet sheet(nullptr, 0);
    sheet.SetDocument(&m_doc);
    OnNextDialog<CDocumentPropertiesPropertySheet>([](CDocumentPropertiesPropertySheet& shown) {
        EXPECT_EQ(shown.GetTabControl()->currentIndex(), 0);
        QWidget& file = *shown.GetTabControl()->widget(0);
        EXPECT_TRUE(Control<QLineEdit>(file, CFileInfoPropertyPage::kIdFileName)->text().isEmpty());
        Press(shown, QDialogButtonBox::Cancel);
    });
    sheet.DoModal();
}

}  // namespace

namespace {

// A property set stream (one or two sections) put together byte by byte from the published layout,
// without the library the program writes its own with.
class HandMadePropertySet {
public:
    struct Value {
        quint32 id;
        quint16 type;  // 2 VT_I2, 3 VT_I4, 30 VT_LPSTR
        QByteArray text;
        qint32 number = 0;
    };
    struct Section {
        QUuid formatId;
        QList<Value> values;
        QList<std::pair<quint32, QByteArray>> names;  // the dictionary, when not empty
    };

    static QByteArray Stream(const QList<Section>& sections) {
        QByteArray header;
        AppendU16(header, 0xFFFE);
        AppendU16(header, 0);
        AppendU32(header, 0x00020006);
        header += QByteArray(16, '\0');
        AppendU32(header, quint32(sections.size()));
        QList<QByteArray> bodies;
        for (const Section& section : sections) {
            bodies.append(Body(section));
        }
        quint32 offset = quint32(header.size() + 20 * sections.size());
        for (qsizetype i = 0; i < sections.size(); ++i) {
            header += Guid(sections[i].formatId);
            AppendU32(header, offset);
            offset += quint32(bodies[i].size());
        }
        for (const QByteArray& body : bodies) {
            header += body;
        }
        return header;
    }

private:
    static void AppendU16(QByteArray& bytes, quint16 value) {
        bytes.append(char(value & 0xFF)).append(char(value >> 8));
    }
    static void AppendU32(QByteArray& bytes, quint32 value) {
        for (int i = 0; i < 4; ++i) {
            bytes.append(char((value >> (8 * i)) & 0xFF));
        }
    }
    static void Pad(QByteArray& bytes) {
        while (bytes.size() % 4 != 0) {
            bytes.append('\0');
        }
    }
    static QByteArray Guid(const QUuid& id) {
        QByteArray bytes;
        AppendU32(bytes, id.data1);
        AppendU16(bytes, id.data2);
        AppendU16(bytes, id.data3);
        bytes.append(reinterpret_cast<const char*>(id.data4), 8);
        return bytes;
    }
    static QByteArray Body(const Section& section) {
        QList<std::pair<quint32, QByteArray>> properties;
        if (!section.names.isEmpty()) {
            QByteArray dictionary;
            AppendU32(dictionary, quint32(section.names.size()));
            for (const auto& [id, name] : section.names) {
                AppendU32(dictionary, id);
                AppendU32(dictionary, quint32(name.size() + 1));
                dictionary += name + '\0';
            }
            Pad(dictionary);
            properties.append({0, dictionary});
        }
        for (const Value& value : section.values) {
            QByteArray bytes;
            AppendU32(bytes, value.type);
            if (value.type == 30) {
                AppendU32(bytes, quint32(value.text.size() + 1));
                bytes += value.text + '\0';
            } else if (value.type == 2) {
                AppendU16(bytes, quint16(value.number));
                AppendU16(bytes, 0);
            } else {
                AppendU32(bytes, quint32(value.number));
            }
            Pad(bytes);
            properties.append({value.id, bytes});
        }
        QByteArray table;
        QByteArray data;
        const quint32 start = 8 + 8 * quint32(properties.size());
        for (const auto& [id, bytes] : properties) {
            AppendU32(table, id);
            AppendU32(table, start + quint32(data.size()));
            data += bytes;
        }
        QByteArray body;
        AppendU32(body, 8 + quint32(table.size() + data.size()));
        AppendU32(body, quint32(properties.size()));
        return body + table + data;
    }
};

TEST_F(DocumentPropertiesSheet, ReadsThePropertySetsOfAFileAnotherToolPutTogether) {
    using Section = HandMadePropertySet::Section;
    const Section summary{
        QUuid(QStringLiteral("{F29F85E0-4FF9-1068-AB91-08002B27B3D9}")),
        {{1, 2, {}, 1252}, {2, 30, "Site plan"}, {4, 30, "K. Mori"}, {6, 30, "Issued for review"}},
        {}};
    const Section documentSummary{QUuid(QStringLiteral("{D5CDD502-2E9C-101B-9397-08002B2CF9AE}")),
                                  {{1, 2, {}, 1252}, {2, 30, "Plans"}, {15, 30, "Talwick Works"}},
                                  {}};
    const Section userDefined{QUuid(QStringLiteral("{D5CDD505-2E9C-101B-9397-08002B2CF9AE}")),
                              {{1, 2, {}, 1252}, {2, 3, {}, 42}, {3, 30, "North wing"}},
                              {{2, "Sheets"}, {3, "Zone"}}};
    const QString folder = m_folder + QStringLiteral("/parts");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto writePart = [&](const QString& name, const QByteArray& bytes) {
        QFile part(folder + u'/' + name);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(bytes);
    };
    // The drawing itself comes from the program; the property sets are the other tool's.
    const QString own = m_folder + QStringLiteral("/own.vmcd");
    ASSERT_TRUE(m_doc.OnSaveDocument(own));
    auto ownFile =
        platform::CompoundFile::Open(own, platform::CompoundFile::Mode::ReadOnly, nullptr);
    ASSERT_NE(ownFile, nullptr);
    writePart(CQK2Doc::kDocumentStreamName,
              ownFile->ReadStream(CQK2Doc::kDocumentStreamName).value_or(QByteArray()));
    ownFile.reset();
    writePart(QStringLiteral("\005SummaryInformation"), HandMadePropertySet::Stream({summary}));
    writePart(QStringLiteral("\005DocumentSummaryInformation"),
              HandMadePropertySet::Stream({documentSummary, userDefined}));
    const QString path = m_folder + QStringLiteral("/foreign.vmcd");
    QProcess gsf;
    gsf.start(QStringLiteral("gsf"),
              {QStringLiteral("createole"), path, folder + u'/' + CQK2Doc::kDocumentStreamName,
               folder + QStringLiteral("/\005SummaryInformation"),
               folder + QStringLiteral("/\005DocumentSummaryInformation")});
    ASSERT_TRUE(gsf.waitForFinished(10000));
    ASSERT_EQ(gsf.exitCode(), 0) << gsf.readAllStandardError().toStdString();

    CQK2Doc read;
    ASSERT_TRUE(read.OnOpenDocument(path));
    const QK2DocumentProperties& properties = read.GetDocumentProperties();
    EXPECT_EQ(properties.GetTitle(), QStringLiteral("Site plan"));
    EXPECT_EQ(properties.GetAuthor(), QStringLiteral("K. Mori"));
    EXPECT_EQ(properties.GetComments(), QStringLiteral("Issued for review"));
    EXPECT_EQ(properties.GetCategory(), QStringLiteral("Plans"));
    EXPECT_EQ(properties.GetCompany(), QStringLiteral("Talwick Works"));
    ASSERT_EQ(properties.GetUserDefinedPropertyCount(), 2);
    EXPECT_EQ(properties.GetUserDefinedProperty(0), Property(QStringLiteral("Sheets"), 42));
    EXPECT_EQ(properties.GetUserDefinedProperty(1),
              Property(QStringLiteral("Zone"), QStringLiteral("North wing")));
}

}  // namespace
