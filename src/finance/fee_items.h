#pragma once
// Fee items and their standard rates: a code list whose four fixed items (water, electricity,
// gas, heating) give charge registration its rates and are never deleted here.
#include "forms/code_list/code_list_editor.h"

namespace quorvane {

class FeeItems : public CodeListEditor {
  Q_OBJECT
 public:
  explicit FeeItems(AppContext& ctx);

  // The items charge registration reads its metered and heating rates from.
  static const QStringList& fixedItems();

 protected:
  bool approveDeletion(const QString& name) override;
  bool keptOnCancel(const QString& name) const override;
  // Charge registration finds the fixed items by name: they keep theirs.
  QString renameRefusal(const QString& stored, const QString& typed) const override;
  // Items whose name was never typed do not outlive the screen.
  void closing() override;
};

}  // namespace quorvane
