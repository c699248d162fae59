/*
 * Builds one push button inside the given box, which owns it and whose destruction also ends the
 * connection to the callback.
 */
#include "forms/record_editor/editor_commands.h"

#include <QBoxLayout>
#include <QPushButton>

namespace quorvane {

QPushButton* addCommandButton(QWidget* box, QBoxLayout* row, const QString& caption, std::function<void()> clicked) {
  auto* b = new QPushButton(caption, box);
  b->setAutoDefault(false);
  row->addWidget(b);
  QObject::connect(b, &QPushButton::clicked, box, std::move(clicked));
  return b;
}

}  // namespace quorvane
