#pragma once

#include "link/SearchProbe.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>

// One network address to try.
struct LanTarget {
    QHostAddress address;
    quint16 port = 9100;
    bool named = false;   // given by itself rather than as part of a range: its failure is worth telling
    QString text() const; // "192.168.1.7:9100"
};

// At most this many addresses in one search: a /20.
constexpr int MaxLanTargets = 4096;

// The addresses of "192.168.1.0/24" (without the network and broadcast addresses) or "192.168.1.10-20",
// each with an optional ":PORT", of "HOST", "HOST:PORT" or "[IPv6]:PORT"; port 9100 unless given; a name is looked up
// (blocking: call on a worker thread). An error text instead when the text is none of these.
struct LanTargets {
    QList<LanTarget> targets;
    QString error;
};
LanTargets ParseLanTargets(const QString& text, bool lookUpNames = true);

struct LanAnswer {
    LanTarget target;
    bool found = false;
    QString reason; // not found: why
};

// Asks every address at once (up to a few hundred connections at a time): a connection not made within
// connectMs is given up, one that is made has replyMs for its answer. `done` is called once per address,
// as soon as it is settled. Ends early once `stop` is set.
void SweepLan(const QList<LanTarget>& targets, const SearchProbe& probe, int connectMs, int replyMs,
              const std::atomic_bool& stop, const std::function<void(const LanAnswer&)>& done);
