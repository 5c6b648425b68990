// SPDX-License-Identifier: GPL-3.0-or-later

#include "overview/ui/frmDueOverview.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStringList>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "caldata/Models.h"
#include "editors/ui/OpenEditor.h"
#include "overview/ReportText.h"
#include "overview/StationLinks.h"
#include "overview/ui/DueTable.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserDialogs.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "store/LastFolders.h"
#include "store/ui/Messages.h"
#include "widgets/Contrast.h"
#include "widgets/HelpKey.h"
#include "widgets/KeyAction.h"
#include "widgets/Mnemonics.h"

namespace {

// Shows the due rows of a calibration folder and a station folder in a dialog, reading them on a
// worker thread so the window keeps answering. Refresh fills a Job with options and starts its
// thread; when that thread finishes, Finished moves the rows and filter texts into the table
// model, and the row count, the impact panes and listingDone follow from there. job_ doubles as
// the "reading now" flag: while it is set, rows cannot be opened and the count line stays as it
// is. Indexes from the view belong to the sorted and filtered proxy, so they are turned into
// positions in model_->Rows() through kRowRole before a row is used.
QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Without a slash rfind gives npos, and npos + 1 wraps round to 0, so the whole text comes back.
// For "st/A1.txt" the slash is at 2 and substr(3) gives "A1.txt".
std::string FileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

// One reading of the folders, done in a thread of its own; the window keeps
// it alive until the thread has finished, even when a newer one replaced it.
struct frmDueOverview::Job {
    // Filled in completely before the thread starts and not changed by the window afterwards, so
    // the worker can read it without a lock.
    DueOptions options;
    // The two counts and the cancel flag are what both threads use while the reading runs, which
    // is why they are atomic: the worker writes the counts for ShowProgress, the window writes
    // cancel for the progress callback.
    std::atomic<size_t> done{0};
    std::atomic<size_t> total{0};
    std::atomic<bool> cancel{false};
    // Written by the worker, as filterTexts is, and read by the window only in Finished, after the
    // thread has ended. That order replaces a lock.
    DueReport report;
    std::vector<std::string> filterTexts;
    // A plain pointer that the Job does not delete. The thread object goes in Finished, through
    // deleteLater once a replaced reading ends, or in the window's destructor.
    QThread* thread = nullptr;
};

// Builds the widgets first and connects them afterwards, so the starting values set here trigger
// no handlers. No folder is read yet: the table stays empty until Refresh is called.
frmDueOverview::frmDueOverview(QWidget* parent)
    : QDialog(parent), calibrationDir_(gCalibrationDir), stationDir_(gStationDir) {
    setObjectName("frmDueOverview");
    setWindowTitle(QString::fromLatin1(kAppTitle) + QStringLiteral(" - Calibration Due"));

    lblFolders_ = new QLabel(this);
    lblFolders_->setObjectName("lblFolders");
    lblFolders_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblToday_ = new QLabel(this);
    lblToday_->setObjectName("lblToday");
    auto* lblFilter = new QLabel(QStringLiteral("Filter:"), this);
    txtFilter_ = new QLineEdit(this);
    txtFilter_->setObjectName("txtFilter");
    txtFilter_->setPlaceholderText(QStringLiteral("model, serial number, station ..."));
    txtFilter_->setClearButtonEnabled(true);
    lblFilter->setBuddy(txtFilter_);
    chkProblems_ = new QCheckBox(QStringLiteral("&Problems only"), this);
    chkProblems_->setObjectName("chkProblems");
    chkProblems_->setToolTip(
        QStringLiteral("Only files that could not be read and station records that disagree "
                       "with the calibration files"));
    auto* lblWithin = new QLabel(QStringLiteral("Due within:"), this);
    udWithin_ = new QSpinBox(this);
    udWithin_->setObjectName("udWithin");
    udWithin_->setRange(0, 3650);
    udWithin_->setValue(30);
    udWithin_->setSuffix(QStringLiteral(" days"));
    lblWithin->setBuddy(udWithin_);

    auto* filters = new QHBoxLayout;
    filters->addWidget(lblToday_);
    filters->addSpacing(16);
    filters->addWidget(lblFilter);
    filters->addWidget(txtFilter_, 1);
    filters->addWidget(chkProblems_);
    filters->addSpacing(16);
    filters->addWidget(lblWithin);
    filters->addWidget(udWithin_);

    model_ = new DueTableModel(this);
    proxy_ = new DueFilterProxy(model_, this);

    grdDue_ = new QTableView(this);
    grdDue_->setObjectName("grdDue");
    grdDue_->setModel(proxy_);
    grdDue_->setSortingEnabled(true);
    // The sort is chosen while the table is still empty; the proxy keeps the column and order and
    // applies them to the rows that come in later.
    grdDue_->sortByColumn(ColDaysLeft, Qt::AscendingOrder);
    grdDue_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDue_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDue_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDue_->verticalHeader()->setVisible(false);
    // Rows of one height need not be measured one by one.
    grdDue_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdDue_->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows, not from every one of 50,000.
    grdDue_->horizontalHeader()->setResizeContentsPrecision(200);
    grdDue_->setWordWrap(false);

    // Which stations the selected standard affects.
    auto* impact = new QWidget(this);
    lblImpact_ = new QLabel(impact);
    lblImpact_->setObjectName("lblImpact");
    lblImpact_->setWordWrap(true);
    twImpactStations_ = new QTreeWidget(impact);
    twImpactStations_->setObjectName("twImpactStations");
    twImpactStations_->setRootIsDecorated(false);
    twImpactStations_->setHeaderLabels({QStringLiteral("Station"),
                                        QStringLiteral("Record due date"),
                                        QStringLiteral("Days left"), QStringLiteral("Status")});
    lblSpares_ = new QLabel(impact);
    lblSpares_->setObjectName("lblSpares");
    lblSpares_->setWordWrap(true);
    twSpares_ = new QTreeWidget(impact);
    twSpares_->setObjectName("twSpares");
    twSpares_->setRootIsDecorated(false);
    twSpares_->setHeaderLabels(
        {QStringLiteral("Serial number"), QStringLiteral("Due date"), QStringLiteral("Days left")});
    auto* users = new QVBoxLayout;
    users->addWidget(lblImpact_);
    users->addWidget(twImpactStations_, 1);
    auto* spares = new QVBoxLayout;
    spares->addWidget(lblSpares_);
    spares->addWidget(twSpares_, 1);
    auto* impactLayout = new QHBoxLayout(impact);
    impactLayout->setContentsMargins(0, 0, 0, 0);
    impactLayout->addLayout(users, 1);
    impactLayout->addLayout(spares, 1);

    // The list gets the window's width; what the selected standard affects
    // stands under it.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(grdDue_);
    splitter->addWidget(impact);
    // The factors share out space gained or lost when the window is resized, three parts to one;
    // setSizes below gives only the starting split.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({440, 160});

    lblShown_ = new QLabel(this);
    lblShown_->setObjectName("lblShown");
    prgListing_ = new QProgressBar(this);
    prgListing_->setObjectName("prgListing");
    prgListing_->setVisible(false);
    prgListing_->setMaximumWidth(220);
    prgListing_->setFormat(QStringLiteral("%v of %m model folders"));
    progressTimer_ = new QTimer(this);
    // The window looks at the worker's counts ten times a second, so the worker need not send an
    // event for each folder and a fast reading cannot flood the event loop.
    progressTimer_->setInterval(100);
    // What could not be read (a missing folder, an unreadable station record):
    // said under the list rather than in a box, the rows that could be read
    // are still of use.
    lblProblems_ = new QLabel(this);
    lblProblems_->setObjectName("lblProblems");
    lblProblems_->setWordWrap(true);
    lblProblems_->setVisible(false);
    // Dark red, kept at 4.5:1 or more on the window's colour (a lighter red
    // under a dark palette, where the dark one was 1.5:1).
    KeepReadable(lblProblems_, QPalette::WindowText, QPalette::Window,
                 [](const QPalette&) { return QColor(0x9C, 0x1C, 0x10); });
    btnExportCsv_ = new QPushButton(QStringLiteral("Export CSV..."), this);
    btnExportCsv_->setObjectName("btnExportCsv");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in the
    // filter box would then press one of them, such as the export.
    btnExportCsv_->setAutoDefault(false);
    btnClose_ = new QPushButton(QStringLiteral("Close"), this);
    btnClose_->setObjectName("btnClose");
    btnClose_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblShown_, 1);
    buttons->addWidget(prgListing_);
    buttons->addWidget(btnExportCsv_);
    buttons->addWidget(btnClose_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFolders_);
    layout->addLayout(filters);
    layout->addWidget(splitter, 1);
    layout->addWidget(lblProblems_);
    layout->addLayout(buttons);

