// The PDF export of a report: every page whole however long the report,
// checked by qpdf and poppler, and a failure that the user sees, that the
// caller learns of and that opens no viewer.

#include <filesystem>
#include <gtest/gtest.h>

#include "Fvox.h"
#include "PdfWords.h"
#include "Printbase.h"
#include "RecordedLaunches.h"
#include "RunTool.h"
#include "StubReport.h"
#include "TempDir.h"

namespace {

// Records viewer launches instead of starting a viewer, and collects what the user is told, so
// each test can check both.
class PdfExport : public ::testing::Test {
protected:
    void SetUp() override {
        // The launch record is shared across tests and is cleared before every test.
        launches().clear();
        previousLauncher_ = fvox_setViewerLauncher(recordLaunch);
        previousSink_ =
            SetReportMessageSink([this](const AnsiString& text) { messages_.push_back(text); });
    }
    void TearDown() override {
        fvox_setViewerLauncher(previousLauncher_);
        SetReportMessageSink(previousSink_);
    }

    // Reads the number after "Pages:" in pdfinfo's output, where stoi skips the spaces before it.
    // Returns -1 when the line is missing.
    int pageCountOf(const std::string& file) {
        const ToolResult info = runTool({"pdfinfo", file});
        EXPECT_EQ(info.status, 0) << info.output;
        const size_t at = info.output.find("Pages:");
        if (at == std::string::npos)
            return -1;
        return std::stoi(info.output.substr(at + 6));
    }
    void expectQpdfAccepts(const std::string& file) {
        const ToolResult check = runTool({"qpdf", "--check", file});
        EXPECT_EQ(check.status, 0) << check.output;
    }

    TempDir dir_;
    std::vector<AnsiString> messages_;

private:
    FvoxLauncher previousLauncher_ = nullptr;
    ReportMessageSink previousSink_;
};

// Exported with open set to false, so the empty launch list shows that nothing asked for a viewer.
TEST_F(PdfExport, ReportWithoutPagesGivesAValidEmptyDocument) {
    StubReport report(0);
    const std::string file = dir_.file("leer.pdf");
    EXPECT_TRUE(report.ExportPdf(file, false));
    expectQpdfAccepts(file);
    // poppler refuses a file without pages; qpdf counts them.
    const ToolResult pages = runTool({"qpdf", "--show-npages", file});
    EXPECT_EQ(pages.output, "0\n");
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(launches().empty()) << "no viewer asked for";
}

// Pages 99, 100 and 150 are checked alongside the first, so a report that stops or shifts past 99
// pages shows. Each page must hold its own marker as its only word.
TEST_F(PdfExport, LongReportIsWhole) {
    StubReport report(150);
    const std::string file = dir_.file("lang.pdf");
    EXPECT_TRUE(report.ExportPdf(file, true));
    expectQpdfAccepts(file);
    EXPECT_EQ(pageCountOf(file), 150);
    const auto pages = wordsByPage(file);
    ASSERT_EQ(pages.size(), 150u);
    for (int page : {1, 99, 100, 150}) {
        ASSERT_EQ(pages[page - 1].size(), 1u) << page;
        const Word& w = pages[page - 1][0];
        EXPECT_EQ(w.text, StubReport::Marker(page));
        // Centred on 200 units, 200 units down: origin at the top-left.
        EXPECT_NEAR((w.xMin + w.xMax) / 2, 297.5, 1.0);
        EXPECT_GT(w.yMax, 250);
        EXPECT_LT(w.yMin, 300);
    }
    EXPECT_TRUE(messages_.empty());
    // Since open is true, a viewer was asked for once, with the file as its last argument.
    ASSERT_EQ(launches().size(), 1u);
    EXPECT_EQ(launches()[0].back(), file);
}

TEST_F(PdfExport, UnwritableFileFailsVisiblyWithoutViewer) {
    StubReport report(2);
    // The "fehlt" directory does not exist, so the file cannot be created.
    const std::string file = dir_.file("fehlt/liste.pdf");
    EXPECT_FALSE(report.ExportPdf(file, true));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Fehler: ", 0), 0u) << messages_[0];
    EXPECT_NE(messages_[0].find(file), std::string::npos) << messages_[0];
    EXPECT_TRUE(launches().empty());
    // A failed export leaves no file behind, and its message names the path.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Stands in for a viewer that does not start: it returns -1 for any command. TearDown puts back
// the launcher saved in SetUp.
int failLaunch(const std::vector<std::string>&) {
    return -1;
}

TEST_F(PdfExport, ViewerThatDoesNotStartIsToldButTheFileStands) {
    fvox_setViewerLauncher(failLaunch);
    StubReport report(1);
    const std::string file = dir_.file("liste.pdf");
    // The export still succeeds and the file is valid; only the viewer failure is reported to the
    // user.
    EXPECT_TRUE(report.ExportPdf(file, true));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Fehler: ", 0), 0u) << messages_[0];
    expectQpdfAccepts(file);
}

TEST_F(PdfExport, EmptyFileNameFailsVisibly) {
    StubReport report(1);
    // An empty file name is refused with a message, and no viewer is asked for.
    EXPECT_FALSE(report.ExportPdf("", true));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Fehler: ", 0), 0u);
    EXPECT_TRUE(launches().empty());
}

} // namespace
