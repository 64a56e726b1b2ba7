/*
 * Builds the preferences window and swaps its content between the overview and one panel's editor.
 * The constructor registers categories and panels, buildOverview turns them into buttons, and a
 * click leads through the button's text and panelsByTitle to showPanelTitled, which creates the
 * editor. An editor lives just as long as it is shown, whereas the overview is kept and merely
 * taken out of the layout. currentPanel and panelWidget are set and cleared together; null means
 * the overview is showing, which decides what a reset covers and whether the background is shaded.
 * Each swap sets a new target height that timed steps then approach.
 */
#include "UI/UserPreferences/UserPreferencesDialog.h"

#include "UI/UserPreferences/ChromatogramPreferencesPanel.h"
#include "UI/UserPreferences/ConfidencesPreferencePanel.h"
#include "UI/UserPreferences/ContigPreferencePanel.h"
#include "UI/UserPreferences/HotKeyEditor.h"
#include "UI/UserPreferences/LabelsPreferencePanel.h"
#include "UI/UserPreferences/SettingsPreferencePanel.h"
#include "UI/UserPreferences/StartStopCodonPreferencePanel.h"

#include "ApplicationModel/Settings/SettingsGroup.h"
#include "UI/HelperDialogs/MessageBox.h"
#include "UI_Common/QtConnector.h"
#include "Utilities/Assert.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

QString iconPathFor(const QString& name) { return QStringLiteral("images/preference_icons/%1.png").arg(name); }

} // namespace

PlaceholderPreferencesPanel::PlaceholderPreferencesPanel(const QString& title, const QString& iconName)
    : panelTitle(title)
    , icon(iconPathFor(iconName))
{
}

ResetableWidget* PlaceholderPreferencesPanel::createWidget() { return new PlaceholderResetableWidget(panelTitle); }

PlaceholderResetableWidget::PlaceholderResetableWidget(const QString& title)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("%1 User Preferences have not been implemented yet.").arg(title)));
}

void PlaceholderResetableWidget::resetToDefaults()
{
    QMessageBox box(QMessageBox::Warning, tr("Reset to Defaults"),
                    tr("This is a preference placeholder. Nothing will be set to defaults."), QMessageBox::Ok, this);
    box.exec();
}

NonDefaultPushButton::NonDefaultPushButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }
NonDefaultPushButton::NonDefaultPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
}
NonDefaultPushButton::NonDefaultPushButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent)
{
    setAutoDefault(false);
}

