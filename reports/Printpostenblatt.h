#pragma once
// The sheet a patrol carries round the course ("Postenblatt"): its number,
// riders and horses at the top, every post in a row with an empty score
// field and a marker at deciding posts, and the organiser's notes at the
// foot, with <B> and <I> for bold and italic. One sheet per patrol, on as
// many pages as the posts need. Preview and printer only.

#include <vector>

#include "Bitmap.h"
#include "Dataclasses.h"
#include "Printbase.h"
#include "SheetPages.h"
#include "StringList.h"

// The note lines a page can hold with room left for one post row: a
// longer note shows its first lines only, counted as the page shows them.
inline constexpr int kMaxPostenblattNoteLines = 46;

// Draws one note line at (x, y) units: the text between the tags in the
// style they set. The style carries over to the next line.
void DrawMarkupLine(Canvas& canvas, double scale, double x, double y, const AnsiString& line);

class CPrintPostenblatt : public CPrintBase {
public:
    CPrintPostenblatt(StarterListe* patrols, PostenListe* posts)
        : patrols_(patrols), posts_(posts) {}

    // The picture at every deciding post; none draws no marker.
    void SetMarkerImage(const TBitmap& marker) { marker_ = marker; }
    // The notes at the foot of every page: the lines of the text, each
    // broken where it would pass the page's right margin.
    void SetNote(const AnsiString& text);
    const StringList& Notes() const { return notes_; }
    // The lines as the page shows them.
    const std::vector<AnsiString>& NoteLines() const { return noteLines_; }
    // The lowest y (units) a post row may reach.
    int ContentBottom() const { return contentBottom_; }

    double GetScale(int width) override { return width * 0.0025; }
    int GetPageCount() override;
    void PrintPage(int page, int width, int height, Canvas* canvas) override;

    const StarterData* CurrentPatrol() const { return currentPatrol_; }
    int PatrolIndex() const { return patrolIndex_; }

private:
    int RowsPerPage() const;
    int ShownNoteLines() const;

    TBitmap marker_;
    StarterListe* patrols_;
    PostenListe* posts_;
    const StarterData* currentPatrol_ = nullptr;
    // The event title is handed only to the lists; the sheet shows its
    // own name alone.
    AnsiString title_;
    int page_ = 0;
    int pageCount_ = 0;
    int patrolIndex_ = 0;
    int contentTop_ = 75;
    int contentBottom_ = 540;
    StringList notes_;
    std::vector<AnsiString> noteLines_;
};
