#pragma once
// The program's display and entry formats: dates as month.day.two-digit year ("03.22.03"),
// numbers with "." and two decimals for results.
#include <QDate>
#include <QString>
#include <optional>

namespace quorvane {

inline const QString kBlankDateText = QStringLiteral("  .  .  ");

// "MM.dd.yy"; the blank date (a null QDate) shows as an empty text.
QString formatDate(const QDate& date);

// Reads a typed date "MM.DD.YY" (or with a four-digit year). Blanks and points only give the
// blank date (a null QDate); anything that is no date gives nullopt.
// Century of a two-digit year: up to ten years after the reference year's two digits falls in
// the reference century, later ones in the century before (2026: 00-36 -> 2000s, 37-99 -> 1900s).
std::optional<QDate> parseDate(const QString& text, int referenceYear);

// A numeric result with the given decimals and "." as decimal point; thousands with ",".
QString formatNumber(double value, int decimals = 2, bool thousands = false);

// Trailing blanks removed (the store keeps character fields without them). A blank is any
// white-space character (QChar::isSpace), the full-width blank included.
QString rtrim(const QString& s);
// Equal apart from trailing blanks, as the store compares character fields.
bool sameApartFromTrailingBlanks(const QString& a, const QString& b);

}  // namespace quorvane
