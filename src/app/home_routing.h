#pragma once

#include "models/user.h"

class AppShell;
class Screen;

// The home screen of a logged-in staff member: the fair kiosk for counter staff (staff type
// exactly "8"), the table floor for everybody else.
Screen *homeScreenFor(AppShell &shell, const User &user);

// Forgets the stored login and shows the login screen alone.
void logOut(AppShell &shell);
