#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// One day: longer than any printer stays busy, short enough that the timer cannot overflow.
constexpr int MaxBusyTimeoutSeconds = 86400;

// What the command line asks for.
struct CtlOptions {
    QString command; // register, receive, diff, show, apply, test-print, info, init, log, nvb, find
    QString file;    // register, diff, show, apply: the command data file; receive: -o; init: DIR
    QString workdir;
    QStringList devices;     // --device, once per printer
    QString devicesFrom;     // --devices-from FILE
    QStringList arguments;   // as given, for the log
    QStringList passThrough; // every argument but the device options, for one run per printer
    QString interface;       // serial, parallel, virtual, usb, lan; empty: the settings file's
    int lpt = 0;             // 0: the settings file's
    int usb = 0;             // 0: the settings file's
    QString host;            // network printer; empty: the settings file's
    int port = 0;            // its TCP port; 0: the settings file's
    QMap<QString, int> line; // --baud, --parity, ...: the field values given, by option name
    std::optional<bool> checkId;
    bool special = false;
    bool simulateParallel = false;
    bool json = false;   // one JSON document on stdout instead of text
    bool quiet = false;  // only errors on stderr
    bool strict = false; // a data file line that is not applied is bad usage
    bool check = false;  // apply: compare only
    QStringList items;   // --item KEY=VALUE, in the order given
    QDateTime since;     // log --since; invalid: every run
    int busyTimeoutSeconds = 30;
    int replyTimeoutMs = 0; // 0: the settings file's
    int testEntry = -1;
    QString nvbAction;       // nvb: convert, list, show, register
    QStringList nvbNames;    // nvb convert: PICTURE NAME; show: NAME; register: NAME...
    QString nvbMethod;       // nvb convert --method
    QString nvbFit;          // nvb convert --fit: scale (the default) or crop
    QString nvbPng;          // nvb show --png
    bool nvbPrint = true;    // nvb register --no-print turns it off
    bool nvbSlip = true;     // nvb register --no-slip: no completion slip either
    bool ifChanged = false;  // nvb register: skip when the printer got these images last time
    int width = 0;           // nvb show: columns to fit; 0: the terminal's
    QStringList findDevices; // find: the devices to search; none: every one of the system
    QStringList lanTargets;  // find --lan: addresses, ranges and hosts
    QStringList excluded;    // find --exclude: devices and addresses never touched
    bool list = false;       // find --list: the devices, following plugging
    bool help = false;
    QString helpCommand; // help COMMAND, COMMAND --help: that command's help; empty: the general one
    bool version = false;
};

// The options, or an error text for bad usage.
struct ParsedOptions {
    CtlOptions options;
    QString error;
};
ParsedOptions ParseCtlOptions(const QStringList& arguments);

// 0..6 from a number or a name such as "feed", "cut", "drawer1"; -1 when unknown.
int TestEntryFromText(const QString& text);

// The general help, or that of one command ("diff", "nvb", "nvb register"); empty for an unknown command.
QString CtlUsage(const QString& command = {});
QString CtlVersion();
