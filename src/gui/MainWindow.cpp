/*
 * Builds and runs the converter's main window. The constructor wires the import session FSession
 * to the table models, fills the option boxes, reads the stored window settings and the language,
 * and takes files from the command line. Loading work goes through FRunner, whose start, progress
 * and end signals drive the status bar. An application-wide event filter turns tooltips into the
 * hint line plus a wrapped tooltip. The first show posts firstIdle. Closing or quitting runs
 * shutDown once, which cancels and waits for the work and then writes the settings.
 */
#include "gui/MainWindow.h"

#include "app/CommandLine.h"
#include "app/IssueGroupsModel.h"
#include "app/LinesListModel.h"
#include "app/ReviewTableModel.h"
#include "app/SourceTableModel.h"
#include "app/WindowSettings.h"
#include "gui/MainWindowDialogs.h"
#include "gui/PlainTextLabels.h"
#include "services/Clock.h"
#include "services/HintHelper.h"
#include "services/WindowTexts.h"
#include "services/app3.h"
#include "services/desktop.h"
#include "services/settings_helper.h"
#include "source/TextFileReader.h"
#include "transactions/DateHelper.h"
#include "update/InstallationReport.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace {

// Tooltips stay this long and wrap at this width.
constexpr int kToolTipMs = 10000;
constexpr int kToolTipWidth = 200;

// The control a tooltip belongs to: the nearest widget with a name of ours
// (Qt's inner parts, such as a spin box's line edit, are named "qt_...").
QString controlName(QWidget *widget)
{
    // Walks up from the hovered widget, so a spin box's inner line edit resolves to the spin box's
    // own name.
    for (; widget; widget = widget->parentWidget()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_")))
            return name;
    }
    return {};
}

// The encodings whose names are words of the interface; the others are
// names of the encodings themselves.
struct TEncodingText
{
    const char16_t *value;
    int key;
};
constexpr TEncodingText kEncodingTexts[] = {
    {u"Western (ANSI)", txEncodingWestern},
    {u"Polish", txEncodingPolish},
    {u"Hebrew", txEncodingHebrew},
    {u"Japanese", txEncodingJapanese},
};

QString encodingText(const QString &value)
{
    // The first encoding name shows as the bracketed auto word, like the profile box's first item.
    if (value == InputEncodingNames().first())
        return u'[' + WindowText(txAutoProfileWord) + u']';
    for (const TEncodingText &text : kEncodingTexts)
        if (value == QStringView(text.value))
            return WindowText(text.key);
    return value;
}

void fillChoices(QComboBox *box, const QStringList &values)
{
    // Each item's data is its value, so ChoiceValue and SelectChoice work on values while the text
    // can be translated.
    for (const QString &value : values)
        box->addItem(value, value);
}

// Each item's text by the key at its position.
void translateChoices(QComboBox *box, std::initializer_list<int> keys)
{
    int item = 0;
    // Keys past the box's item count are ignored, and items without a key keep their text.
    for (const int key : keys)
        if (item < box->count())
            box->setItemText(item++, WindowText(key));
}

} // namespace

QString ChoiceValue(const QComboBox *box)
{
    return box->currentData().toString();
}

void SelectChoice(QComboBox *box, const QString &value)
{
    // An unknown value selects the first item, because findData returns -1.
    box->setCurrentIndex(qMax(0, box->findData(value)));
}

void CompactRows(QTableView *table)
{
    // One text line per row, as report lists show them; a million rows stay
    // cheap because every row has the same height.
    QHeaderView *rows = table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Rows default to the font height plus 6 pixels and can shrink to the font height plus 2.
    rows->setMinimumSectionSize(table->fontMetrics().height() + 2);
    rows->setDefaultSectionSize(table->fontMetrics().height() + 6);
}

