#pragma once
// The focus the program gives: an input the program moves the focus into (the first input after
// "添加" or "修改", the input a refusal points at) is entered as when the user reaches it with
// Tab, its text selected, so what is typed next replaces what it shows.
class QWidget;

namespace quorvane {

// Moves the focus to the widget as Tab does: a text box, an editable list or a spin box has its
// text selected (a box of the program's own may do otherwise on Tab: a blank date box places
// the cursor at its first position). Also when the widget has the focus already, and when its
// window becomes active only afterwards (after a box closes). Nothing happens for a null widget.
void giveFocus(QWidget* widget);

}  // namespace quorvane
