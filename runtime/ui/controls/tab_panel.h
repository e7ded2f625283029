// TabPanel pages: the controls of a window that lie inside a tab panel are
// shown when their TabPanelIndex is the selected tab + 1 (pages count from
// 1, so index 0 inside a panel is on no page) and hidden otherwise.
#pragma once
#include "core/objects.h"

namespace qx::ui {
class Pane;
}

namespace qx::ui::tabpanel {

// True when o is a TabPanel.
bool isTabPanel(const QxObject* o);
// The tab panel on whose pages the pane lies (the smallest other panel
// around it), or null when it lies in none. With the pane's TabPanelIndex
// this names the page the pane sits on.
const Pane* holderOf(const Pane* p);
// Shows the selected page of the tab panel o and hides the others; nothing
// while o has no pane.
void switchPages(QxObject* o);

}  // namespace qx::ui::tabpanel
