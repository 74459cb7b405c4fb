#pragma once

#include "services/mysql_service.h"
#include "support/diagnostics_capture.h"
#include "support/test_database.h"

// The usual ground of a service test: a fresh database, the console captured, and a service
// whose start-up loading is already done (its connection and lines are out of the way).
// Hold it in a std::optional, emplaced in init() and reset in cleanup().
struct ServiceFixture {
    TestDatabase db;
    DiagnosticsCapture console;
    std::shared_ptr<MySqlService> service = MySqlService::create();

    ServiceFixture() {
        await(service->initialized());
        console.clear();
    }
};
