#include "shell/environment.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "forms/common/keyboard.h"

namespace quorvane {

void applyEnvironment(QApplication& app) {
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  // Chinese (China): "." and ",", weeks from Sunday. Dates use the program's own format.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  // Buttons of message boxes and the file dialog in Chinese ("是", "否", "确定").
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  QFont font = app.font();
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"), font.family()});
  app.setFont(font);
  // Only the shutdown handler ends the program, not the closing of its last window.
  app.setQuitOnLastWindowClosed(false);
  // Enter moves on from input to input, in every window.
  installKeyboardConvention(app);
}

}  // namespace quorvane
