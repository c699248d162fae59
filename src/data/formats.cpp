/*
 * Converts dates and numbers to display text and typed text back to dates, from the arguments
 * alone and whatever the user's locale. A formatted date reads back unchanged only if its year
 * lies in the hundred-year span parseDate derives from the reference year.
 */
#include "data/formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace quorvane {

QString formatDate(const QDate& date) {
  if (!date.isValid()) return QString();
  return QStringLiteral("%1.%2.%3")
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

std::optional<QDate> parseDate(const QString& text, int referenceYear) {
  QString t = text;
  t.remove(QLatin1Char(' '));
  // The blank mask shrinks to ".." here; its null QDate is a success, distinct from nullopt.
  if (t.isEmpty() || t == QLatin1String("..")) return QDate();
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
  const auto m = re.match(t);
  if (!m.hasMatch()) return std::nullopt;
  int year = m.captured(3).toInt();
  if (m.captured(3).size() == 2) {
    const int century = referenceYear / 100 * 100;
    const int pivot = referenceYear % 100 + 10;
    year += year <= pivot ? century : century - 100;
  }
  const QDate d(year, m.captured(1).toInt(), m.captured(2).toInt());
  // The pattern lets 02.30.03 through; the calendar check refuses it.
  if (!d.isValid()) return std::nullopt;
  return d;
}

QString formatNumber(double value, int decimals, bool thousands) {
  QLocale c = QLocale::c();
  // Qt's C locale omits group separators by default, so grouping must be switched on explicitly.
  if (!thousands) c.setNumberOptions(QLocale::OmitGroupSeparator);
  else c.setNumberOptions(QLocale::DefaultNumberOptions);
  // Round half away from zero, as amounts are rounded on paper.
  const double scale = std::pow(10.0, decimals);
  // With two decimals, 0.125 becomes 12.5, then 13, then 0.13.
  const double rounded = std::round(value * scale) / scale;
  return c.toString(rounded, 'f', decimals);
}

QString rtrim(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1].isSpace()) --n;
  return s.left(n);
}

// Leading blanks still count: "A " equals "A", " A" does not.
bool sameApartFromTrailingBlanks(const QString& a, const QString& b) { return rtrim(a) == rtrim(b); }

}  // namespace quorvane
