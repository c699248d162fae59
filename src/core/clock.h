#pragma once
// Today's date and the time, from one place, so that tests can fix them.
#include <QDateTime>

namespace quorvane {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const { return QDateTime::currentDateTime(); }
  QDate today() const { return now().date(); }
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
  QDateTime now() const override { return at_; }
  void set(QDateTime at) { at_ = std::move(at); }

 private:
  QDateTime at_;
};

}  // namespace quorvane
