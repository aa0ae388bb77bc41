#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

// A repeating timer with nanosecond intervals that the event loop serves like any other: a serial byte
// takes well under a millisecond on the line, finer than a QTimer can wait. Linux: a timerfd; without
// one, a QTimer of whole milliseconds.
class FineTimer : public QObject {
    Q_OBJECT
public:
    explicit FineTimer(QObject* parent = nullptr);
    ~FineTimer() override;

    // Fires once `first` from now and then every `interval`, until stopped.
    void start(std::chrono::nanoseconds first, std::chrono::nanoseconds interval);
    void stop();

signals:
    void timeout();

private:
    void arm(std::chrono::nanoseconds first, std::chrono::nanoseconds interval);

    int m_fd;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
    QTimer m_coarse;
};
