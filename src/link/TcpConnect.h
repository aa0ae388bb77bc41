#pragma once

#include <QHostAddress>
#include <QString>

// Starts a non-blocking TCP connect to the address and port: the socket, with `error` 0 when connected at once or
// EINPROGRESS while the connect goes on; -1 with the system's error when it could not be started.
int StartTcpConnect(const QHostAddress& address, quint16 port, int& error);

// Why a connect failed: the usual reasons in a few words, else the system's text.
QString ConnectFailureText(int error);
