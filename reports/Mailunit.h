#pragma once
// Sending the start list, or the ranking list with the statistics, to the
// riders: the message of each list, its recipients, the files it carries and
// the hand-over to the desktop's mail program. No window here: the holder
// form (MailForm.h) only moves these values in and out of its controls, and
// the program that opens the mail is put in by the window side.

#include <functional>
#include <optional>
#include <vector>

#include "Ansi.h"
#include "Dataclasses.h"

// Recipient classes of a message.
constexpr int kMailOriginator = 0;
constexpr int kMailTo = 1;
constexpr int kMailCc = 2;
constexpr int kMailBcc = 3;

// An entry of a recipient list counts only when it matches this pattern:
// a "<", then an "@", then a "." and a closing ">".
inline constexpr const char* kRecipientPattern = "*<*@*.*>";

bool MatchesRecipientPattern(const AnsiString& entry);

// A bare address that is safe to hand to the mail program: a plain one of
// at most 254 bytes, a local part of ASCII letters, digits and . _ + -,
// one "@", and a domain of ASCII letters, digits, "-" and "." holding at
// least one "."; no leading "-". The mail program builds a mailto address
// from the recipients and some mail clients take it apart again, some
// after decoding it: an apostrophe, a comma, a "?", "&", "=" or "%" in a
// rider's "address" would add recipients or attach files, a leading "-"
// reads as an option. Everything else is left to the user to add by hand.
bool IsSafeMailAddress(const AnsiString& address);

struct MailRecipient {
    int Class = kMailTo;
    AnsiString Name;
    AnsiString Address;
};

// entry is "Name<address>". The name ends at the last "<", since a rider's
// name may hold one itself; an empty name becomes the address.
MailRecipient SplitAddress(const AnsiString& entry, int recipientClass);

// ---- The message of a list ---------------------------------------------------------------

enum class MailList { Startliste, Rangliste };

struct MailMessage {
    AnsiString Subject;
    std::vector<AnsiString> Lines;
    // Full paths, named as the program holds names (Windows-1252), in the
    // order they are attached.
    std::vector<AnsiString> Attachments;
};

// folder ends in "/". Subject, text and attachment paths of the list's mail;
// title is the event's title. category is the start list's category line
// while the list holds one category only (CPrintStartliste::CategoryLine);
// the subject then names it.
MailMessage ListMailMessage(MailList list, const AnsiString& title, const AnsiString& folder,
                            const AnsiString& category = AnsiString());

// "Name<address>" of every rider with an e-mail address, rider 1 before
// rider 2, over the patrols the list's filter lets through, in list order.
// Nothing is checked or merged here: two riders with one address give two
// entries.
std::vector<AnsiString> MailRecipientEntries(const StarterListe& starter);

// ---- The folder of the attachments -------------------------------------------------------

// "kavalkado/E-Mail/" under the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share), ending in "/". The lists of a mail are the organiser's
// riders' addresses and results, so the folder is made with mode 0700 and
// narrowed to it when it already exists. Raises Exception when it cannot be
// made, or when its name holds a character Windows-1252 cannot (its files
// could not be named then). Tests point it elsewhere through XDG_DATA_HOME.
AnsiString MailAttachmentFolder();

// ---- Writing the attachments -------------------------------------------------------------

// Writes one attachment into path. Returns false after the user has been
// told why; a failure not told yet is raised as Exception.
using MailFileWriter = std::function<bool(const AnsiString& path)>;

// The exports a mail needs: the list's HTML and PDF, and for the ranking
// list the statistics as PDF.
struct MailListWriters {
    MailFileWriter Html;
    MailFileWriter Pdf;
    MailFileWriter StatistikPdf;
};

class CPrintBase;

// The exports of the list report and the statistics report that a mail
// carries, written without opening them; a report that is missing or cannot
// export leaves its writer empty, which PrepareListMail reports.
MailListWriters ReportMailWriters(CPrintBase* list, CPrintBase* statistik);

// What the holder form shows: sender, subject, text, recipients, files.
struct MailFields {
    AnsiString AbsenderName = "Patrouillenritt Organisator";
    AnsiString AbsenderEmail;
    AnsiString Subject;
    std::vector<AnsiString> Lines{"Lieber Teilnehmer,", ""};
    std::vector<AnsiString> Recipients;
    std::vector<AnsiString> Attachments;
};

// Writes the list's files into the attachment folder and returns the mail
// that carries them. The old files of the list are deleted first, so a mail
// never carries a file left from an earlier run. When a file cannot be
// written the user has been told ("Fehler: " + the reason) and nothing is
// returned: no mail without all its files.
std::optional<MailFields> PrepareListMail(MailList list, const AnsiString& title,
                                          const StarterListe& starter,
                                          const MailListWriters& writers,
                                          const AnsiString& category = AnsiString());

// ---- The hand-over -----------------------------------------------------------------------

// The message as the mail program takes it: bare addresses per class.
struct MailHandOver {
    MailRecipient Originator; // empty address: none
    std::vector<AnsiString> To;
    std::vector<AnsiString> Cc;
    std::vector<AnsiString> Bcc;
    AnsiString Subject;
    std::vector<AnsiString> Lines;
    std::vector<AnsiString> Attachments;
};

// Opens the message in the user's mail program for review; 0 once that has
// started. Put in by the window side and by tests.
using MailClient = std::function<int(const MailHandOver&)>;
// Returns the client before; an empty client sends nothing and gives 1.
MailClient SetMailClient(MailClient client);

// Sends the message; -1 when no entry of TO, CC and BCC is a recipient, and
// the user is told so (NoRecipientsMessage) instead of seeing nothing happen.
// Entries that match the recipient pattern but are not safe addresses are
// named to the user before the hand-over, so they can be added by hand.
// Attachments whose file does not exist are left out.
int MapiSend(const AnsiString& originator, const std::vector<AnsiString>& to,
             const std::vector<AnsiString>& cc, const std::vector<AnsiString>& bcc,
             const AnsiString& subject, const std::vector<AnsiString>& lines,
             const std::vector<AnsiString>& attachments);

// Sends what the holder form holds: the sender as the one TO entry, the
// recipients as BCC.
int SendMail(const MailFields& fields);

// "Keine Empfänger mit gültiger E-Mail-Adresse."
AnsiString NoRecipientsMessage();
