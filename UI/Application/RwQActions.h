// The companion's commands, each addressed by its action id (the key its shortcut is stored
// under). Every action starts unbound and disabled; binders give it a handler.
//
// Today the table holds the application's own commands; the menu commands join it with the menus.
#pragma once

#include "UI_Common/RwQAction.h"

#include <string>

class RwQActions {
public:
    RwQActions();
    RwQActions(const RwQActions&) = delete;
    RwQActions& operator=(const RwQActions&) = delete;

    // Null for an id the table does not hold.
    RwQAction* find(const std::string& id);

    RwQAction exit;
    RwQAction about;
    RwQAction aboutQt;
};
