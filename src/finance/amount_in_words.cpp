#include "finance/amount_in_words.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace quorvane::money {
namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kPlaces = QStringLiteral("仟佰拾");  // within a group of four digits, highest first

}  // namespace

std::optional<qint64> toFen(double yuan) {
  if (!std::isfinite(yuan) || std::fabs(yuan) >= 1e15) return std::nullopt;
  // The shortest decimal text that reads back as this double is the amount as it was typed or
  // computed and stored; rounding that text avoids the binary error of yuan * 100.
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, std::fabs(yuan), std::chars_format::fixed);
  if (written.ec != std::errc()) return std::nullopt;
  const std::string_view s(text, written.ptr - text);
  const std::size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  qint64 fen = 0;
  for (char c : whole) fen = fen * 10 + (c - '0');
  for (std::size_t i = 0; i < 2; ++i) fen = fen * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  if (fraction.size() > 2 && fraction[2] >= '5') ++fen;
  if (fen > kLargestFen) return std::nullopt;
  return yuan < 0 ? -fen : fen;
}

QString figures(qint64 fen) {
  const qint64 a = fen < 0 ? -fen : fen;
  return QStringLiteral("%1%2.%3").arg(fen < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString inWords(qint64 fen) {
  Q_ASSERT(fen >= 0 && fen <= kLargestFen);
  const qint64 yuan = fen / 100;
  const int jiao = static_cast<int>(fen / 10 % 10);
  const int fenDigit = static_cast<int>(fen % 10);
  QString words;
  if (yuan > 0) {
    // Groups of four digits from the highest: 万亿, 亿, 万 and the units. A run of zeros
    // between two digits that are written is read as one 零; zeros at the end of a group or of
    // the amount are not read.
    const QString digits = QString::number(yuan);
    const int n = static_cast<int>(digits.size());
    bool zeroPending = false;
    for (int i = 0; i < n; ++i) {
      const int d = digits[i].digitValue();
      const int fromRight = n - 1 - i;  // 0 for the units
      if (d == 0) {
        zeroPending = !words.isEmpty();
      } else {
        if (zeroPending) words += kDigits[0];
        zeroPending = false;
        words += kDigits[d];
        if (fromRight % 4 != 0) words += kPlaces[3 - fromRight % 4];
      }
      if (fromRight % 4 == 0 && fromRight > 0 && digits.mid(qMax(0, i - 3), i - qMax(0, i - 3) + 1).toInt() != 0) {
        switch (fromRight / 4) {
          case 1: words += QStringLiteral("万"); break;
          case 2: words += QStringLiteral("亿"); break;
          // 壹万贰仟亿 when the 亿 group has digits of its own, 壹万亿 when it is all zeros.
          default: words += digits.mid(i + 1, 4).toInt() != 0 ? QStringLiteral("万") : QStringLiteral("万亿"); break;
        }
      }
    }
    words += QStringLiteral("元");
  }
  if (jiao == 0 && fenDigit == 0) return (yuan == 0 ? QStringLiteral("零元") : words) + QStringLiteral("整");
  if (jiao > 0) words += kDigits[jiao] + QStringLiteral("角");
  else if (yuan > 0) words += kDigits[0];  // 壹元零陆分: the missing jiao is read
  if (fenDigit > 0) words += kDigits[fenDigit] + QStringLiteral("分");
  return words;
}

std::optional<QString> inWords(double yuan) {
  const std::optional<qint64> fen = toFen(yuan);
  if (!fen || *fen < 0 || yuan < 0) return std::nullopt;
  return inWords(*fen);
}

}  // namespace quorvane::money
