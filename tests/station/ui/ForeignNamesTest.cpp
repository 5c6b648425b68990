// SPDX-License-Identifier: GPL-3.0-or-later
// Names on disk that are not valid in the host's encoding, for real: a
// station folder and record files named with Latin-1 bytes, as a copy from a
// Windows share leaves them on a UTF-8 host. Each opens, saves, is deleted
// and is written into the index files by its own bytes; the windows show it
// decoded.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "StationUi.h"
#include "editors/ui/frmCalibrationMain.h"
#include "station/ui/frmStationGetInstr.h"
#include "station/ui/frmStationMain.h"
#include "station/ui/frmStationModelList.h"
#include "support/ui_ScriptedDialogs.h"

using platform::MsgAnswer;
using stationtest::Click;
using stationtest::ClickEntry;
using stationtest::Find;
using stationtest::ModalSteps;
using stationtest::Names;
using stationtest::Texts;
using stationtest::Type;
using testsupport::AllNames;
using testsupport::CrLf;
using testsupport::Exists;
using testsupport::ReadBytes;

namespace {

// "\xe9tat" and "PW\xe9" on disk; shown as UTF-8 "\xc3\xa9tat" and
// "PW\xc3\xa9".
const char* const kStation = "\xe9tat";
const char* const kModel = "PW\xe9";
const QString kStationShown = QString::fromUtf8("\xc3\xa9tat");
const QString kModelShown = QString::fromUtf8("PW\xc3\xa9");

std::string Record(const std::string& model, const std::string& address,
                   const std::string& comment) {
    return CrLf({"MODEL NUMBER " + model, "SERIAL NUMBER 4711", "ADDRESS TYPE GP-IB",
                 "ADDRESS " + address, "STATION ", "OPTIONS ", "AVAILABILITY ",
                 "CAL DUE DATE 1 JUN 2030", "ASSET ", "TRACE ", "COMMENT " + comment, "CAL DATA "});
}

class ForeignNamesTest : public stationtest::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        tmp_.Write(std::string("st/") + kStation + "/" + kModel, Record(kModel, "7", "old"));
        tmp_.MakeFolder("st/LINE1");
        ASSERT_EQ(AllNames(St("")), (Names{"LINE1", kStation}));
    }
    std::string InStation(const std::string& name) const {
        return St(std::string(kStation) + "/" + name);
    }

    testsupport::ScriptedDialogs dialogs_;
    ModalSteps steps_;
};

TEST_F(ForeignNamesTest, AStationAndARecordNamedInLatin1OpenSaveAndAreIndexedByTheirBytes) {
    frmStationMain list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto* stations = Find<QListWidget>(&list, "lstStation");
    EXPECT_EQ(Texts(stations), (Names{"LINE1", kStationShown.toStdString()}));

    std::string opened;
    std::string caption;
    Names records;
    QString modelShown;
    QString address;
    steps_.Then([&](QWidget* w) {
        auto* editor = qobject_cast<frmStationModelList*>(w);
        ASSERT_NE(editor, nullptr);
        opened = editor->stStationName;
        caption = editor->windowTitle().toStdString();
        auto* instruments = Find<QListWidget>(editor, "LstInstrment");
        records = Texts(instruments);
        ClickEntry(instruments, kModelShown);
        modelShown = Find<QLineEdit>(editor, "txtData(0)")->text();
        address = Find<QLineEdit>(editor, "txtData(2)")->text();
        Type(Find<QLineEdit>(editor, "txtData(11)"), "new");
        Click(editor, "btnSave");
        dialogs_.AnswerMessage(MsgAnswer::No);  // Return: nothing more to save
        Click(editor, "btnReturn");
    });
    ClickEntry(stations, kStationShown);
    Click(&list, "btnEdit");
    ASSERT_TRUE(steps_.AllUsed());
    EXPECT_EQ(opened, kStation);
    EXPECT_EQ(caption, kStationShown.toStdString() + " - Station Data Edit - Norvale Vantrel");
    EXPECT_EQ(records, Names{kModelShown.toStdString()});
    EXPECT_EQ(modelShown, kModelShown);
    EXPECT_EQ(address, "7");

    // The record replaced in place: no second file under another encoding.
    EXPECT_EQ(ReadBytes(InStation(kModel)), Record(kModel, "7", "new"));
    EXPECT_EQ(AllNames(St(kStation)), (Names{"INDEX", kModel}));
    EXPECT_EQ(ReadBytes(InStation("INDEX")), CrLf({kModel, "INDEX"}));

    Click(&list, "btnReturn");
    EXPECT_EQ(ReadBytes(St("INDEX")), CrLf({"LINE1", kStation}));
    EXPECT_EQ(dialogs_.messages().size(), 1U);  // the Return question
}

