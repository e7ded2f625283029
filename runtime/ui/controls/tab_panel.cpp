// TabPanel: a row of tabs from TabDefinition (pieces separated by zero
// bytes) over a framed area. Value is the selected tab, from 0; choosing a
// tab, by the user or by setting Value, switches the pages and raises
// Change, guarded so that a switch made by its handler raises no second one.
// Tab panels nest: a control belongs to the page of the smallest tab panel
// around it, and the pages of a panel that its own panel hides are hidden
// with it.
#include "ui/controls/tab_panel.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/handler_guard.h"
#include "ui/native_text.h"
#include "ui/pane.h"
#include "ui/window_view.h"

namespace qx::ui::tabpanel {
namespace {

#pragma pack(push, 1)
struct Fields {
  ControlFields common;
  QxString* tabDefinition;
  QxString* textFont;
  int16_t textSize;
  uint8_t bold, italic, underline;
  uint8_t smallTabs;
  uint8_t unused102[2];
  int32_t facing;
  int32_t value;  // the selected tab while there is no pane
  uint8_t inChange;
  uint8_t unused113[7];
};
#pragma pack(pop)
static_assert(offsetof(Fields, textFont) == 92);
static_assert(offsetof(Fields, facing) == 104);
static_assert(sizeof(Fields) == 120, "the TabPanel class's instance size");

constexpr FontFields kFont = {offsetof(Fields, textFont), offsetof(Fields, textSize), offsetof(Fields, bold),
                              offsetof(Fields, italic), offsetof(Fields, underline)};

QxEventRow gEvents[] = {{0, "Change", "", "", 0, nullptr}};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

// The pieces of TabDefinition between zero bytes; a last empty piece
// (the definition ends with a zero byte) makes no tab.
std::vector<std::string> tabTexts(QxString* definition) {
  const char* s = qx::strings::text(definition);
  int32_t n = qx::strings::length(definition);
  std::vector<std::string> tabs;
  for (int32_t start = 0; start < n;) {
    int32_t end = start;
    while (end < n && s[end] != '\0') end++;
    QxString* piece = qx::strings::make(s + start, end - start);
    tabs.push_back(toNative(piece));
    RuntimeUnlockString(piece);
    start = end + 1;
  }
  return tabs;
}

void raiseChange(QxObject* o) {
  guarded(o, offsetof(Fields, inChange), [o] { qx::events::raise(o, gEvents[0].declaration, 0); });
}

struct TabPane : Pane {
  void onChange() override {
    QxObject* o = control();
    F(o)->value = platform::widgetTabCurrent(native());
    switchPages(o);
    raiseChange(o);
  }
  bool canTakeFocus() const override { return visible(); }
  // The font properties are mirrored: they reach the strip here.
  void mirroredChanged() override { passPaneFont(control(), kFont); }
};

const PaneClass kPaneClass = {platform::WidgetKind::TabStrip, nullptr, nullptr, nullptr, false};

TabPane* paneOf(QxObject* o) { return static_cast<TabPane*>(F(o)->common.pane); }

int32_t createPane(QxObject* o) {
  TabPane* p = Pane::make<TabPane>(o, &kPaneClass);
  if (!p) return 0;
  passPaneFont(o, kFont);
  platform::widgetSetTabs(p->native(), tabTexts(F(o)->tabDefinition));
  int32_t count = platform::widgetTabCount(p->native());
  if (F(o)->value >= 0 && F(o)->value < count) platform::widgetSetTabCurrent(p->native(), F(o)->value);
  F(o)->value = platform::widgetTabCurrent(p->native());
  return 0;
}

void destroyTabPanel(QxObject* o, QxClass*) {
  replaceString(o, offsetof(Fields, tabDefinition), nullptr);
  replaceString(o, offsetof(Fields, textFont), nullptr);
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace

bool isTabPanel(const QxObject* o) {
  return o && qx::classes::inherits(o->cls, qx::runtime_classes::get(qx::runtime_classes::Id::TabPanel));
}

namespace {

const Rect16& boundsOf(const Pane* p) { return controlFields(p->control())->bounds; }
int64_t area(const Rect16& r) { return int64_t(r.width()) * r.height(); }

}  // namespace

// A panel of the very same rectangle as the pane does not hold it, so that
// no two panels hold each other.
const Pane* holderOf(const Pane* p) {
  const Pane* best = nullptr;
  for (const Pane* q = p->view()->firstPane(); q; q = q->next()) {
    if (q == p || q->parent() || !isTabPanel(q->control())) continue;
    const Rect16& r = boundsOf(q);
    if (!r.contains(boundsOf(p)) || r == boundsOf(p)) continue;
    if (!best || area(r) < area(boundsOf(best))) best = q;
  }
  return best;
}

void switchPages(QxObject* o) {
  Pane* self = F(o)->common.pane;
  if (!self) return;
  int32_t page = platform::widgetTabCurrent(self->native()) + 1;
  bool onShownPage = self->parentShown();
  for (Pane* p = self->view()->firstPane(); p; p = p->next()) {
    if (p->parent() || p == self || holderOf(p) != self) continue;
    p->setParentShown(onShownPage && controlFields(p->control())->tabPanelIndex == page);
    if (isTabPanel(p->control())) switchPages(p->control());
  }
}

}  // namespace qx::ui::tabpanel

using qx::ui::tabpanel::F;
using qx::ui::tabpanel::paneOf;

extern "C" int32_t tabPanelValueGetter(QxObject* o, int32_t) {
  return paneOf(o) ? qx::platform::widgetTabCurrent(paneOf(o)->native()) : F(o)->value;
}
extern "C" void tabPanelValueSetter(QxObject* o, int32_t, int32_t v) {
  F(o)->value = v;
  auto* p = paneOf(o);
  if (!p) return;
  qx::platform::widgetSetTabCurrent(p->native(), v);
  F(o)->value = qx::platform::widgetTabCurrent(p->native());
  qx::ui::tabpanel::switchPages(o);
  qx::ui::tabpanel::raiseChange(o);
}

namespace qx::ui::tabpanel {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "TabDefinition", "String", ACC(stringGetter), ACC(stringSetter), offsetof(Fields, tabDefinition)},
    {0, "Value", "Integer", ACC(tabPanelValueGetter), ACC(tabPanelValueSetter), 0},
    {0, "Facing", "Integer", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(Fields, facing)},
    {0, "SmallTabs", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), offsetof(Fields, smallTabs)},
    {0, "TextFont", "String", ACC(paneStringGetter), ACC(paneStringSetter), offsetof(Fields, textFont)},
    {0, "TextSize", "Integer", ACC(paneShortGetter), ACC(paneShortSetter), offsetof(Fields, textSize)},
    {0, "Bold", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), offsetof(Fields, bold)},
    {0, "Italic", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), offsetof(Fields, italic)},
    {0, "Underline", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), offsetof(Fields, underline)},
};
#undef ACC
}  // namespace
}  // namespace qx::ui::tabpanel

extern const QxClassBehaviour qxClass_TabPanel = {
    nullptr, qx::ui::tabpanel::destroyTabPanel, QX_ROWS(qx::ui::tabpanel::kProperties), nullptr, 0,
    QX_ROWS(qx::ui::tabpanel::gEvents), QX_ROWS(qx::ui::tabpanel::kHandlers),
};
