#pragma once
// The receipt of one charge: what it says (made from the charge record, the issuing office and
// the operator) and the one-page PDF document that shows it, with its Chinese text in a font
// embedded in the document, so it reads the same on any machine.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>
#include <utility>
#include <variant>

#include "data/record.h"
#include "registers/charges.h"
#include "registers/receipts.h"

namespace quorvane {

struct Receipt {
  receipts::Issuer issuer;
  QString number;  // the charge's number is the receipt's number
  QDate issued;
  QString house;
  QString owner;
  QString item;
  QDate start;
  QDate end;
  // What the amount due was made of, caption and value: the readings, usage and rate of a
  // metered charge, the area and rate of heating, the rate of another fee.
  QVector<std::pair<QString, QString>> basis;
  QString due;          // figures, two decimals
  QString paid;         // figures, two decimals
  QString paidInWords;  // Chinese capital numerals
  QString operatorName;
};

// The receipt of a charge record of a kind; the message that says why none can be made when an
// amount cannot be written (negative, too large, not a number).
std::variant<Receipt, QString> makeReceipt(charges::Kind kind, const Record& charge, const receipts::Issuer& issuer,
                                           const QDate& issued, const QString& operatorName);

// The receipt as a one-page PDF document; nothing (and the message in failure) when no Chinese
// font can be loaded.
std::optional<QByteArray> receiptPdf(const Receipt& receipt, QString* failure);

// The header line of a receipt whose office is not registered.
inline const QString kNoIssuer = QStringLiteral("（尚未登记本单位信息）");

}  // namespace quorvane
