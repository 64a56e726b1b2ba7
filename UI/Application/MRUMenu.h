// The File menu's recent-project submenus. Each rebuilds itself whenever it is about to show:
// one entry per shown path of its list in PathSettings (the whole path as text), a separator and
// "&Clear Menu". Choosing an entry hands the path to the callback PathSettings holds; the menus
// never reorder or remove entries themselves.
#pragma once

#include <QAction>
#include <QMenu>

#include <boost/filesystem/path.hpp>
#include <boost/function.hpp>

class PathSettings;

class MRUMenu : public QMenu {
    Q_OBJECT

public:
    MRUMenu(const QString& title, PathSettings& settings);

public slots:
    void updateMenu();
    // Empties the list in PathSettings (entries beyond the size too) and the menu.
    virtual void clear();

protected:
    virtual void addPathActions() = 0;
    PathSettings& settings;
};

class OpenMRUMenu : public MRUMenu {
public:
    OpenMRUMenu(const QString& title, PathSettings& settings) : MRUMenu(title, settings) { }
    void clear() override;
    void addPathAction(const boost::filesystem::path& path);

protected:
    void addPathActions() override;
};

class ImportMRUMenu : public MRUMenu {
public:
    ImportMRUMenu(const QString& title, PathSettings& settings) : MRUMenu(title, settings) { }
    void clear() override;
    void addPathAction(const boost::filesystem::path& path);

protected:
    void addPathActions() override;
};

class MRUPathAction : public QAction {
    Q_OBJECT

public:
    MRUPathAction(QObject* parent, const QString& text, const boost::function<void()>& function);

public slots:
    void execute();

private:
    boost::function<void()> function;
};
