#include "data/text_order.h"

#include <QChar>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorvane {
namespace {

struct StrokeEntry {
  char32_t cp;
  int strokes;
};

const StrokeEntry kStrokes[] = {
#include "stroke_table.inc"
};

// Flat table for the Basic Multilingual Plane, where nearly every name lives.
const std::vector<uint8_t>& bmpStrokes() {
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> t(0x10000, 0);
    for (const StrokeEntry& e : kStrokes)
      if (e.cp < 0x10000) t[e.cp] = static_cast<uint8_t>(std::min(e.strokes, 255));
    return t;
  }();
  return table;
}

// A sort key per character: group in the top bits, then strokes, then the code point.
enum Group : uint64_t { kBlank = 0, kPunct = 1, kDigit = 2, kLatin = 3, kHan = 4 };

uint64_t makeKey(uint64_t group, uint64_t strokes, uint64_t cp) { return group << 40 | strokes << 24 | cp; }

uint64_t charKey(char32_t cp) {
  if (cp == U' ') return 0;
  if (cp == U'*') return makeKey(kPunct, 0, 0);  // first of the punctuation
  if (cp < 0x80) {
    if (cp >= U'0' && cp <= U'9') return makeKey(kDigit, 0, cp);
    if ((cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z')) return makeKey(kLatin, 0, cp);
    return makeKey(kPunct, 0, cp + 1);
  }
  if (int s = strokeCount(cp)) return makeKey(kHan, s, cp);
  if (QChar::isDigit(cp)) return makeKey(kDigit, 0, cp);
  if (QChar::isLetter(cp)) {
    // Han characters without a stroke count go last among the Chinese characters.
    if (QChar::script(cp) == QChar::Script_Han) return makeKey(kHan, 255, cp);
    return makeKey(kLatin, 0, cp);
  }
  return makeKey(kPunct, 0, cp + 1);
}

// Decodes one UTF-8 character; returns the blank at the end so shorter texts pad with blanks.
char32_t nextUtf8(const unsigned char*& p, const unsigned char* end) {
  if (p >= end) return U' ';
  unsigned c = *p++;
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = c & (0x3F >> extra);
  while (extra-- > 0 && p < end) cp = (cp << 6) | (*p++ & 0x3F);
  return cp;
}

char32_t nextUtf16(QStringView s, qsizetype& i) {
  if (i >= s.size()) return U' ';
  QChar c = s[i++];
  if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
    return QChar::surrogateToUcs4(c, s[i++]);
  return c.unicode();
}

// One character's key as bytes in the same order: a leading byte names the group (and whether
// the code point fits one byte), so no character's bytes begin another's and the first
// differing character decides. The blank is the single byte 0, below every other character.
void appendCharKey(QByteArray& out, uint64_t key) {
  const auto group = unsigned(key >> 40);
  const auto strokes = unsigned(key >> 24 & 0xFFFF);
  const auto low = uint32_t(key & 0xFFFFFF);
  if (group == kBlank) {
    out += '\0';
    return;
  }
  if (group == kHan) {
    out += char(2 * kHan - 1);
    out += char(strokes);  // at most 255: counts above it do not occur, Han without one stand at 255
  } else if (low < 0x100) {
    out += char(2 * group - 1);
    out += char(low);
    return;
  } else {
    out += char(2 * group);
  }
  out += char(low >> 16);
  out += char(low >> 8);
  out += char(low);
}

}  // namespace

int strokeCount(char32_t cp) {
  if (cp < 0x10000) return bmpStrokes()[cp];
  auto it = std::lower_bound(std::begin(kStrokes), std::end(kStrokes), cp,
                             [](const StrokeEntry& e, char32_t v) { return e.cp < v; });
  return it != std::end(kStrokes) && it->cp == cp ? it->strokes : 0;
}

int compareUtf8(const char* a, int aLen, const char* b, int bLen) {
  auto pa = reinterpret_cast<const unsigned char*>(a), ea = pa + aLen;
  auto pb = reinterpret_cast<const unsigned char*>(b), eb = pb + bLen;
  while (pa < ea || pb < eb) {
    uint64_t ka = charKey(nextUtf8(pa, ea)), kb = charKey(nextUtf8(pb, eb));
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  return 0;
}

int compareText(QStringView a, QStringView b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    uint64_t ka = charKey(nextUtf16(a, i)), kb = charKey(nextUtf16(b, j));
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  return 0;
}

QByteArray sortKey(QStringView text) {
  QByteArray key;
  key.reserve(text.size() * 3);
  qsizetype i = 0, kept = 0;
  while (i < text.size()) {
    const uint64_t k = charKey(nextUtf16(text, i));
    appendCharKey(key, k);
    if (k != 0) kept = key.size();
  }
  // Trailing blanks compare as the end of the text: the comparator pads the shorter with them.
  key.truncate(kept);
  return key;
}

}  // namespace quorvane
