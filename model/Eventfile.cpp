#include "Eventfile.h"

#include <cstring>
#include <exception>
#include <memory>

#include "FileReplace.h"
#include "StreamStrings.h"

namespace {

// The first int32 of every file from version 1 on; a version-0 file starts
// with its title's byte count instead.
constexpr int32_t kMarker = -1;
// A version-0 title had room for 203 characters and a NUL.
constexpr int32_t kMaxVersion0TitleSize = 204;

AnsiString text(const char* utf8) {
    return Utf8ToAnsi(utf8);
}

AnsiString fileText(const std::string& fileName) {
    return Utf8ToAnsi(fileName);
}

EventFileResult failed(AnsiString message) {
    EventFileResult r;
    r.Message = std::move(message);
    return r;
}

AnsiString newerVersionMessage() {
    return text("Dieser Ritt wurde mit einer neueren Software Version erstellt.\n"
                "Bitte updaten Sie den Kavalkado unter ") +
           kDownloadPage;
}

// Reads the event; returns the name of the part that could not be read,
// or nullptr when all went well (or the version is too new, which r says).
const char* readParts(Stream& s, EventData& event, EventFileResult& r) {
    int32_t first = 0;
    if (!ReadInt32(s, first))
        return "Dateikopf";
    int32_t version = 0;
    if (first == kMarker) {
        if (!ReadInt32(s, version))
            return "Dateikopf";
        // Marked files start at version 1; a lower one was never written.
        if (version < 1)
            return "Dateikopf";
        r.Version = version;
        if (version > kEventFileVersion) {
            r.NewerVersion = true;
            return nullptr;
        }
        if (!ReadString(s, event.Titel))
            return "Titel";
        event.Methode = 0;
        if (version > 2) {
            // Only the two methods exist; anything else is damage, not a
            // method the evaluation could guess at.
            if (!ReadInt32(s, event.Methode) || (event.Methode != 0 && event.Methode != 1))
                return "Auswertungsmethode";
        }
    } else {
        // Version 0: the first int32 is the title's byte count. Anything
        // that is not a title of that version (or not an event file at
        // all) stops here instead of being read as one.
        r.Version = 0;
        if (first < 1 || first > kMaxVersion0TitleSize || first > s.Remaining())
            return "Titel";
        char title[kMaxVersion0TitleSize] = {};
        if (s.Read(title, first) != first)
            return "Titel";
        event.Titel.assign(title, strnlen(title, static_cast<size_t>(first)));
        event.Methode = 0;
    }

    if (!event.Posten.Load(s))
        return "Posten";
    if (!event.Starter.Load(s))
        return "Teilnehmer";
    if (version > 3) {
        if (!ReadString(s, event.Kategorien))
            return "Kategorien";
        if (!ReadString(s, event.Zusatzinfo))
            return "Zusatzinformationen";
    }

    DataStore options("Options", dsCollection);
    if (version > 4) {
        try {
            options.LoadFromStream(s, false, false);
        } catch (const Exception&) {
            // The options come last and carry only the sponsor settings: a
            // file whose end was lost after the lists were complete still
            // opens. Half a tree is not trusted; all three settings start
            // afresh, and the user is told so before saving them away.
            event.SponsorBild.clear();
            event.SponsorStart = false;
            event.SponsorRang = false;
            r.Warning = text("Die Datei ist unvollständig: die Sponsor-Einstellungen wurden "
                             "zurückgesetzt.");
            return nullptr;
        }
    }
    try {
        ReadSponsorOptions(options, event);
    } catch (const Exception&) {
        return "Sponsor-Einstellungen";
    }
    return nullptr;
}

// The messages name what was read: "Die Datei ... ist" / "... konnte", or
// "Die Daten sind" / "... konnten".
struct Subject {
    AnsiString is;
    AnsiString could;
};

EventFileResult readEvent(Stream& s, EventData& event, const Subject& subject) {
    EventFileResult r;
    const char* failedPart = nullptr;
    try {
        failedPart = readParts(s, event, r);
    } catch (const std::exception&) {
        // Nothing below raises for damaged data; this is running out of
        // memory.
        r.Message = subject.could + text(" nicht gelesen werden.");
        return r;
    }
    if (r.NewerVersion) {
        r.Message = newerVersionMessage();
    } else if (failedPart) {
        r.Message = subject.is + text(" beschädigt oder kein Patrouillenritt (Fehler bei: ") +
                    text(failedPart) + ").";
    } else {
        r.Ok = true;
    }
    return r;
}

} // namespace

