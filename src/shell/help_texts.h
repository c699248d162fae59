#pragma once
// The help browser's texts: one for every screen of the help tree and one for the top node
// 帮助. Each paragraph begins with three blanks; a text names its screen in 《》 and its buttons
// in [].
#include <QString>
#include <QVector>
#include <optional>

#include "core/session.h"

namespace quorvane {

struct HelpText {
  QString name;  // the node's text
  QString text;
};

// The 31 texts, in the order of the tree.
const QVector<HelpText>& helpTexts();
// The text whose name equals the node's text under the comparison mode; none for a name
// without a text (the department nodes).
std::optional<QString> helpTextFor(const QString& nodeText, CompareMode mode);

}  // namespace quorvane
