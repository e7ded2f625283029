// Conversion of texts between code pages. The system's Unicode conversion is
// iconv through UTF-16: bytes that are not valid in the source become
// U+FFFD, characters the destination cannot hold become "?", as the system
// conversion without flags does.
#include "core/text_encodings.h"

#include <cerrno>
#include <iconv.h>
#include <string>

#include "core/code_page.h"
#include "core/japanese_converters.h"

namespace qx::encodings {
namespace {

// One row maps an encoding base number to its code page.
struct BaseRow {
  int32_t base;
  int32_t cp;
};

// codePageOf searches these rows in order. Several bases share one page (0x500 and 0x600 both give
// 1252), and 0x820 and 0x920 map to the runtime's own Japanese numbers.
const BaseRow kBases[] = {
    {0x000, 10000}, {0x001, 10001}, {0x006, 10006}, {0x007, 10007}, {0x023, 10081},
    {0x025, 10079}, {0x206, 708},   {0x400, 437},   {0x405, 737},   {0x406, 775},
    {0x410, 850},   {0x411, 851},   {0x412, 852},   {0x413, 855},   {0x414, 857},
    {0x415, 860},   {0x416, 861},   {0x417, 862},   {0x418, 863},   {0x419, 864},
    {0x41A, 865},   {0x41B, 866},   {0x41C, 869},   {0x41D, 874},   {0x420, 932},
    {0x421, 936},   {0x422, 949},   {0x423, 950},   {0x500, 1252},  {0x501, 1250},
    {0x502, 1251},  {0x503, 1253},  {0x504, 1254},  {0x505, 1255},  {0x506, 1256},
    {0x507, 1257},  {0x508, 1258},  {0x510, 1361},  {0x600, 1252},  {0x631, 936},
    {0x820, kIso2022Jp}, {0x920, kEucJp}, {0xA01, 932}, {0xC01, 37}, {0xC02, 37},
};

// These three pages count as valid without asking code_page::isValid.
bool isUnicodeCodePage(int32_t cp) { return cp == 1200 || cp == 65000 || cp == 65001; }

QxString* fromBytes(const std::string& s) { return strings::makeSized(s.data(), s.size()); }

// Runs iconv over the whole input; an invalid sequence in the input gets
// the replacement and is skipped by `skip` bytes (or the rest, when cut off).
std::string iconvAll(iconv_t c, const uint8_t* p, size_t n, const std::string& replacement,
                     size_t skip) {
  std::string out;
  char buf[4096];
  char* in = (char*)p;
  size_t left = n;
  while (left > 0) {
    char* o = buf;
    size_t room = sizeof buf;
    // iconv converts as much as fits in buf, and what it produced is appended even when it then
    // stops with an error.
    size_t r = iconv(c, &in, &left, &o, &room);
    out.append(buf, o - buf);
    // Success or a full buffer (E2BIG) only loops to continue. Only an invalid or cut-off input
    // sequence reaches the replacement.
    if (r != (size_t)-1 || errno == E2BIG) continue;
    out += replacement;
    // EINVAL means the input ends inside a sequence, so all remaining bytes are dropped. Otherwise
    // skip bytes are passed: 1 for a byte source, 2 for one UTF-16 unit.
    size_t step = errno == EINVAL ? left : skip;
    // In UTF-16LE a high byte of 0xD8 to 0xDB starts a surrogate pair. Stepping 4 drops the whole
    // pair, so its low half yields no second "?". For example, in[1] = 0xD9 with left = 6 gives
    // step 4.
    if (skip == 2 && left >= 4 && ((uint8_t)in[1] & 0xFC) == 0xD8) step = 4;  // surrogate pair
    in += step < left ? step : left;
    left -= step < left ? step : left;
  }
  char* o = buf;
  size_t room = sizeof buf;
  // Flushing with null input writes a stateful encoding's closing bytes, such as a shift back to
  // the initial state.
  iconv(c, nullptr, nullptr, &o, &room);  // a stateful encoding's closing bytes
  out.append(buf, o - buf);
  return out;
}

std::string toUtf16(const uint8_t* p, int32_t n, int32_t cp) {
  // UTF-16 input is already the intermediate form and is copied unchanged.
  if (cp == kUtf16) return std::string((const char*)p, n);
  const char* name = code_page::iconvName(cp);
  // A page with no iconv name, or one iconv cannot open, yields an empty string, which convert
  // turns into nil.
  iconv_t c = name ? iconv_open("UTF-16LE", name) : (iconv_t)-1;
  if (c == (iconv_t)-1) return {};
  // U+FFFD is written as its little-endian bytes FD FF, and one input byte is skipped per fault.
  std::string out = iconvAll(c, p, n, std::string("\xfd\xff", 2), 1);
  iconv_close(c);
  return out;
}

std::string fromUtf16(const std::string& w, int32_t cp) {
  if (cp == kUtf16) return w;
  const char* name = code_page::iconvName(cp);
  iconv_t c = name ? iconv_open(name, "UTF-16LE") : (iconv_t)-1;
  if (c == (iconv_t)-1) return {};
  // Each UTF-16 unit (or surrogate pair) the destination cannot hold becomes one "?".
  std::string out = iconvAll(c, (const uint8_t*)w.data(), w.size(), "?", 2);
  iconv_close(c);
  return out;
}

// Any page other than kEucJp is read as ISO-2022-JP; convert calls this only for those two.
std::string toShiftJisFrom(int32_t cp, const uint8_t* p, int32_t n) {
  return cp == kEucJp ? japanese::eucToSjis(p, n) : japanese::jisToSjis(p, n);
}

std::string fromShiftJisTo(int32_t cp, const std::string& s) {
  const uint8_t* p = (const uint8_t*)s.data();
  return cp == kEucJp ? japanese::sjisToEuc(p, (int32_t)s.size()) : japanese::sjisToJis(p, (int32_t)s.size());
}

}  // namespace

// The Unicode bases choose their page by format: 0 gives 1200, 1 gives 65000, 2 gives 65001, and
// any other format gives none. All other bases ignore format.
int32_t codePageOf(int32_t base, int32_t format) {
  if (base == 0x100 || base == 0x101 || base == 0x103) {
    switch (format) {
      case 0: return 1200;
      case 1: return 65000;
      case 2: return 65001;
      default: return kNoCodePage;
    }
  }
  for (const BaseRow& r : kBases)
    if (r.base == base) return r.cp;
  return kNoCodePage;
}

bool isJapanese(int32_t cp) { return cp == kShiftJis || cp == kEucJp || cp == kIso2022Jp; }

bool isValidCodePage(int32_t cp) {
  return cp == kEucJp || cp == kIso2022Jp || isUnicodeCodePage(cp) || code_page::isValid(cp);
}

// kNoCodePage is refused first, so a pair of unknown pages is not let through by the src == dst
// test.
bool canConvert(int32_t src, int32_t dst) {
  if (src == kNoCodePage || dst == kNoCodePage) return false;
  return (isValidCodePage(src) && isValidCodePage(dst)) || src == dst ||
         (isJapanese(src) && isJapanese(dst));
}

QxString* convert(QxString* text, int32_t src, int32_t dst) {
  if (!text) return nullptr;
  // Equal pages return the original record retained, with no copy.
  if (src == dst) return strings::retain(text);
  const uint8_t* p = (const uint8_t*)strings::text(text);
  int32_t n = strings::length(text);
  std::string sjis;
  // EUC-JP and ISO-2022-JP are first turned into Shift_JIS (932) by the runtime's converters. From
  // there, either those converters finish the job or iconv continues from page 932.
  if (src == kEucJp || src == kIso2022Jp) {
    sjis = toShiftJisFrom(src, p, n);
    src = kShiftJis;
    if (dst == kShiftJis) return fromBytes(sjis);
    p = (const uint8_t*)sjis.data();
    n = (int32_t)sjis.size();
  }
  bool japaneseDst = dst == kEucJp || dst == kIso2022Jp;
  // Between members of the Japanese family no iconv is used. For example, Shift_JIS to EUC-JP is a
  // single converter call.
  if (src == kShiftJis && japaneseDst) return fromBytes(fromShiftJisTo(dst, std::string((const char*)p, n)));
  std::string wide = toUtf16(p, n, src);
  // Empty text also gives an empty wide string, so on this path empty input yields nil, as a
  // failed iconv open does.
  if (wide.empty()) return nullptr;
  if (dst == kUtf16) return fromBytes(wide);
  // A Japanese destination is reached through Shift_JIS. For example, 1252 to kEucJp goes 1252,
  // then UTF-16, then 932, then EUC-JP.
  std::string out = fromUtf16(wide, japaneseDst ? kShiftJis : dst);
  if (japaneseDst) out = fromShiftJisTo(dst, out);
  return fromBytes(out);
}

}  // namespace qx::encodings
