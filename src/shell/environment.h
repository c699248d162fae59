#pragma once
// The environment settings of the whole run, applied once before the first screen opens:
// the program's own folder as working folder, Chinese for Qt's own dialogs, a font that
// renders Chinese, and the regional conventions (week from Sunday, "." and ",").
class QApplication;

namespace quorvane {

void applyEnvironment(QApplication& app);
// The program's font: one that renders Chinese, with the system's fallback fonts behind it for
// the rarer characters (the extension planes) and emoji.
void applyFont(QApplication& app);

}  // namespace quorvane
