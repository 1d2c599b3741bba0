/*
 * Builds and sends the e-mail that carries a start or ranking list. PrepareListMail finds the
 * private attachment folder, takes the subject, text and file paths from ListMailMessage, deletes
 * the old files, runs one writer per path in the same order, and adds every rider entry unchecked.
 * SendMail turns the form's fields into a MapiSend call. MapiSend filters each entry through the
 * recipient pattern and the address check, drops attachments that are not files, and hands the
 * result to the one MailClient, held in a function-local static that SetMailClient swaps.
 */
#include "Mailunit.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Exceptions.h"
#include "Printbase.h"
#include "ProgramFiles.h"
#include "ReportData.h"
#include "Utilities.h"

namespace {

MailClient& mailClient() {
    // Made on first use and empty until SetMailClient fills it; MapiSend tests it before each
    // call.
    static MailClient client;
    return client;
}

AnsiString text(const char* utf8) {
    // Turns a UTF-8 literal, such as the ones with umlauts below, into the program's AnsiString
    // form.
    return Utf8ToAnsi(utf8);
}

std::string systemReason(int error) {
    return Utf8ToAnsi(std::strerror(error));
}

bool isRegularFile(const AnsiString& path) {
    struct stat st {};
    // stat follows links. A missing path, a folder or a failed stat all give false, so MapiSend
    // leaves that attachment out without a word.
    return ::stat(SystemPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void deleteOldFile(const AnsiString& path) {
    // A file that is already gone counts as deleted, so a first run with no old files passes
    // quietly.
    if (::unlink(SystemPath(path).c_str()) == 0 || errno == ENOENT)
        return;
    // errno is copied at once, since building the message below may change it.
    const int error = errno;
    if (error == EISDIR)
        throw Exception(text("An Stelle der Datei \"") + path +
                        text("\" steht ein Ordner; sie kann nicht ersetzt werden."));
    throw Exception(text("Die alte Datei \"") + path + text("\" kann nicht gelöscht werden: ") +
                    systemReason(error));
}

// Keeps the entries that match the pattern, split into recipients; those
// that match but are not safe to hand over go to refused.
void collectRecipients(const std::vector<AnsiString>& entries, int recipientClass,
                       std::vector<AnsiString>& addresses, std::vector<AnsiString>& refused,
                       int& matching) {
    for (const AnsiString& entry : entries) {
        if (!MatchesRecipientPattern(entry))
            continue;
        ++matching;
        const MailRecipient r = SplitAddress(entry, recipientClass);
        if (IsSafeMailAddress(r.Address))
            addresses.push_back(r.Address);
        else
            refused.push_back(entry);
    }
}

} // namespace

bool MatchesRecipientPattern(const AnsiString& entry) {
    return WildcardMatch(entry.c_str(), kRecipientPattern, false) != nullptr;
}

bool IsSafeMailAddress(const AnsiString& address) {
    if (address.size() > 254 || address.starts_with('-'))
        return false;
    // A second "@" ends up in the domain and fails its loop, so only addresses with one "@" pass.
    // at == 0 refuses an empty local part.
    const size_t at = address.find('@');
    if (at == 0 || at == AnsiString::npos)
        return false;
    const std::string_view local = std::string_view(address).substr(0, at);
    const std::string_view domain = std::string_view(address).substr(at + 1);
    // ASCII only: what a Windows-1252 byte turns into depends on the mail
    // program's reading of it.
    const auto isLetterOrDigit = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    for (const char c : local)
        if (!isLetterOrDigit(c) && c != '.' && c != '_' && c != '+' && c != '-')
            return false;
    for (const char c : domain)
        if (!isLetterOrDigit(c) && c != '.' && c != '-')
            return false;
    // An empty domain has no "." and fails here. Example: "a@b" gives false, "a.b@c-d.ch" gives
    // true.
    return domain.find('.') != std::string_view::npos;
}

MailRecipient SplitAddress(const AnsiString& entry, int recipientClass) {
    MailRecipient r;
    r.Class = recipientClass;
    const size_t lt = entry.rfind('<');
    if (lt == AnsiString::npos) {
        r.Name = entry;
        r.Address = entry;
        return r;
    }
    r.Name = entry.substr(0, lt);
    r.Address = entry.substr(lt + 1);
    if (!r.Address.empty())
        r.Address.pop_back(); // the ">"
    if (r.Name.empty())
        r.Name = r.Address;
    return r;
}

MailMessage ListMailMessage(MailList list, const AnsiString& title, const AnsiString& folder,
                            const AnsiString& category) {
    MailMessage m;
    // Only the start list's subject goes through ListTitleRow with the category. The order of
    // Attachments must match the writer order in PrepareListMail, which pairs them by index.
    if (list == MailList::Startliste) {
        m.Subject = ListTitleRow("Startliste", title, category);
        m.Attachments = {folder + "Startliste.html", folder + "Startliste.pdf"};
        m.Lines = {"Lieber Teilnehmer",
                   "",
                   "anbei findest du die Startliste zum " + title,
                   "im HTML und PDF Format. Falls dein Reitpartner keine Emailadresse",
                   "angegeben hat, teile ihm bitte eure Startzeit mit.",
                   "",
                   "Viel Erfolg",
                   "die Organisatoren",
                   ""};
    } else {
        m.Subject = "Rangliste " + title;
        m.Attachments = {folder + "Rangliste.html", folder + "Rangliste.pdf",
                         folder + "Statistik.pdf"};
        m.Lines = {"Lieber Teilnehmer",       "", "anbei findest du die Rangliste zum " + title,
                   "im HTML und PDF Format.", "", text("Viele Grüsse"),
                   "die Organisatoren",       ""};
    }
    return m;
}

std::vector<AnsiString> MailRecipientEntries(const StarterListe& starter) {
    std::vector<AnsiString> entries;
    // One walk over the records: GetItem(i) walks the filtered view anew.
    for (int32_t i = 1; i <= starter.Count(); ++i) {
        const StarterData& s = *starter.At(i);
        if (!starter.Passes(s))
            continue;
        for (int rider = 0; rider < 2; ++rider)
            if (!s.EMail[rider].empty())
                entries.push_back(s.Reiter[rider] + "<" + s.EMail[rider] + ">");
    }
    return entries;
}

AnsiString MailAttachmentFolder() {
    const std::string folder = UserDataFolder() + "/kavalkado/E-Mail";
    // The files are named as the program holds names; a folder it cannot
    // name is refused before anything is made.
    const std::optional<AnsiString> held = HeldPath(folder + "/");
    if (!held)
        throw Exception(text("Der Ordner \"") + Utf8ToAnsi(folder) +
                        text("\" enthält Zeichen, die Kavalkado nicht speichern kann."));
    MakePrivateFolders(folder);
    struct stat st {};
    // lstat does not follow links, so a link in the folder's place fails S_ISDIR and is refused,
    // as is a folder owned by another user.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        throw Exception(text("\"") + Utf8ToAnsi(folder) +
                        text("\" ist kein eigener Ordner des Benutzers."));
    // The mask also compares the setuid, setgid and sticky bits. chmod runs only when the bits
    // differ from 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        const int error = errno;
        throw Exception(text("Die Rechte des Ordners \"") + Utf8ToAnsi(folder) +
                        text("\" können nicht gesetzt werden: ") + systemReason(error));
    }
    return *held;
}

