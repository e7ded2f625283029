// The host functions of database plug-ins that a program cannot reach on
// its own: which engine tables the registry takes, the refusals of the
// conversions, and the recorded data sources. The conversions that succeed
// run in plugin_postgresql_scenario, through the real plug-in.
#include <gtest/gtest.h>

#include "db/db_engine.h"
#include "db/db_plugin_hooks.h"

extern "C" {
// Host functions that plug-ins call by their C names, declared here so the test can call them
// directly.
void PluginRegisterDBEngine(const qx::db::Engine* e);
void RegisterDataSource(const char* name);
void RegisterDataSourceInterface(const char* name);
void DesignAddDataSource(const char* name);
void* ZOLTdbDatabaseFromDBDatabase(qx::db::PluginDatabase* p);
void* ZOLTdbCursorFromDBCursor(qx::db::PluginCursor* p);
}

namespace {

using qx::db::Engine;

TEST(DatabasePluginHooks, RegistryTakesNewNamesOnly) {
  // Copies of the built-in engine table that differ only in name; they are static because the
  // registry keeps the pointer it is given, as the findEngine result below shows.
  static Engine fake = *qx::db::builtinEngine();
  fake.name = "HookFake";
  static Engine impostor = *qx::db::builtinEngine();
  // This name is already the built-in engine's in another case, so registration refuses it and
  // "SQLite" still finds the built-in table.
  impostor.name = "sqlite";
  PluginRegisterDBEngine(&fake);
  PluginRegisterDBEngine(&impostor);
  PluginRegisterDBEngine(nullptr);
  EXPECT_EQ(qx::db::findEngine("hookfake"), &fake);
  EXPECT_EQ(qx::db::findEngine("SQLite"), qx::db::builtinEngine());
  // An empty name finds the built-in engine, while an unknown name finds nothing.
  EXPECT_EQ(qx::db::findEngine(""), qx::db::builtinEngine());
  EXPECT_EQ(qx::db::findEngine("nothing"), nullptr);
}

TEST(DatabasePluginHooks, ConversionsRefuseWhatNoPluginRegistered) {
  static Engine stranger = *qx::db::builtinEngine();
  stranger.name = "NeverRegistered";
  // A made-up pointer that is never dereferenced: every case must be refused before the connection
  // is used, and the record must still hold it afterwards.
  qx::db::Connection* c = reinterpret_cast<qx::db::Connection*>(0x1234);
  struct Case {
    const Engine* engine;
  } cases[] = {{&stranger}, {qx::db::builtinEngine()}, {nullptr}};
  for (const Case& k : cases) {
    qx::db::PluginDatabase record = {k.engine, c, "x"};
    EXPECT_EQ(ZOLTdbDatabaseFromDBDatabase(&record), nullptr);
    EXPECT_EQ(record.connection, c) << "a refused connection stays the plug-in's";
  }
  EXPECT_EQ(ZOLTdbDatabaseFromDBDatabase(nullptr), nullptr);
  qx::db::PluginCursor none = {nullptr, nullptr};
  EXPECT_EQ(ZOLTdbCursorFromDBCursor(&none), nullptr);
  EXPECT_EQ(ZOLTdbCursorFromDBCursor(nullptr), nullptr);
}

TEST(DatabasePluginHooks, DataSourcesAreRecordedInOrder) {
  size_t before = qx::db::dataSources().size();
  RegisterDataSource("Stock");
  RegisterDataSourceInterface("StockBrowser");
  // A null name is still recorded, with an empty name, and in order after the two before it.
  DesignAddDataSource(nullptr);
  std::vector<qx::db::DataSource> all = qx::db::dataSources();
  ASSERT_EQ(all.size(), before + 3);
  EXPECT_EQ(all[before].kind, "DataSource");
  EXPECT_EQ(all[before].name, "Stock");
  EXPECT_EQ(all[before + 1].kind, "DataSourceInterface");
  EXPECT_EQ(all[before + 1].name, "StockBrowser");
  EXPECT_EQ(all[before + 2].kind, "DesignDataSource");
  EXPECT_EQ(all[before + 2].name, "");
}

}  // namespace
