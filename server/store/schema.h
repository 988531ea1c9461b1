#pragma once

#include "database.h"

namespace store {

void create_schema(Database& db);

}  // namespace store
