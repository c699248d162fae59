/*
 * Writes engine-dependent spellings as bracketed markers inside a statement and later replaces
 * them. The builders produce either a bare kind or a kind, a space and an expression; render scans
 * left to right, passes both parts to the callback and copies the text between markers unchanged.
 */
#include "data/engine.h"

namespace quorvane::spell {
namespace {

constexpr QChar kOpen(0x27E6), kClose(0x27E7);  // ⟦ ⟧: characters no name or statement of the program holds

QString marker(QLatin1StringView kind, const QString& expr) {
  return kOpen + kind + QLatin1Char(' ') + expr + kClose;
}

}  // namespace

// No space follows the kind, so render passes an empty expression.
QString rowKey() { return QString(kOpen) + QLatin1String("key") + kClose; }
QString noRow() { return QString(kOpen) + QLatin1String("none") + kClose; }
QString textOrder(const QString& expr) { return marker(QLatin1StringView("order"), expr); }
QString textOrderStarred(const QString& value) { return marker(QLatin1StringView("starred"), value); }
QString trimmedEnd(const QString& expr) { return marker(QLatin1StringView("trim"), expr); }
QString length(const QString& expr) { return marker(QLatin1StringView("length"), expr); }
QString digitsOnly(const QString& expr) { return marker(QLatin1StringView("digits"), expr); }
QString position(const QString& text, const QString& part) {
  return marker(QLatin1StringView("position"), text + QStringLiteral(", ") + part);
}

QString render(const QString& sql, const std::function<QString(QStringView kind, QStringView expr)>& render) {
  qsizetype open = sql.indexOf(kOpen);
  if (open < 0) return sql;
  QString out;
  out.reserve(sql.size() + 32);
  qsizetype from = 0;
  while (open >= 0) {
    // The first closing bracket ends the marker, which is why markers cannot be nested. An
    // unclosed one is copied as it stands.
    const qsizetype close = sql.indexOf(kClose, open);
    if (close < 0) break;
    out += QStringView(sql).mid(from, open - from);
    const QStringView inside = QStringView(sql).mid(open + 1, close - open - 1);
    const qsizetype space = inside.indexOf(QLatin1Char(' '));
    // Here render is the callback parameter, which hides the function, so this is no recursion.
    // Only the first space splits: "position a, b" gives "position" and "a, b".
    out += space < 0 ? render(inside, {}) : render(inside.left(space), inside.mid(space + 1));
    from = close + 1;
    open = sql.indexOf(kOpen, from);
  }
  out += QStringView(sql).mid(from);
  return out;
}

}  // namespace quorvane::spell
