// SPDX-License-Identifier: GPL-3.0-or-later
// Every path that replaces or removes a data file keeps the old bytes in the
// history: the calibration save of the editors' OK over the nine models, the
// kit import, the delete of a calibration file, the station record save, both
// index files and the delete of a station; and a version written back is
// byte for byte (by its hash) the version kept. The listings do not change
// with a history folder beside them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "caldata/CalDataBase.h"
#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "editors/KitImport.h"
#include "history/CalHistory.h"
#include "history/HistoryStore.h"
#include "overview/DueList.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Sha256.h"
#include "station/StationFolders.h"
#include "station/StationRecord.h"
#include "store/CalStore.h"
#include "support/Overrides.h"
#include "support/StationFiles.h"
#include "support/TempDir.h"

using history::FileRef;
using testsupport::CrLf;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// Drives a table of write paths through one common check, then compares the data listings before
// and after history exists. A table entry holds closures over a temporary folder: `prepare` puts
// the old file there with plain writes, `run` performs the production call, and `file` names the
// same file as a `FileRef` so that its versions can be looked up. The order matters: the old bytes
// are read between `prepare` and `run`, and the kept hashes are compared with them afterwards. The
// second test uses the history calls directly and ends with the data as it began, so a difference
// in the listings comes from the history.
struct WritePath {
    // More than a label for the trace: a name containing "station" puts the file under the
    // stations folder instead of `cal`, and exactly "kit import" makes the test expect the action
    // "import".
    std::string name;
    // The file the path replaces or removes, under `data`.
    std::function<FileRef(const std::string& data)> file;
    // Puts the old file in place.
    std::function<void(const TempDir& dir)> prepare;
    // Runs the path: replaces or removes the file.
    std::function<platform::Result(const TempDir& dir)> run;
    // True when `run` leaves no file behind. The test then expects the action "delete", an empty
    // new hash, and no second version after the restore.
    bool removes = false;
};

std::string StationDir(const TempDir& dir) {
    return dir / "stations";
}

// Builds the table only; nothing touches the disk until the test calls the closures, each time
// with a fresh `TempDir`.
std::vector<WritePath> Paths() {
    std::vector<WritePath> paths;
    // The editors' OK on each of the nine models: the template loaded,
    // given a serial number and saved over an older file.
    for (const caldata::ModelInfo& model : caldata::AllModels()) {
        // Passed over because `run` below uses the object from `CreateCalData` without a null
        // check.
        if (model.create == nullptr) {
            continue;
        }
        // The closures capture this copy by value, since they are called after the loop and this
        // function have ended; a reference would dangle.
        const std::string number(model.number);
        paths.push_back({"save " + number,
                         [number](const std::string& data) {
                             return FileRef{data, number, "SN12345"};
                         },
                         [number](const TempDir& dir) {
                             dir.Write("cal/" + number + "/SN12345",
                                       CrLf({"#MODEL_NO : " + number, "#SER_NO   : 12345",
                                             "#CAL_DATE : 20200101", "#CAL_NO   : OLD"}));
                         },
                         [number](const TempDir& dir) {
                             std::unique_ptr<cifCaldata> d = CreateCalData(number);
                             // Loads the model's template, so the test must have its template
                             // folders set before `run`. A failure is handed back as the path's
                             // own result and shows up with its message.
                             if (platform::Result r = d->SetInitialDefaultData(); !r) {
                                 return r;
                             }
                             d->SetSerialNumber("12345");
                             // The old file says OLD here, so the saved bytes are certain to
                             // differ from the ones replaced.
                             d->SetCalibrationNumber("NEW");
                             return history::SaveCalData(*d, dir / ("cal/" + number + "/SN12345"),
                                                         history::Action::Save);
                         }});
    }
    paths.push_back(
        {"kit import",
         [](const std::string& data) {
             return FileRef{data, "KT500A", "SN12345"};
         },
         [](const TempDir& dir) {
             // Both kits carry the model KT500A and the serial number 12345 and differ in the date
             // and the text. The import is given only the target folder, so it has to arrive at
             // the name SN12345 itself.
             dir.Write("cal/KT500A/SN12345", CrLf({"KT500A", "12345", "15MAR2001", "old kit"}));
             dir.Write("desk/kit.dat", CrLf({"KT500A", "12345", "15MAR2002", "new kit"}));
         },
         [](const TempDir& dir) {
             return kitimport::ImportKitFile(dir / "desk/kit.dat", dir / "cal/KT500A");
         }});
    paths.push_back(
        {"delete",
         [](const std::string& data) {
             return FileRef{data, "PW20A", "SN12345"};
         },
         [](const TempDir& dir) {
             dir.Write("cal/PW20A/SN12345", CrLf({"#MODEL_NO : PW20A", "#SER_NO   : 12345"}));
         },
         [](const TempDir& dir) {
             const std::string path = dir / "cal/PW20A/SN12345";
             // The ref is worked out from the path here but spelled out in `file` above. Both must
             // mean root `cal`, folder PW20A and name SN12345, or the test would find no version.
             return history::RemoveKeeping({history::CalFileRefOf(path)},
                                           [&] { return platform::MoveToTrash(path); });
         },
         true});
    paths.push_back({"station record save",
                     [](const std::string& data) {
                         return FileRef{data, "LINE1", "PW20A"};
                     },
                     [](const TempDir& dir) {
                         dir.Write("stations/LINE1/PW20A",
                                   testsupport::StationRecordFile("PW20A", "111", "1 JUN 2024"));
                     },
                     [](const TempDir& dir) {
                         InstrumentRecord r;
                         LoadInstrumentRecord(StationDir(dir) + "/LINE1/PW20A", r);
                         // One changed field is enough to make the new record differ from the old
                         // one.
                         r.SerialNumber = "222";
                         const RecordSaveResult saved =
                             SaveInstrumentRecord(StationDir(dir) + "/LINE1", r);
                         return saved.outcome == RecordSaveOutcome::Saved
                                    ? platform::Result::Ok()
                                    : platform::Result::Fail(saved.reason);
                     }});
    paths.push_back(
        {"station index",
         [](const std::string& data) {
             return FileRef{data, "LINE1", "INDEX"};
         },
         [](const TempDir& dir) {
             dir.Write("stations/LINE1/INDEX", CrLf({"PW20A", "INDEX"}));
         },
         [](const TempDir& dir) {
             return WriteInstrumentIndex(StationDir(dir) + "/LINE1", {"PW20A", "AT50G"});
         }});
    paths.push_back({"station list index",
                     [](const std::string& data) {
                         // An empty folder part means the file lies directly in the root. Its
                         // history goes under `.history/.top/INDEX`, as the second test checks.
                         return FileRef{data, "", "INDEX"};
                     },
                     [](const TempDir& dir) { dir.Write("stations/INDEX", CrLf({"LINE1"})); },
                     [](const TempDir& dir) {
                         return WriteStationIndex(StationDir(dir), {"LINE1", "LINE2"});
                     }});
    paths.push_back({"station delete",
                     [](const std::string& data) {
                         return FileRef{data, "LINE2", "PW20A"};
                     },
                     [](const TempDir& dir) {
                         dir.Write("stations/LINE2/PW20A",
                                   testsupport::StationRecordFile("PW20A", "333", "1 JUN 2024"));
                     },
                     [](const TempDir& dir) { return DeleteStation(StationDir(dir), "LINE2"); },
                     true});
    return paths;
}