    // The proxy has to filter again before UpdateShown, which takes the number of shown rows from
    // it.
    connect(txtFilter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        proxy_->SetFilterText(text);
        UpdateShown();
    });
    connect(chkProblems_, &QCheckBox::toggled, this, [this](bool on) {
        proxy_->SetProblemsOnly(on);
        UpdateShown();
    });
    // The number of days decides two things: the statuses in the table and how far ahead a spare
    // must be due to be listed, so both are worked out again.
    connect(udWithin_, &QSpinBox::valueChanged, this, [this](int days) {
        model_->ApplyWithin(days);
        ShowImpact();
    });
    // This has to come after setModel, which gives the view a new selection model; a connection
    // made earlier would stay with the old one.
    connect(grdDue_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowImpact(); });
    // A reset drops the current row without a currentRowChanged signal, so without this connection
    // the panes would go on describing a row of the previous list.
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] { ShowImpact(); });
    connect(grdDue_, &QTableView::doubleClicked, this, &frmDueOverview::OpenRow);
    // Enter opens the selected row, as a double-click does.
    grdDue_->installEventFilter(new KeyAction(grdDue_, {Qt::Key_Return, Qt::Key_Enter}, [this] {
        if (grdDue_->currentIndex().isValid()) {
            OpenRow(grdDue_->currentIndex());
        }
    }));
    grdDue_->setAccessibleName(QStringLiteral("Calibrations due"));
    twImpactStations_->setAccessibleName(QStringLiteral("Stations using the standard"));
    twSpares_->setAccessibleName(QStringLiteral("Spares of the same model"));
    connect(progressTimer_, &QTimer::timeout, this, &frmDueOverview::ShowProgress);
    connect(btnExportCsv_, &QPushButton::clicked, this, &frmDueOverview::ExportCsv);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

    // The members already hold the working folders from the initialiser list; the call is made for
    // the folder line it writes.
    SetFolders(calibrationDir_, stationDir_);
    ShowImpact();
    resize(1100, 680);
    AddHelpKey(this, "Calibration due overview");
    AssignMnemonics(this);
}

