#pragma once

#include "screens/client_editor/client_editor.h"

// Whether the customer sheet still waits to search what was typed.
class ClientEditorProbe {
public:
    static bool searchPending(const ClientEditor &editor) { return editor._searchTimer.isActive(); }
};
