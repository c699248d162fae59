#pragma once
// Typing any text into an input, Chinese included: each character arrives as a key press that
// carries it (QTest's own key clicks take Latin characters only).
#include <QString>
#include <QWidget>

namespace quorvane::test {

// Replaces the input's text as typed (line edits, edit boxes, editable combo boxes).
void typeText(QWidget* input, const QString& text);

}  // namespace quorvane::test
