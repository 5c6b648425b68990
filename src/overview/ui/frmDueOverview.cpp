#include "overview/ui/frmDueOverview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <climits>

#include "editors/ui/OpenEditor.h"
#include "overview/ReportText.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserDialogs.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "store/ui/Messages.h"

namespace {

constexpr int kSortRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;  // index into the window's rows

const char* const kHeadings[] = {"Model",     "Serial number", "Calibration date", "Due date",
                                 "Days left", "Status",        "Stations"};

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Soft backgrounds that keep black text readable; the status text says the
// same in words.
QColor RowColour(DueStatus status) {
    switch (status) {
        case DueStatus::Overdue:
            return QColor(0xF4, 0xC7, 0xC3);
        case DueStatus::DueSoon:
            return QColor(0xFC, 0xE8, 0xB2);
        case DueStatus::NotRead:
            return QColor(0xE2, 0xD5, 0xF0);
        case DueStatus::Ok:
        case DueStatus::NoDueDate:
            break;
    }
    return {};
}

}  // namespace

frmDueOverview::frmDueOverview(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDueOverview");
    setWindowTitle(QString::fromLatin1(kAppTitle) + QStringLiteral(" - Calibration Due"));

    lblToday_ = new QLabel(this);
    lblToday_->setObjectName("lblToday");
    auto* lblFilter = new QLabel(QStringLiteral("Filter:"), this);
    txtFilter_ = new QLineEdit(this);
    txtFilter_->setObjectName("txtFilter");
    txtFilter_->setPlaceholderText(QStringLiteral("model, serial number, station ..."));
    txtFilter_->setClearButtonEnabled(true);
    lblFilter->setBuddy(txtFilter_);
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
    filters->addSpacing(16);
    filters->addWidget(lblWithin);
    filters->addWidget(udWithin_);

    model_ = new QStandardItemModel(0, 7, this);
    for (int c = 0; c < 7; ++c) {
        model_->setHorizontalHeaderItem(c, new QStandardItem(QString::fromLatin1(kHeadings[c])));
    }
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(kSortRole);
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    grdDue_ = new QTableView(this);
    grdDue_->setObjectName("grdDue");
    grdDue_->setModel(proxy_);
    grdDue_->setSortingEnabled(true);
    grdDue_->sortByColumn(ColDaysLeft, Qt::AscendingOrder);
    grdDue_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDue_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDue_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDue_->verticalHeader()->setVisible(false);
    grdDue_->horizontalHeader()->setStretchLastSection(true);
    grdDue_->setAlternatingRowColors(false);

    lblShown_ = new QLabel(this);
    lblShown_->setObjectName("lblShown");
    // What could not be read (a missing folder, an unreadable station record):
    // said under the list rather than in a box, the rows that could be read
    // are still of use.
    lblProblems_ = new QLabel(this);
    lblProblems_->setObjectName("lblProblems");
    lblProblems_->setWordWrap(true);
    lblProblems_->setVisible(false);
    QPalette warning = lblProblems_->palette();
    warning.setColor(QPalette::WindowText, QColor(0x9C, 0x1C, 0x10));
    lblProblems_->setPalette(warning);
    btnExportCsv_ = new QPushButton(QStringLiteral("Export CSV..."), this);
    btnExportCsv_->setObjectName("btnExportCsv");
    btnExportCsv_->setAutoDefault(false);
    btnClose_ = new QPushButton(QStringLiteral("Close"), this);
    btnClose_->setObjectName("btnClose");
    btnClose_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblShown_, 1);
    buttons->addWidget(btnExportCsv_);
    buttons->addWidget(btnClose_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grdDue_, 1);
    layout->addWidget(lblProblems_);
    layout->addLayout(buttons);

    connect(txtFilter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        proxy_->setFilterFixedString(text);
        Fill();
    });
    connect(udWithin_, &QSpinBox::valueChanged, this, [this](int days) {
        ApplyWithin(rows_, days);
        Fill();
    });
    connect(grdDue_, &QTableView::doubleClicked, this, &frmDueOverview::OpenRow);
    connect(btnExportCsv_, &QPushButton::clicked, this, &frmDueOverview::ExportCsv);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

    resize(900, 520);
}

