#pragma once

#include "reader/ReaderCore.h"

#include <memory>

// Opens the default database connection with the settings of DbSettings.
// On failure writes two warning lines and returns false.
bool connectDatabase();

// The reader's core on the connection that connectDatabase opens; null, after the same two
// warning lines, when it does not open.
std::unique_ptr<ReaderCore> connectReader();