EventFileResult ReadEvent(Stream& s, EventData& event) {
    return readEvent(s, event, {text("Die Daten sind"), text("Die Daten konnten")});
}

EventFileResult ReadEventFile(const std::string& fileName, EventData& event) {
    const AnsiString file = text("Die Datei ") + fileText(fileName);
    std::unique_ptr<FileContentsStream> bytes;
    try {
        bytes = std::make_unique<FileContentsStream>(fileName);
    } catch (const FileOpenError&) {
        return failed(file + text(" konnte nicht geöffnet werden."));
    } catch (const std::exception&) {
        return failed(file + text(" konnte nicht gelesen werden."));
    }
    return readEvent(*bytes, event, {file + " ist", file + " konnte"});
}

EventFileResult WriteEvent(Stream& s, const EventData& event) {
    // A file that could not be read back is not written at all.
    if (event.Methode != 0 && event.Methode != 1)
        return failed(text("Die Auswertungsmethode ist ungültig."));
    bool ok = WriteInt32(s, kMarker);
    ok &= WriteInt32(s, kEventFileVersion);
    ok &= WriteStreamString(s, event.Titel);
    ok &= WriteInt32(s, event.Methode);
    ok &= event.Posten.Save(s);
    ok &= event.Starter.Save(s);
    ok &= WriteStreamString(s, event.Kategorien);
    ok &= WriteStreamString(s, event.Zusatzinfo);
    try {
        DataStore options("Options", dsCollection);
        WriteSponsorOptions(options, event);
        options.SaveToStream(s, false);
    } catch (const Exception&) {
        ok = false;
    }
    if (!ok)
        return failed(text("Die Daten konnten nicht vollständig geschrieben werden "
                           "(ein Text ist zu lang, oder kein Platz mehr)."));
    EventFileResult r;
    r.Ok = true;
    r.Version = kEventFileVersion;
    return r;
}

EventFileResult WriteEventFile(const std::string& fileName, const EventData& event,
                               FileCalls& calls) {
    EventFileResult r;
    try {
        const FileReplaceResult replaced = ReplaceFile(
            fileName, [&](Stream& s) { return (r = WriteEvent(s, event)).Ok; }, calls);
        if (replaced.Ok) {
            r.Warning = replaced.Message;
            return r;
        }
        // The system's reason comes first; without one the event itself
        // could not be written.
        if (!replaced.Message.empty() || r.Ok)
            r = failed(replaced.Message);
    } catch (const std::exception&) {
        r = failed(text("Zu wenig Arbeitsspeicher."));
    }
    r.Message =
        text("Datei ") + fileText(fileName) + text(" konnte nicht erstellt werden\n") + r.Message;
    return r;
}

void WriteSponsorOptions(DataStore& options, const EventData& event) {
    options.Use("Sponsor*Picture", dsString)->SetString(event.SponsorBild);
    const struct {
        const char* path;
        bool value;
    } flags[] = {{"Sponsor*Start", event.SponsorStart}, {"Sponsor*Rang", event.SponsorRang}};
    for (const auto& flag : flags) {
        DataStore* node = options.Use(flag.path, dsBool);
        node->BoolCell() = flag.value ? 1 : 0;
        node->Notify(ncChanged);
    }
}

void ReadSponsorOptions(DataStore& options, EventData& event) {
    event.SponsorBild = options.Use("Sponsor*Picture", dsString)->StringCell();
    event.SponsorStart = options.Use("Sponsor*Start", dsBool)->BoolCell() != 0;
    event.SponsorRang = options.Use("Sponsor*Rang", dsBool)->BoolCell() != 0;
}

std::string BackupFileName(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return fileName + ".bak";
    return fileName.substr(0, dot + 1) + "bak";
}
