/*
 * Picks and loads background pictures. Choosing only leaves a path and a flag in the process-wide
 * values, which the desktop picks up later; reading is a separate step that reports its own
 * failures.
 */
#include "shell/background_picture.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "forms/inputs/picture_box.h"
#include "core/app_context.h"

namespace quorvane {

void chooseBackgroundPicture(AppContext& ctx, QWidget* parent) {
  const QString path = ctx.dialogs().openFile(parent, QStringLiteral("背景设置"), pictureFilter());
  if (path.isEmpty()) return;
  ProcessValues& s = ctx.processValues();
  s.ppath = QFileInfo(path).absoluteFilePath();
  // Set together with the path, because the desktop waits for both.
  s.rpicture = true;
}

QPixmap readPicture(AppContext& ctx, QWidget* parent, const QString& path) {
  QImageReader reader(path);
  const QImage image = reader.read();
  if (image.isNull()) {
    ctx.dialogs().error(parent, QStringLiteral("系统提示"),
                        QStringLiteral("无法读取图片文件“%1”：%2").arg(QDir::toNativeSeparators(path), reader.errorString()));
    return {};
  }
  return QPixmap::fromImage(image);
}

}  // namespace quorvane
