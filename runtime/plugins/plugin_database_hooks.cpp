// The host functions that serve database engines and data sources. The
// runtime's own engine (runtime/db) does not yet take engines from
// plug-ins: a plug-in that registers one, a cursor kind or a data source is
// accepted and nothing comes of it, and the conversions give null.
#include <cstdint>

extern "C" {
void PluginRegisterDBEngine(void*) {}
void PluginRegisterDBCursor(void*) {}
void RegisterDataSource(void*) {}
void RegisterDataSourceInterface(void*) {}
void DesignAddDataSource(void*) {}
void ZOLTDatabaseSetError(void*, int32_t, void*) {}
void* ZOLTdbCursorFromDBCursor(void*) { return nullptr; }
void* ZOLTdbDatabaseFromDBDatabase(void*) { return nullptr; }
}
