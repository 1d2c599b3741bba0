#pragma once
// The edits of the course: adding, changing and moving posts, with the
// rule that at most one post decides a tie.

#include <vector>

#include "Dataclasses.h"
#include "EditResult.h"
#include "ResultEntry.h"

// What the post editor holds. Adding takes the first five; the extended
// settings are only taken by a change.
struct PostInput {
    AnsiString Titel;
    double ZielPunkte = 9999.99;
    double ZielZeit = 0.0;
    uint8_t Bewertung = kJudgePoints;
    bool Entscheidung = false;
    double Wertungsfaktor = 1.0;
    double NullPunkte = 0.0;
    double NullZeit = 1.0 / 480;
    double Gewichtung = 0.0;
};

// The message when the course is full.
inline constexpr const char* kTooManyPosten = "Es sind h\xF6"
                                              "chstens 100 Posten m\xF6glich.";

// Clears the deciding flag of every post.
void ClearEntscheidungsposten(PostenListe& posten);

// A new post at the end of the course: its position is one past the
// highest, so it sorts last even after posts were deleted. Refused when
// the course has kMaxPosten posts.
EditResult AddPost(PostenListe& posten, const PostInput& input);

// The weighting factors a post takes: a total is held in 32 bits, and 100
// posts of this factor at 100 % or rank 2,000 stay far inside them.
inline constexpr double kMaxWertungsfaktor = 1000.0;
inline constexpr const char* kBadWertungsfaktor =
    "Der Wertungsfaktor muss eine Zahl von -1000 bis 1000 sein.";

// What result would lack if the post's judging became bewertung: nothing
// when bewertung asks for no value the present judging does not; else
// every value bewertung judges that result does not hold (IsKeptValue).
// These are exactly the editors "Daten Eingabe" then shows empty, so
// typing them enters the result again. An entered 0 cannot be told from
// nothing typed and counts as lacking.
JudgedValues LackingValues(const PostenData& post, const ValueData& result, uint8_t bewertung);

// The post's entered results that would lack a value if its judging became
// bewertung. A result that still holds every value from an earlier entry
// (a judging changed back) lacks nothing.
int32_t EntriesLackingJudging(const PostenData& post, uint8_t bewertung);

// Stores every field of input in post (which must be one of posten's).
// A weighting factor that is no finite number from -kMaxWertungsfaktor to
// kMaxWertungsfaktor is refused with kBadWertungsfaktor. Where the new
// judging leaves entered results lacking a value, confirm is asked first:
// false changes nothing (refused without a message); true stores the post
// and leaves just those results not entered, their values kept, until the
// value they lack is typed; the others stay entered. A later change of the
// judging enters again the results a change left not entered that hold
// every value it asks for, so that a change undone costs no result.
EditResult ChangePost(PostenListe& posten, PostenData& post, const PostInput& input,
                      const ConfirmEdit& confirm);

// Sorts the posts by position and numbers them 1 to n in that order, so
// that every post's position is its place in the lists: a delete leaves
// no gap, and posts that share a position (as files may hold after a
// delete) keep the order this sort gives them once and for all.
void NumberPosts(PostenListe& posten);

// Swaps post row + 1 of the list (numbered as NumberPosts does) with its
// neighbour above (up) or below; nothing else moves. Refused at either end
// and for a row outside the list.
EditResult MovePost(PostenListe& posten, int row, bool up);

// The titles of the posts numbered as NumberPosts does, in that order:
// row r of a post list shows post r + 1.
std::vector<AnsiString> SortedPostTitles(PostenListe& posten);

// The row (0-based) that shows post in a list sorted by position; -1 when
// post is not one of the list's.
int PostRow(const PostenListe& posten, const PostenData* post);
