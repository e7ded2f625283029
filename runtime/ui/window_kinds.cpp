// The table of native window kinds.
#include "ui/window_kinds.h"

namespace qx::ui {
namespace {

constexpr WindowKind kKinds[] = {
    // caption, resizable, owner, document
    {true, true, false, true},    // 0: document window
    {false, true, false, false},  // 1: popup with a border or resizing frame (Frame 3)
    {false, false, true, false},  // 2: popup with a dialog frame (Frame 2)
    {true, false, true, false},   // 3: captioned modal dialog frame (Frame 1)
    {false, false, true, false},  // 4: popup with a plain border (Frame 4)
    {false, false, true, false},  // 5: popup with a plain border (Frame 5)
    {true, false, false, false},  // 6: captioned window of fixed size (Frame 6)
    {false, false, true, false},  // 7: popup with a plain border
    {true, true, false, true},    // 8: document window (Frame 0)
    {false, true, false, false},  // 9: popup with a border or resizing frame (Frame 7)
};
constexpr WindowKind kOther = {true, false, false, false};

}  // namespace

const WindowKind& windowKind(int32_t kind) {
  return kind >= 0 && kind < int32_t(sizeof kKinds / sizeof kKinds[0]) ? kKinds[kind] : kOther;
}

}  // namespace qx::ui
