#pragma once
// The complaint register (tabtsinfo): a plain record table written through the record register
// (registers/records.h). Named here are the table and the fields that more than one screen
// names; every other field is named once, in the complaint screen's configuration.
#include <QString>

namespace quorvane::complaints {

inline const QString kTable = QStringLiteral("tabtsinfo");
inline const QString kNumber = QStringLiteral("投诉编号");  // also the repair's link to its complaint
inline const QString kTime = QStringLiteral("投诉时间");
inline const QString kPrefix = QStringLiteral("TS");

}  // namespace quorvane::complaints
