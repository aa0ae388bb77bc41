#pragma once

// A fixed wait of the program: its name, its length, and whom it is for. The printer needs some waits
// (it settles, stores, prints); others only let a person see something (a full progress bar, a title
// line), or keep the window's own pace where the printer needs none. A clock may skip the last two kinds
// where nobody looks (the command-line tool), and a test's clock chooses by the wait's identity which to
// pay in real time, never by its length.
struct Wait {
    enum class For { Printer, Eyes, Pace };
    const char* name;
    int ms;
    For reason;
};

namespace Waits {
using enum Wait::For;

// Printer operations.
// After opening a port, before the first command.
inline constexpr Wait PortSettle{"PortSettle", 500, Printer};
// Before a reply is collected, in the window. The printer answers within a few milliseconds and a reply is
// collected the moment it is whole, so the command-line tool does without it.
inline constexpr Wait Reply{"Reply", 100, Pace};
// Receiving: after the drain, before the first request.
inline constexpr Wait DrainSettle{"DrainSettle", 500, Printer};
// After End customization, while the printer stores the items.
inline constexpr Wait CustomizationEnd{"CustomizationEnd", 3000, Printer};
// The full progress bar stays after a transfer.
inline constexpr Wait ResultShown{"ResultShown", 1000, Eyes};
// After a test print, before the port closes and the window is free again: the printer takes the command,
// and one that went away meanwhile shows when the port closes.
inline constexpr Wait TestPrintEnd{"TestPrintEnd", 500, Printer};
// NV images: after the last image, while the printer writes its NV memory.
inline constexpr Wait NvImagesStored{"NvImagesStored", 5000, Printer};
// NV images: before the print commands.
inline constexpr Wait NvBeforePrint{"NvBeforePrint", 2000, Printer};
// NV images: after the ending, while the printer prints or feeds.
inline constexpr Wait NvEnding{"NvEnding", 3000, Printer};
// NV images: before the port is closed.
inline constexpr Wait NvBeforeClose{"NvBeforeClose", 2000, Printer};

// Port layer: each step of the parallel port's return to compatibility mode.
inline constexpr Wait TerminateStep{"TerminateStep", 100, Printer};

// Start-up, files and shut-down.
// The title window's start-up work begins.
inline constexpr Wait TitleFirst{"TitleFirst", 1000, Eyes};
// After the data folder check.
inline constexpr Wait TitleFolder{"TitleFolder", 1000, Eyes};
// Each later line of the title window.
inline constexpr Wait TitleStep{"TitleStep", 300, Eyes};
// After a command data file was read or written.
inline constexpr Wait FileDone{"FileDone", 300, Eyes};
// After the settings were written at exit.
inline constexpr Wait Exit{"Exit", 200, Eyes};
// NV bit image window: after the picture dialog or a file shown.
inline constexpr Wait PictureOpened{"PictureOpened", 200, Eyes};
// NV bit image window: after an NVB file was written.
inline constexpr Wait PictureSaved{"PictureSaved", 100, Eyes};

// The search for printers. Its worker threads keep these as deadlines of their own (an answer or a
// connection ends them sooner); no clock waits on them.
// What one line setting, a USB printer or a network printer is given to answer, beyond the time the bytes
// take on the line. Short, so a silent serial line's 120 settings take about 9 s; the reply time-out of the
// interface settings (500 ms unless set) would make that a minute.
inline constexpr Wait SearchReply{"SearchReply", 60, Printer};
// What a network address is given to take the connection: a printer on the local network takes it within
// milliseconds.
inline constexpr Wait SearchConnect{"SearchConnect", 1000, Printer};

// Replies. A reply is awaited up to the reply time-out of the interface settings (InterfaceSettings::
// ReplyTimeoutMs), and ends the wait the moment it is whole.
// After a whole reply the line must stay quiet this many character times at its speed, and at least
// ReplyQuietMinMs (a network or USB printer, a fast line), or a second frame or stray bytes were on their
// way and the reply is no one's.
inline constexpr int ReplyQuietCharacters = 4;
inline constexpr int ReplyQuietMinMs = 3;
// After a request without a proper reply the line must stay quiet for the reply time-out before the next
// request, n times that after n such requests in a row (at most SettleGrowsTo times); a line that keeps
// talking is waited on at most SettleQuietTimes such quiets.
inline constexpr int SettleGrowsTo = 8;
inline constexpr int SettleQuietTimes = 4;

// Timer intervals, not waits.
// How long a busy printer may hold a byte before the question.
constexpr int BusyTimeoutMs = 5000;
// Refresh of the online lamp while a port is open.
constexpr int OnlineLampMs = 500;
} // namespace Waits
