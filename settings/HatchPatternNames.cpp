#include "settings/HatchPatternNames.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QLineEdit>

#include <cstdlib>

namespace hatchpatternnames {

namespace {

enum HatchPatternNameStringId : unsigned {
    kIdsPatternNameEmpty = 10257,
    kIdsPatternNameTaken = 10258,
    kIdsPatternNameOverwrite = 10371,
};

constexpr int kLastDuplicateNumber = 999;

void FocusWholeText(QLineEdit* edit) {
    edit->selectAll();
    edit->setFocus();
}

}  // namespace

bool CheckPatternName(QWidget* parent, QLineEdit* edit, const QStringList& otherNames,
                      bool confirmOverwrite) {
    const QString name = edit->text();
    if (name.isEmpty()) {
        platform::MessageBox::Show(parent, LoadResString(kIdsPatternNameEmpty), QString(),
                                   platform::mb::kOk | platform::mb::kIconWarning);
        edit->setFocus();
        return false;
    }
    for (const QString& other : otherNames) {
        if (other.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (!confirmOverwrite) {
            platform::MessageBox::Show(parent, LoadResString(kIdsPatternNameTaken), QString(),
                                       platform::mb::kOk | platform::mb::kIconWarning);
            FocusWholeText(edit);
            return false;
        }
        if (platform::MessageBox::Show(
                parent, LoadResString(kIdsPatternNameOverwrite).arg(name), QString(),
                platform::mb::kYesNo | platform::mb::kIconWarning) != platform::kIdYes) {
            FocusWholeText(edit);
            return false;
        }
    }
    return true;
}

QString MakeDuplicateName(const QString& name, const std::function<bool(const QString&)>& isTaken) {
    QString base = name;
    int first = 1;
    const int open = name.lastIndexOf(QLatin1Char('('));
    if (name.endsWith(QLatin1Char(')')) && open >= 0) {
        // Leading digits, as the C library reads a number.
        const QByteArray digits = name.mid(open + 1, name.size() - open - 2).toLatin1();
        const long number = std::strtol(digits.constData(), nullptr, 10);
        if (number > 0) {
            // Without the character before the "(", normally a space.
            base = name.left(std::max(0, open - 1));
            first = number < kLastDuplicateNumber ? static_cast<int>(number) + 1
                                                  : kLastDuplicateNumber + 1;
        }
    }
    for (int n = first; n <= kLastDuplicateNumber; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
    return {};
}

QString MakeNumberedName(const QString& prefix, const QStringList& names) {
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(prefix).arg(n);
        if (!names.contains(candidate, Qt::CaseSensitive)) {
            return candidate;
        }
    }
}

}  // namespace hatchpatternnames