std::optional<MailFields> PrepareListMail(MailList list, const AnsiString& title,
                                          const StarterListe& starter,
                                          const MailListWriters& writers,
                                          const AnsiString& category) {
    try {
        // Every failure below, whether finding the folder, deleting a file or an empty writer,
        // reaches the catch clauses. The user is shown it, and nothing is returned.
        const MailMessage message = ListMailMessage(list, title, MailAttachmentFolder(), category);
        // All old files are deleted before any is written. A write that stops halfway then leaves
        // no stale file next to the new ones.
        for (const AnsiString& path : message.Attachments)
            deleteOldFile(path);
        // order[i] writes Attachments[i]: two files for the start list, three for the ranking
        // list, in ListMailMessage's order.
        const std::vector<const MailFileWriter*> order =
            list == MailList::Startliste
                ? std::vector<const MailFileWriter*>{&writers.Html, &writers.Pdf}
                : std::vector<const MailFileWriter*>{&writers.Html, &writers.Pdf,
                                                     &writers.StatistikPdf};
        for (size_t i = 0; i < order.size(); ++i) {
            const MailFileWriter& write = *order[i];
            if (!write)
                throw Exception(text("Die Datei \"") + message.Attachments[i] +
                                text("\" kann nicht geschrieben werden."));
            // false means the writer has already told the user, so nothing more is shown.
            if (!write(message.Attachments[i]))
                return std::nullopt;
        }
        MailFields fields;
        fields.Subject = message.Subject;
        fields.Lines = message.Lines;
        fields.Attachments = message.Attachments;
        // The entries are not checked here; MapiSend filters them when the mail is sent.
        fields.Recipients = MailRecipientEntries(starter);
        return fields;
    } catch (const Exception& e) {
        ShowReportMessage("Fehler: " + e.Message());
    } catch (const std::exception& e) {
        ShowReportMessage("Fehler: " + Utf8ToAnsi(e.what()));
    }
    return std::nullopt;
}