void frmDueOverview::Refresh() {
    DueOptions options;
    options.calibrationDir = gCalibrationDir;
    options.stationDir = gStationDir;
    options.today = platform::CurrentClock().Today();
    options.withinDays = udWithin_->value();
    DueReport report = BuildDueReport(options);
    rows_ = std::move(report.rows);
    QStringList problems;
    for (const std::string& e : report.errors) {
        problems << platform::FromPath(e);
    }
    lblProblems_->setText(problems.join(QLatin1Char('\n')));
    lblProblems_->setVisible(!problems.isEmpty());
    lblToday_->setText(QStringLiteral("Today: ") +
                       Utf8(DateText(options.today.year, options.today.month, options.today.day)));
    Fill();
}

void frmDueOverview::Fill() {
    // Rows are put in whole again (status and colour follow the spinner); the
    // view keeps its sort column and the filter.
    model_->removeRows(0, model_->rowCount());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const DueRow& r = rows_[i];
        QStringList names;
        for (const std::string& s : r.stations) {
            names << Utf8(s);
        }
        const QString stations = names.join(QStringLiteral(", "));
        const QString texts[7] = {Utf8(r.model),
                                  Utf8(r.serial),
                                  Utf8(r.calDate),
                                  Utf8(r.dueDate),
                                  r.daysLeft ? QString::number(*r.daysLeft) : QString(),
                                  QString::fromLatin1(DueStatusText(r.status)),
                                  stations};
        QList<QStandardItem*> items;
        const QColor colour = RowColour(r.status);
        for (int c = 0; c < 7; ++c) {
            auto* item = new QStandardItem(texts[c]);
            // Days left sort as numbers, rows without a due date last.
            item->setData(c == ColDaysLeft ? QVariant(r.daysLeft ? *r.daysLeft : INT_MAX)
                                           : QVariant(texts[c].toLower()),
                          kSortRole);
            item->setData(static_cast<int>(i), kRowRole);
            if (colour.isValid()) {
                item->setBackground(colour);
                item->setForeground(QColor(Qt::black));
            }
            if (c == ColDaysLeft) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            items.append(item);
        }
        model_->appendRow(items);
    }
    grdDue_->resizeColumnsToContents();
    lblShown_->setText(QString::number(proxy_->rowCount()) + QStringLiteral(" of ") +
                       QString::number(model_->rowCount()) +
                       QStringLiteral(" calibration files shown"));
}

void frmDueOverview::OpenRow(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    const int i = proxy_->data(index, kRowRole).toInt();
    if (i < 0 || static_cast<size_t>(i) >= rows_.size()) {
        return;
    }
    const DueRow row = rows_[static_cast<size_t>(i)];
    // The kits' data files, models the program does not know and station
    // records have no editor. A file gone since the list was read opens
    // nothing; the list is read again either way.
    if (row.source == DueSource::CalibrationFile && HasCalDataEditor(row.model)) {
        if (const std::optional<CalListEntry> entry = ListCalFile(row.path)) {
            OpenCalDataEditor(this, row.model, &*entry);
        }
    }
    Refresh();
}

void frmDueOverview::ExportCsv() {
    platform::SaveFileRequest request;
    request.title = "Export CSV";
    request.filters = {{"CSV files (*.csv)", "*.csv"}, {"All files (*.*)", "*.*"}};
    request.initialDir = platform::HomeFolder();
    request.initialFileName = "calibration-due.csv";
    request.defaultSuffix = "csv";
    const platform::SaveFileAnswer answer = platform::Dialogs().SaveFile(this, request);
    if (!answer.chosen) {
        return;
    }
    // The rows as shown: filtered, in the view's order, with the shown texts.
    std::string csv;
    std::vector<std::string> fields;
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
    if (const platform::Result saved =
            platform::ReplaceFileContents(answer.path, csv, platform::LinkRule::kFollow);
        !saved) {
        messages::Fail(this, "The list could not be exported.", saved);
    }
}

void OpenDueOverview(QWidget* owner) {
    frmDueOverview overview(owner);
    overview.Refresh();
    overview.exec();
}
