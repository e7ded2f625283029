// The plug-in's one export and its class, PostgreSQLDatabase: the
// connection settings (Host, Port, DatabaseName, UserName, Password) kept
// here per object, and Connect, which opens a connection through the
// registered engine and hands it to the runtime as a Database object. A
// failed connection still gives a Database, whose error state holds the
// server's (or libpq's) message. Connecting waits at most kConnectTimeout
// seconds; keepalives notice a silent server after about 30 seconds.
#include <cstring>
#include <map>
#include <string>

#include "pg_engine.h"
#include "plugins/plugin_abi.h"

using namespace qx::plugin_abi;

namespace pgplugin {
namespace {

constexpr int kConnectTimeout = 10;

Resolver gResolver = nullptr;
template <typename F>
F host(const char* name) {
  return reinterpret_cast<F>(gResolver(name));
}

using Str = void*;
using Object = void*;

struct Settings {
  std::string host = "127.0.0.1", database, user, password;
  int32_t port = 5432;
};
std::map<Object, Settings> gObjects;

Settings& settings(Object o) { return gObjects[o]; }

std::string text(Str s) {
  const char* z = s ? host<const char* (*)(Str)>("StringGetCString")(s) : nullptr;
  return z ? z : "";
}
Str makeString(const std::string& s) {
  return host<Str (*)(const char*, int32_t)>("ZOLTBuildString")(s.data(), int32_t(s.size()));
}

// One accessor pair for the four String settings, told apart by parameter.
std::string& field(Object o, int32_t parameter) {
  Settings& s = settings(o);
  std::string* const fields[] = {&s.host, &s.database, &s.user, &s.password};
  return *fields[parameter & 3];
}
Str getText(Object o, int32_t parameter) { return makeString(field(o, parameter)); }
void setText(Object o, int32_t parameter, Str v) { field(o, parameter) = text(v); }
int32_t getPort(Object o, int32_t) { return settings(o).port; }
void setPort(Object o, int32_t, int32_t v) { settings(o).port = v; }

// A conninfo value in single quotes with its quotes and backslashes escaped.
std::string quoted(const std::string& v) {
  std::string out = "'";
  for (char c : v) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string connInfo(const Settings& s) {
  std::string info = "host=" + quoted(s.host) + " port=" + std::to_string(s.port) + " dbname=" + quoted(s.database) +
                     " user=" + quoted(s.user) + " connect_timeout=" + std::to_string(kConnectTimeout) +
                     " keepalives=1 keepalives_idle=10 keepalives_interval=5 keepalives_count=4"
                     " client_encoding=UTF8";
  if (!s.password.empty()) info += " password=" + quoted(s.password);
  return info;
}

Object connect(Object o) {
  const Settings& s = settings(o);
  int32_t code = 0;
  std::string error;
  qx::db::Connection* c = kEngine.open(connInfo(s).c_str(), qx::db::OpenMode::Existing, &code, &error);
  std::string name = s.host + ":" + std::to_string(s.port) + "/" + s.database;
  qx::db::PluginDatabase record = {&kEngine, c, name.c_str()};
  Object db = host<Object (*)(qx::db::PluginDatabase*)>("ZOLTdbDatabaseFromDBDatabase")(&record);
  if (!c && db) host<void (*)(Object, int32_t, const char*)>("ZOLTDatabaseSetError")(db, code, error.c_str());
  if (record.connection) kEngine.close(record.connection);  // the runtime refused it
  return db;
}

void constructed(Object o) { gObjects[o] = Settings(); }
void destroyed(Object o) { gObjects.erase(o); }

PropertyRecord gProperties[] = {
    {"Connection", "Host", "String", 0, reinterpret_cast<void*>(getText), reinterpret_cast<void*>(setText), 0, 0, 0,
     nullptr},
    {"Connection", "DatabaseName", "String", 0, reinterpret_cast<void*>(getText), reinterpret_cast<void*>(setText), 1,
     0, 0, nullptr},
    {"Connection", "UserName", "String", 0, reinterpret_cast<void*>(getText), reinterpret_cast<void*>(setText), 2, 0, 0,
     nullptr},
    {"Connection", "Password", "String", 0, reinterpret_cast<void*>(getText), reinterpret_cast<void*>(setText), 3, 0, 0,
     nullptr},
    {"Connection", "Port", "Integer", 0, reinterpret_cast<void*>(getPort), reinterpret_cast<void*>(setPort), 0, 0, 0,
     nullptr},
};
MethodRecord gMethods[] = {
    {reinterpret_cast<void*>(connect), nullptr, "Connect() As Database"},
};
ClassRecord gClass = {0, "PostgreSQLDatabase", {0, 0, 0}, reinterpret_cast<void*>(constructed),
                      reinterpret_cast<void*>(destroyed)};
ClassExtensionRecord gMembers = {0, "PostgreSQLDatabase", {0, 0, 0, 0, 0}, gProperties, 5, gMethods, 1, nullptr, 0};

}  // namespace
}  // namespace pgplugin

extern "C" __attribute__((visibility("default"))) void ZOLTPluginMain(Resolver resolver) {
  using namespace pgplugin;
  gResolver = resolver;
  host<void (*)(int32_t)>("RegisterPluginVersion")(4);
  host<void (*)(const qx::db::Engine*)>("PluginRegisterDBEngine")(&kEngine);
  host<void (*)(ClassRecord*)>("PluginRegisterClass")(&gClass);
  host<void (*)(ClassExtensionRecord*)>("PluginRegisterClassExtension")(&gMembers);
}
