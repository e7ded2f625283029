// Cursors over a statement's rows (see cursor.h).
#include "db/cursor.h"

#include <strings.h>

#include <cstdlib>

namespace qx::db {
namespace {

const Engine* engineOf(Cursor* c) { return c->db->engine; }

// Sets the pointer to null after finalizing, so later calls do nothing; for example, closeCursor
// after readAllRows does not finalize twice.
void finish(Cursor* c) {
  if (c->statement) engineOf(c)->finalize(c->statement);
  c->statement = nullptr;
}

// Copies the column of the current row into a Value that outlives the next step. Numbers are
// copied by value, text and blobs into bytes, and Null carries nothing.
Value columnValue(const Engine* e, Statement* s, int32_t i) {
  Value v;
  v.kind = e->columnKind(s, i);
  if (v.kind == ValueKind::Integer) v.integer = e->columnInteger(s, i);
  else if (v.kind == ValueKind::Double) v.real = e->columnDouble(s, i);
  else if (v.kind != ValueKind::Null) {
    size_t n = 0;
    const void* p = e->columnBytes(s, i, &n);
    v.bytes.assign(static_cast<const char*>(p), n);
  }
  return v;
}

// Steps the statement: true on a row; at the end (or on an error, which
// sets the database's error state) the statement is finished.
bool stepRow(Cursor* c) {
  if (!c->statement) return false;
  // When the database is no longer usable, the cursor ends as if its rows had run out.
  if (!usable(c->db)) {
    finish(c);
    return false;
  }
  StepResult r = engineOf(c)->step(c->statement);
  if (r == StepResult::Row) return true;
  // Records the error before finishing, so openCursor can tell a failed first step from an empty
  // result by errorCode.
  if (r == StepResult::Error) takeEngineError(c->db);
  finish(c);
  return false;
}

// Requires the statement to stand on an already stepped row. The do-while stores that row before
// stepping again, so holding from row 3 of 10 caches rows 3 to 10, which is 8 rows.
void readAllRows(Cursor* c) {
  const Engine* e = engineOf(c);
  int32_t n = int32_t(c->names.size());
  do {
    std::vector<Value> row;
    row.reserve(size_t(n));
    for (int32_t i = 0; i < n; i++) row.push_back(columnValue(e, c->statement, i));
    c->rows.push_back(std::move(row));
  } while (stepRow(c));
  finish(c);
}

// Whether the rows can come from one table: every column is read from
// it. Which columns identify a row is asked at the first edit (findKey).
void decideEditing(Cursor* c) {
  const Engine* e = engineOf(c);
  std::vector<std::string> origins;
  for (int32_t i = 0; i < int32_t(c->names.size()); i++) {
    const char* table = e->columnTable(c->statement, i);
    const char* origin = e->columnOrigin(c->statement, i);
    // A computed column such as count(*) has no origin table. The first such column stops the
    // check and keeps the reason.
    if (!table || !origin) {
      c->notEditable = "The rows cannot be edited: the column " + c->names[size_t(i)] + " is computed, not read from a table.";
      return;
    }
    // Table names compare case-insensitively, so orders and ORDERS count as one table.
    if (c->table.empty()) c->table = table;
    else if (strcasecmp(c->table.c_str(), table) != 0) {
      c->notEditable = "The rows cannot be edited: they join several tables.";
      return;
    }
    origins.push_back(origin);
  }
  if (c->table.empty()) c->notEditable = "The rows cannot be edited: they come from no table.";
  else c->origins = std::move(origins);
}

// The key columns, found once; false (with the reason kept) when the
// columns do not identify a row.
bool findKey(Cursor* c) {
  // A refusal is kept for good: once notEditable is set, every later edit fails with the same
  // reason.
  if (!c->notEditable.empty()) return false;
  if (!c->keys.empty()) return true;
  // rowKey fills keys with column indices, and the result is cached so the engine is asked only
  // once.
  if (!engineOf(c)->rowKey(c->db->connection, c->table.c_str(), c->origins, &c->keys)) {
    c->notEditable = "The rows cannot be edited: select the row id or the primary key of " + c->table + " too.";
    return false;
  }
  return true;
}

}  // namespace

Cursor* openCursor(QxObject* database, Statement* s, bool scrollable) {
  Cursor* c = new Cursor;
  c->database = database;
  objects::retain(database);
  c->db = native(database);
  c->statement = s;
  c->scrollable = scrollable;
  const Engine* e = engineOf(c);
  for (int32_t i = 0; i < e->columnCount(s); i++) c->names.push_back(e->columnName(s, i));
  decideEditing(c);
  // errorCode is reset here, so a non-zero value after the first step can only have come from that
  // step.
  c->db->errorCode = 0;
  bool first = stepRow(c);
  if (!first && c->db->errorCode) {
    closeCursor(c);
    delete c;
    return nullptr;
  }
  // A scrollable cursor reads every row now and finishes the statement. A forward cursor stays on
  // the engine's first row.
  if (first && scrollable) readAllRows(c);
  // With no first row both flags are set and onRow is false; otherwise both flags are clear.
  c->eof = !first;
  c->bof = !first;
  clearError(c->db);
  return c;
}

// Names and editing metadata survive the close, so columnOf still works; only the rows and pending
// edits go.
void closeCursor(Cursor* c) {
  std::lock_guard<std::recursive_mutex> guard(c->db->lock);
  finish(c);
  c->rows.clear();
  c->edits.clear();
  c->editing = false;
  c->eof = true;
}

bool onRow(Cursor* c) { return !c->eof && !c->bof; }

void moveNext(Cursor* c) {
  std::lock_guard<std::recursive_mutex> guard(c->db->lock);
  c->edits.clear();
  c->editing = false;
  if (c->scrollable) {
    // From BOF the next row is the first one, which also brings back a cursor that movePrevious
    // took to position -1.
    if (c->bof && !c->rows.empty()) c->position = 0;
    else if (!c->eof) c->position++;
    c->bof = false;
    // With 3 rows, position 2 becomes 3 and eof is set. movePrevious later returns from there to
    // row 2.
    c->eof = c->position >= int32_t(c->rows.size());
    return;
  }
  // A forward cursor steps the engine until the first step that finds no row, and after that it
  // does nothing.
  if (c->eof) return;
  c->eof = !stepRow(c);
}

void movePrevious(Cursor* c) {
  c->edits.clear();
  c->editing = false;
  if (!c->scrollable || c->bof) return;
  // From EOF the cursor goes to the last row: with 3 rows, position becomes 3 and then 2. Stepping
  // back from row 0 leaves position -1 with bof set.
  if (c->eof && !c->rows.empty()) c->position = int32_t(c->rows.size());
  c->position--;
  c->eof = false;
  c->bof = c->position < 0;
}

void moveFirst(Cursor* c) {
  c->edits.clear();
  c->editing = false;
  if (!c->scrollable) return;
  c->position = 0;
  // With no rows both flags are set, so position 0 is never read.
  c->bof = c->eof = c->rows.empty();
}

void moveLast(Cursor* c) {
  c->edits.clear();
  c->editing = false;
  if (!c->scrollable) return;
  c->position = int32_t(c->rows.size()) - 1;
  c->bof = c->eof = c->rows.empty();
}

// Does nothing for a cursor that is already scrollable. A forward cursor standing on its 4th row
// caches rows 4 onward as rows 0 onward. At EOF nothing is read and the rows stay empty.
void holdRows(Cursor* c) {
  std::lock_guard<std::recursive_mutex> guard(c->db->lock);
  if (c->scrollable) return;
  c->edits.clear();
  c->editing = false;
  c->scrollable = true;
  c->position = 0;
  if (!c->eof && c->statement) readAllRows(c);
  c->bof = c->eof = c->rows.empty();
}

int32_t rowCount(Cursor* c) { return c->scrollable ? int32_t(c->rows.size()) : -1; }

int32_t columnOf(Cursor* c, const char* name) {
  for (size_t i = 0; i < c->names.size(); i++)
    if (strcasecmp(c->names[i].c_str(), name) == 0) return int32_t(i);
  return -1;
}

namespace {

// The value kept by Edit, the cached row's value, or null when the engine's
// current row is to be read.
const Value* heldValue(Cursor* c, int32_t i) {
  // Pending edits take precedence over the cached row, so reads show values set since Edit.
  auto edited = c->edits.find(i);
  if (edited != c->edits.end()) return &edited->second;
  if (c->scrollable) return &c->rows[size_t(c->position)][size_t(i)];
  return nullptr;
}

bool readable(Cursor* c, int32_t i) {
  // A forward cursor whose statement has finished can still give its edited columns but no others,
  // and an out-of-range column is refused.
  return onRow(c) && i >= 0 && i < int32_t(c->names.size()) && (c->scrollable || c->statement || c->edits.count(i));
}

}  // namespace

ValueKind kindAt(Cursor* c, int32_t i) {
  // An unreadable column, for example at EOF, reads as Null.
  if (!readable(c, i)) return ValueKind::Null;
  if (const Value* v = heldValue(c, i)) return v->kind;
  return engineOf(c)->columnKind(c->statement, i);
}

int64_t integerAt(Cursor* c, int32_t i) {
  if (!readable(c, i)) return 0;
  if (const Value* v = heldValue(c, i))
    return v->kind == ValueKind::Double ? int64_t(v->real) : v->kind == ValueKind::Integer ? v->integer : std::atoll(v->bytes.c_str());
  return engineOf(c)->columnInteger(c->statement, i);
}

double doubleAt(Cursor* c, int32_t i) {
  if (!readable(c, i)) return 0;
  if (const Value* v = heldValue(c, i))
    return v->kind == ValueKind::Double ? v->real : v->kind == ValueKind::Integer ? double(v->integer) : std::atof(v->bytes.c_str());
  return engineOf(c)->columnDouble(c->statement, i);
}

const void* bytesAt(Cursor* c, int32_t i, size_t* n) {
  *n = 0;
  if (!readable(c, i)) return nullptr;
  if (const Value* v = heldValue(c, i)) {
    *n = v->bytes.size();
    // The pointer points into the held Value, so it stays good only until that edit or cached row
    // changes.
    return v->bytes.data();
  }
  return engineOf(c)->columnBytes(c->statement, i, n);
}

namespace {

// The current value of column i, whatever holds it.
Value currentValue(Cursor* c, int32_t i) {
  if (const Value* v = heldValue(c, i)) return *v;
  return columnValue(engineOf(c), c->statement, i);
}

std::vector<Value> currentKey(Cursor* c) {
  std::vector<Value> key;
  for (int32_t i : c->keys) key.push_back(currentValue(c, i));
  return key;
}

// " WHERE k1 IS ? AND ..." with the key's values appended to *values.
std::string whereKey(Cursor* c, const std::vector<Value>& key, std::vector<Value>* values) {
  std::string sql = " WHERE ";
  for (size_t k = 0; k < c->keys.size(); k++) {
    // IS rather than = makes a NULL key value match too. Two keys give "a IS ? AND b IS ?", with
    // each column name quoted by quotedName, and both values appended.
    sql += (k ? " AND " : "") + quotedName(c->origins[size_t(c->keys[k])]) + " IS ?";
    values->push_back(key[k]);
  }
  return sql;
}

// Runs its checks in order: the database is usable, the rows have a key, and the cursor stands on
// a row. Each failure sets its own error.
bool writable(Cursor* c) {
  if (!usable(c->db)) return false;
  if (!findKey(c)) {
    setError(c->db, kEditError, c->notEditable);
    return false;
  }
  if (!onRow(c)) {
    setError(c->db, kEditError, "The cursor stands on no row.");
    return false;
  }
  return true;
}

}  // namespace

bool edit(Cursor* c) {
  std::lock_guard<std::recursive_mutex> guard(c->db->lock);
  if (!writable(c)) return false;
  // Key values are taken only when editing begins. Repeated Edit calls therefore keep the original
  // key, even after setValue has changed a key column.
  if (!c->editing) c->keyValues = currentKey(c);
  c->editing = true;
  clearError(c->db);
  return true;
}

bool setValue(Cursor* c, int32_t i, const Value& v) {
  std::lock_guard<std::recursive_mutex> guard(c->db->lock);
  if (!c->editing) {
    setError(c->db, kEditError, "Call Edit before changing a field of the cursor.");
    return false;
  }
  // A second value for the same column replaces the first.
  c->edits[i] = v;
  clearError(c->db);
  return true;
}

// The changed values become the row's: in the cached rows of a scrollable
// cursor, and laid over the engine's row of a forward one until it moves.
bool update(Cursor* c) {
  std::lock_guard<std::recursive_mutex> guard(c->db->lock);
  if (!c->editing) {
    setError(c->db, kEditError, "Call Edit before Update.");
    return false;
  }
  // With nothing changed, editing ends successfully and no SQL runs.
  if (c->edits.empty()) {
    c->editing = false;
    clearError(c->db);
    return true;
  }
  std::vector<Value> values;
  std::string sql = "UPDATE " + quotedName(c->table) + " SET ";
  for (auto& [i, v] : c->edits) {
    // edits is a std::map, so columns appear in ascending index order. Edits on columns 2 and 0
    // give SET col0 = ?, col2 = ?, with the values in that order ahead of the WHERE values.
    sql += (values.empty() ? "" : ", ") + quotedName(c->origins[size_t(i)]) + " = ?";
    values.push_back(v);
  }
  sql += whereKey(c, c->keyValues, &values);
  // On failure, editing stays on and the edits are kept, so Update can be called again.
  if (!execute(c->db, sql, values)) return false;
  if (c->scrollable) {
    // A forward cursor keeps its edits, so reads show the new values until moveNext clears them.
    for (auto& [i, v] : c->edits) c->rows[size_t(c->position)][size_t(i)] = v;
    c->edits.clear();
  }
  c->editing = false;
  return true;
}

// The row goes from the table; the cursor stays where it is (a scrollable
// cursor drops the row from its own rows too and stands on the next one).
bool deleteRow(Cursor* c) {
  std::lock_guard<std::recursive_mutex> guard(c->db->lock);
  if (!writable(c)) return false;
  std::vector<Value> values;
  // While editing, the key taken at Edit time is used, so a key column changed by setValue still
  // finds the stored row.
  std::string sql = "DELETE FROM " + quotedName(c->table) + whereKey(c, c->editing ? c->keyValues : currentKey(c), &values);
  if (!execute(c->db, sql, values)) return false;
  c->edits.clear();
  c->editing = false;
  if (c->scrollable) {
    // After the erase, position names the following row. Deleting row 2 of 3 leaves 2 rows and
    // sets eof.
    c->rows.erase(c->rows.begin() + c->position);
    c->eof = c->position >= int32_t(c->rows.size());
  }
  return true;
}

}  // namespace qx::db
