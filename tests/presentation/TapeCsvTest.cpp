#include "presentation/TapeCsv.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

TEST(CsvField, QuotesOnlyWhatMustBeQuoted) {
    struct Case {
        const char* Text;
        const char* Field;
    };
    const Case cases[] = {
        {"tiles", "tiles"},
        {"", ""},
        {"Fliesen, verlegt", "\"Fliesen, verlegt\""},
        {"the \"good\" oak", "\"the \"\"good\"\" oak\""},
        {"\"", "\"\"\"\""},
        {"a\r\nb", "\"a\r\nb\""},
        {"a\nb", "\"a\nb\""},
        {"Küche – €", "Küche – €"},
        {"Größe, \"ca.\"", "\"Größe, \"\"ca.\"\"\""},
        {"1,200", "\"1,200\""},
        {" spaced ", " spaced "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
}

// A name is free text: one that starts like a formula gets a single quote before it, so that a
// spreadsheet shows it and never runs it; the quote comes before RFC 4180's own quoting.
TEST(CsvTextField, GuardsTextThatStartsLikeAFormula) {
    struct Case {
        const char* Text;
        const char* Field;
    };
    const Case cases[] = {
        {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+49 30 1234", "'+49 30 1234"},
        {"-5", "'-5"},
        {"-", "'-"},
        {"@SUM(1)", "'@SUM(1)"},
        {"\tcmd", "'\tcmd"},
        {"\r=1", "\"'\r=1\""},
        {"=1,2", "\"'=1,2\""},
        {"tiles", "tiles"},
        {"a=b", "a=b"},
        {" =1", " =1"},
        {"'quoted'", "'quoted'"},
        {"", ""},
        {"Fliesen, verlegt", "\"Fliesen, verlegt\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvTextField(c.Text), c.Field) << c.Text;
        EXPECT_EQ(StartsLikeFormula(c.Text), std::string_view(c.Field) != CsvField(c.Text))
            << c.Text;
    }
}

// The entry column holds what the tape shows: signs, "Possibly" signs, numbers and the words of
// ranges. A number a spreadsheet reads as a number stays one, and so does a lone sign, which
// computes nothing; only a text that starts like a formula and is no number gets the quote.
TEST(CsvEntryField, KeepsNumbersNumericAndGuardsTheRest) {
    struct Case {
        const char* Shown;
        const char* Field;
    };
    const Case cases[] = {
        {"+", "+"},
        {"-", "-"},
        {"*", "*"},
        {"/", "/"},
        {"=", "="},
        {"Possibly -", "Possibly -"},
        {"Possibly +", "Possibly +"},
        {"-5", "-5"},
        {"-1,200", "\"-1,200\""},
        {"-1,234,567.25", "\"-1,234,567.25\""},
        {"-1234567", "-1234567"},
        {"-.5", "-.5"},
        {"-2.", "-2."},
        {"-2.5E+20", "-2.5E+20"},
        {"-1.5E-7", "-1.5E-7"},
        {"1,200", "\"1,200\""},
        {"Between -5 and 3", "Between -5 and 3"},
        {"Approximately -1,200 (+-10%)", "\"Approximately -1,200 (+-10%)\""},
        // Typed halfway, or not grouped as the tape groups: not a number, so text.
        {"-.", "'-."},
        {"-1.5E", "'-1.5E"},
        {"-1.5E+", "'-1.5E+"},
        {"-12,34", "\"'-12,34\""},
        {"-1,2345", "\"'-1,2345\""},
        {"--5", "'--5"},
        {"-5+1", "'-5+1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvEntryField(c.Shown), c.Field) << c.Shown;
}

TEST(CsvNumber, WritesWhatEverySpreadsheetReads) {
    struct Case {
        double Value;
        const char* Text;
    };
    const Case cases[] = {
        {1234.5, "1234.5"},
        {-0.25, "-0.25"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e21, "1e+21"},
        {1.5e-7, "1.5e-07"},
        {1080.0000000000002, "1080"},
        {1234567.891, "1234567.891"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvNumber(c.Value), c.Text) << c.Text;
}

// Names with commas, quotes and non-ASCII letters land in their own field, a solution's under
// its "="'s name, and every number keeps its "." without grouping.
TEST(TapeCsv, OneRowPerEntry) {
    Rig rig;
    rig.Type("A:10 1200 + B 300 N 500 P + 2000 =");
    ASSERT_TRUE(rig.Calc.Rename(0, "Schränke, \"Eiche\""));
    ASSERT_TRUE(rig.Calc.Rename(2, "tiles"));
    ASSERT_TRUE(rig.Calc.Rename(5, "Summe €"));
    EXPECT_EQ(TapeCsv(rig.State().Entries),
              "line,name,kind,entry,low,high\r\n"
              "1,\"Schränke, \"\"Eiche\"\"\",number,\"Approximately 1,200 (+-10%)\",1080,1320\r\n"
              "2,,sign,+,,\r\n"
              "3,tiles,number,Between 300 and 500,300,500\r\n"
              "4,,sign,Possibly +,,\r\n"
              "5,,number,\"2,000\",2000,2000\r\n"
              "6,Summe €,sign,=,,\r\n"
              "7,Summe €,solution,\"Between 1,380 and 3,820\",1380,3820\r\n");
}

// Names that start like a formula arrive guarded, a solution's under its "="'s guarded name;
// negative numbers and bounds stay numbers.
TEST(TapeCsv, NamesThatStartLikeAFormulaAreGuarded) {
    Rig rig;
    rig.Type("5 - 8 = * B 2 N 3 =");
    ASSERT_TRUE(rig.Calc.Rename(0, "=1+1"));
    ASSERT_TRUE(rig.Calc.Rename(2, "-Skonto"));
    ASSERT_TRUE(rig.Calc.Rename(3, "@Saldo"));
    ASSERT_TRUE(rig.Calc.Rename(6, "+Zuschlag"));
    ASSERT_TRUE(rig.Calc.Rename(7, "Summe"));
    std::vector<CalcEntry> entries = rig.State().Entries;
    entries.back().Solution = false;
    EXPECT_EQ(TapeCsv(entries), "line,name,kind,entry,low,high\r\n"
                                "1,'=1+1,number,5,5,5\r\n"
                                "2,,sign,-,,\r\n"
                                "3,'-Skonto,number,8,8,8\r\n"
                                "4,'@Saldo,sign,=,,\r\n"
                                "5,'@Saldo,solution,-3,-3,-3\r\n"
                                "6,,sign,*,,\r\n"
                                "7,'+Zuschlag,number,Between 2 and 3,2,3\r\n"
                                "8,Summe,sign,=,,\r\n"
                                "9,Summe,solution,Between -9 and -6,-9,-6\r\n");
}

} // namespace
} // namespace quorvane::testing