void NonDefaultPushButton::keyPressEvent(QKeyEvent* event)
{
    // QPushButton reacts to Return and Enter only for default or auto-default buttons, and this
    // class turns auto-default off, so the click is made here. Other keys, such as Space, go on to
    // the base button handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

UserPreferencesDialog::MainToolBar::MainToolBar()
    : showAll("Show All", "Show All", nullptr, nullptr)
    , setToDefaults("Set to Defaults", "Set to Defaults", nullptr, nullptr)
{
    setFloatable(false);
    setMovable(false);
    // The actions are members of the tool bar; addAction does not take ownership of them.
    addAction(&showAll);
    addAction(&setToDefaults);
}

UserPreferencesDialog::UserPreferencesDialog(RwQActions& actions, ActivePathItem* parent)
    : AuxiliaryWindow(parent)
{
    addToolBar(&toolBar);
    toolBar.showAll.setExecuteFunction([this] { changeToOverviewPanel(); });
    toolBar.setToDefaults.setExecuteFunction([this] { setToDefaults(); });

    // The editors of the remaining pages come with their settings; until then they show the
    // placeholder page.
    const auto placeholder = [](const QString& title, const QString& icon) {
        return std::make_unique<PlaceholderPreferencesPanel>(title, icon);
    };
    // addPanel files a panel under the category added last, so the order of these calls is also
    // the order on the overview.
    addCategory(QStringLiteral("General"));
    addPanel(std::make_unique<SettingsPreferencePanel>());
    addPanel(placeholder(QStringLiteral("Auto Save"), QStringLiteral("Auto Save")));
    addPanel(std::make_unique<ConfidencesPreferencePanel>());
    addPanel(std::make_unique<LabelsPreferencePanel>());
    addPanel(std::make_unique<HotKeyPreferencesPanel>(actions));
    addPanel(placeholder(QStringLiteral("Sound"), QStringLiteral("Sound")));
    addPanel(placeholder(QStringLiteral("New Project"), QStringLiteral("New Project")));
    addCategory(QStringLiteral("Display"));
    addPanel(std::make_unique<ChromatogramPreferencesPanel>());
    addPanel(std::make_unique<ContigPreferencePanel>());
    addPanel(placeholder(QStringLiteral("Motifs"), QStringLiteral("Contig")));
    // The line break splits the button's caption in two; the icon file name has a space instead.
    addPanel(placeholder(QStringLiteral("Format\nRuler"), QStringLiteral("Format Ruler")));
    addPanel(std::make_unique<StartStopCodonPreferencePanel>());
    addCategory(QStringLiteral("Input/Output"));
    addPanel(placeholder(QStringLiteral("File Import"), QStringLiteral("File Import")));
    addPanel(placeholder(QStringLiteral("Report"), QStringLiteral("Report")));

    buildOverview();
    changeToOverviewPanel();
    fixedWidth = sizeHint().width();
    // What the window needs besides its content. The overview must already be in the layout here,
    // or its height would be subtracted without being part of the window's size hint.
    chromeHeight = sizeHint().height() - overview->sizeHint().height();
    // changeToOverviewPanel computed the target while chromeHeight was still 0, so it is computed
    // again. The timers fire once the event loop runs, by when the window already has its final
    // size and the steps have nothing to do.
    animateToContentHeight(overview->sizeHint().height());
    setFixedSize(sizeHint());
}

UserPreferencesDialog::~UserPreferencesDialog()
{
    // Deleting the editor lets the Start-Stop page store its values when the window closes on it.
    discardPanelWidget();
    // The overview is owned here; take it out of the window first.
    if (overview)
        overview->setParent(nullptr);
}

boost::shared_ptr<AuxiliaryWindow> UserPreferencesDialog::create(RwQActions& actions, ActivePathItem* parent)
{
    return boost::make_shared<UserPreferencesDialog>(actions, parent);
}

void UserPreferencesDialog::addCategory(const QString& name) { categoryList.emplace_back(name); }

void UserPreferencesDialog::addPanel(std::unique_ptr<UserPreferencesPanel> panel)
{
    if (categoryList.empty()) {
        HXASSERT(false, "You must add a Category prior to adding a Preference Panel");
        return;
    }
    // The category keeps a plain pointer, taken before the move; ownedPanels owns the panel for
    // the life of the window.
    categoryList.back().addPanel(panel.get());
    ownedPanels.push_back(std::move(panel));
}

void UserPreferencesDialog::buildOverview()
{
    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    contentLayout = new QVBoxLayout;
    contentLayout->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(contentLayout);
    setCentralWidget(central);

    overview = std::make_unique<QWidget>();
    auto* grid = new QGridLayout(overview.get());
    grid->setContentsMargins(20, 0, 20, 20);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(7);
    buttons = new QButtonGroup(this);
    std::vector<QToolButton*> all;
    int row = 0;
    for (const Category& category : categoryList) {
        // A category takes two grid rows, its name and below it its buttons: Display, at index 1,
        // uses rows 2 and 3.
        grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(category.name())), 2 * row, 0, 1, 2);
        auto* bar = new QToolBar;
        for (UserPreferencesPanel* panel : category.panels()) {
            auto* button = new QToolButton;
            auto* action = new QAction(this);
            // The tool button takes its text from the action's icon text. That text must equal the
            // title, since a click looks the panel up by it.
            action->setIconText(panel->title());
            action->setIcon(QIcon(QStringLiteral(":/") + panel->iconPath()));
            button->setDefaultAction(action);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIconSize(QSize(32, 32));
            bar->addWidget(button);
            buttons->addButton(button);
            // A second panel with the same title would replace the first here, and both buttons
            // would open the later one.
            panelsByTitle[panel->title()] = panel;
            all.push_back(button);
        }
        grid->addWidget(bar, 2 * row + 1, 0);
        ++row;
    }
    int width = 0;
    int height = 0;
    // The buttons share one size, taken from the widest and the tallest hint, so that the rows
    // line up across categories.
    for (QToolButton* button : all) {
        width = std::max(width, button->sizeHint().width());
        height = std::max(height, button->sizeHint().height());
    }
    for (QToolButton* button : all)
        button->setFixedSize(width - 6, height);
    checked_connect(buttons, SIGNAL(buttonClicked(QAbstractButton*)), this,
                    SLOT(changeToPreferencePanel(QAbstractButton*)));
}

