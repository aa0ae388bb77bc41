#pragma once

// Every fixed wait of the program, in milliseconds, named once here.
namespace Waits {
// Printer operations.
constexpr int PortSettleMs = 500;        // after opening a port, before the first command
constexpr int ReplyMs = 100;             // before the reply to a command is collected
constexpr int DrainSettleMs = 500;       // receiving: after the drain, before the first request
constexpr int CustomizationEndMs = 3000; // after End customization, while the printer stores the items
constexpr int ResultShownMs = 1000;      // the progress bar stays this long after a transfer
constexpr int TestPrintEndMs = 500;      // after a test print, before the window is free again
constexpr int NvImagesStoredMs = 5000;   // NV images: after the last image, while the printer writes its NV memory
constexpr int NvBeforePrintMs = 2000;    // NV images: before the print commands
constexpr int NvEndingMs = 3000;         // NV images: after the ending, while the printer prints or feeds
constexpr int NvBeforeCloseMs = 2000;    // NV images: before the port is closed
// Port layer.
constexpr int BusyTimeoutMs = 5000;  // how long a busy printer may hold a byte before the question
constexpr int OnlineLampMs = 500;    // refresh of the online lamp while a port is open
constexpr int TerminateStepMs = 100; // each step of the parallel port's return to compatibility mode
// Start-up, files and shut-down.
constexpr int TitleFirstMs = 1000;   // the title window's start-up work begins
constexpr int TitleFolderMs = 1000;  // after the data folder check
constexpr int TitleStepMs = 300;     // each later line of the title window
constexpr int FileDoneMs = 300;      // after a command data file was read or written
constexpr int ExitMs = 200;          // after the settings were written at exit
constexpr int PictureOpenedMs = 200; // NV bit image window: after the picture dialog or a file shown
constexpr int PictureSavedMs = 100;  // NV bit image window: after an NVB file was written
} // namespace Waits
