/*
 * Turns a password into a libsodium hash string and checks a typed one against it. Both functions
 * initialise the library first and prepare the text the same way (trimmed, then UTF-8), so that
 * step must change in both or stored hashes stop matching.
 */
#include "data/password.h"

#include <sodium.h>

namespace quorvane {
namespace {
bool ready() {
  // Runs once, at the first call; sodium_init returns 1 when already initialised, so only a
  // negative result is failure.
  static const bool ok = sodium_init() >= 0;
  return ok;
}
}  // namespace

QString hashPassword(const QString& password, HashCost cost) {
  if (!ready()) return QString();
  const QByteArray plain = password.trimmed().toUtf8();
  char out[crypto_pwhash_STRBYTES];
  const auto ops = cost == HashCost::Minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const auto mem = cost == HashCost::Minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (crypto_pwhash_str(out, plain.constData(), plain.size(), ops, mem) != 0) return QString();
  return QString::fromLatin1(out);
}

bool verifyPassword(const QString& storedHash, const QString& typed) {
  if (!ready() || storedHash.isEmpty()) return false;
  const QByteArray stored = storedHash.toLatin1();
  const QByteArray plain = typed.trimmed().toUtf8();
  return crypto_pwhash_str_verify(stored.constData(), plain.constData(), plain.size()) == 0;
}

}  // namespace quorvane
