// The Japanese byte-level converters and the encoding guess.
#include <gtest/gtest.h>

#include <string>

#include "core/japanese_converters.h"

namespace {

using Conv = std::string (*)(const uint8_t*, int32_t);

// Passes a std::string's bytes and length to a converter as a pointer and an int32_t.
std::string run(Conv f, const std::string& s) { return f((const uint8_t*)s.data(), (int32_t)s.size()); }

// Each case holds a label, a converter, the input bytes and the expected output. The label is
// printed when a case fails. In the last group, malformed or cut-off input must come out byte for
// byte unchanged.
TEST(JapaneseConverters, KnownCharacters) {
  struct {
    const char* what;
    Conv f;
    std::string in, want;
  } cases[] = {
      {"sjis->euc hiragana a", qx::japanese::sjisToEuc, "\x82\xa0", "\xa4\xa2"},
      {"sjis->jis hiragana a", qx::japanese::sjisToJis, "\x82\xa0", "\x1b$B\x24\x22\x1b(J"},
      {"jis->sjis kanji", qx::japanese::jisToSjis, "\x1b$B\x30\x21\x1b(B", "\x88\x9f"},
      {"euc->sjis kanji", qx::japanese::eucToSjis, "\xb0\xa1", "\x88\x9f"},
      {"sjis->jis ka+voiced", qx::japanese::sjisToJis, "\xb6\xde", "\x1b$B\x25\x2c\x1b(J"},
      {"sjis->jis u+voiced is vu", qx::japanese::sjisToJis, "\xb3\xde", "\x1b$B\x25\x74\x1b(J"},
      {"sjis->jis ha+semi-voiced", qx::japanese::sjisToJis, "\xca\xdf", "\x1b$B\x25\x51\x1b(J"},
      {"sjis->jis a+voiced stays two", qx::japanese::sjisToJis, "\xb1\xde",
       "\x1b$B\x25\x22\x21\x2b\x1b(J"},
      {"sjis->jis mixed", qx::japanese::sjisToJis, "a\x82\xa0\nb", "a\x1b$B\x24\x22\x1b(J\nb"},
      {"sjis->euc half-width kana", qx::japanese::sjisToEuc, "\xb1", "\x8e\xb1"},
      {"euc->sjis half-width kana", qx::japanese::eucToSjis, "\x8e\xb1", "\xb1"},
      {"jis->sjis newline leaves kanji mode", qx::japanese::jisToSjis, "\x1b$B\x24\x22\nA", "\x82\xa0\nA"},
      {"jis->sjis ESC K", qx::japanese::jisToSjis, "\x1bK\x24\x22", "\x82\xa0"},
      // Invalid bytes are copied unchanged.
      {"euc bad trail", qx::japanese::eucToSjis, "\xb0\x41", "\xb0\x41"},
      {"euc 8E + other", qx::japanese::eucToSjis, "\x8e\x41", "\x8e\x41"},
      {"euc lone lead", qx::japanese::eucToSjis, "a\xb0", "a\xb0"},
      {"sjis bad trail", qx::japanese::sjisToEuc, "\x82\x20", "\x82\x20"},
      {"sjis lone lead", qx::japanese::sjisToJis, "\x82", "\x82"},
      {"jis cut-off escape", qx::japanese::jisToSjis, "x\x1b", "x\x1b"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.f, c.in), c.want) << c.what;
}

// Round-trips all 94 × 94 row and column pairs from 0x21 to 0x7E. It checks eucToSjis then
// sjisToEuc, and sjisToJis then jisToSjis.
TEST(JapaneseConverters, EveryJisX0208CharacterRoundTrips) {
  for (int j1 = 0x21; j1 <= 0x7E; j1++) {
    for (int j2 = 0x21; j2 <= 0x7E; j2++) {
      // Setting the high bit of both bytes gives the EUC form. For example, 0x30,0x21 becomes
      // 0xB0,0xA1, the same pair as the "euc->sjis kanji" case.
      std::string euc{char(j1 | 0x80), char(j2 | 0x80)};
      std::string sjis = run(qx::japanese::eucToSjis, euc);
      // Requiring exactly two bytes stops a pass-through of invalid input from hiding behind the
      // reverse checks.
      ASSERT_EQ(sjis.size(), 2u);
      EXPECT_EQ(run(qx::japanese::sjisToEuc, sjis), euc) << j1 << "," << j2;
      std::string jis = run(qx::japanese::sjisToJis, sjis);
      EXPECT_EQ(run(qx::japanese::jisToSjis, jis), sjis) << j1 << "," << j2;
    }
  }
}

// guessBase returns a base number. Plain ASCII and empty text give 0x600, each input starting with
// an escape sequence gives 0x820, and byte pairs decide between 0xA01 and 0x920. The half-width
// kana pair, which fits both encodings, resolves to 0xA01.
TEST(JapaneseConverters, Guess) {
  struct {
    std::string text;
    int32_t base;
  } cases[] = {
      {"plain ascii", 0x600},       {"", 0x600},
      {"x\x1b$B\x24\x22", 0x820},   {"\x1b$@", 0x820},   {"\x1bK", 0x820},
      {"ab\x82\xa0", 0xA01},        {"\xa4\xa2\xa4\xf3", 0x920},  // EUC hiragana
      {"\xb1\xb2", 0xA01},          // half-width kana pair: EUC-JP or Shift_JIS
      {"\xf0\xa1", 0x920},          {"\x8e\xb1", 0xA01},
      {"\xe0\x40", 0xA01},          {"\xe0\xfd", 0x920},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qx::japanese::guessBase((const uint8_t*)c.text.data(), (int32_t)c.text.size()), c.base)
        << c.text;
}

}  // namespace