TfmMain::TfmMain(const QStringList &commandLine, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TfmMain>()), FRunner(FSession)
{
    ui->setupUi(this);
    setWindowTitle(TheApp().Caption());
    // Storage is set up before anything below reads settings or data folders.
    InitSettingsStorage(QStringLiteral("Quirlon"));
    InstallWindowMessageBoxes(this);
    FSession.SetProfilesFolder(GetDataFolder(QStringLiteral("CSV Mappings"), CompanyStorage().StorageFolder()));
    FSession.StatementChoicesComplete = true; // the boxes show the profile's choices
    FSession.UpdateProfileList();

    FReviewModel = new TReviewTableModel(FSession, this);
    FSourceModel = new TSourceTableModel(FSession, this);
    FIssuesModel = new TIssueGroupsModel(FSession, this);
    FRawModel = NewRawLinesModel(FSession, this);
    ui->lvImport->setModel(FReviewModel);
    ui->lvImport->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    ui->lvImport->verticalHeader()->hide();
    QPalette selection = ui->lvImport->palette(); // the selection stays visible without the focus
    selection.setColor(QPalette::Inactive, QPalette::Highlight, selection.color(QPalette::Active, QPalette::Highlight));
    selection.setColor(QPalette::Inactive, QPalette::HighlightedText,
                       selection.color(QPalette::Active, QPalette::HighlightedText));
    ui->lvImport->setPalette(selection);
    for (QTableView *table : {ui->lvImport, ui->CSVView})
        CompactRows(table);
    ui->CSVView->setModel(FSourceModel);
    ui->meIssues->setModel(FIssuesModel);
    ui->meFileSource->setModel(FRawModel);
    ui->meFileSource->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    fillOptionBoxes();
    fillAccountBoxes();
    ShowLabelsAsPlainText(this);
    const int year = Clock().CurrentYear();
    ui->edYear->setRange(1900, year + 100);
    ui->edYear->setKeyboardTracking(false); // a typed year re-parses once, not per digit
    ui->edYear->setValue(year);
    // The spin box's starting year is also the parser's year for dates that have none.
    TDateHelper::SetYearIfMissing(year);

    // The settings are read before the language starts, because they name it.
    FSettings = TWindowSettings::Read(AppStorage());
    startTranslation(FSettings.Language);
    TheApp().InitStorage(AppStorage(), CompanyStorage());
    TheApp().Language = Translator().Language();
    FFirstTimeRun = MarkFirstRun(AppStorage());
    // The session takes its options first, because applySettings selects the boxes from
    // FSession.Options.
    FSettings.ApplyTo(FSession);
    applySettings(FSettings);
    // Translation runs after the boxes and status-bar widgets exist, because applyTexts sets text
    // on them.
    TranslatorWithPath(CompanyStorage().StorageFolder()).Translate(this);
    connectControls();
    connectHistory();
    // An application-wide filter, so the tooltips of every widget, inner parts included, reach
    // eventFilter.
    qApp->installEventFilter(this);

    const TCommandLineFiles files = SplitCommandLineFiles(commandLine, FSession);
    // A profile given on the command line replaces the stored one, and the box is refilled to show
    // it.
    if (!files.Profile.isEmpty()) {
        FSession.SelectProfile(files.Profile);
        updateProfileBox();
    }
    // The input files wait for firstIdle, so loading starts only once the window is shown.
    FCommandLineFiles = files.Inputs;
    if (FSettings.GeometryStored)
        setGeometry(FSettings.FormLeft, FSettings.FormTop, FSettings.FormWidth, FSettings.FormHeight);
    if (FSettings.Maximized) // the stored size stays the one it returns to
        setWindowState(windowState() | Qt::WindowMaximized);
    // An empty name shows the default hint and hides the hint button.
    SetHint(QString());
    updateSelectionPanel();
    updateRowCount();
    // Makes firstIdle run once, on the first show.
    FFirstTime = true;
}

TfmMain::~TfmMain()
{
    // Closing the widget moves the focus, and a box losing it ends its edit:
    // that must not reach this window's handlers once its parts are gone.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    closeOffsetEditors();
    Translator().RemoveForm(this);
    qApp->removeEventFilter(this);
    // Never closed (a test, or the process ends otherwise): the work stops,
    // but nothing is shown or written from here.
    FClosing = true;
    // Cancel and then wait, so no background work is still using the session when its members are
    // destroyed.
    FRunner.cancel();
    FRunner.waitForIdle();
    // Removes the message-box handler, so later messages are no longer sent to this window.
    SetMessageBoxHandler(nullptr);
}