void UserPreferencesDialog::changeToPreferencePanel(QAbstractButton* button) { showPanelTitled(button->text()); }

void UserPreferencesDialog::showPanelTitled(const QString& title)
{
    const auto found = panelsByTitle.find(title);
    if (found == panelsByTitle.end()) {
        HXASSERT(false, "Panel not found");
        return;
    }
    ResetableWidget* widget = found->second->createWidget();
    discardPanelWidget();
    currentPanel = found->second;
    contentLayout->removeWidget(overview.get());
    // Without a parent the overview is hidden but stays alive in its unique_ptr, ready to be shown
    // again.
    overview->setParent(nullptr);
    animateToContentHeight(widget->sizeHint().height());
    panelWidget = widget;
    setWindowTitle(QString(title).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    contentLayout->addWidget(widget);
    widget->setFocus(Qt::OtherFocusReason);
    update();
}

void UserPreferencesDialog::discardPanelWidget()
{
    if (!panelWidget)
        return;
    contentLayout->removeWidget(panelWidget);
    delete panelWidget;
    panelWidget = nullptr;
    currentPanel = nullptr;
    // Drops the cached size hints, which still count the deleted editor.
    contentLayout->invalidate();
}

void UserPreferencesDialog::changeToOverviewPanel()
{
    const int height = overview->sizeHint().height();
    discardPanelWidget();
    setWindowTitle(tr("Preferences"));
    contentLayout->addWidget(overview.get());
    overview->show();
    overview->setFocus(Qt::OtherFocusReason);
    animateToContentHeight(height);
    update();
}

void UserPreferencesDialog::animateToContentHeight(int height)
{
    targetHeight = height + chromeHeight;
    // Ten steps run at 0, 50, up to 450 ms. They read targetHeight when they fire, so steps left
    // over from an earlier swap move towards the newest target.
    for (int step = 0; step < 10; ++step)
        QTimer::singleShot(50 * step, this, &UserPreferencesDialog::stepSizingAnimation);
}

void UserPreferencesDialog::stepSizingAnimation()
{
    const int current = this->height();
    if (current == targetHeight || fixedWidth == 0)
        return;
    // Halves the remaining distance. Shrinking from 500 to 300 goes through 400, 350, 325, 312,
    // 306, 303 and 301 to 300 at the eighth step; the last two return early.
    const int next = (current + targetHeight) / 2;
    setFixedSize(fixedWidth, next);
    // Inside another widget, that widget is fixed to the same size plus this window's frame, so
    // the two change together.
    if (!isWindow() && parentWidget())
        parentWidget()->setFixedSize(frameGeometry().width() - width() + fixedWidth,
                                     frameGeometry().height() - height() + next);
}

void UserPreferencesDialog::setToDefaults()
{
    if (currentPanel) {
        const QString title = currentPanel->title();
        if (HXMessageBox::confirm(
                QMessageBox::Warning, QStringLiteral("Readweaver"),
                tr("Set %1 preferences to the default settings?").arg(title),
                tr("Set to Defaults will replace the %1 preferences with the factory default settings. This is not "
                   "undoable. All preferences may be reset to defaults from the main preference window.")
                    .arg(title),
                tr("Set to Defaults"), this))
            panelWidget->resetToDefaults();
        return;
    }
    // No editor exists while the overview shows, so no open page can hold old values and store
    // them over the restored defaults.
    if (HXMessageBox::confirm(
            QMessageBox::Critical, QStringLiteral("Readweaver"), tr("Set ALL preferences to the default settings?"),
            tr("Set to Defaults will replace ALL preferences with the factory default settings. This is not "
               "undoable. Specific preferences may be reset individually from each preference window."),
            tr("Set to Defaults"), this))
        SettingsRegistry::instance().restoreDefaults();
}

void UserPreferencesDialog::paintEvent(QPaintEvent* event)
{
    AuxiliaryWindow::paintEvent(event);
    if (currentPanel)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor shade(196, 196, 196, 64);
    const int w = sizeHint().width();
    // The page is split into three bands, and the first and third are shaded. At a height of 352,
    // b is 100: the shading covers 32 to 132 and 234 to 334. QRect includes both corner points,
    // hence w - 1.
    const int b = (sizeHint().height() - 52) / 3;
    painter.fillRect(QRect(QPoint(0, 32), QPoint(w - 1, 32 + b)), shade);
    painter.fillRect(QRect(QPoint(0, 2 * b + 34), QPoint(w - 1, 3 * b + 34)), shade);
}
