// Byte-level converters among Shift_JIS, EUC-JP and ISO-2022-JP (JIS), and
// the Japanese encoding guess. Double-byte characters go through JIS X 0208
// row/cell bytes with the standard Shift_JIS arithmetic.
#include "core/japanese_converters.h"

namespace qx::japanese {
namespace {

constexpr uint8_t kEsc = 0x1B;

// Row/cell bytes (0x21-0x7E each) become a Shift_JIS pair: two rows share one lead byte, and the
// odd row takes the lower trail range. For row 0x30, cell 0x21: s1 = 49/2 + 112 = 0x88, and since
// the row is even, s2 = 33 + 126 = 0x9F.
void jisToSjisPair(int j1, int j2, std::string& out) {
  int s1 = (j1 + 1) / 2 + (j1 < 95 ? 112 : 176);
  int s2 = j2 + ((j1 & 1) ? (j2 < 96 ? 31 : 32) : 126);
  out += char(s1);
  out += char(s2);
}

// The inverse of jisToSjisPair: a trail byte of 159 or more marks the even row. For 0x88, 0x9F: j1
// = (136 - 112) * 2 = 48, j2 = 159 - 126 = 33.
void sjisToJisPair(int s1, int s2, int& j1, int& j2) {
  j1 = (s1 - (s1 < 160 ? 112 : 176)) * 2 - (s2 < 159 ? 1 : 0);
  j2 = s2 - (s2 < 159 ? (s2 < 128 ? 31 : 32) : 126);
}

bool isSjisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }
bool isSjisTrail(uint8_t b) { return b >= 0x40 && b <= 0xFC; }
bool isHalfWidthKana(uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

// Full-width Shift_JIS forms of the half-width katakana 0xA1-0xDF
// (JIS X 0201 to JIS X 0208).
const uint16_t kFullWidthKana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

// The full-width form of the half-width kana at p[i], absorbing a following
// voiced or semi-voiced mark where the kana takes one; advances i.
uint16_t fullWidthKana(const uint8_t* p, int32_t n, int32_t& i) {
  uint8_t k = p[i++];
  // Callers come here only with k in 0xA1-0xDF, so the index stays within the table's 63 entries.
  uint16_t w = kFullWidthKana[k - 0xA1];
  uint8_t trail = uint8_t(w);
  bool voiceable = (k >= 0xB6 && k <= 0xC4) || (k >= 0xCA && k <= 0xCE) || k == 0xB3;
  // A mark the kana cannot take is not consumed; the next pass converts it on its own, since it is
  // itself a half-width kana byte.
  if (i < n && p[i] == 0xDE && voiceable) {
    i++;
    // Within these trail ranges the voiced form is the next code. Outside them the mark is
    // absorbed and the code kept, except 0x8345, which becomes 0x8394.
    if ((trail >= 0x4A && trail <= 0x67) || (trail >= 0x6E && trail <= 0x7A)) w++;
    else if (w == 0x8345) w = 0x8394;
  } else if (i < n && p[i] == 0xDF && k >= 0xCA && k <= 0xCE) {
    i++;
    // Semi-voiced forms sit two codes on; outside this range the mark is absorbed without a
    // change.
    if (trail >= 0x6E && trail <= 0x7A) w += 2;
  }
  return w;
}

}  // namespace

std::string eucToSjis(const uint8_t* p, int32_t n) {
  std::string out;
  for (int32_t i = 0; i < n; i++) {
    uint8_t b = p[i];
    bool hasNext = i + 1 < n;
    // Two bytes of A1-FE are a row/cell pair with the high bit set. A lead byte followed by
    // anything else is copied as it stands, with its follower.
    if (b >= 0xA1 && b <= 0xFE && hasNext) {
      uint8_t c = p[++i];
      if (c >= 0xA1 && c <= 0xFE) {
        jisToSjisPair(b - 0x80, c - 0x80, out);
      } else {
        out += char(b);
        out += char(c);
      }
    } else if (b == 0x8E && hasNext) {
      uint8_t c = p[++i];
      if (!isHalfWidthKana(c)) out += char(b);
      out += char(c);
    } else {
      out += char(b);
    }
  }
  return out;
}

std::string jisToSjis(const uint8_t* p, int32_t n) {
  std::string out;
  bool kanji = false;
  for (int32_t i = 0; i < n; i++) {
    uint8_t b = p[i];
    if (b == kEsc && i + 1 < n) {
      uint8_t c = p[++i];
      // The designation's final byte is skipped too, so ESC $ B and ESC ( J take three bytes each
      // and ESC K takes two.
      if (c == '$' || c == '(') i++;
      kanji = c == '$' || c == 'K';
    } else if (b == '\r' || b == '\n') {
      kanji = false;
      out += char(b);
    } else if (kanji && i + 1 < n) {
      jisToSjisPair(b, p[++i], out);
    } else {
      out += char(b);
    }
  }
  return out;
}

std::string sjisToEuc(const uint8_t* p, int32_t n) {
  std::string out;
  for (int32_t i = 0; i < n; i++) {
    uint8_t b = p[i];
    if (isSjisLead(b) && i + 1 < n) {
      uint8_t c = p[++i];
      if (isSjisTrail(c)) {
        int j1, j2;
        sjisToJisPair(b, c, j1, j2);
        out += char(j1 + 0x80);
        out += char(j2 + 0x80);
      } else {
        out += char(b);
        out += char(c);
      }
    } else if (isHalfWidthKana(b)) {
      out += char(0x8E);
      out += char(b);
    } else {
      out += char(b);
    }
  }
  return out;
}

std::string sjisToJis(const uint8_t* p, int32_t n) {
  std::string out;
  bool kanji = false;
  auto enterKanji = [&] {
    if (!kanji) out += "\x1b$B";
    kanji = true;
  };
  auto leaveKanji = [&] {
    if (kanji) out += "\x1b(J";
    kanji = false;
  };
  // Each branch advances i itself, because fullWidthKana may consume two bytes.
  for (int32_t i = 0; i < n;) {
    uint8_t b = p[i];
    if (isSjisLead(b) && i + 1 < n) {
      uint8_t c = p[i + 1];
      i += 2;
      if (isSjisTrail(c)) {
        int j1, j2;
        sjisToJisPair(b, c, j1, j2);
        enterKanji();
        out += char(j1);
        out += char(j2);
      } else {
        out += char(b);
        out += char(c);
      }
    } else if (isHalfWidthKana(b)) {
      uint16_t w = fullWidthKana(p, n, i);
      int j1, j2;
      sjisToJisPair(w >> 8, w & 0xFF, j1, j2);
      enterKanji();
      out += char(j1);
      out += char(j2);
    } else {
      leaveKanji();
      out += char(b);
      i++;
    }
  }
  // Text that ends in double-byte mode is shifted back before it is returned.
  leaveKanji();
  return out;
}

int32_t guessBase(const uint8_t* p, int32_t n) {
  // The scan starts in 7 and stops at the first state other than 6 or 7. State 6 means the bytes
  // so far fit both EUC-JP and Shift_JIS, so the scan goes on.
  int state = 7;
  int32_t i = 0;
  // Past the end this gives -1, which matches none of the ranges below.
  auto at = [&](int32_t k) { return k < n ? p[k] : -1; };
  while ((state == 6 || state == 7) && i < n) {
    int b = p[i++];
    int c = at(i);
    if (b == kEsc) {
      if (c == '$' && at(i + 1) == 'B') state = 1;
      else if (c == '$' && at(i + 1) == '@') state = 2;
      else if (c == 'K') state = 3;
    } else if ((b >= 0x81 && b <= 0x8D) || (b >= 0x8F && b <= 0x9F)) {
      state = 5;
    } else if (b == 0x8E) {
      if ((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xA0) || (c >= 0xE0 && c <= 0xFC)) state = 5;
      else if (c >= 0xA1 && c <= 0xDF) state = 6;
    } else if (b >= 0xA1 && b <= 0xDF) {
      if (c >= 0xF0 && c <= 0xFE) {
        state = 4;
      } else if (c >= 0xA1 && c <= 0xDF) {
        state = 6;
      } else if (c >= 0xE0 && c <= 0xEF) {
        state = 6;
        // Reads on through the following bytes while they are 0x40 or above, until one of them
        // settles the choice.
        while (i < n && p[i] >= 0x40 && state == 6) {
          int d = p[i++];
          if ((d >= 0x81 && d <= 0x8D) || (d >= 0x8F && d <= 0x9F)) state = 5;
          else if (d >= 0xFD && d <= 0xFE) state = 4;
        }
      } else if (c >= 0 && c <= 0x9F) {
        state = 5;
      }
    } else if (b >= 0xF0 && b <= 0xFE) {
      state = 4;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if ((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xA0)) state = 5;
      else if (c >= 0xFD && c <= 0xFE) state = 4;
      else if (c >= 0xA1 && c <= 0xFC) state = 6;
    }
  }
  switch (state) {
    case 1: case 2: case 3: return 0x820;
    case 4: return 0x920;
    // Text still undecided between EUC-JP and Shift_JIS is taken as Shift_JIS.
    case 5: case 6: return 0xA01;
    default: return 0x600;
  }
}

}  // namespace qx::japanese
