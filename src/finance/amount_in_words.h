#pragma once
// Amounts of money as a receipt writes them: in fen (hundredths of a yuan), in figures with two
// decimals and in Chinese capital numerals (壹佰贰拾叁元肆角伍分, 贰佰元整, 零元整).
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quorvane::money {

// The largest amount a money field of the charges holds: fourteen digits of yuan and two of fen.
inline constexpr int kYuanDigits = 14;
inline constexpr qint64 kLargestFen = 9'999'999'999'999'999;

// The amount in whole fen, rounded half up (away from zero) on its decimal value: 1.005 is
// 1.01, although the binary double lies just below 1.005. Nothing when the amount is not
// finite or beyond the largest amount either way.
std::optional<qint64> toFen(double yuan);

// "1005.06", "-12.50": two decimals, no thousands separator (as the program's boxes show).
QString figures(qint64 fen);

// Chinese capital numerals of an amount of 0 to kLargestFen fen.
QString inWords(qint64 fen);
// The same from an amount in yuan; nothing when it cannot be written (negative, too large, not
// finite), so a receipt never carries a wrong amount.
std::optional<QString> inWords(double yuan);

}  // namespace quorvane::money
