// The PostgreSQL engine table (libpq) that the plug-in registers.
#pragma once
#include "db/db_engine.h"

namespace pgplugin {

extern const qx::db::Engine kEngine;

}  // namespace pgplugin
