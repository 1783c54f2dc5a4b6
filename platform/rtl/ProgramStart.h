#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// Windows' codes for WinExec.
constexpr uint32_t WinExecSuccess = 33;      // any value above 31 means started
constexpr uint32_t WinExecFileNotFound = 2;

// Splits a command line into program and arguments as Windows does: white
// space separates, double quotes group, 2n backslashes before a quote give n
// backslashes and a quote that groups, 2n+1 give n and a literal quote; "" inside
// a quoted part is one literal quote. The program name (first item) takes no
// backslash escapes, as on Windows.
QStringList SplitCommandLine(const QString& commandLine);

// Starts the program the single-byte (Windows-1252) command line names,
// detached and without any shell. showMode is accepted for the interface and
// not used here. Returns WinExecSuccess, or WinExecFileNotFound when the
// program cannot be started. Never throws.
uint32_t WinExec(const QByteArray& commandLine, uint16_t showMode);
