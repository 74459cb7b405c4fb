/*
 * Keeps the page's title and its optional details, both moved in.
 */
#include "app/placeholder_screen.h"

PlaceholderScreen::PlaceholderScreen(AppShell &shell, QString title, QString details)
    : Screen(shell)
    , _title(std::move(title))
    , _details(std::move(details)) {}