void TfmMain::applyTexts()
{
    ui->btBrowse->setText(WindowText(txBrowse));
    ui->btPaste->setText(WindowText(txPaste));
    ui->edFileName->setPlaceholderText(WindowText(txFileNamePlaceholder));
    ui->gbMapping->setTitle(WindowText(txMappingGroup));
    ui->laProfile->setText(WindowText(txProfile));
    ui->btReviewMapping->setText(WindowText(txReviewMapping));
    ui->gbInputDates->setTitle(WindowText(txInputDates));
    ui->laYear->setText(WindowText(txYearIfMissing));
    ui->gbInput->setTitle(WindowText(txInputGroup));
    ui->laEncoding->setText(WindowText(txInputEncoding));
    ui->ckNoBodyDetection->setText(WindowText(txParseAsIs));
    ui->rgFieldSeparator->setTitle(WindowText(txFieldSeparator));
    ui->rbSeparatorAuto->setText(WindowText(txSeparatorAuto));
    ui->rbSeparatorComma->setText(WindowText(txSeparatorComma));
    ui->rbSeparatorSemicolon->setText(WindowText(txSeparatorSemicolon));
    ui->rbSeparatorTab->setText(WindowText(txSeparatorTab));
    ui->SwitchPayeeMemo->setText(WindowText(txSwitchPayeeMemo));
    ui->btHint->setText(WindowText(txHelpButton));
    ui->pcMain->setTabText(ui->pcMain->indexOf(ui->tsTransactions), WindowText(txTransactionsTab));
    // The session writes the issues caption with the built-in word. Only that word is swapped for
    // the translated one, and the rest of the caption stays.
    ui->pcMain->setTabText(ui->pcMain->indexOf(ui->tsIssues), FSession.IssuesCaption().replace(
        BuiltInWindowText(txIssuesTab), WindowText(txIssuesTab)));
    ui->pcMain->setTabText(ui->pcMain->indexOf(ui->tsSource), WindowText(txSourceTab));
    ui->pcSource->setTabText(ui->pcSource->indexOf(ui->tsTableView), WindowText(txTableView));
    ui->pcSource->setTabText(ui->pcSource->indexOf(ui->tsRawView), WindowText(txRawView));
    ui->laIssuesIntro->setText(WindowText(txIssuesIntro));
    ui->btCheck->setText(WindowText(txCheck));
    ui->btUncheck->setText(WindowText(txUncheck));
    ui->btAmountSign->setText(WindowText(txChangeSign));
    ui->laShowDates->setText(WindowText(txShowDates));
    ui->btSave->setText(WindowText(txConvert));
    applyChoiceTexts();
    ui->mnFile->setTitle(WindowText(txMenuFile));
    ui->acLoad->setText(WindowText(txMenuLoad));
    ui->acSave->setText(WindowText(txMenuSave));
    ui->acOpenMappingFolder->setText(WindowText(txOpenMappingFolder));
    ui->acExit->setText(WindowText(txMenuExit));
    ui->mnEdit->setTitle(WindowText(txMenuEdit));
    ui->acPaste->setText(WindowText(txPaste));
    ui->acSelectAll->setText(WindowText(txMenuSelectAll));
    ui->acCheck->setText(WindowText(txCheck));
    ui->acUncheck->setText(WindowText(txUncheck));
    ui->acAmountSign->setText(WindowText(txChangeSign));
    ui->mnHelp->setTitle(WindowText(txMenuHelp));
    ui->acOnlineHelp->setText(WindowText(txMenuOnlineHelp));
    ui->acCheckForUpdates->setText(WindowText(txMenuCheckForUpdates));
    ui->acAbout->setText(WindowText(txMenuAbout));
    FCancelButton->setText(WindowText(txCancel));
    applyLanguageMenuTexts();
    applyHistoryTexts();
}

