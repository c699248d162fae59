#pragma once
// The environment settings of the whole run, applied once before the first screen opens:
// the program's own folder as working folder, Chinese for Qt's own dialogs, a font that
// renders Chinese, and the regional conventions (week from Sunday, "." and ",").
class QApplication;

namespace quorvane {

void applyEnvironment(QApplication& app);

}  // namespace quorvane