TEST(WritePathsKeepHistory, EveryPathKeepsTheOldBytesAndARestoreGivesThemBack) {
    for (const WritePath& path : Paths()) {
        SCOPED_TRACE(path.name);
        TempDir dir;
        const testsupport::ScopedTemplateFolders templates({VANTREL_SOURCE_TEMPLATES});
        path.prepare(dir);
        const bool station = path.name.find("station") != std::string::npos;
        const FileRef ref = path.file(station ? StationDir(dir) : dir / "cal");
        const std::string old = ReadBytes(ref.Path());
        // Shows that `prepare` wrote the very file that `file` names; with nothing there, no old
        // bytes could be kept and the comparisons below would prove nothing.
        ASSERT_FALSE(old.empty());

        const platform::Result r = path.run(dir);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(testsupport::Exists(ref.Path()), !path.removes);
        const std::string written = ReadBytes(ref.Path());
        EXPECT_NE(written, old);

        std::vector<history::Version> versions;
        ASSERT_TRUE(history::ListVersions(ref, versions).ok);
        // Exactly one: the plain write in `prepare` keeps nothing, and `run` must keep the old
        // bytes once, not twice.
        ASSERT_EQ(versions.size(), 1u);
        EXPECT_EQ(versions[0].entry.action, path.removes                ? "delete"
                                            : path.name == "kit import" ? "import"
                                                                        : "save");
        EXPECT_EQ(versions[0].hash, platform::Sha256Hex(old));
        EXPECT_EQ(versions[0].entry.newHash, path.removes ? "" : platform::Sha256Hex(written));

        // Restored: the kept bytes, exactly, and the replaced ones kept too.
        std::string kept;
        ASSERT_TRUE(history::ReadVersionBytes(ref, versions[0].hash, kept).ok);
        if (path.removes) {
            // A station deleted took its folder; the restore makes it again.
            static_cast<void>(platform::MakeFolder(platform::JoinPath(ref.root, ref.folder)));
        }
        ASSERT_TRUE(history::ReplaceKeeping(ref, kept, history::Action::Restore).ok);
        // Compared before the list is read again, because versions come newest first and index 0
        // may then be the restore's own entry.
        EXPECT_EQ(platform::Sha256Hex(ReadBytes(ref.Path())), versions[0].hash);
        ASSERT_TRUE(history::ListVersions(ref, versions).ok);
        // After a removal there was no file for the restore to replace, so the count stays 1.
        // Otherwise the restore replaced what `run` wrote and kept that too, giving 2.
        EXPECT_EQ(versions.size(), path.removes ? 1u : 2u);
    }
}

