#pragma once

// A property list in a shown, active window, with a second widget to take
// the focus away, and a recorder of the list's notifications that answers
// them the way a test asks.

#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/ParameterHistory.h"
#include "commands/framework/ParameterItemBase.h"
#include "properties/CPropertyListCtrl.h"
#include "properties/PropertyListItem.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace proptest {

// A number as the list writes it.
inline QString Formatted(double value) {
    QString text;
    FormatDoubleText(value, text);
    return text;
}

// A row holding a copy of item.
inline std::unique_ptr<PropertyListItem> RowOf(const QK2Command::ParameterItemBase& item) {
    auto row = std::make_unique<PropertyListItem>();
    row->SetValue(&item);
    return row;
}

inline std::unique_ptr<PropertyListItem> HeaderRow(const QString& label) {
    auto row = std::make_unique<PropertyListItem>();
    row->SetHeader(true);
    row->SetLabel(label);
    return row;
}

// One notification as the owner saw it.
struct Notice {
    unsigned code = 0;
    int row = -1;
    QString text;
    bool flag = false;
    int direction = -1;
    std::unique_ptr<QK2Command::ParameterItemBase> value;
};

// Records every notification and answers with reply (or what answer says).
class Recorder {
public:
    explicit Recorder(CPropertyListCtrl& list) {
        QObject::connect(&list, &CPropertyListCtrl::ValueEdited, &list,
                         [this](PropertyListNotify& n) { Take(n); });
        QObject::connect(&list, &CPropertyListCtrl::TextCommitted, &list,
                         [this](PropertyListNotify& n) { Take(n); });
        QObject::connect(&list, &CPropertyListCtrl::PickRowReturn, &list,
                         [this](PropertyListNotify& n) { Take(n); });
        QObject::connect(&list, &CPropertyListCtrl::EscapePressed, &list,
                         [this](const PropertyListNotifyHeader& header) {
                             Notice notice;
                             notice.code = header.code;
                             notices.push_back(std::move(notice));
                         });
        QObject::connect(&list, &CPropertyListCtrl::AlternativeRequested, &list,
                         [this](PropertyListAlternativeNotify& n) {
                             Notice notice;
                             notice.code = n.hdr.code;
                             notice.row = n.row;
                             notice.direction = n.direction;
                             notices.push_back(std::move(notice));
                             if (onAlternative) {
                                 onAlternative(n);
                             }
                         });
        QObject::connect(&list, &CPropertyListCtrl::SelectionChanged, &list,
                         [this](int row) { selections.push_back(row); });
    }

    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (const Notice& notice : notices) {
            codes.push_back(notice.code);
        }
        return codes;
    }

    int reply = 1;
    // Runs inside the value, text and pick notifications, after recording.
    std::function<void(PropertyListNotify&)> answer;
    std::function<void(PropertyListAlternativeNotify&)> onAlternative;
    std::vector<Notice> notices;
    std::vector<int> selections;

private:
    void Take(PropertyListNotify& n) {
        Notice notice;
        notice.code = n.hdr.code;
        notice.row = n.row;
        notice.text = n.text;
        notice.flag = n.flag;
        if (n.item != nullptr && n.item->GetValueItem() != nullptr) {
            notice.value = n.item->GetValueItem()->Clone();
        }
        notices.push_back(std::move(notice));
        n.result = reply;
        if (answer) {
            answer(n);
        }
    }
};

class PropertyListFixture : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        NumericTextConversion::ResetUnitSettings();
        window = std::make_unique<QWidget>();
        window->resize(320, 460);
        list = new CPropertyListCtrl(window.get());
        list->SetControlId(1000);
        list->setGeometry(0, 0, 320, 400);
        other = new QLineEdit(window.get());
        other->setGeometry(0, 420, 100, 24);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        recorder = std::make_unique<Recorder>(*list);
        list->setFocus();
    }

    void TearDown() override {
        recorder.reset();
        window.reset();
        NumericTextConversion::ResetUnitSettings();
    }

    int Add(const QK2Command::ParameterItemBase& item) { return list->AddItem(*RowOf(item)); }

    QWidget* Focus() const { return QApplication::focusWidget(); }

    // The selected row's editor as an edit box (an edit, or a combo's edit).
    QLineEdit* EditorEdit() const {
        QWidget* editor = list->GetSelectedItem() ? list->GetSelectedItem()->GetEditor() : nullptr;
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            return edit;
        }
        return editor ? editor->findChild<QLineEdit*>() : nullptr;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focus(), static_cast<Qt::Key>(key), modifiers);
    }
    // Each character to whichever widget has the focus by then.
    void Type(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(Focus(), c.toLatin1());
        }
    }

    void ClickValue(int row) { ClickAt(list->GetValueRect(row).center()); }
    void ClickLabel(int row) { ClickAt(list->GetLabelDrawRect(row).center()); }
    // A click lands on whatever lies at the point: the list, or an editor
    // over it.
    void ClickAt(const QPoint& listPoint) {
        QWidget* target = list->childAt(listPoint);
        if (target == nullptr) {
            target = list;
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(list, listPoint));
    }

    // Lets queued calls and deferred deletions run.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<QWidget> window;
    CPropertyListCtrl* list = nullptr;
    QLineEdit* other = nullptr;
    std::unique_ptr<Recorder> recorder;
};

}  // namespace proptest
