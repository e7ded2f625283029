// The data source of a bound list or popup (BindList): an object that
// offers its rows by "GetCount" and "GetRow" (interface ListInterface or
// listDataProvider), each row an object that offers "FieldCount" and
// "getIndString" (interface tupleInterface, fields counted from 1), and
// that may tell its receivers of changes (listDataNotifier or
// listDataProvider). Every call goes by the method's name; a method the
// object lacks raises a RuntimeException that names it.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"

namespace qx::ui::list_source {

// Raises unless source offers GetCount and GetRow.
void check(QxObject* source);
// GetCount, never below 0.
int32_t count(QxObject* source);
// GetRow: a new reference, or nil; raises when the row is no tuple.
QxObject* row(QxObject* source, int32_t index);
// The text of column (from 0) of a row object: field column + 1 when the
// column is below the row's FieldCount, else nil (""). A nil row has no
// fields. A new reference.
QxString* field(QxObject* row, int32_t column);
// The text of a cell of the source, as field() of its row.
QxString* cell(QxObject* source, int32_t index, int32_t column);
// The number of fields of a row object (0 for nil), and the text of one
// below it (getIndString of column + 1, unchecked).
int32_t fieldCount(QxObject* row);
QxString* indString(QxObject* row, int32_t column);

// A control's bound source, kept in its slot: attach holds the source and
// adds the control to its list-data receivers, detach empties the slot,
// takes the control off the receivers and lets the source go. A source
// that is no notifier is only held.
void attach(QxObject*& slot, QxObject* source, QxObject* control);
void detach(QxObject*& slot, QxObject* control);

}  // namespace qx::ui::list_source
