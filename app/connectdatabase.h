#pragma once

// Opens the default database connection with the settings of DbSettings.
// On failure writes two warning lines and returns false.
bool connectDatabase();
