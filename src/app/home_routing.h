#pragma once

#include "app/app_shell.h"

// The application's routes: the fair kiosk is the home of counter staff (staff type exactly
// "8"), the table floor the home of everybody else; the login screen starts a session.
Routes homeRouting();