frmDueOverview::~frmDueOverview() {
    // A reading still going is stopped; its thread must end before the
    // window's parts go. The threads are deleted here: the window that would
    // have deleted them when they finished is going, and a deleteLater of a
    // stopped one may never be reached once no event loop runs.
    if (job_) {
        // The flag is set before the wait, so a reading still going through folders can end early
        // instead of being waited for in full. Once BuildDueReport has returned, the flag is no
        // longer looked at and the wait covers the rest of the worker's function.
        job_->cancel = true;
        job_->thread->wait();
        delete job_->thread;
    }
    // These threads were already told to cancel by Refresh. A QPointer is null here when the
    // deleteLater has done its work, so such a thread is not deleted twice; one that remains is
    // waited for first, because destroying a running QThread ends the program.
    for (const QPointer<QThread>& thread : stopping_) {
        if (thread) {
            thread->wait();
            delete thread.data();
        }
    }
    // The override cursor belongs to the whole application, so closing during a reading would
    // otherwise leave the other windows with the busy cursor.
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
    }
}

// Stores the folders and rewrites the folder line, nothing more. A reading already going keeps its
// own copies in its options, so Refresh must follow for the list to show the new folders.
void frmDueOverview::SetFolders(const std::string& calibrationDir, const std::string& stationDir) {
    calibrationDir_ = calibrationDir;
    stationDir_ = stationDir;
    lblFolders_->setText(
        QStringLiteral("Calibration data: ") + platform::FromPath(calibrationDir_) +
        QStringLiteral("     Station data: ") +
        (stationDir_.empty() ? QStringLiteral("(none)") : platform::FromPath(stationDir_)));
}

