/*
 * Describes the form for renovation teams purely as data: one function returns the table,
 * captions, inputs and key rules, and the record editor screen registered at the end takes that
 * function as its template argument.
 */
#include "engineering/renovation_team_registration.h"

#include "registers/renovation.h"
#include "core/screen_registry.h"
#include "core/screen_names.h"

namespace quorvane {

// The entry-pass number is the table's fifth field; the team's name comes first, so lists of
// teams show it.
RecordEditorConfig renovationTeamRegistration() {
  // Five of the seven inputs are required; the scope of work and the detailed description are not.
  // The first input is the team's name, since the number is generated, while a modification starts
  // at the person in charge.
  return {
      .table = renovation::kTeams,
      .title = "装修队信息登记",
      .browseTitle = "装修队信息浏览",
      .navigationCaptions = NavigationGroup::Captions::Symbols,
      .frameCaption = "装修队信息栏：",
      .inputs = {
          {.label = "出入证编号：", .field = renovation::kTeamNumber},
          {.label = "负责人：", .field = "负责人"},
          {.label = "装修队名：", .field = renovation::kTeamName},
          {.label = "联系电话：", .field = "联系电话"},
          {.label = "联系地址：", .field = "联系地址"},
          {.label = "装修范围：", .field = "装修范围"},
          {.label = "详细说明：", .field = "详细说明", .rows = 3},
      },
      .key = KeyProduction::Generated,
      .prefix = renovation::kTeamPrefix,
      .required = {renovation::kTeamNumber, renovation::kTeamName, "负责人", "联系电话", "联系地址"},
      .firstInput = renovation::kTeamName,
      .firstModifyInput = "负责人",
      .deviations = {.noReloadOnActivation = true, .declinedDeletionMessage = "返回"},
  };
}

QUORVANE_SCREEN(screen::kRenovationTeams, RecordEditorScreen<renovationTeamRegistration>);

}  // namespace quorvane
