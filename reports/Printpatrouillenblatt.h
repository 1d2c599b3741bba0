#pragma once
// The judges' sheet of a post ("Patrouillenblatt"): every patrol in a row
// with its number, group, riders and horses and an empty score field
// labelled by what the post measures. One sheet per post, on as many
// pages as its patrols need. Preview and printer only.

#include "Dataclasses.h"
#include "Printbase.h"
#include "SheetPages.h"

// Patrol rows per page of a post's sheet.
int PatrouillenblattRowsPerPage();

class CPrintPatrouillenblatt : public CPrintBase {
public:
    CPrintPatrouillenblatt(StarterListe* patrols, PostenListe* posts)
        : patrols_(patrols), posts_(posts) {}

    double GetScale(int width) override { return width * 0.0025; }
    int GetPageCount() override;
    void PrintPage(int page, int width, int height, Canvas* canvas) override;

    // The post of the page drawn last; null when that page had none.
    const PostenData* CurrentPost() const { return currentPost_; }

private:
    StarterListe* patrols_;
    PostenListe* posts_;
    const PostenData* currentPost_ = nullptr;
    // The event title is handed only to the lists; the sheet shows its
    // own name alone.
    AnsiString title_;
    int page_ = 0;
    int pageCount_ = 0;
};