void TfmMain::fillOptionBoxes()
{
    fillChoices(ui->cbInputDateFormat, TWindowSettings::InputDateFormats());
    fillChoices(ui->InputEncoding, InputEncodingNames());
    fillChoices(ui->ShowDates, TWindowSettings::ShowDatesFormats());
    // The status-bar widgets are created here so that translation, which runs later, finds them.
    FProgressBar = new QProgressBar(ui->sbMain);
    FProgressBar->setObjectName(QStringLiteral("pbProgress"));
    FProgressBar->setMaximumWidth(360);
    FProgressBar->setTextVisible(true);
    FCancelButton = new QPushButton(ui->sbMain);
    FCancelButton->setObjectName(QStringLiteral("btCancel"));
    FRowCountLabel = new QLabel(ui->sbMain);
    FRowCountLabel->setObjectName(QStringLiteral("laRowCount"));
    FConvertedLabel = new QLabel(ui->sbMain);
    FConvertedLabel->setObjectName(QStringLiteral("laConverted"));
    FConvertedLabel->setTextFormat(Qt::PlainText); // it names a file the user chose
    FOpenFolderLink = new QLabel(ui->sbMain);
    FOpenFolderLink->setObjectName(QStringLiteral("laOpenFolder"));
    FOpenFolderLink->setTextFormat(Qt::RichText);
    // The href is only a tag; activating the link opens FConvertedFolder whatever the href says.
    FOpenFolderLink->setText(QStringLiteral("<a href=\"folder\">") + WindowText(txOpenFolder).toHtmlEscaped() +
                             QStringLiteral("</a>"));
    FBookedToLabel = new QLabel(ui->sbMain);
    FBookedToLabel->setObjectName(QStringLiteral("laBookedTo"));
    // Stretch 1 gives the row count the spare width. Permanent widgets sit at the right and are
    // not covered by temporary messages.
    ui->sbMain->addWidget(FRowCountLabel, 1);
    ui->sbMain->addWidget(FConvertedLabel);
    ui->sbMain->addWidget(FOpenFolderLink);
    ui->sbMain->addPermanentWidget(FBookedToLabel);
    ui->sbMain->addPermanentWidget(FProgressBar);
    ui->sbMain->addPermanentWidget(FCancelButton);
    // All hidden until work runs or a conversion finishes.
    FProgressBar->hide();
    FCancelButton->hide();
    FConvertedLabel->hide();
    FOpenFolderLink->hide();
    FBookedToLabel->hide();
}

void TfmMain::applyChoiceTexts()
{
    translateChoices(ui->cbInputDateFormat, {txDateOrderMDY, txDateOrderDMY, txDateOrderYMD});
    translateChoices(ui->ShowDates, {txShowDatesMDY, txShowDatesDMY, txShowDatesISO, txShowDatesDotted});
    // The encoding items keep their values as data; only their texts change with the language.
    for (int item = 0; item < ui->InputEncoding->count(); ++item)
        ui->InputEncoding->setItemText(item, encodingText(ui->InputEncoding->itemData(item).toString()));
    // The progress shows "Rows read: N of M" whole, in any language.
    const QString widest = WindowText(txRowsRead).arg(99999999).arg(99999999);
    // Wide enough for two eight-digit counts plus 24 pixels of margin.
    FProgressBar->setMinimumWidth(FProgressBar->fontMetrics().horizontalAdvance(widest) + 24);
}

void TfmMain::applySettings(const TWindowSettings &settings)
{
    // Selecting boxes from stored settings must not reload the file, so reparsing stays off until
    // the end.
    FReparseOnChange = false;
    ui->ckNoBodyDetection->setChecked(settings.NoBodyDetection);
    SelectChoice(ui->cbInputDateFormat, FSession.Options.InputDateFormat);
    SelectChoice(ui->InputEncoding, FSession.Options.Encoding);
    SelectChoice(ui->ShowDates, settings.ShowDates);
    FOpenAfterSave = settings.OpenAfterSave;
    // A stored path counts only if the file still exists.
    if (QFileInfo(settings.LoadPath).isFile()) {
        FOpenFolder = QFileInfo(settings.LoadPath).absolutePath();
        FOpenFileName = QFileInfo(settings.LoadPath).fileName();
    }
    if (QFileInfo(settings.SavePath).isFile()) {
        FSaveFolder = QFileInfo(settings.SavePath).absolutePath();
        FSavePath = settings.SavePath;
    }
    updateProfileBox();
    FReparseOnChange = true;
}

