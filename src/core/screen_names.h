#pragma once
// The name of every screen of the program, once. Screens are registered under these names and
// the desktop's department lists, the menu bar and the system data hub offer them by these
// names; nothing else spells a screen name.
//
// The names are views of string literals, so they are constant before any static object is
// built: the registrars beside the screen classes may use them during start-up.
#include <QStringView>
#include <initializer_list>

namespace quorvane::screen {

// 经营部
inline constexpr QStringView kEstateGeneration = u"小区信息生成";
inline constexpr QStringView kBuildingGeneration = u"大楼信息生成";
inline constexpr QStringView kHouseGeneration = u"房屋信息生成";
inline constexpr QStringView kEstateRegistration = u"小区信息登记";
inline constexpr QStringView kBuildingRegistration = u"大楼信息登记";
inline constexpr QStringView kHouseRegistration = u"房屋信息登记";
inline constexpr QStringView kSystemData = u"系统数据设定";
// The lists the system data hub opens.
inline constexpr QStringView kOrientationCodes = u"房屋朝向设定";
inline constexpr QStringView kOwnershipTypeCodes = u"权属类型设定";
inline constexpr QStringView kDepartmentCodes = u"小区部门设定";
inline constexpr QStringView kStaffCategoryCodes = u"员工种类设定";
inline constexpr QStringView kFeeItems = u"费用科目及费用标准设定";
// 管理部
inline constexpr QStringView kOwnerRegistration = u"业主信息登记";
inline constexpr QStringView kResidentQuery = u"人口信息查询";
inline constexpr QStringView kComplaintRegistration = u"小区投诉登记";
inline constexpr QStringView kComplaintQuery = u"小区投诉查询";
inline constexpr QStringView kStaffManagement = u"小区员工管理";
// 工程部
inline constexpr QStringView kRenovationTeams = u"装修队登记";
inline constexpr QStringView kRepairRegistration = u"维修信息登记";
inline constexpr QStringView kRepairQuery = u"维修信息查询";
inline constexpr QStringView kRenovationRegistration = u"装修信息登记";
inline constexpr QStringView kRenovationQuery = u"装修信息查询";
// 财务部
inline constexpr QStringView kChargeRegistration = u"收费登记管理";
inline constexpr QStringView kWaterChargeQuery = u"水费查询管理";
inline constexpr QStringView kElectricityChargeQuery = u"电费查询管理";
inline constexpr QStringView kGasChargeQuery = u"煤气费查询管理";
inline constexpr QStringView kHeatingChargeQuery = u"采暖费查询管理";
inline constexpr QStringView kOtherChargeQuery = u"其它费用查询管理";
// 保安部
inline constexpr QStringView kRosterManagement = u"保安排班管理";
inline constexpr QStringView kRosterQuery = u"保安排班查询";
// 经理室
inline constexpr QStringView kEstateStatistics = u"小区资源统计";
inline constexpr QStringView kOwnerQuery = u"业主信息查询";
inline constexpr QStringView kStaffQuery = u"小区员工查询";
// 系统管理
inline constexpr QStringView kOwnOrganisation = u"设置本单位信息";
inline constexpr QStringView kOperators = u"操作员管理";
inline constexpr QStringView kPermissions = u"权限设置";
// 帮助
inline constexpr QStringView kHelp = u"帮助";
inline constexpr QStringView kAbout = u"关于本软件";

// Every screen name above.
inline constexpr std::initializer_list<QStringView> kAll = {
    kEstateGeneration, kBuildingGeneration, kHouseGeneration, kEstateRegistration, kBuildingRegistration,
    kHouseRegistration, kSystemData, kOrientationCodes, kOwnershipTypeCodes, kDepartmentCodes, kStaffCategoryCodes,
    kFeeItems, kOwnerRegistration, kResidentQuery, kComplaintRegistration, kComplaintQuery, kStaffManagement,
    kRenovationTeams, kRepairRegistration, kRepairQuery, kRenovationRegistration, kRenovationQuery,
    kChargeRegistration, kWaterChargeQuery, kElectricityChargeQuery, kGasChargeQuery, kHeatingChargeQuery,
    kOtherChargeQuery, kRosterManagement, kRosterQuery, kEstateStatistics, kOwnerQuery, kStaffQuery,
    kOwnOrganisation, kOperators, kPermissions, kHelp, kAbout,
};

// The screens the menu bar, the desktop or the hub offer that are not built yet: opening one
// says that it is not provided. A screen leaves this list when its class is registered.
inline constexpr std::initializer_list<QStringView> kScreensNotYetBuilt = {};

}  // namespace quorvane::screen
