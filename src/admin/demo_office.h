#pragma once
// A demo office: an empty database folder filled with a believable office (three estates,
// their buildings and about 3,000 houses, owners with their households, staff, a year of
// charges of every kind, complaints with their repairs, renovation permits, a month of duty
// roster, fee items and the own organisation). Made from a fixed seed, so every run gives the
// same records; made through the registers, so every rule of the check holds.
#include <QMap>
#include <QString>

#include "data/store_error.h"

namespace quorvane::admin {

// The operators of the demo office and their password.
inline const QString kDemoPassword = QStringLiteral("123456");

// Fills the database folder; refuses a folder that holds records already. Returns the number
// of records of each table.
StoreResult<QMap<QString, qint64>> makeDemoOffice(const QString& databaseFolder);

// The number of records of every table of the folder's databases.
StoreResult<QMap<QString, qint64>> tableCounts(const QString& databaseFolder);

}  // namespace quorvane::admin
