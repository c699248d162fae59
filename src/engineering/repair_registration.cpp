/*
 * Describes the repair form as data for the record editor: inputs in two columns, a complaint list
 * fed from the complaints table, the required fields and one extra button. The screen registered
 * at the end takes the config function as its template argument. The button's handler is the one
 * piece of behaviour: it opens the complaint screen through the editor it is given.
 */
#include "engineering/repair_registration.h"

#include "registers/complaints.h"
#include "registers/repairs.h"
#include "core/app_context.h"
#include "core/screen_registry.h"
#include "core/screen_names.h"

namespace quorvane {

// The handler captures nothing and reaches the application through its argument, so the config can
// be built before an editor exists. It opens the complaint screen by a literal name, which has to
// stay equal to the name that screen is registered under.
RecordEditorConfig repairRegistration() {
  const QStringList states{"维修中", "施工中", "谈判中"};
  // The complaint number is the first input but not a required one, so the form does not insist on
  // a complaint behind each repair.
  return {
      .table = repairs::kTable,
      .title = "维修信息登记",
      .browseTitle = "维修信息浏览",
      .frameCaption = "维修信息登记栏：",
      // Two columns whose rows meet at the period of the work: "时间从：" … "至".
      .inputs = {
          {.label = "维修编号：", .field = repairs::kNumber},
          {.label = "投诉编号：", .field = repairs::kComplaint, .kind = InputKind::List},
          {.label = "居住位置：", .field = "居住位置"},
          {.label = "维修项目：", .field = "维修项目"},
          {.label = "接待人：", .field = "接待人"},
          {.label = "时间从：", .field = repairs::kStart},
          {.label = "处理意见：", .field = "处理意见", .rows = 3},
          {.label = "维修人员：", .field = "维修人员", .column = 1},
          {.label = "维修方式：", .field = "维修方式", .column = 1, .kind = InputKind::List, .values = {"无偿", "有偿"}},
          {.label = "维修金额：", .field = "维修金额", .column = 1},
          {.label = "维修用料：", .field = "维修用料", .column = 1},
          {.label = "业主意见：", .field = "业主意见", .column = 1},
          {.label = "至", .field = "完工时间", .column = 1},
          {.label = "状    态：", .field = "状态", .column = 1, .kind = InputKind::List, .values = states},
      },
      // Every complaint number, read again whenever the window is back in front, so a complaint
      // registered meanwhile (through the button below) can be chosen.
      .listFeeds = {{.input = repairs::kComplaint, .table = complaints::kTable, .field = complaints::kNumber}},
      .key = KeyProduction::Generated,
      .prefix = repairs::kPrefix,
      .required = {"居住位置", "维修项目", "维修人员", repairs::kStart, "维修方式", "维修用料"},
      .firstInput = repairs::kComplaint,
      .firstModifyInput = "维修方式",
      .extraButtons = {{.caption = "添加或选择相应投诉信息",
                        .clicked = [](RecordEditor& e) { e.ctx().screens().open(QStringLiteral("小区投诉登记")); }}},
  };
}

QUORVANE_SCREEN(screen::kRepairRegistration, RecordEditorScreen<repairRegistration>);

}  // namespace quorvane