// Replaces the current reading, if there is one, by a new Job and returns as soon as its thread is
// started. The old rows stay visible until Finished puts the new ones in their place.
void frmDueOverview::Refresh() {
    if (job_) {
        // Its result is no longer wanted; the thread ends at the next folder
        // (the job lives on in the thread's function until then).
        job_->cancel = true;
        // The old thread's finished signal is detached from Finished and tied to the thread's own
        // deletion instead. The pointer is also kept in stopping_, because the destructor must be
        // able to wait for a thread that is still winding down.
        QThread* old = job_->thread;
        disconnect(old, nullptr, this, nullptr);
        connect(old, &QThread::finished, old, &QObject::deleteLater);
        // Entries turn null when their thread is deleted; clearing them out keeps the vector from
        // growing with each interrupted reading.
        stopping_.erase(std::remove(stopping_.begin(), stopping_.end(), nullptr), stopping_.end());
        stopping_.emplace_back(old);
    }
    auto job = std::make_shared<Job>();
    job->options.calibrationDir = calibrationDir_;
    job->options.stationDir = stationDir_;
    job->options.today = platform::CurrentClock().Today();
    job->options.withinDays = udWithin_->value();
    job->options.stationRecordRows = true;
    job->options.unlistedRows = true;
    // The callback is stored inside the Job itself, so capturing the shared_ptr would make the Job
    // own itself and it would not be freed. The plain pointer is good for as long as it is used,
    // since the thread's function holds a shared_ptr while BuildDueReport runs.
    Job* raw = job.get();
    job->options.progress = [raw](size_t done, size_t total) {
        raw->done = done;
        raw->total = total;
        // False asks BuildDueReport to stop: once cancel is true, the next progress call returns
        // false.
        return !raw->cancel;
    };
    // Runs on the worker thread and therefore touches only the Job, no widget and no model. The
    // captured shared_ptr keeps the Job alive after the window has moved on to a newer one.
    job->thread = QThread::create([job] {
        job->report = BuildDueReport(job->options);
        if (job->report.cancelled) {
            return;
        }
        // The findings go into the rows before the filter texts are made, because FilterText
        // covers every column, the problem column included. In the other order a search for a
        // finding's words would miss its row.
        MarkFindings(job->report.rows,
                     CheckStationLinks(job->report.rows, job->report.modelFolders));
        job->filterTexts.reserve(job->report.rows.size());
        for (const DueRow& row : job->report.rows) {
            job->filterTexts.push_back(DueTableModel::FilterText(row));
        }
    });
    // Set before the thread starts, so that Finished recognises this Job as the current one.
    job_ = job;
    // With the window as context object the lambda is queued to the window's thread, where widgets
    // may be changed, although the signal comes from the worker.
    connect(job->thread, &QThread::finished, this, [this, job] { Finished(job); });

    lblToday_->setText(
        QStringLiteral("Today: ") +
        Utf8(DateText(job->options.today.year, job->options.today.month, job->options.today.day)));
    lblShown_->setText(QStringLiteral("Reading the calibration data..."));
    // A range of 0 to 0 makes the bar show plain activity without a figure; ShowProgress sets the
    // real range once the number of folders is known.
    prgListing_->setRange(0, 0);
    prgListing_->setVisible(true);
    progressTimer_->start();
    // Override cursors stack up. A Refresh during a reading finds the flag set and adds no second
    // one, so the single restore in Finished is enough.
    if (!busyCursor_) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        busyCursor_ = true;
    }
    job->thread->start();
}

