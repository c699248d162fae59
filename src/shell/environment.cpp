#include "shell/environment.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "forms/inputs/keyboard.h"

namespace quorvane {

void applyEnvironment(QApplication& app) {
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  // Chinese (China): "." and ",", weeks from Sunday. Dates use the program's own format.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  // Buttons of message boxes and the file dialog in Chinese ("是", "否", "确定").
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  applyFont(app);
  // Only the shutdown handler ends the program, not the closing of its last window.
  app.setQuitOnLastWindowClosed(false);
  // Enter moves on from input to input, in every window.
  installKeyboardConvention(app);
}

void applyFont(QApplication& app) {
  // Each character comes from the first of these fonts that holds it: the common characters
  // from the Chinese font, emoji in colour (else a plain font that holds them would draw them
  // in black), the characters of the extension planes from the font that covers them, and
  // whatever else from the system's fallback fonts.
  QFont font = app.font();
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji"),
                    QStringLiteral("BabelStone Han"), font.family()});
  app.setFont(font);
}

}  // namespace quorvane
