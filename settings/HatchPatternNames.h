#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

// The naming rules the hatch pattern dialogs share.
namespace hatchpatternnames {

// The name typed into edit may be given to a pattern: not empty, and not
// one of otherNames ignoring case, unless confirmOverwrite and the user
// agrees to reuse it. A refusal tells the user why and puts them back in
// the edit.
bool CheckPatternName(QWidget* parent, QLineEdit* edit, const QStringList& otherNames,
                      bool confirmOverwrite);

// The name of a copy of a pattern named name: "name (n)" for the first n
// from 1 that isTaken refuses, or one number past a positive "(n)" the
// name already ends with; empty when every number up to 999 is taken.
QString MakeDuplicateName(const QString& name, const std::function<bool(const QString&)>& isTaken);

// "prefix n" for the first n from 1 that no name of names is (exactly).
QString MakeNumberedName(const QString& prefix, const QStringList& names);

}  // namespace hatchpatternnames