// Returns at once when nothing is being read; otherwise it runs a nested event loop, which the
// finished signal needs in order to arrive. If another Refresh replaces the reading meanwhile, the
// wait goes on until the newer one is done, since a replaced reading does not emit listingDone.
void frmDueOverview::WaitForListing() {
    if (!job_) {
        return;
    }
    QEventLoop loop;
    connect(this, &frmDueOverview::listingDone, &loop, &QEventLoop::quit);
    loop.exec();
}

void frmDueOverview::ShowProgress() {
    if (!job_) {
        return;
    }
    const auto total = static_cast<int>(job_->total.load());
    // The total is 0 until the worker's first report, and the bar keeps its plain activity look
    // till then. With 12 done of 40 it then reads "12 of 40 model folders".
    if (total > 0) {
        prgListing_->setRange(0, total);
        prgListing_->setValue(static_cast<int>(job_->done.load()));
    }
}

// Takes over a finished reading on the window's thread. The argument is a shared_ptr held by the
// connection's lambda, so the Job remains valid after job_ is reset below.
void frmDueOverview::Finished(const std::shared_ptr<Job>& job) {
    // This stands before the check on purpose: a finished signal already queued when Refresh
    // disconnected can still arrive here, and that older thread has to be deleted too, while its
    // rows are dropped.
    job->thread->deleteLater();
    if (job != job_) {
        return;
    }
    // Cleared before the display is brought up to date, because UpdateShown returns without doing
    // anything while job_ is set.
    job_.reset();
    progressTimer_->stop();
    prgListing_->setVisible(false);
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    QStringList problems;
    for (const std::string& e : job->report.errors) {
        problems << platform::FromPath(e);
    }
    lblProblems_->setText(problems.join(QLatin1Char('\n')));
    lblProblems_->setVisible(!problems.isEmpty());
    // Asked before SetRows changes the answer. Columns are fitted to their contents only when the
    // table was empty, so widths the user has set survive a later reading.
    const bool first = model_->rowCount() == 0;
    model_->SetRows(std::move(job->report.rows), std::move(job->filterTexts));
    if (first) {
        grdDue_->resizeColumnsToContents();
    }
    UpdateShown();
    ShowImpact();
    // Comes last, so whoever waits for it finds the rows, the count and the panes already up to
    // date.
    emit listingDone();
}

// Writes the count line, such as "12 of 340 rows shown; 1 file could not be read". The unread
// files are counted over all the model's rows, so the filter does not hide their number.
void frmDueOverview::UpdateShown() {
    // While a reading goes on, the line keeps saying so, even if the user types in the filter.
    if (job_) {
        return;
    }
    const std::vector<DueRow>& rows = model_->Rows();
    const auto unread = std::count_if(
        rows.begin(), rows.end(), [](const DueRow& r) { return r.status == DueStatus::NotRead; });
    QString text = QString::number(proxy_->rowCount()) + QStringLiteral(" of ") +
                   QString::number(model_->rowCount()) + QStringLiteral(" rows shown");
    if (unread > 0) {
        text += QStringLiteral("; ") + QString::number(unread) +
                (unread == 1 ? QStringLiteral(" file") : QStringLiteral(" files")) +
                QStringLiteral(" could not be read");
    }
    lblShown_->setText(text);
}

