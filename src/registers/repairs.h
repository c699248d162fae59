#pragma once
// The repair register (tabwxinfo): a plain record table written through the record register
// (registers/records.h). Named here are the table and the fields that more than one screen
// names; every other field is named once, in the repair screen's configuration.
#include <QString>

namespace quorvane::repairs {

inline const QString kTable = QStringLiteral("tabwxinfo");
inline const QString kNumber = QStringLiteral("维修编号");
inline const QString kComplaint = QStringLiteral("投诉编号");  // the complaint it answers
inline const QString kStart = QStringLiteral("开工时间");
inline const QString kPrefix = QStringLiteral("WX");

}  // namespace quorvane::repairs