// A record file without its model line, named in Latin-1: the model its name
// gives is written back into that file, by its bytes.
TEST_F(ForeignNamesTest, ARecordWithoutItsModelLineIsSavedUnderItsOwnName) {
    tmp_.Write(std::string("st/") + kStation + "/AT\xe9", CrLf({"ADDRESS 9"}));
    frmStationModelList editor;
    editor.stStationName = kStation;
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* instruments = Find<QListWidget>(&editor, "LstInstrment");
    ClickEntry(instruments, QString::fromUtf8("AT\xc3\xa9"));
    EXPECT_EQ(Find<QLineEdit>(&editor, "txtData(0)")->text(), QString::fromUtf8("AT\xc3\xa9"));
    Type(Find<QLineEdit>(&editor, "txtData(11)"), "c");
    Click(&editor, "btnSave");
    EXPECT_TRUE(dialogs_.messages().empty());
    const std::string saved = ReadBytes(InStation("AT\xe9"));
    EXPECT_EQ(saved.rfind("MODEL NUMBER AT\xe9\r\n", 0), 0U) << saved;
    EXPECT_NE(saved.find("\r\nADDRESS 9\r\n"), std::string::npos) << saved;
    EXPECT_EQ(AllNames(St(kStation)), (Names{"AT\xe9", kModel}));
}

TEST_F(ForeignNamesTest, DeleteMovesTheRecordAndTheStationToTheTrash) {
    tmp_.Write(std::string("st/") + kStation + "/AT50G", Record("AT50G", "3", "x"));
    {
        frmStationModelList editor;
        editor.stStationName = kStation;
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        auto* instruments = Find<QListWidget>(&editor, "LstInstrment");
        ClickEntry(instruments, kModelShown);
        dialogs_.AnswerMessage(MsgAnswer::Ok);
        Click(&editor, "btnDelete");
        EXPECT_FALSE(Exists(InStation(kModel)));
        EXPECT_EQ(ReadBytes(tmp_ / (std::string("data/Trash/files/") + kModel)),
                  Record(kModel, "7", "old"));
        EXPECT_EQ(Texts(instruments), Names{"AT50G"});
    }
    frmStationMain list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto* stations = Find<QListWidget>(&list, "lstStation");
    ClickEntry(stations, kStationShown);
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Click(&list, "btnDelete");
    EXPECT_FALSE(Exists(St(kStation)));
    EXPECT_TRUE(Exists(tmp_ / (std::string("data/Trash/files/") + kStation + "/AT50G")));
    EXPECT_EQ(Texts(stations), Names{"LINE1"});
}

// The calibration side lists a model folder named in Latin-1 by its bytes:
// the menu and the pick dialog show its files.
TEST_F(ForeignNamesTest, AModelFolderNamedInLatin1ListsItsFiles) {
    tmp_.Write("cal/PW\xe9/SN00001", stationtest::CalFile("PW20A", "11111"));
    {
        frmStationGetInstr pick;
        pick.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pick));
        auto* models = Find<QListWidget>(&pick, "LstInstrment");
        EXPECT_EQ(Texts(models), Names{kModelShown.toStdString()});
        ClickEntry(models, kModelShown);
        EXPECT_EQ(Texts(Find<QListWidget>(&pick, "lstSerialNumber")), Names{"11111"});
    }
    frmCalibrationMain menu;
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    auto* models = Find<QListWidget>(&menu, "LstInstrment");
    ClickEntry(models, kModelShown);
    EXPECT_EQ(Texts(Find<QListWidget>(&menu, "lstSerialNumber")), Names{"11111"});
}

}  // namespace
