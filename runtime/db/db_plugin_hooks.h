// The data sources that plug-ins registered, in order, for a designer to
// list: the kind of registration and the name given.
#pragma once
#include <string>
#include <vector>

namespace qx::db {

struct DataSource {
  std::string kind;  // "DataSource", "DataSourceInterface" or "DesignDataSource"
  std::string name;
};

std::vector<DataSource> dataSources();

}  // namespace qx::db