// Fills both panes for the current row. The lists are emptied first, so each early way out leaves
// them without entries of an earlier selection.
void frmDueOverview::ShowImpact() {
    twImpactStations_->clear();
    twSpares_->clear();
    const QModelIndex current = grdDue_->currentIndex();
    const std::vector<DueRow>& rows = model_->Rows();
    // The view's row number is a place in the sorted, filtered list: the top row may be number 57
    // in Rows(), and kRowRole gives that 57. With no current row, -1 leads to an empty impact.
    const int i = current.isValid() ? proxy_->data(current, DueTableModel::kRowRole).toInt() : -1;
    const StandardImpact impact =
        i >= 0 ? ImpactOf(rows, static_cast<size_t>(i), udWithin_->value()) : StandardImpact{};
    // An empty serial number covers both cases, no row selected and an impact that names no
    // standard.
    if (impact.serial.empty()) {
        lblImpact_->setText(QStringLiteral("Select a standard to see the stations that use it."));
        lblSpares_->setText(QStringLiteral("In-date spares of its model are listed here."));
        return;
    }
    const QString standard = Utf8(impact.model) + QLatin1Char(' ') + Utf8(impact.serial);
    lblImpact_->setText(
        impact.records.empty()
            ? QStringLiteral("No station record names ") + standard + QLatin1Char('.')
            : standard + QStringLiteral(" is named by ") + QString::number(impact.records.size()) +
                  (impact.records.size() == 1 ? QStringLiteral(" station record:")
                                              : QStringLiteral(" station records:")));
    // The impact holds positions in rows, not copies of them, so they are good only for the same
    // row vector that ImpactOf was given.
    for (const size_t r : impact.records) {
        const DueRow& record = rows[r];
        auto* item = new QTreeWidgetItem(twImpactStations_);
        item->setText(0, record.stations.empty() ? QString() : Utf8(record.stations.front()));
        item->setText(1, Utf8(record.dueDate));
        // A record without a day count gets an empty cell, which keeps it apart from one due
        // today, shown as 0.
        item->setText(2, record.daysLeft ? QString::number(*record.daysLeft) : QString());
        item->setText(3, QString::fromLatin1(DueStatusText(record.status)));
    }
    const QString days = QString::number(udWithin_->value());
    lblSpares_->setText(impact.spares.empty()
                            ? QStringLiteral("No spare ") + Utf8(impact.model) +
                                  QStringLiteral(" that no station uses is due in more than ") +
                                  days + QStringLiteral(" days.")
                            : QStringLiteral("Spares of ") + Utf8(impact.model) +
                                  QStringLiteral(" that no station uses, due in more than ") +
                                  days + QStringLiteral(" days:"));
    for (const size_t s : impact.spares) {
        const DueRow& spare = rows[s];
        auto* item = new QTreeWidgetItem(twSpares_);
        item->setText(0, Utf8(spare.serial));
        item->setText(1, Utf8(spare.dueDate));
        // The day count is read here without a check, so this relies on ImpactOf listing only
        // spares that have one.
        item->setText(2, QString::number(*spare.daysLeft));
    }
    for (int c = 0; c < twImpactStations_->columnCount(); ++c) {
        twImpactStations_->resizeColumnToContents(c);
    }
    twSpares_->resizeColumnToContents(0);
}

