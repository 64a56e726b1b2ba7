// The companion's menus: nine menus with nested submenus, each item an action of the table
// (menus never create, copy or delete one). Submenus grey out while none of their items can be
// chosen. Menus hold their submenus as members and have no Qt parents; the bar itself is owned by
// whoever made it (the application cluster, or a window that shows it as its own bar, since this
// platform has no application-wide menu bar).
#pragma once

#include "UI/Application/MRUMenu.h"
#include "UI_Common/ChildAwareMenu.h"

#include <QMenuBar>
#include <QObject>

#include <map>

class PathSettings;
class RwQActions;

// Lists the titled top-level windows at the end of one menu each time it is about to show;
// choosing an entry brings that window to the front.
class WindowMenuList : public QObject {
    Q_OBJECT

public:
    explicit WindowMenuList(QMenu* menu);

public slots:
    void updateMenu();
    void actionTriggered();

private:
    QMenu* menu;
    std::map<QAction*, QWidget*> windows;
};

class ReadweaverMenuBar : public QMenuBar {
public:
    ReadweaverMenuBar(RwQActions& actions, PathSettings& paths);

    // A submenu of two directions; the rightward action is listed on top.
    class LeftRightMenu : public ChildAwareMenu {
    public:
        LeftRightMenu(const char* title, QAction* left, QAction* right);
    };

    class FileMenu : public QMenu {
    public:
        FileMenu(RwQActions& actions, PathSettings& paths);
        class NewProjectFromTemplateMenu : public ChildAwareMenu {
        public:
            NewProjectFromTemplateMenu();
        };
        class ImportMenu : public ChildAwareMenu {
        public:
            explicit ImportMenu(RwQActions& actions);
        };
        class ExportMenu : public ChildAwareMenu {
        public:
            explicit ExportMenu(RwQActions& actions);
            class ProteinTranslationMenu : public ChildAwareMenu {
            public:
                explicit ProteinTranslationMenu(RwQActions& actions);
            };

        private:
            ProteinTranslationMenu proteinTranslation;
        };

    private:
        NewProjectFromTemplateMenu newFromTemplate;
        OpenMRUMenu openRecent;
        ImportMenu import;
        ImportMRUMenu importRecent;
        ExportMenu exportMenu;
    };

    class EditMenu : public QMenu {
    public:
        explicit EditMenu(RwQActions& actions);
        class CopyAsMenu : public ChildAwareMenu {
        public:
            explicit CopyAsMenu(RwQActions& actions);
            class ProteinTranslationMenu : public ChildAwareMenu {
            public:
                explicit ProteinTranslationMenu(RwQActions& actions);
            };

        private:
            ProteinTranslationMenu proteinTranslation;
        };
        class LabelMenu : public ChildAwareMenu {
        public:
            explicit LabelMenu(RwQActions& actions);
        };

    private:
        CopyAsMenu copyAs;
        LeftRightMenu collectGaps;
        LeftRightMenu deleteBases;
        LeftRightMenu insertGaps;
        LabelMenu label;
    };

    class SelectMenu : public QMenu {
    public:
        explicit SelectMenu(RwQActions& actions);
        class AllItemsThatMenu : public ChildAwareMenu {
        public:
            explicit AllItemsThatMenu(RwQActions& actions);
        };
        class METToStopMenu : public ChildAwareMenu {
        public:
            explicit METToStopMenu(RwQActions& actions);
        };

    private:
        AllItemsThatMenu allItemsThat;
        METToStopMenu metToStop;
        LeftRightMenu extendSelection;
        LeftRightMenu nextAmbiguous;
        LeftRightMenu nextDisagree;
        LeftRightMenu nextEdited;
        LeftRightMenu nextLowConfidence;
        LeftRightMenu nextInadequateCoverage;
    };

    class ContigMenu : public QMenu {
    public:
        explicit ContigMenu(RwQActions& actions);
        class AssembleMenu : public ChildAwareMenu {
        public:
            explicit AssembleMenu(RwQActions& actions);
        };

    private:
        AssembleMenu assemble;
    };

    class SequenceMenu : public QMenu {
    public:
        explicit SequenceMenu(RwQActions& actions);
        // A plain submenu of actions, for the many submenus that are only a list.
        class ListMenu : public ChildAwareMenu {
        public:
            ListMenu(const char* title, std::initializer_list<QAction*> items);
        };

    private:
        ListMenu compareBases;
        ListMenu compareTranslation;
    };

    class ViewMenu : public QMenu {
    public:
        explicit ViewMenu(RwQActions& actions);

    private:
        SequenceMenu::ListMenu basesOverviewMap;
        SequenceMenu::ListMenu translation;
        SequenceMenu::ListMenu projectIcons;
        SequenceMenu::ListMenu sortCleanup;
        SequenceMenu::ListMenu columns;
        SequenceMenu::ListMenu ambiguitiesAs;
        SequenceMenu::ListMenu editsAs;
    };

    class WindowMenu : public QMenu {
    public:
        explicit WindowMenu(RwQActions& actions);

    private:
        SequenceMenu::ListMenu rememberLayout;
        WindowMenuList windowList;
    };

    class DevelMenu : public QMenu {
    public:
        explicit DevelMenu(RwQActions& actions);
    };

    class HelpMenu : public QMenu {
    public:
        explicit HelpMenu(RwQActions& actions);
    };

private:
    FileMenu file;
    EditMenu edit;
    SelectMenu select;
    ContigMenu contig;
    SequenceMenu sequence;
    ViewMenu view;
    WindowMenu window;
    DevelMenu devel;
    HelpMenu help;
};
