#pragma once

#include "link/RegisterIo.h"

#include <QString>

// The registers of LPT1..LPT3 through Linux ppdev (/dev/parport0..2). The port is claimed at the
// first access and held until release(), so no other driver touches the lines in between.
class PpdevRegisterIo : public RegisterIo {
public:
    explicit PpdevRegisterIo(int lptPort);
    ~PpdevRegisterIo() override;
    PpdevRegisterIo(const PpdevRegisterIo&) = delete;
    PpdevRegisterIo& operator=(const PpdevRegisterIo&) = delete;

    bool available() override;
    quint8 read(quint16 address) override;
    void write(quint16 address, quint8 value) override;
    void release() override;
    UserText takeFailure() override;

    QString devicePath() const { return m_path; }
    // Whether any of /dev/parport0..2 can be opened: register access is possible on this system.
    static bool systemAvailable();

private:
    bool claim();
    void failed(const char* what);

    QString m_path;
    quint16 m_base;
    int m_fd = -1;
    bool m_failed = false; // the claim failed; not tried again before release()
    UserText m_failure;
};
