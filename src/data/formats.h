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

// The blanks the store removes from the end of a character value when it writes one, and that
// opening a file of an earlier version removed from every stored value: any white-space
// character (QChar::isSpace), the full-width blank included. Stored files rely on this set:
// a value is kept without them, so two values equal apart from them are the same key.
bool isTrailingBlank(QChar c);
// Every such character of the Basic Multilingual Plane (there are none beyond it), in order.
const QString& blankCharacters();
// Trailing blanks removed (the store keeps character fields without them).
QString rtrim(const QString& s);
// Equal apart from trailing blanks, as the store compares character fields.
bool sameApartFromTrailingBlanks(const QString& a, const QString& b);

}  // namespace quorvane
