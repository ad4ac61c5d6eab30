/*
 * Turns the nullable DataService singleton into a reference; callers get a runtime_error when no
 * instance exists yet.
 */
#include "aftermath/AftermathCommon.h"

#include "persistence/DataService.h"
#include "shell/SystemBase.h"

#include <stdexcept>

namespace aftermath {

DataService& database() {
    if (DataService* db = SystemBase<DataService>::Instance()) return *db;
    throw std::runtime_error("aftermath: the record database is not set up");
}

} // namespace aftermath
