// The selection styles of multi-line and styled edit fields: SelBold,
// SelItalic, SelUnderline, SelPlain, SelTextFont, SelTextSize and
// SelTextColor set an attribute over the selection (over an empty one, the
// style typed there next) and read what the whole selection shares: a
// Boolean is true only when every run has it, a size, face or colour that
// differs between runs reads 0, "" or black. The Toggle methods set the
// opposite of what the getter reads. Outline, shadow, condense and extend
// are not styles of this platform: their setters and toggles do nothing and
// their getters read False. Plain one-line fields and fields without a pane
// read 0, False or "" and ignore the setters.
#include <algorithm>
#include <string>
#include <vector>

#include "core/strings.h"
#include "platform/native_ui.h"
#include "ui/control_class.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/edit_styles.h"
#include "ui/native_text.h"

namespace qx::ui::edit {
namespace {

using platform::StyleRun;
using platform::TextStyle;

constexpr size_t kMaxFaceLength = 31;
constexpr int32_t kMaxSize = 1000;

struct Shared {
  bool any = false, bold = false, italic = false, underline = false, plain = false;
  std::string face;
  int32_t size = 0, rgb = 0;
};

template <typename T, typename Get>
bool uniform(const std::vector<StyleRun>& runs, Get get, T* value) {
  *value = get(runs.front().style);
  for (const StyleRun& r : runs)
    if (get(r.style) != *value) return false;
  return true;
}

Shared shared(const std::vector<StyleRun>& runs) {
  Shared s;
  if (runs.empty()) return s;
  s.any = true;
  auto all = [&](bool TextStyle::*flag) {
    return std::all_of(runs.begin(), runs.end(), [flag](const StyleRun& r) { return r.style.*flag; });
  };
  auto none = [&](bool TextStyle::*flag) {
    return std::none_of(runs.begin(), runs.end(), [flag](const StyleRun& r) { return r.style.*flag; });
  };
  s.bold = all(&TextStyle::bold);
  s.italic = all(&TextStyle::italic);
  s.underline = all(&TextStyle::underline);
  s.plain = none(&TextStyle::bold) && none(&TextStyle::italic) && none(&TextStyle::underline);
  if (!uniform(runs, [](const TextStyle& t) { return t.face; }, &s.face)) s.face.clear();
  else if (s.face.empty()) s.face = "System";
  if (!uniform(runs, [](const TextStyle& t) { return t.size; }, &s.size)) s.size = 0;
  if (!uniform(runs, [](const TextStyle& t) { return t.rgb; }, &s.rgb)) s.rgb = 0;
  return s;
}

Shared selectionStyle(QxObject* o) {
  platform::NativeWidget* n = styledArea(o);
  if (!n) return {};
  int32_t start, end;
  platform::widgetSelection(n, &start, &end);
  return shared(platform::widgetStyleRuns(n, start, end));
}

void changeSelection(QxObject* o, uint32_t mask, const TextStyle& values) {
  platform::NativeWidget* n = styledArea(o);
  if (!n) return;
  int32_t start, end;
  platform::widgetSelection(n, &start, &end);
  platform::widgetChangeStyle(n, start, end, mask, values);
}

void setFlag(QxObject* o, bool TextStyle::*flag, uint32_t mask, int32_t v) {
  TextStyle t;
  t.*flag = (v & 0xFF) != 0;
  changeSelection(o, mask, t);
}

void toggleFlag(QxObject* o, bool Shared::*current, bool TextStyle::*flag, uint32_t mask) {
  setFlag(o, flag, mask, !(selectionStyle(o).*current));
}

}  // namespace
}  // namespace qx::ui::edit

using namespace qx::ui::edit;
using qx::platform::TextStyle;

