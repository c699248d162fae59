/*
 * Describes the complaint screen entirely as data: the function returns a configuration, and the
 * record editor named in the registration at the end is built from it. Fields are tied together by
 * name, so the same spelling has to appear in the inputs, the required list and the first-input
 * settings. The one piece of behaviour of its own is the extra button, which opens the repair
 * screen.
 */
#include "residents/complaint_registration.h"

#include "registers/complaints.h"
#include "core/app_context.h"
#include "core/screen_registry.h"
#include "core/screen_names.h"

namespace quorvane {

RecordEditorConfig complaintRegistration() {
  // Designated initializers must keep the order in which the members are declared, so a new
  // setting can't be put just anywhere. The three values of 投诉状况 are also the labels by which
  // statistics::countComplaints counts: a state renamed or added here alone is left out of its
  // chart.
  return {
      .table = complaints::kTable,
      .title = "投诉信息登记",
      .browseTitle = "投诉信息浏览",
      .exitCaption = "退出小区登记",
      .frameCaption = "投诉信息栏：",
      // Left column: the complaint and who made it; right column: the case, the reason below.
      .inputs = {
          {.label = "投诉编号：", .field = complaints::kNumber},
          {.label = "投诉人：", .field = "投诉人"},
          {.label = "性    别：", .field = "性别", .kind = InputKind::List, .values = {"男", "女"}},
          {.label = "居住位置：", .field = "居住位置"},
          {.label = "投诉人电话：", .field = "投诉人电话"},
          {.label = "投诉时间：", .field = complaints::kTime},
          {.label = "被投诉方：", .field = "被投诉方"},
          {.label = "联系方式：", .field = "联系方式"},
          {.label = "投诉原因：", .field = "投诉原因", .column = 1, .rows = 3},
          {.label = "投诉状况：", .field = "投诉状况", .column = 1, .kind = InputKind::List, .values = {"维修中", "施工中", "谈判中"}},
          {.label = "投诉方式：", .field = "投诉方式", .column = 1, .kind = InputKind::List,
           .values = {"电话投诉", "信件投诉", "电子邮件投诉", "当面投诉"}},
          {.label = "投诉性质：", .field = "投诉性质", .column = 1, .kind = InputKind::List, .values = {"服务投诉", "维修投诉"}},
          {.label = "处理意见：", .field = "处理意见", .column = 1},
          {.label = "接待员：", .field = "接待员", .column = 1},
      },
      .key = KeyProduction::Generated,
      .prefix = complaints::kPrefix,
      .required = {complaints::kNumber, "投诉人", "投诉人电话", "被投诉方", "投诉状况", "接待员", "联系方式", complaints::kTime, "投诉原因"},
      .firstInput = "投诉人",
      .firstModifyInput = "投诉人",
      // The repair register opens as a screen of its own; nothing is handed over.
      .extraButtons = {{.caption = "将数据转到维修信息登记",
                        .clicked = [](RecordEditor& e) { e.ctx().screens().open(QStringLiteral("维修信息登记")); }}},
      .deviations = {.previousWithoutBox = true},
  };
}

// The function itself is the template argument, so this screen needs no class of its own.
QUORVANE_SCREEN(screen::kComplaintRegistration, RecordEditorScreen<complaintRegistration>);

}  // namespace quorvane
