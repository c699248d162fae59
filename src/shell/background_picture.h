#pragma once
// Background pictures of the desktop: chosen with the menu bar's "背景设置" (kept in the
// process-wide values until the desktop applies them) or by a click on the title picture.
#include <QPixmap>
#include <QString>

class QWidget;

namespace quorvane {

class AppContext;

// "背景设置": the chosen file's full path goes to ppath and rpicture becomes true. Cancelling
// the dialog changes nothing.
void chooseBackgroundPicture(AppContext& ctx, QWidget* parent);
// Reads a picture file; a file that cannot be read is reported and gives a null pixmap.
QPixmap readPicture(AppContext& ctx, QWidget* parent, const QString& path);

}  // namespace quorvane
