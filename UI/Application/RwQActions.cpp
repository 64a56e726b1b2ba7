#include "UI/Application/RwQActions.h"

RwQActions::RwQActions()
    : exit("Exit", "E&xit", nullptr, "Quit the application.")
    , about("About", "&About", nullptr, "Show the application's version.")
    , aboutQt("About Qt", "About &Qt", nullptr, "Show the version of the Qt library.")
{
    exit.setMenuRole(QAction::QuitRole);
    about.setMenuRole(QAction::AboutRole);
    aboutQt.setMenuRole(QAction::AboutQtRole);
}

RwQAction* RwQActions::find(const std::string& id)
{
    if (id == "Exit")
        return &exit;
    if (id == "About")
        return &about;
    if (id == "AboutQt")
        return &aboutQt;
    return nullptr;
}
