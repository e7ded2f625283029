// Strings: records, reference counting, copy-on-write, the core operations
// and the string entry points. Leaks show in the allocator's running total.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/block_alloc.h"
#include "core/strings.h"

namespace strings = qx::strings;

namespace {

// Copies exactly length() bytes from the text pointer, so embedded zero bytes are kept and the
// result never depends on a terminator; tests compare results through it as plain std::string
// values.
std::string S(const QxString* s) { return std::string(strings::text(s), static_cast<size_t>(strings::length(s))); }
// Shorthand for fromCString; the caller owns the returned reference and must give it back with
// RuntimeUnlockString, or the fixture's TearDown reports a leak.
QxString* M(const char* z) { return strings::fromCString(z); }

// Every test must give back all it took from the allocator.
class Strings : public ::testing::Test {
 protected:
  // Takes the allocator's running total of small-block bytes before the test body runs.
  void SetUp() override { before_ = qx::blocks::smallBytesInUse(); }
  // Any string the test made and did not unlock leaves the total above its starting value, so this
  // check fails with the message shown.
  void TearDown() override { EXPECT_EQ(qx::blocks::smallBytesInUse(), before_) << "string memory leaked"; }
  uint32_t before_ = 0;
};

// The lengths straddle 255, the largest value the leading length byte can hold: for n = 300 the
// record still stores length 300 and bufferSize 302, but buffer[0] saturates at 255.
TEST_F(Strings, RecordLayoutAndLengthByte) {
  for (int n : {1, 254, 255, 256, 300, 5000}) {
    std::string text(static_cast<size_t>(n), 'x');
    text[0] = 'a';
    QxString* s = strings::make(text.data(), n);
    EXPECT_EQ(s->refs, 1u);
    EXPECT_EQ(s->length, n);
    // One leading length byte, n text bytes and one terminating zero: n = 5000 gives 5002.
    EXPECT_EQ(s->bufferSize, static_cast<uint32_t>(n + 2));
    EXPECT_EQ(s->buffer[0], n > 255 ? 255 : n) << n;
    // The zero after the last text byte is what makes the C view end at the counted length; the
    // text holds no zero bytes, so strlen must come out as n.
    EXPECT_EQ(s->buffer[n + 1], 0);
    EXPECT_EQ(std::strlen(StringToCString(s)), static_cast<size_t>(n));
    // The Pascal view is the buffer itself, starting at the length byte.
    EXPECT_EQ(StringToPString(s), s->buffer);
    RuntimeUnlockString(s);
  }
}

// Every operation whose result has no bytes gives the null handle rather than a record of length
// 0, including negative counts and ranges that start past the end.
TEST_F(Strings, EmptyResultsAreTheNullHandle) {
  QxString* abc = M("abc");
  EXPECT_EQ(strings::make("x", 0), nullptr);
  EXPECT_EQ(strings::make("x", -3), nullptr);
  EXPECT_EQ(strings::fromCString(""), nullptr);
  EXPECT_EQ(strings::left(abc, 0), nullptr);
  EXPECT_EQ(strings::right(abc, -1), nullptr);
  // tail drops its first k bytes; dropping all 3 of "abc" leaves nothing, so the result is null.
  EXPECT_EQ(strings::tail(abc, 3), nullptr);
  // A start of 5 lies past the 3 bytes of "abc", so mid gives null whatever the count.
  EXPECT_EQ(strings::mid(abc, 5, 1), nullptr);
  EXPECT_EQ(strings::mid(abc, 1, 0), nullptr);
  EXPECT_EQ(RuntimeAddString(nullptr, nullptr), nullptr);
  // Lock and unlock both accept the null handle and do nothing with it.
  RuntimeUnlockString(nullptr);  // ignored
  RuntimeLockString(nullptr);
  // The null handle still has readable views: an empty C string and a Pascal string whose length
  // byte is 0.
  EXPECT_STREQ(StringToCString(nullptr), "");
  EXPECT_EQ(StringToPString(nullptr)[0], 0);
  EXPECT_EQ(strings::length(nullptr), 0);
  RuntimeUnlockString(abc);
}

// A null byte pointer with a positive length allocates a record of that length whose text the
// caller fills in before reading it.
TEST_F(Strings, NullBytesWithLengthLeaveTextToFill) {
  QxString* s = strings::make(nullptr, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->length, 3);
  std::memcpy(s->buffer + 1, "xyz", 3);
  EXPECT_EQ(S(s), "xyz");
  RuntimeUnlockString(s);
}

// Each case runs one substring operation on "hello" and states whether the result may be the
// argument itself, with an extra reference, instead of a new record.
TEST_F(Strings, SubstringOperations) {
  struct Case {
    const char* name;
    QxString* (*op)(QxString*, int32_t, int32_t);
    int32_t a, b;
    const char* want;
    bool same;  // the result is the argument itself
  };
  // The adapters give all four operations one three-argument signature so that a single table can
  // drive them; each ignores the arguments it does not use.
  auto L = [](QxString* s, int32_t n, int32_t) { return strings::left(s, n); };
  auto R = [](QxString* s, int32_t n, int32_t) { return strings::right(s, n); };
  auto T = [](QxString* s, int32_t k, int32_t) { return strings::tail(s, k); };
  auto Mi = [](QxString* s, int32_t k, int32_t n) { return strings::mid(s, k, n); };
  // Counts are clipped to the text: "left more" asks for 9 of 5 bytes and "mid 3,99" keeps the 2
  // bytes left after start 3. The start of mid counts from 0, so mid 1,3 is "ell". The table
  // expects mid 0,9 to give a new record even though its text is the whole of "hello".
  const Case cases[] = {
      {"left 2", L, 2, 0, "he", false},     {"left all", L, 5, 0, "hello", true},
      {"left more", L, 9, 0, "hello", true}, {"right 3", R, 3, 0, "llo", false},
      {"right all", R, 5, 0, "hello", true}, {"tail 0", T, 0, 0, "hello", true},
      {"tail 1", T, 1, 0, "ello", false},    {"tail 4", T, 4, 0, "o", false},
      {"mid 1,3", Mi, 1, 3, "ell", false},   {"mid 3,99", Mi, 3, 99, "lo", false},
      {"mid 0,5", Mi, 0, 5, "hello", true},  {"mid 0,9", Mi, 0, 9, "hello", false},
  };
  QxString* hello = M("hello");
  for (const Case& c : cases) {
    QxString* r = c.op(hello, c.a, c.b);
    EXPECT_EQ(S(r), c.want) << c.name;
    // When r is hello, the unlock that follows gives back the reference the operation added, which
    // keeps hello's count at 1 through the loop.
    EXPECT_EQ(r == hello, c.same) << c.name;
    RuntimeUnlockString(r);
  }
  // Every aliasing result must have taken a reference and every unlock in the loop must have given
  // one back.
  EXPECT_EQ(hello->refs, 1u);
  RuntimeUnlockString(hello);
}

// Adding the null handle on either side returns the other operand itself, with one more reference,
// instead of copying it.
TEST_F(Strings, ConcatenationSharesWhenOneSideIsEmpty) {
  QxString* a = M("foo");
  QxString* b = M("bar");
  QxString* ab = RuntimeAddString(a, b);
  EXPECT_EQ(S(ab), "foobar");
  QxString* a0 = RuntimeAddString(a, nullptr);
  QxString* b0 = RuntimeAddString(nullptr, b);
  EXPECT_EQ(a0, a);
  EXPECT_EQ(b0, b);
  // One reference comes from M and one from the a0 alias.
  EXPECT_EQ(a->refs, 2u);
  QxString* ax = strings::appendByte(a, '!');
  EXPECT_EQ(S(ax), "foo!");
  // Appending to the null handle makes a new one-byte string.
  QxString* one = strings::appendByte(nullptr, 'z');
  EXPECT_EQ(S(one), "z");
  // The aliases a0 and b0 are released too; each unlock balances one reference, so a and b are
  // freed only on their last release.
  for (QxString* s : {a, b, ab, a0, b0, ax, one}) RuntimeUnlockString(s);
}

// 200 + 200 = 400 bytes passes 255: the length field and the C view report 400, while the length
// byte stays at its cap of 255.
TEST_F(Strings, LongConcatenationKeepsBothViews) {
  std::string big(200, 'q');
  QxString* a = strings::make(big.data(), 200);
  QxString* ab = RuntimeAddString(a, a);
  EXPECT_EQ(ab->length, 400);
  EXPECT_EQ(ab->buffer[0], 255);
  EXPECT_EQ(std::strlen(StringToCString(ab)), 400u);
  RuntimeUnlockString(a);
  RuntimeUnlockString(ab);
}

// writableByte takes the handle by address: with more than one holder it copies the text, points
// the handle at the copy and gives up the shared reference, leaving the original with a count of
// 1.
TEST_F(Strings, CopyOnWriteLeavesOtherHoldersAlone) {
  QxString* original = M("shared");
  QxString* mine = original;
  RuntimeLockString(mine);  // two holders
  *strings::writableByte(&mine, 0) = 'S';
  EXPECT_NE(mine, original);
  EXPECT_EQ(S(original), "shared");
  EXPECT_EQ(S(mine), "Shared");
  EXPECT_EQ(original->refs, 1u);
  QxString* before = mine;
  *strings::writableByte(&mine, 5) = 'D';  // sole holder: changed in place
  EXPECT_EQ(mine, before);
  EXPECT_EQ(S(mine), "ShareD");
  RuntimeUnlockString(original);
  RuntimeUnlockString(mine);
}

// The length counts the zero byte: the C view stops at it ("a"), while tail works on the full 3
// bytes and finds "b".
TEST_F(Strings, EmbeddedZeroBytesCount) {
  QxString* s = strings::make("a\0b", 3);
  EXPECT_EQ(s->length, 3);
  EXPECT_STREQ(StringToCString(s), "a");
  QxString* t = strings::tail(s, 2);
  EXPECT_EQ(S(t), "b");
  RuntimeUnlockString(s);
  RuntimeUnlockString(t);
}

// fromPString takes the count from the first byte, here 3, so the trailing 'd' is not copied.
TEST_F(Strings, Constructors) {
  const uint8_t p[] = {3, 'a', 'b', 'c', 'd'};
  QxString* fromP = strings::fromPString(p);
  EXPECT_EQ(S(fromP), "abc");
  // INT32_MIN is written as -2147483647 - 1 because 2147483648 does not fit in an int literal;
  // both extremes must match std::to_string exactly.
  for (int v : {0, 7, -7, 2147483647, -2147483647 - 1}) {
    QxString* s = strings::fromInt(v);
    EXPECT_EQ(S(s), std::to_string(v));
    RuntimeUnlockString(s);
  }
  RuntimeUnlockString(fromP);
}

// The expected values show which bytes intValue uses: "12a3" gives 123 and "1,234" gives 1234,
// "--5" gives -5, "5-" gives 5, and a text with no digits gives 0. "4294967297" is 2^32 + 1 and
// gives 1, so the value wraps modulo 2^32.
TEST_F(Strings, IntegerValueOfText) {
  const std::pair<const char*, int32_t> cases[] = {
      {"12a3", 123}, {"-7", -7},  {"", 0},        {"1,234", 1234},      {"--5", -5},
      {"5-", 5},     {"abc", 0},  {"-", 0},       {"4294967297", 1},    {" 42 ", 42},
  };
  for (const auto& [text, want] : cases) {
    QxString* s = M(text);
    EXPECT_EQ(strings::intValue(s), want) << text;
    RuntimeUnlockString(s);
  }
}

TEST_F(Strings, OSType) {
  // Converts, releases the string at once, then copies the four bytes of the code in memory order
  // into a zero-ended buffer so that the code can be compared as text.
  auto code = [](const char* z) {
    QxString* s = strings::fromCString(z);
    uint32_t v = StringToOSType(s);
    RuntimeUnlockString(s);
    char out[5] = {};
    std::memcpy(out, &v, 4);
    return std::string(out);
  };
  EXPECT_EQ(code(""), "????");
  EXPECT_EQ(code("ab"), "ab  ");
  EXPECT_EQ(code("TEXT"), "TEXT");
  EXPECT_EQ(code("Vsk!more"), "Vsk!");
  QxString* s = M("ABCD");
  // 'A' (0x41) lands in the low byte, so on a little-endian machine the code's bytes stand in
  // memory in the order of the text.
  EXPECT_EQ(StringToOSType(s), 0x44434241u);  // little-endian memory order
  RuntimeUnlockString(s);
}

// Texts whose length would reach 2^31 bytes: every way of making one ends
// the process with the out-of-memory message (status 71) before it writes
// anything. The records claim lengths they do not have: each operation must
// give up while it reckons the size, before it reads their text.
TEST(StringsDeathTest, LengthsOf2To31EndAsOutOfMemory) {
  // The records are static so that they still exist in the child process that each death case runs
  // in; they claim far more text than these four bytes, which is why every operation must stop
  // while it works out the size.
  static uint8_t text[4] = {1, 'x', 0, 0};
  // A count of 1 and a bufferSize of 0x40000002 (2^30 + 2) leave room for a 2^30-byte text in
  // place; doubling it reaches 2^31.
  static QxString gig{1, text, 0x40000002u, 0x40000000};     // 1 GB, growable in place
  // A count of 2 makes this record shared, and its length is kMaxLength, so one more byte passes
  // what a record can hold.
  static QxString longest{2, text, 3, strings::kMaxLength};  // the longest a record holds
  struct Case {
    const char* what;
    void (*run)();
  } cases[] = {
      {"1 GB + 1 GB", [] { RuntimeAddString(&gig, &gig); }},
      {"s = s + s of 1 GB in place",
       [] {
         QxString* s = &gig;
         StringAppendTo(&s, &gig);
       }},
      {"s = s + \"x\" past the longest", [] {
         QxString* s = &longest;
         StringAppendTo(&s, strings::make("x", 1));
       }},
      {"one byte past the longest", [] { strings::appendByte(&longest, 'x'); }},
      {"a text of 2^31 bytes made elsewhere", [] { strings::makeSized(text, uint64_t{1} << 31); }},
  };
  // EXPECT_EXIT runs each case in a child process, which must end with status 71 and print text
  // that matches "out of memory" on stderr.
  for (const Case& c : cases) EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(71), "out of memory") << c.what;
}

// FPToInt truncates toward zero; values outside the int32 range on either side, and NaN, give
// INT32_MIN, while 2147483647.0 gives INT32_MAX because it fits exactly.
TEST(NumberConversions, FPToIntTruncatesAndSaturates) {
  const std::pair<double, int32_t> cases[] = {
      {2.9, 2},           {-2.9, -2},        {0.0, 0},          {3.0e10, INT32_MIN},
      {-3.0e10, INT32_MIN}, {2147483647.0, INT32_MAX}, {-2147483648.0, INT32_MIN},
      {2147483648.0, INT32_MIN}, {0.0 / 0.0, INT32_MIN},
  };
  for (const auto& [d, want] : cases) EXPECT_EQ(FPToInt(d), want) << d;
  EXPECT_EQ(IntToFP(-5), -5.0);
  // INT32_MIN converts to a double exactly.
  EXPECT_EQ(IntToFP(INT32_MIN), -2147483648.0);
}

}  // namespace