extern "C" {

int32_t editSelBoldGetter(QxObject* o, int32_t) { return selectionStyle(o).bold; }
int32_t editSelItalicGetter(QxObject* o, int32_t) { return selectionStyle(o).italic; }
int32_t editSelUnderlineGetter(QxObject* o, int32_t) { return selectionStyle(o).underline; }
int32_t editSelPlainGetter(QxObject* o, int32_t) { return selectionStyle(o).plain; }
void editSelBoldSetter(QxObject* o, int32_t, int32_t v) { setFlag(o, &TextStyle::bold, qx::platform::kStyleBold, v); }
void editSelItalicSetter(QxObject* o, int32_t, int32_t v) {
  setFlag(o, &TextStyle::italic, qx::platform::kStyleItalic, v);
}
void editSelUnderlineSetter(QxObject* o, int32_t, int32_t v) {
  setFlag(o, &TextStyle::underline, qx::platform::kStyleUnderline, v);
}
// Plain clears bold, italic and underline; False asks for nothing.
void editSelPlainSetter(QxObject* o, int32_t, int32_t v) {
  if (v & 0xFF)
    changeSelection(o, qx::platform::kStyleBold | qx::platform::kStyleItalic | qx::platform::kStyleUnderline, {});
}

void editToggleSelectionBold(QxObject* o) {
  toggleFlag(o, &Shared::bold, &TextStyle::bold, qx::platform::kStyleBold);
}
void editToggleSelectionItalic(QxObject* o) {
  toggleFlag(o, &Shared::italic, &TextStyle::italic, qx::platform::kStyleItalic);
}
void editToggleSelectionUnderline(QxObject* o) {
  toggleFlag(o, &Shared::underline, &TextStyle::underline, qx::platform::kStyleUnderline);
}

// A face as the field draws it ("Courier" is "Courier New"), at most 31
// characters; "System" is the system's face.
QxString* editSelTextFontGetter(QxObject* o, int32_t) {
  std::string face = selectionStyle(o).face;
  return face.empty() ? nullptr : qx::ui::fromNative(face);
}
void editSelTextFontSetter(QxObject* o, int32_t, QxString* s) {
  std::string name = qx::ui::toNative(s);
  TextStyle t;
  t.face = qx::ui::mappedFace(name.c_str());
  t.face.resize(std::min(t.face.size(), kMaxFaceLength));
  changeSelection(o, qx::platform::kStyleFace, t);
}

// Sizes in points; sizes below 1 are ignored, those above 1000 taken as 1000.
int32_t editSelTextSizeGetter(QxObject* o, int32_t) { return selectionStyle(o).size; }
void editSelTextSizeSetter(QxObject* o, int32_t, int32_t v) {
  if (v < 1) return;
  TextStyle t;
  t.size = std::min(v, kMaxSize);
  changeSelection(o, qx::platform::kStyleSize, t);
}

int32_t editSelTextColorGetter(QxObject* o, int32_t) { return selectionStyle(o).rgb; }
void editSelTextColorSetter(QxObject* o, int32_t, int32_t v) {
  TextStyle t;
  t.rgb = v & 0xFFFFFF;
  changeSelection(o, qx::platform::kStyleColor, t);
}

// Styles this platform does not draw.
int32_t editSelOutlineGetter(QxObject*, int32_t) { return 0; }
int32_t editSelShadowGetter(QxObject*, int32_t) { return 0; }
int32_t editSelCondenseGetter(QxObject*, int32_t) { return 0; }
int32_t editSelExtendGetter(QxObject*, int32_t) { return 0; }
void editSelOutlineSetter(QxObject*, int32_t, int32_t) {}
void editSelShadowSetter(QxObject*, int32_t, int32_t) {}
void editSelCondenseSetter(QxObject*, int32_t, int32_t) {}
void editSelExtendSetter(QxObject*, int32_t, int32_t) {}
void editToggleSelectionOutline(QxObject*) {}
void editToggleSelectionShadow(QxObject*) {}
void editToggleSelectionCondense(QxObject*) {}
void editToggleSelectionExtend(QxObject*) {}

}  // extern "C"
