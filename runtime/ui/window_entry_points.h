// Entry points that show, hide, close and list windows.
#pragma once
#include <cstdint>

#include "core/objects.h"

extern "C" {
void RuntimeShowWindow(QxObject* w);
void RuntimeHideWindow(QxObject* w);
void RuntimeShowModal(QxObject* w);
void RuntimeCloseWindow(QxObject* w);
int32_t getWindowCount();
QxObject* getWindow(int32_t i);
}
