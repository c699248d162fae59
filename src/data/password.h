#pragma once
// Operator passwords: stored only as libsodium argon2id strings (salt and cost inside),
// hashed and checked after trimming leading and trailing blanks.
#include <QString>

namespace quorvane {

enum class HashCost { Interactive, Minimum };  // Minimum: for seeding tests quickly

// The stored form of a password; empty on failure (out of memory).
QString hashPassword(const QString& password, HashCost cost = HashCost::Interactive);
// True when the typed password (trimmed) is the one the stored hash was made from.
bool verifyPassword(const QString& storedHash, const QString& typed);

}  // namespace quorvane
