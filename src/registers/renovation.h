#pragma once
// The renovation registers: the teams (tabzxgroup) and the permits (tabzxinfo), plain record
// tables written through the record register (registers/records.h). Named here are the tables
// and the fields that more than one screen names; every other field is named once, in the
// renovation screens' configurations.
#include <QString>

namespace quorvane::renovation {

inline const QString kTeams = QStringLiteral("tabzxgroup");
inline const QString kTeamNumber = QStringLiteral("出入证编号");
inline const QString kTeamPrefix = QStringLiteral("ZXD");
inline const QString kTeamName = QStringLiteral("装修队名");  // the permit's list of teams

inline const QString kPermits = QStringLiteral("tabzxinfo");
inline const QString kPermitNumber = QStringLiteral("编号");
inline const QString kPermitPrefix = QStringLiteral("ZX");
inline const QString kPermitTeam = QStringLiteral("装修队");
inline const QString kPermitDate = QStringLiteral("申请日期");

}  // namespace quorvane::renovation
