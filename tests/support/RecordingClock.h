#pragma once

#include "base/Clock.h"
#include "base/EventLoopClock.h"
#include "base/Waits.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <functional>

// Which of the waits a test pays in real time.
enum class RealTime {
    None,    // every wait returns at once
    Replies, // only the wait for a reply: a simulated printer's replies come in real time
    All,     // every wait, where the timing itself is under test
};

// A clock that notes every wait asked of it and returns at once unless told otherwise: the tests do not
// pay for the fixed waits, and can check which were asked for. A skipped wait still serves the events
// already pending, as the program's clock would have while it waited.
class RecordingClock : public Clock {
public:
    explicit RecordingClock(RealTime realTime = RealTime::None) : m_realTime(realTime) {}

    void wait(const Wait& wait, const EndEarly& endEarly = {}) override {
        m_waits << QStringLiteral("%1 %2%3")
                       .arg(QString::fromLatin1(wait.name))
                       .arg(wait.ms)
                       .arg(wait.reason == Wait::For::Eyes ? QStringLiteral(" (eyes)") : QString());
        if (const auto action = m_during.constFind(&wait); action != m_during.cend())
            action.value()();
        if (m_realTime == RealTime::All || (m_realTime == RealTime::Replies && &wait == &Waits::Reply))
            m_real.waitMs(wait.ms, endEarly);
        else
            QCoreApplication::processEvents();
    }

    // What is awaited comes from outside (a simulated printer's reply, a connection), so it is always
    // waited for in real time.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs, const EndEarly& endEarly = {},
                   Looks looks = {}) override {
        return m_real.waitUntil(done, timeoutMs, endEarly, looks);
    }

    // The waits asked for, in order: "PortSettle 500", "ResultShown 1000 (eyes)".
    const QStringList& waits() const { return m_waits; }
    void clear() { m_waits.clear(); }
    void setRealTime(RealTime realTime) { m_realTime = realTime; }
    // What happens while the program takes this wait (one of Waits), such as a printer going away: done then.
    void during(const Wait& wait, std::function<void()> action) { m_during.insert(&wait, std::move(action)); }

private:
    QStringList m_waits;
    QHash<const Wait*, std::function<void()>> m_during;
    RealTime m_realTime;
    EventLoopClock m_real;
};
