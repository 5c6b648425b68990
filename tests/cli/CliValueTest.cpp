// SPDX-License-Identifier: GPL-3.0-or-later
// The real vantrel-cli's value command and the interpolation check of
// check: stdout, stderr and the exit status compared exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "support/TempDir.h"

using testsupport::CliRun;

namespace {

// Asks the program for calibration values at given frequencies and compares the answers with sums
// worked out by hand. The fixture writes four small tables whose points are chosen so that a
// question falls on a point, between two points or outside the table. The first test runs a list
// of questions, the second looks at the machine-readable forms, and the third uses the same PW20A
// table to see when check asks for another point. Status 0 means a value from within the table or
// no finding, 1 a value from outside it or a finding, and 2 an error. A changed point in the
// fixture changes the expected numbers in more than one test.
std::string CalFile(const std::string& model, const std::string& serial,
                    const std::vector<std::string>& body) {
    // The dates and the calibration number are the same in every file, as these tests depend on
    // the table alone.
    std::vector<std::string> lines = {"#MODEL_NO : " + model, "#SER_NO   : " + serial,
                                      "#CAL_DATE : 20230601", "#CAL_NO   : C-7",
                                      "#DUE_DATE : 20240601", "#COMMENT  : "};
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\r\n";
    }
    for (const std::string& line : body) {
        out += line + "\r\n";
    }
    return out;
}

// Makes a sensor row without a reference mark; check still accepts the PW20A table built from such
// rows.
std::string Pw(const std::string& f, const std::string& factor) {
    return "*" + f + ":    " + factor + "     :    0.0    :     0.0    :    0.0    :     0.0  ";
}

class CliValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 50 MHz 100.0, 1000 MHz 98.0, 2000 MHz 95.0, 4000 MHz 92.0.
        tmp_.Write("cal/PW20A/SN12345",
                   CalFile("PW20A", "2702A12345",
                           {"!", "!", Pw("      50", "100.0"), Pw("    1000", " 98.0"),
                            Pw("    2000", " 95.0"), Pw("    4000", " 92.0"), "!End"}));
        // The frequencies of this table are in GHz: 0.05 is 50 MHz. The answers for this model are
        // expected in GHz too.
        tmp_.Write(
            "cal/PW30A/SN00030",
            CalFile("PW30A", "30", {Pw("    0.05", "100.0"), Pw("       2", " 98.0"), "!End"}));
        // Two settings with the same two frequencies, so a question that names no setting has no
        // single answer.
        tmp_.Write(
            "cal/AT50H/SN00042",
            CalFile("AT50H", "99042",
                    {"!", "* 10  :   5.00E07   :  10.0123", "* 10  :   1.00E09   :  10.0456",
                     "* 20  :   5.00E07   :  20.0000", "* 20  :   1.00E09   :  20.1000", "!End"}));
        // A single setting, which the program can pick by itself when none is given.
        tmp_.Write("cal/AT50G/SN00007", CalFile("AT50G", "7",
                                                {"!", "* 10  :   1.00E05   :  10.0000",
                                                 "* 10  :   1.00E07   :  10.0100", "!End"}));
        tmp_.MakeFolder("config");
    }

    // Gives the calibration folder alone, since the commands run here need no station records.
    // Both settings places lie in the temporary folder, so the user's own settings play no part.
    CliRun Cli(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"--cal-dir", tmp_ / "cal"};
        all.insert(all.end(), args.begin(), args.end());
        testsupport::CliEnvironment env;
        env.configHome = tmp_ / "config";
        env.configDirs = tmp_ / "xdg";
        return testsupport::RunCli(all, env);
    }

    testsupport::TempDir tmp_;
};

