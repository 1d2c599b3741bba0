#pragma once
// A report that stands in for the real ones: every page carries the marker
// word "Marke<page>" in its middle and the standard footer, on a canvas and
// in a PDF. It remembers what it was asked to draw.

#include <string>
#include <vector>

#include "Fvox.h"
#include "Printbase.h"

class StubReport : public CPrintBase {
public:
    explicit StubReport(int pages = 3) : pages(pages) {}

    int pages;
    int throwOnPage = -1; // PrintPage raises an Exception on this page
    int pageCountCalls = 0;
    struct Drawn {
        int page, width, height;
        DeviceCaps caps;
    };
    std::vector<Drawn> drawn;

    static std::string Marker(int page) { return "Marke" + std::to_string(page); }

    double GetScale(int width) override { return width * 0.0025; }
    int GetPageCount() override {
        ++pageCountCalls;
        return pages;
    }
    void PrintPage(int page, int width, int height, Canvas* canvas) override {
        drawn.push_back({page, width, height, canvas->GetDeviceCaps()});
        if (page == throwOnPage)
            throw Exception("Seite kaputt");
        const double scale = GetScale(width);
        canvas->Font.Name = "Arial";
        canvas->Font.Style = 0;
        canvas->Font.Height = UnitToPixel(20, scale);
        canvas->Brush.Style = bsClear;
        TextOutCentered(*canvas, scale, 200, 200, Marker(page));
        PrintStandardFooter(*canvas, scale, "Total 7 Patrouillen",
                            "Seite " + std::to_string(page) + " von " + std::to_string(pages));
    }
    std::vector<int> DrawnPages() const {
        std::vector<int> all;
        for (const Drawn& d : drawn)
            all.push_back(d.page);
        return all;
    }

    bool CanExportPdf() override { return true; }
    void PrintPdfPage(FvoxDoc* pdf, int page, int width, int) override {
        const double scale = width * 0.0025;
        fvox_beginText(pdf, 0);
        fvox_setFont(pdf, "Helvetica", "WinAnsiEncoding", static_cast<float>(20 * scale));
        fvox_rawTextAligned(pdf, static_cast<float>(200 * scale), static_cast<float>(-200 * scale),
                            0, 7, Marker(page).c_str());
        fvox_endText(pdf);
    }
};
