// The preferences window and the framework of its panels. An overview lists the panels by
// category as icon buttons; a click shows that panel's editor in place of the overview, "Show
// All" goes back, and "Set to Defaults" resets the shown panel or, on the overview, everything.
// Panels store each edit at once; the window has no OK step and keeps no value itself.
#pragma once

#include "UI/Application/ActivePath.h"
#include "UI_Common/RwQAction.h"

#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class RwQActions;

// A panel's editor; resetToDefaults puts the values it edits back to their built-in defaults.
class ResetableWidget : public QWidget {
public:
    using QWidget::QWidget;
    virtual void resetToDefaults() = 0;
};

class UserPreferencesPanel {
public:
    virtual ~UserPreferencesPanel() = default;
    // A new editor without parent, showing the current values; the caller owns it.
    virtual ResetableWidget* createWidget() = 0;
    // "images/preference_icons/<name>.png", without the resource prefix.
    virtual QString iconPath() const = 0;
    // Unique among the dialog's panels: it finds the panel again.
    virtual QString title() const = 0;
};

// Stands for a page whose editor is not part of this program yet.
class PlaceholderPreferencesPanel : public UserPreferencesPanel {
public:
    PlaceholderPreferencesPanel(const QString& title, const QString& iconName);
    ResetableWidget* createWidget() override;
    QString iconPath() const override { return icon; }
    QString title() const override { return panelTitle; }

private:
    QString panelTitle;
    QString icon;
};

class PlaceholderResetableWidget : public ResetableWidget {
public:
    explicit PlaceholderResetableWidget(const QString& title);
    // Tells the user that nothing is reset, and changes nothing.
    void resetToDefaults() override;
};

// Never becomes a dialog's default button; Return and Enter click it when it has the focus.
class NonDefaultPushButton : public QPushButton {
public:
    explicit NonDefaultPushButton(QWidget* parent = nullptr);
    NonDefaultPushButton(const QString& text, QWidget* parent = nullptr);
    NonDefaultPushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
    void setAutoDefault(bool) { QPushButton::setAutoDefault(false); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class UserPreferencesDialog : public AuxiliaryWindow {
    Q_OBJECT

public:
    class Category {
    public:
        explicit Category(const QString& name) : categoryName(name) { }
        void addPanel(UserPreferencesPanel* panel) { categoryPanels.push_back(panel); }
        QString name() const { return categoryName; }
        const std::vector<UserPreferencesPanel*>& panels() const { return categoryPanels; }

    private:
        QString categoryName;
        std::vector<UserPreferencesPanel*> categoryPanels;
    };

    UserPreferencesDialog(RwQActions& actions, ActivePathItem* parent);
    ~UserPreferencesDialog() override;
    static boost::shared_ptr<AuxiliaryWindow> create(RwQActions& actions, ActivePathItem* parent);

    const std::vector<Category>& categories() const { return categoryList; }
    // The shown panel's editor; null on the overview.
    ResetableWidget* currentWidget() const { return panelWidget; }
    QWidget& overviewPage() { return *overview; }
    RwQAction& showAllAction() { return toolBar.showAll; }
    RwQAction& setToDefaultsAction() { return toolBar.setToDefaults; }
    void showPanelTitled(const QString& title);

public slots:
    void changeToPreferencePanel(QAbstractButton* button);
    void changeToOverviewPanel();
    void setToDefaults();
    void stepSizingAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class MainToolBar : public QToolBar {
    public:
        MainToolBar();
        RwQAction showAll;
        RwQAction setToDefaults;
    };

    void addCategory(const QString& name);
    void addPanel(std::unique_ptr<UserPreferencesPanel> panel);
    void buildOverview();
    void animateToContentHeight(int height);
    void discardPanelWidget();

    MainToolBar toolBar;
    std::vector<Category> categoryList;
    std::vector<std::unique_ptr<UserPreferencesPanel>> ownedPanels;
    std::map<QString, UserPreferencesPanel*> panelsByTitle;
    std::unique_ptr<QWidget> overview;
    QVBoxLayout* contentLayout = nullptr;
    ResetableWidget* panelWidget = nullptr;
    UserPreferencesPanel* currentPanel = nullptr;
    QButtonGroup* buttons = nullptr;
    int fixedWidth = 0;
    int chromeHeight = 0;
    int targetHeight = 0;
};
