// Code pages: the configured ANSI code page of String text and the iconv
// converters that stand in for the system's code page services.
#include "core/code_page.h"

#include <cstdlib>


#include <cerrno>
#include <iconv.h>

namespace qx::code_page {
namespace {

struct NameRow {
  int32_t cp;
  const char* name;
};

// Windows code page numbers and the iconv names of the same character sets.
const NameRow kNames[] = {
    {37, "IBM037"},      {437, "CP437"},       {708, "ISO-8859-6"},   {737, "CP737"},
    {775, "CP775"},      {850, "CP850"},       {851, "CP851"},        {852, "CP852"},
    {855, "CP855"},      {857, "CP857"},       {860, "CP860"},        {861, "CP861"},
    {862, "CP862"},      {863, "CP863"},       {864, "CP864"},        {865, "CP865"},
    {866, "CP866"},      {869, "CP869"},       {874, "CP874"},        {932, "CP932"},
    {936, "CP936"},      {949, "CP949"},       {950, "CP950"},        {1200, "UTF-16LE"},
    {1250, "CP1250"},    {1251, "CP1251"},     {1252, "CP1252"},      {1253, "CP1253"},
    {1254, "CP1254"},    {1255, "CP1255"},     {1256, "CP1256"},      {1257, "CP1257"},
    {1258, "CP1258"},    {1361, "JOHAB"},      {10000, "MACINTOSH"},  {10007, "MAC-CYRILLIC"},
    {10079, "MAC-IS"},   {20932, "EUC-JP"},    {65000, "UTF-7"},      {65001, "UTF-8"},
};

int32_t gCodePage = 0;
uint32_t gGeneration = 1;

// Code pages whose characters can be longer than two bytes, or that are
// not byte-oriented, cannot hold String text.
bool isAnsiCodePage(int32_t cp) {
  return cp != 1200 && cp != 65000 && cp != 65001 && cp != 20932 && isValid(cp);
}

// The runtime's configured ANSI code page: Windows-1252 unless the
// environment variable QX_CODEPAGE names another (e.g. 932) that iconv can
// serve and that can hold String text.
int32_t configured() {
  const char* v = std::getenv("QX_CODEPAGE");
  int32_t cp = v ? (int32_t)std::strtol(v, nullptr, 10) : kDefaultCodePage;
  return isAnsiCodePage(cp) ? cp : kDefaultCodePage;
}

}  // namespace

int32_t systemCodePage() {
  if (!gCodePage) gCodePage = configured();
  return gCodePage;
}

void setSystemCodePage(int32_t cp) {
  gCodePage = isAnsiCodePage(cp) ? cp : kDefaultCodePage;
  gGeneration++;
}

uint32_t generation() { return gGeneration; }

const char* iconvName(int32_t cp) {
  for (const NameRow& r : kNames)
    if (r.cp == cp) return r.name;
  return nullptr;
}

bool isValid(int32_t cp) {
  const char* name = iconvName(cp);
  if (!name) return false;
  iconv_t c = iconv_open("UTF-32LE", name);
  if (c == (iconv_t)-1) return false;
  iconv_close(c);
  return true;
}

bool Codec::open(int32_t cp) {
  const char* name = iconvName(cp);
  if (!name) return false;
  iconv_t in = iconv_open("UTF-32LE", name);
  iconv_t out = iconv_open(name, "UTF-32LE");
  if (in == (iconv_t)-1 || out == (iconv_t)-1) {
    if (in != (iconv_t)-1) iconv_close(in);
    if (out != (iconv_t)-1) iconv_close(out);
    return false;
  }
  toUnicode = in;
  fromUnicode = out;
  return true;
}

void Codec::close() {
  if (toUnicode) iconv_close((iconv_t)toUnicode);
  if (fromUnicode) iconv_close((iconv_t)fromUnicode);
  toUnicode = fromUnicode = nullptr;
}

int32_t Codec::decode(const uint8_t* bytes, int n) {
  iconv((iconv_t)toUnicode, nullptr, nullptr, nullptr, nullptr);
  char* in = (char*)bytes;
  size_t inLeft = n;
  uint8_t out[8];
  char* o = (char*)out;
  size_t outLeft = sizeof out;
  size_t r = iconv((iconv_t)toUnicode, &in, &inLeft, &o, &outLeft);
  if (r == (size_t)-1 || inLeft != 0 || outLeft != 4) return -1;
  return (int32_t)(out[0] | out[1] << 8 | out[2] << 16 | (uint32_t)out[3] << 24);
}

int Codec::encode(uint32_t cp, uint8_t out[4]) {
  iconv((iconv_t)fromUnicode, nullptr, nullptr, nullptr, nullptr);
  uint8_t in[4] = {uint8_t(cp), uint8_t(cp >> 8), uint8_t(cp >> 16), uint8_t(cp >> 24)};
  char* i = (char*)in;
  size_t inLeft = 4;
  char* o = (char*)out;
  size_t outLeft = 4;
  size_t r = iconv((iconv_t)fromUnicode, &i, &inLeft, &o, &outLeft);
  if (r == (size_t)-1 || r > 0 || inLeft != 0) return 0;  // r > 0: lossy substitution
  return 4 - (int)outLeft;
}

bool Codec::isIncomplete(uint8_t b) {
  iconv((iconv_t)toUnicode, nullptr, nullptr, nullptr, nullptr);
  char* in = (char*)&b;
  size_t inLeft = 1;
  uint8_t out[8];
  char* o = (char*)out;
  size_t outLeft = sizeof out;
  size_t r = iconv((iconv_t)toUnicode, &in, &inLeft, &o, &outLeft);
  return r == (size_t)-1 && errno == EINVAL;
}

}  // namespace qx::code_page