MailListWriters ReportMailWriters(CPrintBase* list, CPrintBase* statistik) {
    MailListWriters writers;
    // The HTML export raises its failure; the PDF export tells it itself.
    if (list && list->CanExportHtml())
        writers.Html = [list](const AnsiString& path) {
            list->ExportHtml(path, false);
            return true;
        };
    if (list && list->CanExportPdf())
        writers.Pdf = [list](const AnsiString& path) { return list->ExportPdf(path, false); };
    if (statistik && statistik->CanExportPdf())
        writers.StatistikPdf = [statistik](const AnsiString& path) {
            return statistik->ExportPdf(path, false);
        };
    return writers;
}

MailClient SetMailClient(MailClient client) {
    // The old client is moved out before the new one goes in, so the static stays the only holder.
    MailClient previous = std::move(mailClient());
    mailClient() = std::move(client);
    return previous;
}

AnsiString NoRecipientsMessage() {
    return text("Keine Empfänger mit gültiger E-Mail-Adresse.");
}

int MapiSend(const AnsiString& originator, const std::vector<AnsiString>& to,
             const std::vector<AnsiString>& cc, const std::vector<AnsiString>& bcc,
             const AnsiString& subject, const std::vector<AnsiString>& lines,
             const std::vector<AnsiString>& attachments) {
    MailHandOver mail;
    std::vector<AnsiString> refused;
    int matching = 0;
    collectRecipients(to, kMailTo, mail.To, refused, matching);
    collectRecipients(cc, kMailCc, mail.Cc, refused, matching);
    collectRecipients(bcc, kMailBcc, mail.Bcc, refused, matching);
    // Nothing matched, so the user gets only the no-recipients message and no list of refused
    // entries.
    if (matching == 0) {
        ShowReportMessage(NoRecipientsMessage());
        return -1;
    }
    if (!refused.empty()) {
        AnsiString names = text("Diese Empfänger werden nicht übernommen, ihre Adresse ist "
                                "ungültig. Bitte von Hand eintragen:");
        for (const AnsiString& entry : refused)
            names += "\n" + entry;
        ShowReportMessage(names);
    }
    // Reached when every matching entry was refused: the refused ones have been named, and the
    // no-recipients message follows.
    if (mail.To.empty() && mail.Cc.empty() && mail.Bcc.empty()) {
        ShowReportMessage(NoRecipientsMessage());
        return -1;
    }
    if (!originator.empty())
        mail.Originator = SplitAddress(originator, kMailOriginator);
    mail.Subject = subject;
    mail.Lines = lines;
    for (const AnsiString& path : attachments)
        if (isRegularFile(path))
            mail.Attachments.push_back(path);
    // With no client set, the user is told and 3 is returned; otherwise the result is the client's
    // own.
    if (!mailClient()) {
        ShowReportMessage(text("Es ist kein E-Mail-Programm eingerichtet."));
        return 3;
    }
    return mailClient()(mail);
}

int SendMail(const MailFields& fields) {
    AnsiString originator = fields.AbsenderName + "<" + fields.AbsenderEmail + ">";
    // Only a name and an address that are both empty give "<>". With the default name and no
    // address, the entry has no "@" and fails the pattern. It is then not counted as TO, though it
    // still becomes the originator, whose address is empty.
    if (originator == "<>")
        originator.clear();
    return MapiSend(originator, {originator}, {}, fields.Recipients, fields.Subject, fields.Lines,
                    fields.Attachments);
}
