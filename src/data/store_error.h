#pragma once
// Errors of the table store. The store never shows a box: it returns these, and screens
// tell the user through the dialogs service.
#include <QString>
#include <optional>
#include <utility>

namespace quorvane {

struct StoreError {
  enum class Kind {
    Busy, DiskFull, ReadOnly, NotADatabase, CannotOpen, TooLong, OutOfRange, UnknownField, Other,
    // A database server: none answers; it refused the login; the role lacks a right; the connection
    // broke during work.
    ServerUnreachable, LoginRefused, NoRights, ConnectionLost,
  };
  Kind kind = Kind::Other;
  QString message;  // a complete Chinese sentence for the user
};

// The result of a store operation: a value or an error.
template <class T>
class StoreResult {
 public:
  StoreResult(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  StoreResult(StoreError error) : error_(std::move(error)) {}  // NOLINT
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  // A temporary result hands its value over, so `for (x : store.select(...).value())` is safe.
  T value() && { return std::move(*value_); }
  const T& operator*() const { return *value_; }
  const StoreError& error() const { return *error_; }

 private:
  std::optional<T> value_;
  std::optional<StoreError> error_;
};

struct Done {};
using StoreStatus = StoreResult<Done>;
inline StoreStatus done() { return Done{}; }

}  // namespace quorvane