void TfmMain::updateProfileBox()
{
    // Clearing and refilling the box fires currentIndexChanged. The flag is saved and restored,
    // not set true, so this also works inside applySettings.
    const bool reparse = FReparseOnChange;
    FReparseOnChange = false;
    ui->cbProfiles->clear();
    QStringList items = FSession.ProfileItems();
    if (!items.isEmpty())
        items.first() = u'[' + WindowText(txAutoProfileWord) + u']';
    ui->cbProfiles->addItems(items);
    ui->cbProfiles->setCurrentIndex(FSession.ProfileIndex());
    FReparseOnChange = reparse;
}

void TfmMain::connectControls()
{
    auto *ui = this->ui.get();
    connect(ui->btBrowse, &QPushButton::clicked, this, &TfmMain::Browse);
    connect(ui->acLoad, &QAction::triggered, this, &TfmMain::Browse);
    connect(ui->btPaste, &QPushButton::clicked, this, &TfmMain::PasteFromClipboard);
    connect(ui->acPaste, &QAction::triggered, this, &TfmMain::PasteFromClipboard);
    connect(ui->btSave, &QPushButton::clicked, this, &TfmMain::Convert);
    connect(ui->acSave, &QAction::triggered, this, &TfmMain::Convert);
    connect(ui->btReviewMapping, &QPushButton::clicked, this, &TfmMain::ReviewMapping);
    connect(ui->acOpenMappingFolder, &QAction::triggered, this,
            [this] { WindowDialogs().shellOpen(FSession.ProfilesFolder()); });
    connect(ui->acExit, &QAction::triggered, this, &QWidget::close);
    connectHelpMenu();
    connect(ui->edFileName, &QLineEdit::returnPressed, this, &TfmMain::fileNameEntered);
    connect(ui->btHint, &QPushButton::clicked, this, [this] { WindowDialogs().shellOpen(FHintURL); });
    // Cancel goes straight to the runner, without passing through the window.
    connect(FCancelButton, &QPushButton::clicked, &FRunner, &TLoadRunner::cancel);
    connect(FOpenFolderLink, &QLabel::linkActivated, this, [this] { WindowDialogs().shellOpen(FConvertedFolder); });

    // Shared by every option that changes parsing; it does nothing while the boxes are being
    // filled.
    auto reparse = [this] {
        if (FReparseOnChange)
            ReloadCSVFile();
    };
    connect(ui->cbProfiles, &QComboBox::currentIndexChanged, this, reparse);
    connect(ui->cbInputDateFormat, &QComboBox::currentIndexChanged, this, reparse);
    connect(ui->InputEncoding, &QComboBox::currentIndexChanged, this, reparse);
    for (QRadioButton *button : ui->rgFieldSeparator->findChildren<QRadioButton *>())
        connect(button, &QRadioButton::clicked, this, reparse);
    // Parse-as-is rereads only when the name box names an existing file.
    connect(ui->ckNoBodyDetection, &QCheckBox::clicked, this, [this] {
        if (QFileInfo(fileNameBoxText()).isFile())
            reloadFromDisk();
    });
    connect(ui->edYear, &QSpinBox::valueChanged, this, [this] {
        // keyboardTracking is off, so this runs once per finished year and not once per digit.
        if (FReparseOnChange && !fileNameBoxText().isEmpty())
            reloadFromDisk();
    });
    connect(ui->SwitchPayeeMemo, &QCheckBox::clicked, this, [this] {
        // With no transactions there is nothing to redraw. Otherwise the view update runs as
        // background work that returns no load results.
        if (!FSession.transactions().isEmpty())
            runWork([](TImportSession &session) {
                session.UpdateTransactionsView();
                return QList<TLoadResult>{};
            });
    });
    connectReviewList();
    connectReviewColumns();
    connectIssues();
    connectAccountBoxes();
    connectOffsetAccounts();
    connectLanguageMenu();

    // A quit that closes no window (the updater's) ends the work the same way.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TfmMain::shutDown);
    // The runner's start, progress and end signals reach the window's handlers, which run in the
    // window's thread.
    connect(&FRunner, &TLoadRunner::aboutToStart, this, &TfmMain::workStarting);
    connect(&FRunner, &TLoadRunner::progressChanged, this, &TfmMain::showProgress);
    connect(&FRunner, &TLoadRunner::finished, this, &TfmMain::workEnded);
}

