// Names with characters outside the common plane (the extension planes of the Chinese
// characters) and emoji are drawn with real glyphs, not as empty boxes, in the owner grid as the
// program shows it on the xcb platform with the system's fonts.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGlyphRun>
#include <QRawFont>
#include <QTableView>
#include <QTextLayout>

#include "data/store.h"
#include "residents/owner_registration.h"
#include "shell/environment.h"
#include "support/test_context.h"
#include "support/widgets.h"
#include "x11/x_session.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The fonts the text is drawn with in this font, fallback fonts included; a character none of
// them holds is drawn as glyph 0, the empty box.
struct Drawn {
  QStringList families;
  QString missing;     // the characters no font of the text holds
  int boxes = 0;       // glyphs drawn as the empty box
};

Drawn drawn(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  Drawn d;
  QList<QRawFont> fonts;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    fonts << run.rawFont();
    d.families << run.rawFont().familyName();
    d.boxes += int(run.glyphIndexes().count(0));
  }
  for (char32_t c : text.toUcs4()) {
    const bool held = std::any_of(fonts.begin(), fonts.end(), [c](const QRawFont& f) { return f.supportsCharacter(uint(c)); });
    if (!held) d.missing += QString::fromUcs4(&c, 1);
  }
  return d;
}

TEST(Fonts, RareCharactersAndEmojiInTheOwnerGridAreDrawn) {
  TestContext t;
  applyFont(*qApp);
  Store& s = t.store();
  const QStringList names{QString::fromUtf8("𠀀𠀁𪚥"), QString::fromUtf8("王🧧😀")};
  ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", "1"}, {"小区名称", "东苑"}}).ok());
  ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", "D1"}, {"大楼名称", "B"}, {"所属区域", "东苑"}}).ok());
  for (int i = 0; i < names.size(); ++i) {
    const QString key = QString("东苑B110%1").arg(i + 1);
    ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", key}, {"小区名称", "东苑"}, {"大楼名称", "B"}}).ok());
    ASSERT_TRUE(s.insert("tabyzinfo", {{"业主代号", key}, {"业主姓名", names[i]}, {"购入房编号", key}, {"大楼名称", "B"}}).ok());
  }
  auto* w = qobject_cast<OwnerRegistration*>(t.ctx().screens().open("业主信息登记"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(x::waitActive(w));
  QComboBox* estates = w->choice()->estateList();
  estates->setCurrentIndex(estates->findText("东苑"));
  QTableView* buildings = w->choice()->buildingGrid();
  buildings->setCurrentIndex(buildings->model()->index(0, 0));
  settle();

  QTableView* grid = w->ownerGrid();
  const int nameColumn = tableDef("tabyzinfo").indexOf("业主姓名");
  ASSERT_EQ(grid->model()->rowCount(), names.size());
  for (int row = 0; row < names.size(); ++row) {
    const QModelIndex cell = grid->model()->index(row, nameColumn);
    ASSERT_EQ(cell.data().toString(), names[row]);
    grid->scrollTo(cell);
    const Drawn d = drawn(names[row], grid->font());
    EXPECT_EQ(d.boxes, 0) << names[row].toStdString() << " in " << d.families.join(", ").toStdString();
    EXPECT_TRUE(d.missing.isEmpty()) << "held by no font: " << d.missing.toStdString() << " (fonts "
                                     << d.families.join(", ").toStdString() << ")";
    // Emoji in colour, from the emoji font, not in black from a font that happens to hold them.
    if (row == 1) {
      EXPECT_TRUE(d.families.contains("Noto Color Emoji")) << d.families.join(", ").toStdString();
    }
  }
  // The grid as the user sees it, for a look (not compared).
  settle();
  const QString shot = QDir::temp().filePath("quorvane-owner-grid-rare-characters.png");
  if (w->grab().save(shot)) std::printf("screenshot: %s\n", qPrintable(shot));
  t.ctx().screens().closeAll();
  settle();
}

}  // namespace
