// The host functions that serve database engines and data sources. This
// runtime has no database engine: a plug-in that registers one, a cursor
// kind or a data source is accepted and nothing comes of it, and there are
// no database objects to convert, so those conversions give null.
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