QString TfmMain::SetHint(const QString &s, bool AsIs)
{
    // With AsIs, s itself is shown and the help button hides. Otherwise s is a control name looked
    // up as a hint.
    if (AsIs) {
        ui->laHelpHint->setText(s);
        ui->btHint->hide();
        return s;
    }
    FHintName = s;
    const THintPackage hint = THintHelper::GetHint(s, TheApp().Name);
    // An unknown control shows the default hint, but the empty hint is returned, so eventFilter
    // hides the tooltip.
    ui->laHelpHint->setText(hint.Hint.isEmpty() ? WindowText(txDefaultHint) : hint.Hint);
    FHintURL = hint.ButtonURL;
    ui->btHint->setVisible(!FHintURL.isEmpty());
    return hint.Hint;
}

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QMainWindow::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only widgets in this window are handled here; dialogs keep their normal tooltips.
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    const QString hint = SetHint(controlName(widget));
    const auto *help = static_cast<QHelpEvent *>(event);
    // The fixed-width div wraps the escaped hint at kToolTipWidth pixels. Returning true in either
    // case keeps Qt from showing the widget's own tooltip.
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("<div style=\"width:%1px\">").arg(kToolTipWidth) + hint.toHtmlEscaped() +
                               QStringLiteral("</div>"),
                           widget, {}, kToolTipMs);
    return true;
}

void TfmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FFirstTime) {
        FFirstTime = false;
        // A zero-delay timer runs firstIdle from the event loop after the show, so the window is
        // on screen before any dialog opens.
        QTimer::singleShot(0, this, &TfmMain::firstIdle);
    }
}

void TfmMain::firstIdle()
{
    if (FFirstTimeRun)
        WindowDialogs().showFirstNotice(this);
    // Command-line files come first, and exchange empties the list so they load only once. With
    // none and an empty name box, the file dialog opens.
    if (!FCommandLineFiles.isEmpty())
        LoadFiles(std::exchange(FCommandLineFiles, {}), false);
    else if (fileNameBoxText().isEmpty())
        Browse();
    // Last, so a slow server keeps no file waiting; the post has a deadline.
    if (FFirstTimeRun)
        ReportInstallation(InstallationReportAddress(), TheApp().Name, TheApp().Version);
}

void TfmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfmMain::dropEvent(QDropEvent *event)
{
    QStringList files;
    // Only local files are taken. A drop with none of them is not accepted.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    LoadFiles(files, true);
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    shutDown();
    event->accept();
}

void TfmMain::shutDown()
{
    // exchange sets FClosing and returns its old value. A second call, such as close followed by
    // aboutToQuit, or after the destructor, does nothing and writes nothing.
    if (std::exchange(FClosing, true))
        return;
    FRunner.cancel();
    FRunner.waitForIdle();
    writeSettings();
}

void TfmMain::writeSettings()
{
    // The options are synced first, so the session holds the controls' current values before the
    // settings copy them.
    syncOptions();
    TWindowSettings settings = FSettings;
    settings.TakeFrom(FSession);
    settings.LoadPath = fileNameBoxText();
    settings.SavePath = FSavePath;
    settings.Encoding = ChoiceValue(ui->InputEncoding);
    settings.ShowDates = ChoiceValue(ui->ShowDates);
    settings.OpenAfterSave = FOpenAfterSave;
    // normalGeometry is the unmaximized frame, so the next start returns to that size.
    const QRect frame = normalGeometry();
    settings.FormTop = frame.top();
    settings.FormLeft = frame.left();
    settings.FormWidth = frame.width();
    settings.FormHeight = frame.height();
    settings.Maximized = isMaximized();
    settings.Write(AppStorage());
}

QString TfmMain::fileNameBoxText() const
{
    return ui->edFileName->text().trimmed();
}

int RunMainWindow(const QStringList &arguments)
{
    Q_INIT_RESOURCE(quirlon); // the resources live in a static library
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quirlon.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quirlon.Quirlon"));
    // The window lives on the stack for as long as the event loop runs.
    TfmMain fmMain(arguments);
    fmMain.show();
    return QApplication::exec();
}
