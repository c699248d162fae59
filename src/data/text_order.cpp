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

}  // namespace quorvane