// Goes through the reasons for not opening an editor, from an unreadable file to a kit model, and
// each of them ends with a message and no new reading. Only a row that passes them all reaches
// ListCalFile and the Refresh at the end. Calls during a reading are ignored, as its rows are
// about to be replaced.
void frmDueOverview::OpenRow(const QModelIndex& index) {
    if (!index.isValid() || job_) {
        return;
    }
    const int i = proxy_->data(index, DueTableModel::kRowRole).toInt();
    if (i < 0 || static_cast<size_t>(i) >= model_->Rows().size()) {
        return;
    }
    // A copy, not a reference: a message box or an editor handles events while open, and a reading
    // that finished then would replace the vector the row came from.
    const DueRow row = model_->Rows()[static_cast<size_t>(i)];
    // Rows without an editor say why.
    if (row.status == DueStatus::NotRead) {
        messages::Inform(this, messages::Lines({"This file could not be read, so no editor can "
                                                "open it:",
                                                row.problem}));
        return;
    }
    // Comes after the unread check, so a station record that could not be read is reported as
    // unreadable rather than sent to the station list.
    if (row.source == DueSource::StationRecord) {
        messages::Inform(this, "This row is the station record " + NameToUtf8(FileName(row.path)) +
                                   " of the station " +
                                   (row.stations.empty() ? "" : row.stations.front()) +
                                   ". Station records are edited in the station list, not here.");
        return;
    }
    const caldata::ModelInfo* info = caldata::FindModel(row.model);
    if (info == nullptr) {
        messages::Inform(this, "The program does not know the model " + row.model +
                                   ", so it has no editor for its files.");
        return;
    }
    if (!HasCalDataEditor(row.model)) {
        messages::Inform(this, row.model +
                                   " is a kit: its data files are imported with the kit, "
                                   "not edited, so there is no editor for them.");
        return;
    }
    // A file gone since the list was read opens nothing; the list is read
    // again either way.
    if (const std::optional<CalListEntry> entry = ListCalFile(row.path)) {
        OpenCalDataEditor(this, row.model, &*entry);
    } else {
        messages::Inform(this, "The file " + NameToUtf8(row.path) +
                                   " is no longer there or can no longer be read; the list is "
                                   "read again.");
    }
    Refresh();
}

void frmDueOverview::ExportCsv() {
    platform::SaveFileRequest request;
    request.title = "Export CSV";
    request.filters = {{"CSV files (*.csv)", "*.csv"}, {"All files (*.*)", "*.*"}};
    // The folder of the last export, in this run or before; the home folder
    // the first time.
    const std::string last = LastFolder(FolderUse::CsvExport);
    request.initialDir = last.empty() ? platform::HomeFolder() : last;
    request.initialFileName = "calibration-due.csv";
    request.defaultSuffix = "csv";
    const platform::SaveFileAnswer answer = platform::Dialogs().SaveFile(this, request);
    if (!answer.chosen) {
        return;
    }
    // Remembered as soon as a file is chosen, so the next export starts in that folder even if
    // this one cannot be written.
    RememberFolderOf(FolderUse::CsvExport, answer.path);
    // The rows as shown: filtered, in the view's order, with the shown texts.
    std::string csv;
    std::vector<std::string> fields;
    // Headers and cells both come from the proxy, column by column in the same order, so each
    // value stands under its own heading.
    for (int c = 0; c < proxy_->columnCount(); ++c) {
        fields.push_back(proxy_->headerData(c, Qt::Horizontal).toString().toStdString());
    }
    csv += CsvRecord(fields);
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        fields.clear();
        for (int c = 0; c < proxy_->columnCount(); ++c) {
            fields.push_back(proxy_->index(r, c).data().toString().toUtf8().toStdString());
        }
        csv += CsvRecord(fields);
    }
    // The whole text is put together in memory before the file is touched. A failure is reported
    // with its cause; a successful export says nothing.
    if (const platform::Result saved = platform::ReplaceFileContents(answer.path, csv); !saved) {
        messages::Fail(this, "The list could not be exported.", saved);
    }
}

// The folders must be set before Refresh, which copies them into the Job. The reading starts
// before exec, whose event loop then delivers the finished signal. Closing the dialog early is
// allowed: the destructor, run on return, stops the reading and waits for its thread.
void OpenDueOverview(QWidget* owner, const std::string& calibrationDir,
                     const std::string& stationDir) {
    frmDueOverview overview(owner);
    overview.SetFolders(calibrationDir, stationDir);
    overview.Refresh();
    overview.exec();
}
