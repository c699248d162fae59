#pragma once
// The program's keyboard convention, one for every window: Enter (Return or the keypad's Enter)
// moves on to the next control as Tab does in single-line inputs, numeric and date boxes, closed
// drop-down lists, spinners and tick boxes; on a focused button it presses the button. Boxes of
// several lines, lists and grids keep Enter for themselves, and so do the toolkit's own dialogs
// (message boxes, the file dialog), where Enter answers with the default button.
class QApplication;
class QWidget;

namespace quorvane {

// Installs the convention on the application; once per program (a second call does nothing).
void installKeyboardConvention(QApplication& app);

// The short beep of a refused key or of typing past the end of an input.
void beep();
// How often beep() has sounded in this run (what tests can observe of a sound).
int beepCount();

}  // namespace quorvane
