#pragma once

#include <QList>
#include <QString>

// One database server of a device's host setting.
struct HostAddress {
    QString host; // as the client library takes it: an IPv6 literal without its brackets
    int port = 3306;

    // "host:port", an IPv6 literal in brackets.
    QString toString() const;
    bool operator==(const HostAddress &) const = default;
};

// The host setting names one database server or several, separated by commas, each as "host",
// "host:port" or "[IPv6]:port", in the order they are tried: the nodes of a cluster, so that a
// device moves on by itself when its node dies.
namespace hostlist {

// The servers of a host setting; an entry without a port gets `defaultPort`. A setting that is
// blank altogether is one empty host (the client library's default). Throws AppError with a
// message for the person who typed it when an entry is empty, holds a blank, or has a port that
// is not a number from 1 to 65535.
QList<HostAddress> parse(const QString &setting, int defaultPort);

// The setting as it is stored: its entries trimmed and joined by ", ". Throws as parse() does.
QString normalized(const QString &setting);

} // namespace hostlist
