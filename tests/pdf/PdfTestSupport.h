#pragma once
// Helpers for the PDF writer's tests: a recorder for error reports, real
// PDF readers started without a shell, and small documents.

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "FvoxPrivate.h"
#include "RunTool.h"

struct Report {
    int level;
    std::string tag;
    std::string message;
};

// Every report of every document and of the global handler, in order.
inline std::vector<Report>& reports() {
    static std::vector<Report> all;
    return all;
}

inline void recordReport(FvoxDoc*, int level, const char* tag, const char* message) {
    reports().push_back({level, tag ? tag : "", message ? message : ""});
}

inline bool hasReport(int level, const std::string& message) {
    for (const Report& r : reports())
        if (r.level == level && r.message == message)
            return true;
    return false;
}

inline std::string reportList() {
    std::string all;
    for (const Report& r : reports())
        all += std::to_string(r.level) + " " + r.tag + ": " + r.message + "\n";
    return all;
}

inline std::string finishedPdf(FvoxDoc* doc);
inline void expectValidPdf(const std::string& pdf);

// Installs the recorder globally for the test; documents get it through
// openDocument.
class PdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        reports().clear();
        previousGlobal_ = fvox_setGlobalErrorHandler(recordReport);
    }
    void TearDown() override {
        for (FvoxDoc* doc : docs_)
            fvox_close(doc);
        fvox_setGlobalErrorHandler(previousGlobal_);
        fvox_setClock(nullptr);
    }

    // A document opened and initialised the way the reports do it.
    FvoxDoc* openDocument(bool compressed = false, const FvoxDocLimits* limits = nullptr) {
        FvoxDoc* doc = fvox_open(0, limits);
        fvox_setErrorHandler(doc, recordReport);
        if (compressed)
            fvox_enableCompression(doc, 1);
        fvox_init(doc);
        docs_.push_back(doc);
        return doc;
    }

    // An A4 page 1 made current, as every report page starts.
    FvoxDoc* pageDocument(const FvoxDocLimits* limits = nullptr) {
        FvoxDoc* doc = openDocument(false, limits);
        EXPECT_EQ(fvox_pageInit(doc, 1, 0, "0 0 595 842", "0 0 595 842"), 0);
        return doc;
    }

    // The finished file, checked by qpdf.
    std::string finishChecked(FvoxDoc* doc) {
        EXPECT_EQ(fvox_finalizeAll(doc), 0) << reportList();
        const std::string pdf = finishedPdf(doc);
        expectValidPdf(pdf);
        return pdf;
    }

    // Closes a document early (the fixture would close it at the end).
    int closeDocument(FvoxDoc* doc) {
        std::erase(docs_, doc);
        return fvox_close(doc);
    }

    std::vector<FvoxDoc*> docs_;

private:
    FvoxErrorHandler previousGlobal_ = nullptr;
};

// The current content stream as text.
inline std::string currentContent(FvoxDoc* doc) {
    if (!doc->content)
        return "<no content>";
    return std::string(doc->content->buffer, static_cast<size_t>(doc->content->count));
}

inline std::string finishedPdf(FvoxDoc* doc) {
    int length = 0;
    const char* bytes = fvox_getBufferForPDF(doc, &length);
    return bytes ? std::string(bytes, static_cast<size_t>(length)) : std::string();
}

inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string inflateBytes(const std::string& packed) {
    std::string out(packed.size() * 20 + 1024, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK)
        return "<not zlib data>";
    out.resize(size);
    return out;
}

// The data of the stream object "N 0 obj" (between "stream\n" and
// "\nendstream").
inline std::string streamOf(const std::string& pdf, int object) {
    const std::string head = std::to_string(object) + " 0 obj\n";
    size_t at = pdf.find(head);
    if (at == std::string::npos)
        return "<no object>";
    size_t begin = pdf.find("stream\n", at);
    size_t end = pdf.find("\nendstream", begin);
    if (begin == std::string::npos || end == std::string::npos)
        return "<no stream>";
    begin += 7;
    return pdf.substr(begin, end - begin);
}

// The object "N 0 obj" up to and including its "endobj".
inline std::string objectText(const std::string& pdf, int number) {
    const std::string head = "\n" + std::to_string(number) + " 0 obj\n";
    const size_t at = pdf.find(head);
    if (at == std::string::npos)
        return "<no object>";
    const size_t end = pdf.find("endobj\n", at);
    return pdf.substr(at + 1, end + 7 - at - 1);
}

// Checks the cross-reference table: 20-byte entries whose offsets point at
// their "N 0 obj" lines, and startxref pointing at "xref".
inline void expectCrossReferenceSound(const std::string& pdf) {
    const size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    const size_t header = xref + 5;
    const size_t newline = pdf.find('\n', header);
    const std::string subsection = pdf.substr(header, newline - header);
    ASSERT_EQ(subsection.substr(0, 2), "0 ");
    const int size = std::stoi(subsection.substr(2));
    size_t entry = newline + 1;
    ASSERT_EQ(pdf.substr(entry, 20), "0000000000 65535 f \n");
    for (int k = 1; k < size; ++k) {
        entry += 20;
        const std::string line = pdf.substr(entry, 20);
        ASSERT_EQ(line.size(), 20u);
        ASSERT_EQ(line.substr(10), " 00000 n \n") << "entry " << k;
        const size_t offset = std::stoul(line.substr(0, 10));
        const std::string expected = std::to_string(k) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(offset, expected.size(), expected), 0) << "object " << k;
    }
    EXPECT_EQ(pdf.compare(entry + 20, 8, "trailer\n"), 0);
}

// A finished file as real readers see it: a sound cross-reference table and
// no complaint from qpdf.
inline void expectValidPdf(const std::string& pdf) {
    expectCrossReferenceSound(pdf);
    char name[] = "/tmp/kavalkado-pdf-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, pdf.data(), pdf.size()), static_cast<ssize_t>(pdf.size()));
    ::close(fd);
    const ToolResult check = runTool({"qpdf", "--check", name});
    ::unlink(name);
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;
}
