// The native side of a cursor: the rows of one statement, read either one
// at a time from the engine (DatabaseCursor, forward only) or all at once
// into memory (ScrollableCursor, which also moves back). A cursor stands on
// one row; its values are read when asked for, with the values set since
// Edit laid over them. Editing writes the row back through the table it
// came from, found by its row id or primary key columns.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/objects.h"
#include "db/database.h"

namespace qx::db {

struct Cursor {
  QxObject* database = nullptr;  // one count held
  Database* db = nullptr;
  Statement* statement = nullptr;  // null once finished or closed
  bool scrollable = false;
  std::vector<std::string> names;                // UTF-8
  std::vector<std::vector<Value>> rows;          // scrollable: every row
  int32_t position = 0;                          // scrollable: the row stood on
  bool bof = false, eof = true;
  // Editing: the table, the key columns, why editing is refused ("" when not).
  std::string table;
  std::vector<std::string> origins;  // the columns as the table names them
  std::vector<int32_t> keys;         // the columns that identify a row (found at the first edit)
  std::vector<Value> keyValues;      // their values when Edit began
  std::string notEditable;
  bool editing = false;
  std::map<int32_t, Value> edits;
};

// A cursor over a prepared statement (which it takes over), standing on the
// first row; null with the error state set when the first step fails.
Cursor* openCursor(QxObject* database, Statement* s, bool scrollable);
void closeCursor(Cursor* c);  // finishes the statement; the cursor is then at EOF

void moveNext(Cursor* c);
void movePrevious(Cursor* c);
void moveFirst(Cursor* c);
void moveLast(Cursor* c);
int32_t rowCount(Cursor* c);  // scrollable: the rows; forward: -1
// Makes a forward cursor scrollable: the rest of its rows, from the one it
// stands on, are read into memory and it stands on the first of them.
void holdRows(Cursor* c);

// The column of a name (case-insensitive), or -1.
int32_t columnOf(Cursor* c, const char* utf8Name);
bool onRow(Cursor* c);

// The current row's value of column i (0-based): its kind, number and bytes.
ValueKind kindAt(Cursor* c, int32_t i);
int64_t integerAt(Cursor* c, int32_t i);
double doubleAt(Cursor* c, int32_t i);
const void* bytesAt(Cursor* c, int32_t i, size_t* n);

// Editing: Edit starts, setValue keeps a value, Update writes the row,
// deleteRow removes it. False with the database's error state set.
bool edit(Cursor* c);
bool setValue(Cursor* c, int32_t i, const Value& v);
bool update(Cursor* c);
bool deleteRow(Cursor* c);

}  // namespace qx::db
