#pragma once
// The duty roster register (tabpb): a plain record table written through the record register
// (registers/records.h). Named here are the table and the fields that more than one screen
// names; every other field is named once, in the roster screen's configuration.
#include <QString>

namespace quorvane::roster {

inline const QString kTable = QStringLiteral("tabpb");
inline const QString kNumber = QStringLiteral("编号");
inline const QString kPrefix = QStringLiteral("PB");
inline const QString kDate = QStringLiteral("日期");

}  // namespace quorvane::roster