// A history folder beside the data changes no listing: the models, a
// model's files, the stations, a station's records, the due list, and the
// files the stations' software reads.
TEST(WritePathsKeepHistory, AHistoryFolderChangesNoListing) {
    TempDir dir;
    dir.Write("cal/PW20A/SN12345",
              CrLf({"#MODEL_NO : PW20A", "#SER_NO   : 12345", "#CAL_DATE : 20200101",
                    "#CAL_NO   : 1", "#DUE_DATE : 20210101", "#COMMENT  : "}));
    dir.Write("stations/LINE1/PW20A", testsupport::StationRecordFile("PW20A", "1", "1 JUN 2024"));
    dir.Write("stations/LINE1/INDEX", CrLf({"PW20A", "INDEX"}));
    dir.Write("stations/INDEX", CrLf({"LINE1"}));
    // Flattens what the listings return into one vector, with prefixes such as "record " and "due
    // " telling the sources apart, so one comparison catches an extra, missing or reordered entry.
    auto listings = [&] {
        std::vector<std::string> models;
        ListSubFolders(dir / "cal", models);
        std::vector<std::string> out = models;
        for (const CalListEntry& e : ListCalFiles(dir / "cal/PW20A")) {
            out.push_back(e.Path + " " + e.SerialNumber);
        }
        for (const std::string& s : ListStations(StationDir(dir))) {
            out.push_back("station " + s);
            for (const std::string& f : ListInstrumentFiles(StationDir(dir) + "/" + s)) {
                out.push_back(s + "/" + f);
            }
        }
        for (const StationRecordEntry& e : ListStationRecords(StationDir(dir))) {
            out.push_back("record " + e.path);
        }
        DueOptions options;
        options.calibrationDir = dir / "cal";
        options.stationDir = StationDir(dir);
        // A fixed day keeps the due list independent of when the test runs.
        options.today = {2024, 1, 1};
        options.stationRecordRows = true;
        const DueReport due = BuildDueReport(options);
        for (const DueRow& row : due.rows) {
            out.push_back("due " + row.path);
        }
        // Errors count as well: a scan that stumbled over the history folder might add no row but
        // still report a problem.
        out.insert(out.end(), due.errors.begin(), due.errors.end());
        out.push_back(ReadBytes(StationDir(dir) + "/INDEX"));
        out.push_back(ReadBytes(StationDir(dir) + "/LINE1/INDEX"));
        return out;
    };
    const std::vector<std::string> before = listings();
    // Every kind of history there can be: a calibration file, a deleted one,
    // a record, both index files.
    dir.Write("cal/PW20A/SN99999", CrLf({"#MODEL_NO : PW20A", "#SER_NO   : 99999"}));
    // Keeps the original bytes and leaves "x" in the file; the removal that follows keeps "x".
    // SN99999 then has history but no data file, as it had none when `before` was taken.
    ASSERT_TRUE(history::ReplaceKeeping(history::FileRef{dir / "cal", "PW20A", "SN99999"}, "x",
                                        history::Action::Save)
                    .ok);
    ASSERT_TRUE(history::RemoveKeeping({history::FileRef{dir / "cal", "PW20A", "SN99999"}}, [&] {
                    return platform::MoveToTrash(dir / "cal/PW20A/SN99999");
                }).ok);
    for (const char* file : {"PW20A", "INDEX"}) {
        const history::FileRef ref{StationDir(dir), "LINE1", file};
        const std::string bytes = ReadBytes(ref.Path());
        ASSERT_TRUE(history::ReplaceKeeping(ref, "x", history::Action::Save).ok);
        // Puts the first bytes back, so the file ends as it began while its history holds two
        // versions.
        ASSERT_TRUE(history::ReplaceKeeping(ref, bytes, history::Action::Restore).ok);
    }
    ASSERT_TRUE(WriteStationIndex(StationDir(dir), {"LINE1", "X"}).ok);
    // Undoes the line above. X stands in the index but has no folder, and `ListStations` must
    // leave it out for the index to match its earlier bytes.
    ASSERT_TRUE(WriteStationIndex(StationDir(dir), ListStations(StationDir(dir))).ok);
    // Without these two checks the comparison below could pass simply because no history had been
    // made.
    ASSERT_TRUE(platform::IsFolder(dir / "cal/.history/PW20A/SN99999"));
    ASSERT_TRUE(platform::IsFolder(StationDir(dir) + "/.history/.top/INDEX"));

    EXPECT_EQ(listings(), before);
    // The history belongs under the root's `.history`, so the station's own folder must hold its
    // two files and no lock or temporary file.
    EXPECT_EQ(testsupport::AllNames(StationDir(dir) + "/LINE1"),
              (std::vector<std::string>{"INDEX", "PW20A"}));
}

}  // namespace
