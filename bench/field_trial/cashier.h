#pragma once

#include <QString>
#include <atomic>
#include <thread>

class TrialServers;

// Stands in for the ERP's till: every few seconds it bills the pre-billed open accounts (it
// gives them an invoice number instead of FACTESPERA), so their tables come free again as in
// a real service. It locks the table's row first, as the program's own writers do.
class Cashier {
public:
    explicit Cashier(TrialServers &servers);
    ~Cashier();
    void start();
    void stop();
    int billed() const { return _billed; }

private:
    void run();
    void billOnce();

    TrialServers &_servers;
    std::atomic<bool> _stop{false};
    std::atomic<int> _billed{0};
    std::thread _thread;
};