// One question with its full answer. The arguments leave out the calibration folder, which Cli
// adds; an empty out or err means that nothing may be printed there.
struct ValueCase {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

TEST_F(CliValueTest, OneLinePerQuestion) {
    const std::string at42 = tmp_ / "cal/AT50H/SN00042";
    // An interpolated value has two decimals more than the table: from 10.0123 and 10.0456 comes
    // 10.0123 + 0.0333 * 450 / 950, shown as 10.028074. A value at a point or outside the table is
    // shown as the file writes it, so 98.0 keeps its zero. Outside the table the nearest end point
    // is given, with no line drawn further, and the status is 1.
    const std::vector<ValueCase> cases = {
        // 95 + (92 - 95) * 450 / 2000; the three ways of writing 2.45 GHz.
        {{"value", "PW20A", "2702A12345", "2.45 GHz"},
         0,
         "94.325 % at 2450 MHz (between 2000 MHz and 4000 MHz)\n",
         ""},
        {{"value", "PW20A", "2702A12345", "2450 MHz"},
         0,
         "94.325 % at 2450 MHz (between 2000 MHz and 4000 MHz)\n",
         ""},
        {{"value", "pw20a", "2702A12345", "2450000000"},
         0,
         "94.325 % at 2450 MHz (between 2000 MHz and 4000 MHz)\n",
         ""},
        {{"value", "PW20A", "2702A12345", "1GHz"},
         0,
         "98.0 % at 1000 MHz (the point of row 2)\n",
         ""},
        {{"value", "PW20A", "2702A12345", "10 MHz"},
         1,
         "100.0 % at 10 MHz (outside the table: the value at 50 MHz)\n",
         ""},
        {{"value", "PW20A", "2702A12345", "6 GHz"},
         1,
         "92.0 % at 6000 MHz (outside the table: the value at 4000 MHz)\n",
         ""},
        // The GHz table: 100 + (98 - 100) * 0.95 / 1.95
        {{"value", "PW30A", "30", "1 GHz"},
         0,
         "99.026 % at 1 GHz (between 0.05 GHz and 2 GHz)\n",
         ""},
        {{"value", "AT50H", "99042", "500 MHz", "--setting", "10"},
         0,
         "10.028074 dB at 10 dB, 500 MHz (between 50 MHz and 1 GHz)\n",
         ""},
        {{"value", "AT50H", "99042", "1.5 GHz", "--setting", "20"},
         1,
         "20.1000 dB at 20 dB, 1.5 GHz (outside the table: the value at 1 GHz)\n",
         ""},
        // One setting needs no --setting.
        {{"value", "AT50G", "7", "1 MHz"},
         0,
         "10.000909 dB at 10 dB, 1 MHz (between 100 kHz and 10 MHz)\n",
         ""},
        // Errors.
        {{"value", "AT50H", "99042", "500 MHz"},
         2,
         "",
         "vantrel-cli: " + at42 +
             ": the table has the settings 10, 20 dB; choose one with --setting\n"},
        {{"value", "AT50H", "99042", "500 MHz", "--setting", "15"},
         2,
         "",
         "vantrel-cli: " + at42 +
             ": the table has no points at the setting 15 dB (settings: 10, 20)\n"},
        {{"value", "AT50H", "99042", "500 MHz", "--setting", "ten"},
         2,
         "",
         "vantrel-cli: --setting wants a whole number of dB, not ten\n"},
        {{"value", "PW20A", "2702A12345", "1 GHz", "--setting", "10"},
         2,
         "",
         "vantrel-cli: PW20A is a power sensor: its table has no settings; leave out --setting\n"},
        {{"value", "PW20A", "2702A12345", "2.45 THz"},
         2,
         "",
         "vantrel-cli: \"2.45 THz\" is not a frequency: the unit THz is none of Hz, kHz, MHz, "
         "GHz\n"},
        {{"value", "PW20A", "nosuch", "1 GHz"},
         2,
         "",
         "vantrel-cli: no calibration file of PW20A with the serial number nosuch in " +
             (tmp_ / "cal/PW20A") + "\n"},
        {{"value", "CS300A", "1", "1 GHz"},
         2,
         "",
         "vantrel-cli: CS300A: value is for the power sensors and attenuators, whose tables a "
         "meter interpolates\n"},
    };
    for (const ValueCase& c : cases) {
        std::vector<std::string> args = c.args;
        const CliRun r = Cli(args);
        // Joins the arguments into one text, so that a failure names the question it belongs to.
        std::string shown;
        for (const std::string& a : args) {
            shown += a + " ";
        }
        EXPECT_EQ(r.status, c.status) << shown;
        EXPECT_EQ(r.out, c.out) << shown;
        EXPECT_EQ(r.err, c.err) << shown;
    }
}

TEST_F(CliValueTest, CsvAndJson) {
    CliRun r = Cli({"value", "PW20A", "2702A12345", "2.45 GHz", "--format", "csv"});
    EXPECT_EQ(r.status, 0);
    // Frequencies are in plain Hz whatever unit the question used. The setting column stays empty
    // for a sensor.
    EXPECT_EQ(r.out,
              "model,serial,setting [dB],frequency [Hz],value,unit,where,lower [Hz],upper [Hz]\r\n"
              "PW20A,2702A12345,,2450000000,94.325,%,between,2000000000,4000000000\r\n");
    r = Cli({"value", "AT50H", "99042", "2 GHz", "--setting", "10", "--format", "json"});
    EXPECT_EQ(r.status, 1);
    // Outside the table there are no two neighbours, so lowerHz and upperHz both name the one
    // point whose value is used.
    EXPECT_EQ(r.out,
              "{\n    \"frequencyHz\": 2000000000,\n    \"lowerHz\": 1000000000,\n"
              "    \"model\": \"AT50H\",\n    \"serial\": \"99042\",\n    \"setting\": 10,\n"
              "    \"unit\": \"dB\",\n    \"upperHz\": 1000000000,\n    \"value\": 10.0456,\n"
              "    \"where\": \"outside\"\n}\n");
    // Between two points the value is given whole, not as shown.
    r = Cli({"value", "AT50H", "99042", "500 MHz", "--setting", "10", "--format", "json"});
    EXPECT_EQ(r.status, 0);
    // Compares the leading digits and leaves the end open, so the test does not hang on how the
    // last digits of a double are printed.
    EXPECT_NE(r.out.find("\"value\": 10.02807368421"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"setting\": 10,"), std::string::npos) << r.out;
    r = Cli({"value", "PW20A", "2702A12345", "1 GHz", "--format", "json"});
    // A sensor has no setting, and JSON says so with null where the CSV leaves the column empty.
    EXPECT_NE(r.out.find("\"setting\": null,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"where\": \"point\""), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(CliValueTest, CheckAsksForAPointWhereTheCurveBendsWithTheLimitGiven) {
    // At 2000 MHz the line through 1000 and 4000 MHz gives 96.0: half of 1.0
    // is 0.5, not past the default limit; past a limit of 0.4. (At 1000 MHz
    // the estimate is 0.22.)
    CliRun r = Cli({"check", "PW20A"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    r = Cli({"check", "PW20A", "--cf-limit", "0.4"});
    EXPECT_EQ(r.status, 1);
    const std::string file = tmp_ / "cal/PW20A/SN12345";
    // The bend is at row 3, and the gap on either side of it may need the point, so the same
    // estimate is reported twice: once for 1000 to 2000 MHz and once for 2000 to 4000 MHz.
    EXPECT_EQ(r.out, file +
                         ": page 1, row 3: interpolation may be off by up to 0.50 percentage "
                         "points (limit 0.4) near 2000 MHz: add a point between 1000 MHz and "
                         "2000 MHz\n" +
                         file +
                         ": page 1, row 3: interpolation may be off by up to 0.50 percentage "
                         "points (limit 0.4) near 2000 MHz: add a point between 2000 MHz and "
                         "4000 MHz\n");
    // An attenuator table of two points has no inner point to check; the
    // limit in dB is read all the same.
    r = Cli({"check", "AT50G", "--db-limit", "0.001"});
    EXPECT_EQ(r.status, 0);
    // No limit at all is no limit: an infinite one would pass every table.
    for (const char* value : {"-1", "inf", "-inf", "nan", "1e400"}) {
        r = Cli({"check", "PW20A", "--cf-limit", value});
        EXPECT_EQ(r.status, 2) << value;
        EXPECT_EQ(r.err, "vantrel-cli: --cf-limit and --db-limit want a number above 0\n");
    }
    // The limits of diff follow the same rule under other option names; the message names both
    // options although one was given.
    r = Cli({"diff", "PW20A", "2702A12345", "--max-db", "inf"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantrel-cli: --max-cf and --max-db want a number above 0\n");
}

}  // namespace
